#!/usr/bin/env bash
# Runs a command on a private Xvfb server. The server picks a free display
# itself and writes its number once it accepts clients, so parallel tests
# never race for a display and never start before the server is up.
#   with_xvfb.sh SCREEN COMMAND [ARG...]      SCREEN such as 1280x800x24
# With VELMORA_XVFB_WM set (such as openbox), that window manager runs on the
# server first: title bars, focus and placement as on a desktop.
# Exits 77 (skipped) when Xvfb or the window manager is missing.
set -uo pipefail

screen="$1"
shift
if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is missing (Debian package xvfb)"
    exit 77
fi
wm="${VELMORA_XVFB_WM:-}"
if [ -n "$wm" ] && ! command -v "$wm" >/dev/null; then
    echo "SKIP: the window manager $wm is missing (Debian package $wm)"
    exit 77
fi

dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
server=$!
manager=""
cleanup() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

until [ -s "$dir/display" ] && grep -q '^[0-9]' "$dir/display"; do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "FAIL: Xvfb did not start"
        cat "$dir/xvfb.log"
        exit 1
    fi
    sleep 0.05
done
export DISPLAY=":$(head -n1 "$dir/display")"

if [ -n "$wm" ]; then
    # Private settings, so no user configuration changes the test.
    HOME="$dir" XDG_CONFIG_HOME="$dir" "$wm" >"$dir/wm.log" 2>&1 &
    manager=$!
    # The manager names the current desktop once it runs.
    until xdotool get_desktop >/dev/null 2>&1; do
        if ! kill -0 "$manager" 2>/dev/null; then
            echo "FAIL: $wm did not start"
            cat "$dir/wm.log"
            exit 1
        fi
        sleep 0.05
    done
fi

"$@"
