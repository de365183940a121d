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

# under_xvfb ARG...: runs the calling test again on a private Xvfb server.
under_xvfb() {
    if [ "${VELMORA_E2E_INNER:-}" != 1 ]; then
        export VELMORA_E2E_INNER=1
        exec "$(dirname "$0")/../support/with_xvfb.sh" 1280x800x24 "$0" "$@"
    fi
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
