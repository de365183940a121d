# What the desktop tests share, sourced by them: the program runs as $pid
# with its output in $work/velmora.log; a failure keeps a screenshot as
# ${TMPDIR:-/tmp}/$fail_shot.

# Ends the program and prints what it reported and wrote.
finish() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    local report
    for report in "${VELMORA_TYPING_REPORT:-}" "${VELMORA_GEOMETRY_REPORT:-}"; do
        [ -n "$report" ] || continue
        echo "--- $(basename "$report")"
        cat "$report"
    done
    echo "--- velmora output"
    cat "$work/velmora.log"
    exit "$1"
}

fail() {
    echo "FAIL: $*"
    import -window root "$work/fail.png" && cp "$work/fail.png" "${TMPDIR:-/tmp}/$fail_shot"
    finish 1
}

# Serves until the command succeeds; fails after about a minute.
wait_for() {
    local what="$1"
    shift
    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || fail "velmora ended early (waiting for $what)"
        "$@" && return 0
        sleep 0.1
    done
    fail "no $what"
}

# The main window. xdotool matches names without regard to case: a window
# manager also sees Qt's hidden group leader, named "velmora".
main_window() {
    local win
    for win in $(xdotool search --name "^Velmora" 2>/dev/null); do
        [[ "$(xdotool getwindowname "$win")" == Velmora* ]] && { echo "$win"; return; }
    done
}
