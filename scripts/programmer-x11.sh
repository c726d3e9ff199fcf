# Driving the programmer in an X session; sourced by demo.sh and screenshots.sh.
# The caller defines die and sets programmer_pid, await_s and, once it is up, main_window;
# await_watch lists further "pid:name" entries whose end stops a wait early.

# Polls a condition (a command) every 0.1 s for up to await_s; gives up early when the programmer
# or a watched process has ended.
await() { # description command...
    local what=$1 entry
    shift
    for _ in $(seq $((await_s * 10))); do
        for entry in "${programmer_pid:+$programmer_pid:programmer}" "${await_watch[@]}"; do
            [ -z "$entry" ] || kill -0 "${entry%%:*}" 2>/dev/null || die "the ${entry#*:} exited before $what"
        done
        "$@" && return 0
        sleep 0.1
    done
    die "no $what within $await_s s"
}

# The programmer's visible top-level windows: its main window and any open dialog.
programmer_windows() {
    xdotool search --onlyvisible --pid "$programmer_pid" --name . 2>/dev/null || true
}

# Prints the programmer's window when it is the only one shown (no dialog open).
main_window_only() {
    local windows
    windows=$(programmer_windows)
    [ -n "$windows" ] && [ "$(wc -l <<<"$windows")" -eq 1 ] && echo "$windows"
}

type_read_key() {
    xdotool windowfocus --sync "$main_window" 2>/dev/null && xdotool key ctrl+r
}

# A finished Read from device replaces the configuration, which renames the main window; remember
# the name before typing Ctrl+R.
main_window_renamed() {
    [ "$(main_window_only)" = "$main_window" ] &&
        [ "$(xdotool getwindowname "$main_window" 2>/dev/null)" != "$title_before_read" ]
}
