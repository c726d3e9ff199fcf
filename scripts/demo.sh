#!/usr/bin/env bash
# Starts the programmer from the build tree with a simulated QMV, unless a real one is attached.
#
#   scripts/demo.sh [--real-folders] [programmer arguments...]
#
# The simulator holds one transmitter (the shipped default configuration, radio ID 2B4C) whose
# button it presses 3 s after each wait begins; its lines appear here, and lines typed here
# (press, status, fault NAME, quit) go to it. The programmer keeps its language files, settings and
# configurations in a demo home under the build folder that stays between runs; --real-folders
# uses the user's own folders instead. Without a display the programmer runs under xvfb-run.
#
# Environment: VANTIRO_BUILD_DIR (default build), VANTIRO_QMV_PORT (a real QMV's port: no
# simulator), VANTIRO_DEMO_HOME (default <build>/demo-home), VANTIRO_DEMO_SYSFS (where to look for
# an attached QMV, default /sys), VANTIRO_DEMO_SMOKE=1 (check only, under its own Xvfb: start both,
# give the programmer Ctrl+R and wait until the simulator pressed the button and the programmer shows
# the configuration it read; with a real QMV only until the programmer is up; stop both, exit 0 on
# success; needs xvfb-run and xdotool).
set -euo pipefail
# No cd: configuration files named on the command line are relative to the caller's folder.
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${VANTIRO_BUILD_DIR:-build}
[[ $build_dir == /* ]] || build_dir=$root/$build_dir
bin_dir=$build_dir/bin
share_dir=${VANTIRO_SHARE_DIR:-$build_dir/share/vantiro-programmer}
demo_home=${VANTIRO_DEMO_HOME:-$build_dir/demo-home}
sysfs=${VANTIRO_DEMO_SYSFS:-/sys}
smoke=${VANTIRO_DEMO_SMOKE:-}
qmv_description="Qelt QMV - Active USB Interface"
demo_radio_id=2B4C
startup_timeout_s=30
auto_press_s=3

real_folders=
programmer_args=()
for arg in "$@"; do
    if [ "$arg" = --real-folders ]; then real_folders=1; else programmer_args+=("$arg"); fi
done

say() { echo "demo: $*"; }
die() { echo "demo: $*" >&2; exit 1; }
# shellcheck source=programmer-x11.sh
source "$root/scripts/programmer-x11.sh"

[ -z "$smoke" ] || auto_press_s=1

work=$(mktemp -d)
sim_pid=
echo_pid=
forward_pid=
programmer_pid=
xvfb_run_pid=

stop_simulator() {
    [ -n "$forward_pid" ] && kill "$forward_pid" 2>/dev/null
    if [ -n "$sim_pid" ]; then
        { echo quit >&3; } 2>/dev/null || true
        exec 3>&-
        for _ in {1..20}; do kill -0 "$sim_pid" 2>/dev/null || break; sleep 0.1; done
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    [ -n "$echo_pid" ] && kill "$echo_pid" 2>/dev/null
    sim_pid= echo_pid= forward_pid=
}

# The smoke check's own run under xvfb-run: asked to stop, it stops its programmer and simulator
# and xvfb-run then stops the X server; if it does not, its whole process group is ended.
stop_smoke_run() {
    local inner
    inner=$(cat "$work/smoke.pid" 2>/dev/null) && kill "$inner" 2>/dev/null
    for _ in {1..50}; do kill -0 "$xvfb_run_pid" 2>/dev/null || break; sleep 0.1; done
    kill -- -"$xvfb_run_pid" 2>/dev/null || true
    wait "$xvfb_run_pid" 2>/dev/null || true
    xvfb_run_pid=
}

cleanup() {
    [ -z "$xvfb_run_pid" ] || stop_smoke_run
    if [ -n "$programmer_pid" ]; then
        kill "$programmer_pid" 2>/dev/null || true
        wait "$programmer_pid" 2>/dev/null || true
    fi
    stop_simulator
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -n "$smoke" ]; then
    if [ -z "${VANTIRO_DEMO_SMOKE_PIDFILE:-}" ]; then
        # Its own X server, so that the keys it types never reach a real desktop. setsid gives the
        # run a process group of its own (a background job of a script is no group leader).
        command -v xvfb-run >/dev/null && command -v xdotool >/dev/null ||
            die "the smoke check needs xvfb-run and xdotool (scripts/setup.sh installs them)"
        VANTIRO_DEMO_SMOKE_PIDFILE=$work/smoke.pid \
            setsid xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@" &
        xvfb_run_pid=$!
        status=0
        wait "$xvfb_run_pid" || status=$?
        xvfb_run_pid=
        exit "$status"
    fi
    echo $$ >"$VANTIRO_DEMO_SMOKE_PIDFILE"
fi

# Prints the device of the first tty whose USB device carries the QMV's product string.
find_attached_qmv() {
    local sysfs_root tty dev
    sysfs_root=$(readlink -f "$sysfs")
    for tty in "$sysfs"/class/tty/*; do
        [ -e "$tty/device" ] || continue
        dev=$(readlink -f "$tty/device")
        while [[ $dev == "$sysfs_root"/* ]]; do
            if [ -f "$dev/product" ]; then
                if [ "$(cat "$dev/product")" = "$qmv_description" ]; then
                    echo "/dev/${tty##*/}"
                    return 0
                fi
                break
            fi
            dev=${dev%/*}
        done
    done
    return 1
}

# Starts qmv-sim, echoes its output here, and leaves its pseudo-terminal in $sim_port.
start_simulator() {
    [ -x "$bin_dir/qmv-sim" ] || die "no simulator at $bin_dir/qmv-sim (build first: scripts/setup.sh)"
    mkfifo "$work/sim-in"
    "$bin_dir/qmv-sim" --transmitter "$share_dir/Default_VANTIRO.vantiro:$demo_radio_id" \
        --auto-press "$auto_press_s" <"$work/sim-in" >"$work/sim.log" 2>&1 &
    sim_pid=$!
    exec 3>"$work/sim-in" # held open so that the simulator's input stays open until we stop it
    tail -n +1 -f --pid="$sim_pid" "$work/sim.log" | sed -u 's/^/[qmv-sim] /' &
    echo_pid=$!

    sim_port=
    for _ in $(seq $((startup_timeout_s * 10))); do
        sim_port=$(sed -n '1s/^QMV simulator on \(.*\)$/\1/p' "$work/sim.log")
        [ -n "$sim_port" ] && break
        kill -0 "$sim_pid" 2>/dev/null || die "the simulator stopped before it was ready"
        sleep 0.1
    done
    [ -n "$sim_port" ] || die "the simulator did not report its port within ${startup_timeout_s} s"

    if [ -z "$smoke" ] && [ -t 0 ]; then
        exec 4<&0 # a background job's own standard input would be /dev/null
        cat <&4 >&3 &
        forward_pid=$!
    fi
}

# Done when the simulator pressed the button and the programmer shows the configuration it read.
# Ctrl+R is typed again when no dialog came up for a while.
read_completed() {
    local pressed=
    grep -q "^Pressing the button of transmitter $demo_radio_id\$" "$work/sim.log" && pressed=1
    [ -n "$pressed" ] && main_window_renamed && return 0
    if [ -z "$pressed" ] && ((++read_polls % 30 == 0)) && [ -n "$(main_window_only)" ]; then
        type_read_key || true
    fi
    return 1
}

smoke_check() {
    await_s=$startup_timeout_s
    await_watch=("${sim_pid:+$sim_pid:simulator}")
    main_window=$(await "programmer main window" main_window_only)
    port=$(tr '\0' '\n' <"/proc/$programmer_pid/environ" | sed -n 's/^VANTIRO_QMV_PORT=//p')
    [ "$port" = "${VANTIRO_QMV_PORT:-}" ] ||
        die "the programmer's port is '$port', expected '${VANTIRO_QMV_PORT:-}'"
    if [ -z "$sim_pid" ]; then
        say "smoke check passed: programmer up, QMV port '${VANTIRO_QMV_PORT:-found by the programmer}'"
        return
    fi
    title_before_read=$(xdotool getwindowname "$main_window")
    read_polls=0
    type_read_key || true
    await "read from the simulated transmitter" read_completed
    say "smoke check passed: the programmer read transmitter $demo_radio_id from the simulator on $VANTIRO_QMV_PORT"
}

sim_port=
if [ -n "${VANTIRO_QMV_PORT:-}" ]; then
    say "using the QMV at $VANTIRO_QMV_PORT (VANTIRO_QMV_PORT); no simulator"
elif attached=$(find_attached_qmv); then
    say "QMV attached at $attached; no simulator"
else
    start_simulator
    export VANTIRO_QMV_PORT=$sim_port
    say "simulated QMV on $sim_port with transmitter $demo_radio_id; its button is pressed $auto_press_s s after each wait begins"
    if [ -n "$forward_pid" ]; then say "type press, status, fault NAME or quit here to drive the simulator"; fi
fi

if [ -z "$real_folders" ]; then
    # Made here, with the usual permissions: a folder the programmer creates below a variable's
    # folder outside the home is one that every user of the machine shares.
    mkdir -p "$demo_home/appdata/QELT/VANTIRO Programmer" "$demo_home/documents/QELT/VANTIRO Config"
    demo_home=$(cd "$demo_home" && pwd)
    export VANTIRO_APPDATA_DIR=$demo_home/appdata VANTIRO_DOCUMENTS_DIR=$demo_home/documents
    export XDG_STATE_HOME=$demo_home/state # the recent configurations
    say "data folders under $demo_home (pass --real-folders for your own)"
fi

programmer=("$bin_dir/vantiro-programmer")
[ -x "${programmer[0]}" ] || die "no programmer at ${programmer[0]} (build first: scripts/setup.sh)"

if [ -n "$smoke" ]; then
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    "${programmer[@]}" "${programmer_args[@]}" &
    programmer_pid=$!
    smoke_check
    exit 0
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    say "no display: starting the programmer under xvfb-run, so its window is not visible"
    programmer=(xvfb-run -a -s "-screen 0 1280x1024x24" "${programmer[@]}")
fi
status=0
"${programmer[@]}" "${programmer_args[@]}" || status=$?
exit "$status"
