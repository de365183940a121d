# What the desktop tests share, sourced by them: the tools they need, their
# private Xvfb, and the main window found by its caption.

# needs_tools TOOL...: exits 77 (skipped) when one of them is missing.
needs_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is missing: the desktop test cannot run"
            exit 77
        fi
    done
}

# under_xvfb ARG...: runs the calling test again on a private Xvfb server
# (1280 x 800 unless the test sets $xvfb_screen).
under_xvfb() {
    if [ "${VELMORA_E2E_INNER:-}" != 1 ]; then
        export VELMORA_E2E_INNER=1
        exec "$(dirname "$0")/../support/with_xvfb.sh" "${xvfb_screen:-1280x800x24}" "$0" "$@"
    fi
}

# finish STATUS: ends velmora ($pid), prints what it reported and wrote to
# $work/velmora.log, and exits.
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

# fail WHY...: keeps a screenshot as ${TMPDIR:-/tmp}/$fail_shot and finishes.
fail() {
    echo "FAIL: $*"
    import -window root "$work/fail.png" && cp "$work/fail.png" "${TMPDIR:-/tmp}/$fail_shot"
    finish 1
}

# wait_for WHAT COMMAND...: runs the command every 0.1 s until it succeeds
# while velmora ($pid) runs; the test's fail after $wait_polls tries (a
# minute unless the test says otherwise). Every fifth try also runs the
# test's $on_poll, when it names one.
wait_polls=600
wait_for() {
    local what="$1" n
    shift
    for n in $(seq 1 "$wait_polls"); do
        kill -0 "$pid" 2>/dev/null || fail "velmora ended early (waiting for $what)"
        "$@" && return 0
        [ -n "${on_poll:-}" ] && [ $((n % 5)) -eq 1 ] && "$on_poll"
        sleep 0.1
    done
    fail "no $what"
}

# xdotool matches names without regard to case: a window manager also sees
# Qt's hidden group leader, named "velmora".
main_window() {
    local win
    for win in $(xdotool search --name "^Velmora" 2>/dev/null); do
        [[ "$(xdotool getwindowname "$win")" == Velmora* ]] && { echo "$win"; return; }
    done
}

# Real key presses (XTEST) into the main window.
press_on_main() {
    xdotool windowfocus --sync "$(main_window)" 2>/dev/null
    xdotool key --clearmodifiers "$@"
}

# ends_on_ctrl_q: "ゲ－ム" -> "終了" by its key; true once velmora ($pid)
# has ended, within ten seconds.
ended() { ! kill -0 "$pid" 2>/dev/null; }
ends_on_ctrl_q() {
    press_on_main ctrl+q
    for _ in $(seq 1 100); do
        ended && return 0
        sleep 0.1
    done
    ended
}
