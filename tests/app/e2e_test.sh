#!/usr/bin/env bash
# Starts velmora on a scenario under Xvfb, answers the start-up windows as a
# player would, and checks the caption and that the map is drawn.
#   e2e_test.sh BUILD_DIR SCENARIO.snr
# Exits 77 (skipped) when the tools for a desktop under Xvfb are missing.
set -uo pipefail

build="$1"
scenario="$2"

. "$(dirname "$0")/desktop.sh"
needs_tools Xvfb xdotool import identify convert
under_xvfb "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" VELMORA_NO_AUDIO_DEVICE=1
# The program tells each typed page, each caption sequence and each closed
# conversation in this file; the test waits for those lines, never for a
# fixed time. Captions are held until they are skipped.
export VELMORA_TYPING_REPORT="$work/progress.log" VELMORA_CAPTION_MS=600000
# At its end the program writes its final state and its order log here.
export VELMORA_FINAL_STATE="$work/final.json"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
: >"$VELMORA_TYPING_REPORT"

"$build/velmora" "$scenario" --seed 1 >"$work/velmora.log" 2>&1 &
pid=$!

finish() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo "--- progress"
    cat "$VELMORA_TYPING_REPORT"
    echo "--- velmora output"
    cat "$work/velmora.log"
    exit "$1"
}

fail() {
    echo "FAIL: $*"
    import -window root "$work/fail.png" && cp "$work/fail.png" "${TMPDIR:-/tmp}/velmora-e2e-fail.png"
    finish 1
}


progress_lines() { wc -l <"$VELMORA_TYPING_REPORT"; }
has_progress_after() { [ "$(progress_lines)" -gt "$1" ]; }
# A line matching $2 came after the first $1 lines.
progress_since() { tail -n +"$(($1 + 1))" "$VELMORA_TYPING_REPORT" | grep -q "$2"; }
turn_caption_is() { xdotool search --name "^Velmora $1ターン" >/dev/null 2>&1; }
talk_window() { xdotool search --onlyvisible --name "^会話$" 2>/dev/null | head -n1; }

# Every speech must type on screen: each of its characters in a frame of
# its own, after the window was exposed.
check_typed_lines() {
    while read -r line; do
        if [[ "$line" =~ ^speech\ ([0-9]+)\ page\ typed:\ ([0-9]+)\ frames\ on\ screen,\ ([0-9]+)\ characters$ ]]; then
            local frames=${BASH_REMATCH[2]} characters=${BASH_REMATCH[3]}
            if [ "$characters" -gt 1 ] && [ "$frames" -lt $((characters - 1)) ]; then
                fail "speech ${BASH_REMATCH[1]} did not type visibly: $line"
            fi
            typed=$((typed + 1))
        fi
    done < <(grep '^speech ' "$VELMORA_TYPING_REPORT")
}

# The start events: the conversation is clicked through page by page once
# each page has typed; the caption that follows is skipped with Esc.
seen=0
next_start_event() { turn_caption_is 1 || has_progress_after "$seen"; }
for _ in $(seq 1 50); do
    wait_for "start event" next_start_event
    has_progress_after "$seen" || break
    line=$(sed -n "$((seen + 1))p" "$VELMORA_TYPING_REPORT")
    seen=$((seen + 1))
    case "$line" in
        speech*)
            xdotool mousemove --window "$(talk_window)" 300 60 click 1 ;;
        "captions begin")
            press_on_main Escape ;;
    esac
done
turn_caption_is 1 || fail "no window with the caption \"Velmora 1ターン\""
typed=0
check_typed_lines
[ "$typed" -ge 1 ] || fail "no speech was typed"
grep -q '^captions end$' "$VELMORA_TYPING_REPORT" || fail "the start caption was not skipped"
echo "start events: $typed typed page(s) seen, the caption skipped with Esc"

# Ends the turn by its key. A Return that came within the double-click
# interval after the turn-end button came back is ignored: it is pressed
# again, a second later, until the turn's events report.
polls=0
ended_turn() {
    has_progress_after "$seen" && return 0
    [ $((polls++ % 10)) -eq 0 ] && press_on_main Return
    return 1
}

# Turn 2 shows a caption: a right click on the map ends it.
seen=$(progress_lines)
wait_for "the turn end to 2" ended_turn
wait_for "the captions of turn 2" progress_since "$seen" '^captions begin$'
xdotool mousemove --window "$(main_window)" 400 300 click 3
wait_for "the end of the turn 2 captions" progress_since "$seen" '^captions end$'
wait_for "the caption of turn 2" turn_caption_is 2
echo "turn 2: the caption skipped with a right click"

# Turn 3 opens a conversation: Esc ends it once its page has typed.
seen=$(progress_lines)
polls=0
wait_for "the turn end to 3" ended_turn
wait_for "the page of turn 3" progress_since "$seen" '^speech .* page typed'
# Every window the game shows lies wholly on the screen.
screen_w=$(xdotool getdisplaygeometry | cut -d' ' -f1)
screen_h=$(xdotool getdisplaygeometry | cut -d' ' -f2)
for win in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$win")"
    name=$(xdotool getwindowname "$win")
    if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt "$screen_w" ] ||
        [ $((Y + HEIGHT)) -gt "$screen_h" ]; then
        fail "the window \"$name\" at ${X},${Y} ${WIDTH}x${HEIGHT} is not wholly on the ${screen_w}x${screen_h} screen"
    fi
done
echo "every window lies on the ${screen_w}x${screen_h} screen"
press_on_main Escape
wait_for "the conversation to close" progress_since "$seen" '^conversation closed$'
wait_for "the caption of turn 3" turn_caption_is 3
typed=0
check_typed_lines
echo "turn 3: the conversation skipped with Esc; $typed typed page(s) in all"

caption_window=$(main_window)
caption=$(xdotool getwindowname "$caption_window")
echo "caption: $caption"
if ! [[ "$caption" =~ ^Velmora\ [0-9]+ターン\ [0-9]+時\ (夜間|払暁|昼間|薄暮)\ X:[0-9]+\ Y:[0-9]+$ ]]; then
    echo "FAIL: unexpected caption"
    finish 1
fi

# The map comes back after the captions: wait until the map area shows it.
map_drawn() {
    import -window root "$work/screen.png" || return 1
    eval "$(xdotool getwindowgeometry --shell "$caption_window")"
    # The map area of the main window (790 x 545 below the menu bar).
    convert "$work/screen.png" -crop "790x500+$((X + 0))+$((Y + 40))" +repage "$work/map.png"
    colours=$(identify -format %k "$work/map.png")
    [ "${colours:-0}" -ge 16 ]
}
wait_for "a drawn map (the map area stays (nearly) uniform)" map_drawn
echo "colours in the map area: $colours"

[ -n "${VELMORA_E2E_SCREENSHOT:-}" ] && cp "$work/screen.png" "$VELMORA_E2E_SCREENSHOT"

# After a modal dialog the keys act again without a click on the map: the
# distance order's number window is cancelled, then F1 opens the key list.
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
no_visible_window() { [ -z "$(visible_window "$1")" ]; }
has_visible_window() { [ -n "$(visible_window "$1")" ]; }
# A key that comes while the window is still settling can be lost: pressed
# again each second until the window shows, as the turn ends are.
distance_opens() {
    has_visible_window '^距離表示$' && return 0
    [ $((polls++ % 10)) -eq 0 ] && press_on_main d
    return 1
}
polls=0
wait_for "the distance window" distance_opens
xdotool windowfocus --sync "$(visible_window '^距離表示$')" 2>/dev/null
xdotool key --clearmodifiers Escape
wait_for "the distance window to close" no_visible_window '^距離表示$'
keys_act() {
    has_visible_window '^遊び方$' && return 0
    [ $((polls++ % 10)) -eq 0 ] && xdotool key --clearmodifiers F1
    return 1
}
polls=0
wait_for "the key list after a dialog closed (no click in between)" keys_act
echo "after a dialog: F1 acted without a click"
# Orders for the replay below: a waypoint by "移動" and a map click, a save,
# two turns, the save loaded back (its order log with it), one more turn.
slot_written() { [ -s "$XDG_DATA_HOME/velmora/Save1.orders.txt" ]; }
next_turn() {  # next_turn N: Return until the caption says turn N
    polls=0
    turn_ends_to() {
        turn_caption_is "$1" && return 0
        [ $((polls++ % 10)) -eq 0 ] && press_on_main Return
        return 1
    }
    wait_for "turn $1" turn_ends_to "$1"
}
press_on_main m
xdotool mousemove --window "$caption_window" 500 200 click 1
press_on_main ctrl+1
wait_for "the save in slot 1" slot_written
next_turn 4
next_turn 5
press_on_main alt+1
wait_for "the load of slot 1" turn_caption_is 3
next_turn 4
echo "orders given: a waypoint, a save, two turns, the save loaded, one turn"

# "ゲ－ム" -> "終了" by its key.
press_on_main ctrl+q
ended() { ! kill -0 "$pid" 2>/dev/null; }
for _ in $(seq 1 100); do
    ended && break
    sleep 0.1
done
if ! ended; then
    echo "FAIL: velmora did not end when its window closed"
    finish 1
fi
# The order log played headless reaches the desktop game's final state.
[ -s "$VELMORA_FINAL_STATE" ] || fail "no final state was written"
grep -q '^reply \|^select \|^click 2 left' "$VELMORA_FINAL_STATE.orders.txt" || fail "the order log holds no orders"
"$build/velmora-sim" "$scenario" --orders "$VELMORA_FINAL_STATE.orders.txt" >"$work/replayed.json" 2>"$work/replay.err" ||
    fail "velmora-sim could not play the order log: $(cat "$work/replay.err")"
if ! cmp -s "$VELMORA_FINAL_STATE" "$work/replayed.json"; then
    echo "desktop:  $(cat "$VELMORA_FINAL_STATE")"
    echo "replayed: $(cat "$work/replayed.json")"
    cat "$VELMORA_FINAL_STATE.orders.txt"
    fail "the replayed game ends in another state"
fi
echo "the order log replays headless to the same final state"
echo "1 passed, 0 failed"
finish 0
