#!/usr/bin/env bash
# On a 1920 x 1080 screen under a window manager: the main window, maximised
# by a double click on its title bar, draws the map at least 1.5 times its
# natural size, and a click on a fleet's symbol there selects that fleet.
#   maximise_test.sh BUILD_DIR SCENARIO.snr
# Exits 77 (skipped) when Xvfb, the desktop tools or openbox are missing.
set -uo pipefail

build="$1"
scenario="$2"

. "$(dirname "$0")/desktop.sh"
needs_tools Xvfb xdotool import convert
export VELMORA_XVFB_WM=openbox
xvfb_screen=1920x1080x24
under_xvfb "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" VELMORA_NO_AUDIO_DEVICE=1
# Captions are held until they are skipped; the map tells where it is
# drawn; the order log is written at the end.
export VELMORA_CAPTION_MS=600000 VELMORA_GEOMETRY_REPORT="$work/geometry.log"
export VELMORA_FINAL_STATE="$work/final.json"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
: >"$VELMORA_GEOMETRY_REPORT"

# The player's fleets as the game sets them up; the first is selected at
# the start, the second is clicked (the orders palette stands over the
# east of the map).
"$build/velmora-sim" "$scenario" --seed 1 --turns 0 >"$work/start.json" || {
    echo "FAIL: velmora-sim could not set up $scenario"
    exit 1
}
fleet=$(grep -o '"index":[0-9]*,"side":0,"active":1,"x":[0-9]*,"y":[0-9]*' "$work/start.json" | sed -n 2p)
[[ "$fleet" =~ \"index\":([0-9]+).*\"x\":([0-9]+),\"y\":([0-9]+) ]] || {
    echo "FAIL: no fleet of the player in $(cat "$work/start.json")"
    exit 1
}
fleet_index=${BASH_REMATCH[1]} fleet_x=${BASH_REMATCH[2]} fleet_y=${BASH_REMATCH[3]}

"$build/velmora" "$scenario" --seed 1 >"$work/velmora.log" 2>&1 &
pid=$!

fail_shot=velmora-maximise-fail.png

caption() { xdotool getwindowname "$(main_window)" 2>/dev/null; }

# The start events are skipped with Esc, pressed again each second until
# the first turn's caption shows.
polls=0
started() {
    [[ "$(caption)" == *1ターン* ]] && return 0
    [ $((polls++ % 10)) -eq 0 ] && [ -n "$(main_window)" ] && press_on_main Escape
    return 1
}
wait_for "the first turn" started

# The map's latest size and place on screen, and the top-left of the
# window's inside: "map WxH at X,Y in a window at X,Y".
read_map() {
    local line
    line=$(tail -n1 "$VELMORA_GEOMETRY_REPORT")
    [[ "$line" =~ ^map\ ([0-9]+)x([0-9]+)\ at\ (-?[0-9]+),(-?[0-9]+)\ in\ a\ window\ at\ (-?[0-9]+),(-?[0-9]+)$ ]] ||
        return 1
    map_w=${BASH_REMATCH[1]} map_h=${BASH_REMATCH[2]} map_x=${BASH_REMATCH[3]} map_y=${BASH_REMATCH[4]}
    window_x=${BASH_REMATCH[5]} window_y=${BASH_REMATCH[6]}
}
wait_for "the map's geometry" read_map
opening_w=$map_w
screen_w=$(xdotool getdisplaygeometry | cut -d' ' -f1)

# A double click on the title bar, just above the window's inside: the
# window manager maximises the window, which then spans the screen from its
# left edge.
maximised() {
    eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
    read_map && [ "$WIDTH" -ge $((screen_w - 16)) ] && [ "$window_x" -le 8 ] && [ "$map_w" -gt "$opening_w" ]
}
polls=0
maximise() {
    maximised && return 0
    if [ $((polls++ % 30)) -eq 0 ]; then
        xdotool mousemove $((window_x + 200)) $((window_y - 6)) click --repeat 2 --delay 80 1
    fi
    return 1
}
wait_for "a maximised main window" maximise
echo "fleet $fleet_index at ${fleet_x},${fleet_y}; maximised: map drawn ${map_w}x${map_h} at ${map_x},${map_y} (natural 790x545)"
[ "$map_w" -ge 1185 ] && [ "$map_h" -ge 817 ] || fail "the map is drawn ${map_w}x${map_h}, less than 1.5 times 790x545"

# Where a map pixel's centre, moved by $3 map pixels, is on screen along
# one axis: origin + (p + $3 + 0.5) * scale.
on_screen() {
    awk -v o="$1" -v p="$2" -v d="$3" -v w="$map_w" 'BEGIN { printf "%d", o + (p + d + 0.5) * w / 790 }'
}
# The selection frame's top edge runs 11 map pixels above the fleet; one
# of the screen rows it covers there is yellow.
frame_x=$(on_screen "$map_x" "$fleet_x" 0)
frame_y=$(on_screen "$map_y" "$fleet_y" -11)
framed() {
    import -window root "$work/screen.png" || return 1
    local row red green blue
    for row in $((frame_y - 1)) "$frame_y" $((frame_y + 1)); do
        read -r red green blue < <(convert "$work/screen.png" -crop "1x1+$frame_x+$row" \
            -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
        [ "${red:-0}" -gt 200 ] && [ "${green:-0}" -gt 170 ] && [ "${blue:-255}" -lt 130 ] && return 0
    done
    return 1
}
framed && fail "the fleet at ${fleet_x},${fleet_y} is selected before the click"

# The pointer over the fleet's symbol names its map pixel in the caption;
# a click there selects the fleet.
xdotool mousemove "$(on_screen "$map_x" "$fleet_x" 0)" "$(on_screen "$map_y" "$fleet_y" 0)"
caption_ends() { [[ "$(caption)" == *"$1" ]]; }
wait_for "the fleet's map pixel in the caption" caption_ends " X:$fleet_x Y:$fleet_y"
xdotool click 1
wait_for "the selection frame around the fleet" framed
echo "the fleet at ${fleet_x},${fleet_y} was selected by a click at its scaled place"

ends_on_ctrl_q || fail "velmora did not end when asked to"
grep -q "^click [0-9]* left $fleet_x $fleet_y\$" "$VELMORA_FINAL_STATE.orders.txt" ||
    fail "the order log holds no click on ${fleet_x},${fleet_y}: $(cat "$VELMORA_FINAL_STATE.orders.txt")"
echo "1 passed, 0 failed"
finish 0
