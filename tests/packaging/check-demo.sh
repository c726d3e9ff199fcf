#!/usr/bin/env bash
# Runs the demo script in its smoke mode twice: with no QMV attached the programmer must read the
# simulator's transmitter through the simulator's pseudo-terminal; with a QMV in (a fake) sysfs no
# simulator may start and the programmer must come up.
# Usage: check-demo.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_demo() { # name sysfs
    env -u VANTIRO_QMV_PORT -u DISPLAY -u WAYLAND_DISPLAY VANTIRO_DEMO_SMOKE=1 \
        VANTIRO_BUILD_DIR="$build_dir" VANTIRO_DEMO_HOME="$scratch/$1-home" VANTIRO_DEMO_SYSFS="$2" \
        timeout 120 "$source_dir/scripts/demo.sh" >"$scratch/$1.log" 2>&1 </dev/null ||
        { echo "FAIL ($1): the demo failed:"; cat "$scratch/$1.log"; exit 1; }
}

expect() { # name pattern
    grep -q -- "$2" "$scratch/$1.log" || { echo "FAIL ($1): no '$2' in:"; cat "$scratch/$1.log"; exit 1; }
}

mkdir -p "$scratch/no-qmv-sys/class/tty"
run_demo simulated "$scratch/no-qmv-sys"
expect simulated "simulated QMV on /dev/pts/"
expect simulated "smoke check passed: the programmer read transmitter 2B4C from the simulator"

usb_device=$scratch/qmv-sys/devices/pci0000:00/usb1/1-1
mkdir -p "$usb_device/1-1:1.0/ttyUSB0" "$scratch/qmv-sys/class/tty/ttyUSB0"
echo "Qelt QMV - Active USB Interface" >"$usb_device/product"
ln -s "$usb_device/1-1:1.0/ttyUSB0" "$scratch/qmv-sys/class/tty/ttyUSB0/device"
run_demo attached "$scratch/qmv-sys"
expect attached "QMV attached at /dev/ttyUSB0; no simulator"
expect attached "smoke check passed: programmer up"
if grep -q "qmv-sim" "$scratch/attached.log"; then
    echo "FAIL (attached): a simulator was started:"; cat "$scratch/attached.log"; exit 1
fi
echo "demo smoke checks passed"
