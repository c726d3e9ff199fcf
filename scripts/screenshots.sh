#!/usr/bin/env bash
# Takes the README's screenshots from the real program: the main window in English and German after
# Read from device (radio ID filled in), the wait dialog of that read, the Write series dialog at
# the third transmitter's write prompt, the File menu with its recent configurations, the
# configuration sheet as File > Export sheet as PDF... writes it and the site report of the series
# as Write series > Report... exports it (their first pages rendered with pdftoppm), and the main
# window (its first two pages) with its Change ID dialog at 100, 150 and 200 % in both languages on a
# 1920 x 1080 screen (scaled/), each in a real X window under Xvfb, with the QMV simulator as the
# device.
#
#   scripts/screenshots.sh [output folder, default docs/screenshots]
#
# Needs a build (scripts/setup.sh; VANTIRO_BUILD_DIR names another build folder) and installs
# xvfb, xauth, xdotool, imagemagick and poppler-utils when missing (through sudo unless run as root).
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
series_ids=(2B4C 2B4D 2B4E) # the simulator's transmitters, pressed in this order by the series
series_serials=("" 74566 74567) # each its own serial number; the first keeps the default configuration's
series_locations=("Room 12, bed 1" "Room 12, bed 2" "Room 14")

die() { echo "screenshots: $*" >&2; exit 1; }
# shellcheck source=programmer-x11.sh
source "$root/scripts/programmer-x11.sh"

if [ -z "${SCREENSHOT_UNDER_XVFB:-}" ]; then
    [ -x "$bin/vantiro-programmer" ] && [ -x "$bin/qmv-sim" ] || die "no build in $build_dir (scripts/setup.sh)"
    "$root/scripts/install-packages.sh" xvfb xauth xdotool imagemagick poppler-utils
    mkdir -p "$out"
    # A process group of its own (a script's background job is no group leader), so that an
    # interrupted run ends the X server and both programs with it. -noreset: the server would
    # reset, refusing connections for a moment, when the first programmer (its last client) ends.
    SCREENSHOT_UNDER_XVFB=1 setsid xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$0" "$out" &
    run=$!
    trap 'kill -- -"$run" 2>/dev/null; wait "$run"; exit 130' INT
    trap 'kill -- -"$run" 2>/dev/null; wait "$run"; exit 143' TERM
    status=0
    wait "$run" || status=$?
    exit "$status"
fi

work=$(mktemp -d)
pids=()
# The configuration of the papers and of the series, made by papers.
site_configuration="$work/English-1033/documents/QELT/VANTIRO Config/Care home, east wing.vantiro"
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

# Starts the programmer with the given language (and a configuration file to open, if given) and
# the simulator as its QMV; sets programmer_pid and, once its main window is up, main_window.
start_programmer() {
    local language=$1 home=$work/$1
    mkdir -p "$home/appdata/QELT/VANTIRO Programmer"
    printf '[VANTIRO Programmer]\r\nLanguage=%s\r\n' "$language" >"$home/appdata/QELT/VANTIRO Programmer/VantiroProg.ini"
    VANTIRO_APPDATA_DIR=$home/appdata VANTIRO_DOCUMENTS_DIR=$home/documents XDG_STATE_HOME=$home/state \
        VANTIRO_QMV_PORT=$work/qmv QT_QPA_PLATFORM=xcb "$bin/vantiro-programmer" "${@:2}" &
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

type_series_key() {
    xdotool windowfocus --sync "$main_window" 2>/dev/null && xdotool key ctrl+shift+w
}

# Ctrl+Shift+W, typed again while the series dialog has not come up.
series_dialog_opened() {
    ((++polls % 30 == 1)) && { type_series_key || true; }
    series_window=$(dialog_window)
}

# Keys for the series dialog (its mnemonics), or text typed into its focused field.
series_keys() { xdotool windowfocus --sync "$series_window" && xdotool key --delay 50 "$@"; }
series_type() { xdotool windowfocus --sync "$series_window" && xdotool type --delay 20 "$1"; }

presses_of() { grep -c "^Pressing the button of transmitter $1\$" "$work/sim.log" || true; }

# Presses transmitter $1 until its button went down $2 times in all.
pressed() {
    ((++polls % 5 == 1)) && echo "press $1" >&3
    [ "$(presses_of "$1")" -ge "$2" ]
}

# The simulator's jobs wait as the pattern says. Asks the simulator for its status and judges only
# answers that came after the last one judged.
status_lines=0
sim_waiting() { # pattern
    local lines
    lines=$(grep -c '^version ' "$work/sim.log" || true)
    if ((lines > status_lines)); then
        status_lines=$lines
        grep '^version ' "$work/sim.log" | tail -n 1 | grep -q "$1" && return 0
    fi
    echo status >&3
    return 1
}
# The series waits for any transmitter: the next unit's capture has queued its jobs.
capture_waiting() { sim_waiting 'get jobs 5 status 02;.*source FFFF'; }
# The unit's write waits for transmitter $1, its read-back for transmitter $1 under its new ID.
write_waiting() { sim_waiting "set jobs [0-9]* status 02;.*source $1"; }
read_back_waiting() { sim_waiting "get jobs [0-9]* status 02;.*source $1"; }

# Three transmitters with assigned radio IDs from 0101, each read back, a location typed ahead for
# each; the picture is taken at the third one's write prompt, which shows it on the bench.
take_series() {
    polls=0
    await "series dialog after Ctrl+Shift+W" series_dialog_opened
    series_keys Down Tab # from keeping the IDs to assigning them, then into the start ID
    series_type 0101
    series_keys alt+b alt+l
    series_type "$work/Care home, east wing.csv"
    series_keys alt+o
    series_type "${series_locations[0]}"
    series_keys alt+s
    local i id new
    for i in "${!series_ids[@]}"; do
        id=${series_ids[i]}
        new=$(printf %04X $((0x0101 + i)))
        await "capture of unit $((i + 1))" capture_waiting
        if ((i > 0)); then
            series_keys alt+o
            series_type "${series_locations[i]}"
        fi
        polls=0
        await "capture of $id" pressed "$id" $(($(presses_of "$id") + 1))
        await "write prompt of $id" write_waiting "$id"
        ((i < ${#series_ids[@]} - 1)) || shoot "$out/write-series.png" dialog_window
        polls=0
        await "write of $id" pressed "$id" $(($(presses_of "$id") + 1))
        await "read-back of $new" read_back_waiting "$new"
        polls=0
        await "read-back of $new" pressed "$new" $(($(presses_of "$new") + 1))
    done
    await "end of the third unit" capture_waiting
    series_keys alt+f
    take_report
    polls=0
    await "series dialog closed" series_closed
}

# The programmer's visible window of this name.
named_window() { xdotool search --all --onlyvisible --pid "$programmer_pid" --name "^$1\$" 2>/dev/null | head -n 1; }

# Report... (Alt+T), typed again while the report dialog has not come up: the series has finished.
report_dialog_opened() {
    ((++polls % 30 == 1)) && { series_keys alt+t || true; }
    report_window=$(named_window "Site report") && [ -n "$report_window" ]
}

report_file_dialog_opened() {
    report_file_window=$(named_window "Export site report as PDF") && [ -n "$report_file_window" ]
}

# Return, pressed again while the report is not there: the file dialog fills in its proposed name
# only once it has listed the folder.
report_saved() {
    ((++polls % 10 == 1)) && { xdotool windowfocus --sync "$report_file_window" 2>/dev/null && xdotool key Return || true; }
    test -s "$report"
}

# Report... after Finish: the site named after the log, the technician typed, exported as PDF
# under the name the file dialog proposes.
take_report() {
    report="$work/Care home, east wing - Site report.pdf"
    polls=0
    await "report dialog after Report..." report_dialog_opened
    xdotool windowfocus --sync "$report_window" && xdotool key alt+t ctrl+a &&
        xdotool type --delay 10 "Max Muster" && xdotool key alt+e
    await "the report's file dialog" report_file_dialog_opened
    polls=0
    await "site report" report_saved
    shoot_page "$report" "$out/site-report.png"
}

# The first page of a PDF as the README shows a paper.
shoot_page() { # pdf png
    pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$1" "$work/page"
    convert "$work/page.png" -bordercolor '#a0a0a0' -border 1 -strip "$2"
    echo "Saved $2"
}

# Escape, typed once a second, closes the series dialog once the series has finished.
series_closed() {
    ((++polls % 10 == 0)) && { series_keys Escape || true; }
    main_window_only >/dev/null
}

# The part of the screen the programmer's visible windows (open menus among them) cover.
programmer_area() {
    local window WINDOW X Y WIDTH HEIGHT SCREEN left=100000 top=100000 right=0 bottom=0
    for window in $(programmer_popups); do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        ((X < left)) && left=$X
        ((Y < top)) && top=$Y
        ((X + WIDTH > right)) && right=$((X + WIDTH))
        ((Y + HEIGHT > bottom)) && bottom=$((Y + HEIGHT))
    done
    ((right > left)) && echo "$((right - left))x$((bottom - top))+$left+$top"
}

# The programmer's visible windows, menus included (they have no name to search by).
programmer_popups() { xdotool search --onlyvisible --class vantiro 2>/dev/null || true; }
windows_shown() { [ "$(programmer_popups | wc -l)" -ge "$1" ]; }

shoot_area() { # file
    local area
    area=$(programmer_area) || die "no programmer window for $1"
    import -window root -crop "$area" +repage -strip "$1"
    echo "Saved $1"
}

# Ctrl+E, typed again while the export's file dialog has not come up.
export_dialog_opened() {
    ((++polls % 30 == 1)) && { xdotool windowfocus --sync "$main_window" 2>/dev/null && xdotool key ctrl+e || true; }
    export_window=$(dialog_window)
}

# The recent configurations: three files opened one after the other, the one opened first gone
# since; then the sheet of the last one, exported as PDF through the File menu's dialog.
papers() {
    local config=${site_configuration%/*} name sheet=$work/sheet.pdf
    mkdir -p "$config"
    for name in "Day centre" "Care home, west wing" "Care home, east wing"; do
        "$bin/vantiro-cli" set "$root/data/Default_VANTIRO.vantiro" radio_id_code=2B4C "alarm_type_normal=Emergency call" \
            --output "$config/$name.vantiro" >/dev/null
        start_programmer English-1033.lang "$config/$name.vantiro"
        stop_programmer
    done
    rm "$config/Day centre.vantiro"
    start_programmer English-1033.lang "$config/Care home, east wing.vantiro"
    polls=0
    await "export dialog after Ctrl+E" export_dialog_opened
    xdotool windowfocus --sync "$export_window" && xdotool key ctrl+a && xdotool type --delay 10 "$sheet" &&
        xdotool key Return
    await "configuration sheet" test -s "$sheet"
    await "export dialog closed" main_window_only >/dev/null
    shoot_page "$sheet" "$out/configuration-sheet.png"
    xdotool windowfocus --sync "$main_window" && xdotool key alt+f
    await "File menu" windows_shown 2
    xdotool key r
    await "recent configurations" windows_shown 3
    shoot_area "$out/recent-configurations.png"
    xdotool key Escape Escape
    stop_programmer
}

# The Change ID dialog, opened by its menu's access keys and closed by Escape.
change_id_dialog_opened() {
    ((++polls % 30 == 1)) && { xdotool windowfocus --sync "$main_window" 2>/dev/null && xdotool key "$1" i || true; }
    dialog_window >/dev/null
}

# The main window looks other than before the page was turned.
page_turned() {
    timeout 5 import -window "$main_window" -strip "$work/page-now.png" 2>/dev/null &&
        ! cmp -s "$work/page-before.png" "$work/page-now.png"
}

# The main window and the Change ID dialog at each scale in both languages: nothing cut off, and
# where the screen is too small for the editor (200 %) it scrolls.
scaled() {
    local scale language name menu
    mkdir -p "$out/scaled"
    for scale in 1 1.5 2; do
        for language in English-1033.lang Deutsch-1031.lang; do
            name=${language%%-*}
            menu=alt+c
            [ "$name" = Deutsch ] && menu=alt+k
            export QT_SCALE_FACTOR=$scale
            start_programmer "$language"
            unset QT_SCALE_FACTOR
            shoot "$out/scaled/main-window-$name-$scale.png" main_window_only
            # Ctrl+PgDown turns to the alarm types page, with the link mode's own label.
            cp "$out/scaled/main-window-$name-$scale.png" "$work/page-before.png"
            xdotool windowfocus --sync "$main_window" && xdotool key ctrl+Next
            await "alarm types page after Ctrl+PgDown" page_turned
            shoot "$out/scaled/alarm-types-$name-$scale.png" main_window_only
            polls=0
            await "Change ID dialog at $scale" change_id_dialog_opened "$menu"
            shoot "$out/scaled/change-id-$name-$scale.png" dialog_window
            xdotool windowfocus --sync "$(dialog_window)" && xdotool key Escape
            await "Change ID dialog closed by Escape" main_window_only >/dev/null
            stop_programmer
        done
    done
}

mkfifo "$work/sim-in"
transmitters=()
for i in "${!series_ids[@]}"; do
    configuration=$root/data/Default_VANTIRO.vantiro
    if [ -n "${series_serials[i]}" ]; then
        configuration=$work/transmitter-$i.vantiro
        "$bin/vantiro-cli" set "$root/data/Default_VANTIRO.vantiro" "serial_number=${series_serials[i]}" \
            --output "$configuration" >/dev/null || die "no transmitter with serial number ${series_serials[i]}"
    fi
    transmitters+=(--transmitter "$configuration:${series_ids[i]}")
done
"$bin/qmv-sim" "${transmitters[@]}" --link "$work/qmv" <"$work/sim-in" >"$work/sim.log" 2>&1 &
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

papers
scaled

# Last, as the series gives the transmitters new radio IDs.
start_programmer English-1033.lang "$site_configuration"
take_series
stop_programmer
echo "Screenshots in $out"
