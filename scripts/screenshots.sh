#!/usr/bin/env bash
# Takes the README's screenshots from the real program: the main window in English and German, and
# the wait dialog of Read from device, each in a real X window under Xvfb.
#
#   scripts/screenshots.sh [output folder, default docs/screenshots]
#
# Needs a build (scripts/setup.sh) and installs xdotool and imagemagick when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screenshots}
bin=$root/${VANTIRO_BUILD_DIR:-build}/bin
mkdir -p "$out"

missing=()
for p in xvfb xauth xdotool imagemagick; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ -z "${SCREENSHOT_UNDER_XVFB:-}" ]; then
    SCREENSHOT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$out"
fi

work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT

# Waits for a window whose title matches and prints its id.
window_named() {
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1) && [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "no window named '$1'" >&2
    return 1
}

# Starts the programmer in its own home with the given language and the simulator's port.
start_programmer() {
    local language=$1 home=$work/$1
    mkdir -p "$home/appdata/QELT/VANTIRO Programmer"
    printf '[VANTIRO Programmer]\r\nLanguage=%s\r\n' "$language" >"$home/appdata/QELT/VANTIRO Programmer/VantiroProg.ini"
    VANTIRO_APPDATA_DIR=$home/appdata VANTIRO_DOCUMENTS_DIR=$home/documents VANTIRO_QMV_PORT=$work/qmv \
        "$bin/vantiro-programmer" &
    pids+=($!)
}

"$bin/qmv-sim" --transmitter "$root/data/Default_VANTIRO.vantiro:2B4C" --link "$work/qmv" >/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -e "$work/qmv" ] && break; sleep 0.1; done

start_programmer English-1033.lang
main=$(window_named "VANTIRO Programmer")
sleep 1  # let the first paint finish
import -window "$main" "$out/main-window-en.png"

# Read from device opens the wait dialog; nobody presses the button, so it stays.
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key --window "$main" ctrl+r
wait_dialog=$(window_named "Read")
sleep 1
import -window "$wait_dialog" "$out/wait-dialog.png"
kill "${pids[-1]}"

start_programmer Deutsch-1031.lang
main=$(window_named "VANTIRO Programmer")
sleep 1
import -window "$main" "$out/main-window-de.png"
echo "Screenshots in $out"
