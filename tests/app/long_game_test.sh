#!/usr/bin/env bash
# A game of more than ten turns played in the desktop program by real key
# presses and clicks: search sectors, strike groups formed, an air strike
# launched and its attack-target window answered, a fleet split, a save and
# a load in the middle, a bug report bundle. Then its order log is played
# headless (the same final state), the bundle is played headless (it reaches
# its own state), and the log is played back in the windows through
# "リプレイ" (the same caption at each turn, the same final state).
#   long_game_test.sh BUILD_DIR SCENARIO.snr
# Exits 77 (skipped) when the tools for a desktop under Xvfb are missing.
set -uo pipefail

build="$1"
scenario="$2"

. "$(dirname "$0")/desktop.sh"
needs_tools Xvfb xdotool import tar
under_xvfb "$@"

work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
export VELMORA_NO_AUDIO_DEVICE=1 VELMORA_CAPTION_MS=600000
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Velmora" && chmod 700 "$XDG_RUNTIME_DIR"
# Battle reports at once: the test waits for turns, not for the report pace.
printf '[General]\nbattleReportPace=2\n' >"$XDG_CONFIG_HOME/Velmora/Velmora.conf"
saves="$XDG_DATA_HOME/velmora"

# start_velmora NAME: a run of the program whose progress lines (pages typed,
# captions, the turn part of the window caption) go to NAME.progress and
# whose final state goes to NAME.json.
start_velmora() {
    run="$1"
    export VELMORA_TYPING_REPORT="$work/$run.progress" VELMORA_FINAL_STATE="$work/$run.json"
    : >"$VELMORA_TYPING_REPORT"
    "$build/velmora" "$scenario" --seed 3 >"$work/$run.out" 2>&1 &
    pid=$!
}

fail() {
    echo "FAIL: $*"
    import -window root "$work/fail.png" && cp "$work/fail.png" "${TMPDIR:-/tmp}/velmora-long-game-fail.png"
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    for f in "$work"/*.progress; do echo "--- $f"; tail -n 30 "$f"; done
    for f in "$work"/*.out; do echo "--- $f"; cat "$f"; done
    exit 1
}

caption() { xdotool getwindowname "$(main_window)" 2>/dev/null; }
turn_caption_is() { [[ "$(caption)" == "Velmora $1ターン "* ]]; }
visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
has_visible_window() { [ -n "$(visible_window "$1")" ]; }
no_visible_window() { [ -z "$(visible_window "$1")" ]; }
press_in() {  # press_in WINDOW KEY...
    local win="$1"
    shift
    xdotool windowfocus --sync "$win" 2>/dev/null
    xdotool key --clearmodifiers "$@"
}
click_in() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; }

# What the game shows on its own during a turn end or an event is answered
# as a player in a hurry would: captions and conversations skipped with Esc,
# reports and questions taken with Return (the target windows too).
answered_titles='^(状況報告|触接|敵機触接|荒天着陸チェック|ダメージコントロール|基地制圧成功|基地制圧失敗|攻撃失敗|物資揚陸|攻撃目標選択|目標|確認)$'
serve() {
    local last win
    has_visible_window '^エラー$' && fail "the game showed an error"
    last=$(grep -E '^(captions begin|captions end|speech |conversation closed)' "$VELMORA_TYPING_REPORT" | tail -n1)
    case "$last" in
        speech*|"captions begin") press_on_main Escape ;;
    esac
    for win in $(xdotool search --onlyvisible --name "$answered_titles" 2>/dev/null); do
        press_in "$win" Return
    done
}

# The game is served while the test waits; a wait ends after two minutes.
on_poll=serve wait_polls=1200

# A key on the main window is given again every two seconds until what it
# does shows: a press that comes while a window still settles, or within the
# double-click time after the turn-end button came back, is lost.
press_until() {  # press_until WHAT KEY COMMAND...
    local what="$1" key="$2" tries=0
    shift 2
    pressed() {
        "$@" && return 0
        [ $((tries++ % 20)) -eq 0 ] && press_on_main "$key"
        return 1
    }
    wait_for "$what" pressed "$@"
}
next_turn() { press_until "turn $1" Return turn_caption_is "$1"; }

# Map points: the caption tells the map position under the pointer, so two
# pointer positions give the view's offset and scale.
pointer_x="" pointer_y=""
pointer_moved() {  # the caption shows a map position other than the last one read
    [[ "$(caption)" =~ X:([0-9]+)\ Y:([0-9]+)$ ]] || return 1
    [ "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}" != "$pointer_x $pointer_y" ] || return 1
    pointer_x=${BASH_REMATCH[1]} pointer_y=${BASH_REMATCH[2]}
}
calibrate() {
    xdotool mousemove --window "$(main_window)" 200 200
    wait_for "the pointer's map position in the caption" pointer_moved
    ax=$pointer_x ay=$pointer_y
    xdotool mousemove --window "$(main_window)" 600 500
    wait_for "the pointer's new map position in the caption" pointer_moved
    bx=$pointer_x by=$pointer_y
    [ "$bx" -gt "$ax" ] && [ "$by" -gt "$ay" ] || fail "the caption's map position does not follow the pointer"
}
click_map() {  # click_map MX MY [BUTTON]: a click on that map point
    local wx=$((200 + ($1 - ax) * 400 / (bx - ax))) wy=$((200 + ($2 - ay) * 300 / (by - ay)))
    click_in "$(main_window)" "$wx" "$wy" "${3:-1}"
}

open_window() {  # open_window TITLE KEY: sets $window
    press_until "the window $1" "$2" has_visible_window "$1"
    window=$(visible_window "$1")
}

# The formation window: a click on a box asks for a number in a window of
# the same title, typed and taken with Return.
formation_box_x() { case "$1" in fighters) echo 276 ;; attackers) echo 332 ;; patrol) echo 276 ;; scouts) echo 388 ;; esac; }
formation_box_y() { case "$1" in patrol) echo 231 ;; scouts) echo 259 ;; *) echo 67 ;; esac; }
type_count() {  # type_count FORMATION_WINDOW BOX N
    local formation="$1" number=""
    click_in "$formation" "$(formation_box_x "$2")" "$(formation_box_y "$2")"
    number_window() {
        local w
        for w in $(xdotool search --onlyvisible --name '^攻撃隊編成$' 2>/dev/null); do
            [ "$w" != "$formation" ] && { number="$w"; return 0; }
        done
        return 1
    }
    wait_for "the number window of $2" number_window
    press_in "$number" ctrl+a
    xdotool type --delay 50 "$3"
    press_in "$number" Return
    gone() { ! xdotool search --onlyvisible --name '^攻撃隊編成$' 2>/dev/null | grep -qx "$number"; }
    wait_for "the number window of $2 to close" gone
}
form() {  # form BOX N [BOX N...] and "決定"
    open_window '^攻撃隊編成$' f
    local formation="$window"
    while [ $# -gt 0 ]; do
        type_count "$formation" "$1" "$2"
        shift 2
    done
    press_in "$formation" Return
    wait_for "the formation window to close" no_visible_window '^攻撃隊編成$'
}

start_velmora played
wait_for "turn 1" turn_caption_is 1
calibrate
echo "map at window (200,200): $ax,$ay; at (600,500): $bx,$by"

# Turn 1: the carrier group north, a strike group, patrol and search
# aircraft, three search sectors.
press_on_main m
click_map 420 200
form fighters 8 attackers 14 patrol 4 scouts 4
press_on_main s
for sector in "322 317" "436 317" "518 399"; do
    # shellcheck disable=SC2086
    click_map $sector
done
click_map 518 399 3
press_on_main Escape
next_turn 2
form scouts 4
next_turn 3
next_turn 4
form scouts 4
next_turn 5
form scouts 4
next_turn 6
echo "turns 1-5: strike group formed, search aircraft out each turn"

# Turn 6: "空襲", "攻撃" of the first group (its question taken with OK),
# the fleet found in the north clicked on the map, the target list taken.
open_window '^攻撃隊選択$' a
click_in "$window" 220 68
asked() { has_visible_window '^攻撃目標設定$'; }
wait_for "the question of the strike's target" asked
press_in "$(visible_window '^攻撃目標設定$')" Return
wait_for "the question to close" no_visible_window '^攻撃目標設定$'
click_map 452 138
wait_for "the target list" has_visible_window '^目標$'
press_in "$(visible_window '^目標$')" Return
wait_for "the launch window to close" no_visible_window '^攻撃隊選択$'
next_turn 7
echo "turn 6: the strike took off"

# Turn 7: saved in slot 1, two turns, the save loaded back.
press_until "the save in slot 1" ctrl+1 test -s "$saves/Save1.orders.txt"
next_turn 8
next_turn 9
press_until "the load of slot 1" alt+1 turn_caption_is 7

# The carrier group split: its first ship (a double click moves it) to a
# new fleet, "決定" by Return.
open_window '^艦隊再編$' x
xdotool mousemove --window "$window" 68 102 click --repeat 2 --delay 80 1
press_in "$window" Return
wait_for "the reorganisation window to close" no_visible_window '^艦隊再編$'
for turn in 8 9 10 11 12; do next_turn "$turn"; done
echo "turns 7-11: saved, two turns, loaded back, a fleet split, five turns"

# A bug report by its menu item; its dialog offers the name in the save folder.
open_window '^不具合報告を保存$' ctrl+b
press_in "$window" Return
bundle_written() { compgen -G "$saves/velmora-report-*.tar" >/dev/null; }
wait_for "the bug report bundle" bundle_written
bundle=$(compgen -G "$saves/velmora-report-*.tar" | head -n1)
# The program's log is in it, with the warning that the game is silent.
tar xOf "$bundle" velmora.log 2>/dev/null | grep -q ' warning .*without sound' ||
    fail "the bundle holds no program log with its warnings: $(tar tf "$bundle" | tr '\n' ' ')"
# Saved, so that quitting asks nothing.
press_until "the save in slot 2" ctrl+2 test -s "$saves/Save2.orders.txt"
quit_velmora() {
    press_on_main ctrl+q
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "velmora did not end when its window closed"
    wait "$pid"
    pid=""
}
quit_velmora

log="$work/played.json.orders.txt"
[ -s "$work/played.json" ] || fail "no final state was written"
for needle in '^take-off ' '^reply ships ' '^reply pick ' '^ship-right ' '^reorg-decide ' '^# .*loaded'; do
    grep -q "$needle" "$log" || fail "the order log holds no line $needle"
done
turn_ends=$(grep -c '^end ' "$log")
[ "$turn_ends" -ge 10 ] || fail "the log holds $turn_ends turn ends, not 10 or more"
echo "the order log: $turn_ends turn ends, the strike, its target answers, the split, the load"

"$build/velmora-sim" "$scenario" --orders "$log" >"$work/headless.json" 2>"$work/headless.err" ||
    fail "velmora-sim could not play the order log: $(cat "$work/headless.err")"
cmp -s "$work/played.json" "$work/headless.json" || fail "the log played headless ends in another state"
echo "the order log replays headless to the same final state"
"$build/velmora-sim" --replay "$bundle" >/dev/null 2>"$work/bundle.err" ||
    fail "the bundle does not replay to its state: $(cat "$work/bundle.err")"
echo "the bundle made in the desktop replays headless to its state"

# The log played back in the windows: "ログを再生…" by its key, the log's
# name typed into the file dialog.
start_velmora replayed
wait_for "turn 1 of the second run" turn_caption_is 1
open_window '^リプレイするログ$' ctrl+r
press_in "$window" ctrl+a
xdotool type --delay 20 "$log"
press_in "$window" Return
replay_ended() { grep -q '^replay ended' "$VELMORA_TYPING_REPORT"; }
wait_for "the end of the replay" replay_ended
# Each turn's caption as the game showed it last (a load goes back).
turn_captions() {
    sed -n 's/^caption Velmora \([0-9]*\)ターン /\1 &/p' "$1" |
        awk '{ last[$1] = $0 } END { for (t in last) print last[t] }' | sort -n
}
turn_captions "$work/played.progress" >"$work/played.captions"
turn_captions "$work/replayed.progress" >"$work/replayed.captions"
if ! cmp -s "$work/played.captions" "$work/replayed.captions"; then
    diff "$work/played.captions" "$work/replayed.captions"
    fail "the replay in the windows shows other captions"
fi
echo "the replay in the windows shows the same caption at each of $(wc -l <"$work/played.captions") turns"
quit_velmora
cmp -s "$work/played.json" "$work/replayed.json" || fail "the replay in the windows ends in another state"
echo "the replay in the windows ends in the same final state"
echo "1 passed, 0 failed"
