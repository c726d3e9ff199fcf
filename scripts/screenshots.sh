#!/usr/bin/env bash
# Takes the README's screenshots from the real program: the main window in English and German after
# Read from device (radio ID filled in), and the wait dialog of that read, each in a real X window
# under Xvfb, with the QMV simulator as the device.
#
#   scripts/screenshots.sh [output folder, default docs/screenshots]
#
# Needs a build (scripts/setup.sh; VANTIRO_BUILD_DIR names another build folder) and installs
# xvfb, xauth, xdotool and imagemagick when missing (through sudo unless run as root).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/docs/screenshots}
[[ $out == /* ]] || out=$PWD/$out
build_dir=${VANTIRO_BUILD_DIR:-build}
[[ $build_dir == /* ]] || build_dir=$root/$build_dir
bin=$build_dir/bin
await_s=30
await_watch=()
radio_id=2B4C

die() { echo "screenshots: $*" >&2; exit 1; }
# shellcheck source=programmer-x11.sh
source "$root/scripts/programmer-x11.sh"

if [ -z "${SCREENSHOT_UNDER_XVFB:-}" ]; then
    [ -x "$bin/vantiro-programmer" ] && [ -x "$bin/qmv-sim" ] || die "no build in $build_dir (scripts/setup.sh)"
    "$root/scripts/install-packages.sh" xvfb xauth xdotool imagemagick
    mkdir -p "$out"
    # A process group of its own (a script's background job is no group leader), so that an
    # interrupted run ends the X server and both programs with it. -noreset: the server would
    # reset, refusing connections for a moment, when the first programmer (its last client) ends.
    SCREENSHOT_UNDER_XVFB=1 setsid xvfb-run -a -s "-screen 0 1024x768x24 -noreset" "$0" "$out" &
    run=$!
    trap 'kill -- -"$run" 2>/dev/null; wait "$run"; exit 130' INT
    trap 'kill -- -"$run" 2>/dev/null; wait "$run"; exit 143' TERM
    status=0
    wait "$run" || status=$?
    exit "$status"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    exec 3>&-
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

dialog_window() {
    local dialogs
    dialogs=$(programmer_windows | grep -vx "$main_window" || true)
    [ -n "$dialogs" ] && [ "$(wc -l <<<"$dialogs")" -eq 1 ] && echo "$dialogs"
}

# Saves a window as PNG once two captures in a row agree, so painting has finished. The window is
# looked up again for every capture, and a capture that fails or hangs is retried within the bound.
shoot() { # file window-finder
    local file=$1 finder=$2 window previous=$work/previous.png current=$work/current.png
    rm -f "$previous"
    for _ in $(seq 40); do
        if window=$($finder) && timeout 5 import -window "$window" -strip "$current" 2>/dev/null; then
            if [ -f "$previous" ] && cmp -s "$previous" "$current"; then
                mv "$current" "$file"
                echo "Saved $file"
                return 0
            fi
            mv "$current" "$previous"
        fi
        sleep 0.25
    done
    die "no steady picture for $file"
}

# Starts the programmer with the given language and the simulator as its QMV; sets programmer_pid
# and, once its main window is up, main_window.
start_programmer() {
    local language=$1 home=$work/$1
    mkdir -p "$home/appdata/QELT/VANTIRO Programmer"
    printf '[VANTIRO Programmer]\r\nLanguage=%s\r\n' "$language" >"$home/appdata/QELT/VANTIRO Programmer/VantiroProg.ini"
    VANTIRO_APPDATA_DIR=$home/appdata VANTIRO_DOCUMENTS_DIR=$home/documents VANTIRO_QMV_PORT=$work/qmv \
        QT_QPA_PLATFORM=xcb "$bin/vantiro-programmer" &
    programmer_pid=$!
    pids+=("$programmer_pid")
    main_window=$(await "main window of the programmer in $language" main_window_only)
}

stop_programmer() {
    kill "$programmer_pid"
    wait "$programmer_pid" 2>/dev/null || true
    programmer_pid=
}

# Ctrl+R, typed again while no wait dialog has come up.
wait_dialog_opened() {
    ((++polls % 30 == 1)) && { type_read_key || true; }
    dialog_window >/dev/null
}

# The simulated button is pressed until the read has finished.
read_finished() {
    ((++polls % 5 == 1)) && echo "press $radio_id" >&3
    main_window_renamed
}

start_read() {
    title_before_read=$(xdotool getwindowname "$main_window")
    polls=0
    await "wait dialog after Ctrl+R" wait_dialog_opened
}

finish_read() {
    polls=0
    await "finished read" read_finished
}

mkfifo "$work/sim-in"
"$bin/qmv-sim" --transmitter "$root/data/Default_VANTIRO.vantiro:$radio_id" --link "$work/qmv" \
    <"$work/sim-in" >"$work/sim.log" 2>&1 &
pids+=($!)
exec 3>"$work/sim-in" # the simulator's input stays open until the end
await "simulator link" test -e "$work/qmv"

start_programmer English-1033.lang
start_read
shoot "$out/wait-dialog.png" dialog_window
finish_read
shoot "$out/main-window-en.png" main_window_only
stop_programmer

start_programmer Deutsch-1031.lang
start_read
finish_read
shoot "$out/main-window-de.png" main_window_only
stop_programmer
echo "Screenshots in $out"
