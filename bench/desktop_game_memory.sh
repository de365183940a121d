#!/usr/bin/env bash
# Memory of a whole desktop game with 3D views: velmora-sim plays the demo's
# battle example for TURNS turns into an order log, the desktop program
# plays that log back ("リプレイ" → "ログを再生…") with its captions, battle
# views and ship and aircraft models, and every window that waits for the
# player is answered (no window manager: each is given the keys). At the end the program's VmHWM and VmRSS.
#   desktop_game_memory.sh BUILD_DIR [TURNS]
# Needs DISPLAY (Xvfb with Mesa), xdotool.
set -euo pipefail

build="$1"
turns="${2:-48}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" VELMORA_NO_AUDIO_DEVICE=1
export VELMORA_CAPTION_MS=0
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Battle reports at once ("即時"): they would wait for a click each.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Velmora"
printf '[General]\nbattleReportPace=2\n' >"$XDG_CONFIG_HOME/Velmora/Velmora.conf"

"$build/velmora-sim" "$source_dir/scenarios/demo/Strait/strait.snr" --seed 10 --turns "$turns" \
    --orders "$source_dir/docs/examples/strait-battle.orders" --log-orders "$work/game.log" >/dev/null

"$build/velmora" >"$work/velmora.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null || true; rm -rf "$work"' EXIT

main_window() { xdotool search --name "^Velmora" 2>/dev/null | while read -r w; do
    [[ "$(xdotool getwindowname "$w")" == Velmora* ]] && echo "$w" && break; done; }
for _ in $(seq 1 100); do [ -n "$(main_window)" ] && break; sleep 0.2; done
win=$(main_window)
sleep 1
# The menu bar: "リプレイ" is the sixth menu.
xdotool windowfocus --sync "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 430)) $((Y + 8)) click 1
sleep 0.5
xdotool key Down Return
sleep 1
xdotool type --delay 5 "$work/game.log"
xdotool key Return
sleep 2

# Plays until the turn after the last one is reached.
last=$((turns + 1))
for _ in $(seq 1 3000); do
    kill -0 "$pid" 2>/dev/null || { echo "velmora ended early"; exit 1; }
    xdotool search --name "^Velmora ${last}ターン" >/dev/null 2>&1 && break
    # Captions and conversations end on Esc in the main window; boxes and
    # battle windows that wait for the player take Esc, Return or a click.
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        case "$(xdotool getwindowname "$w" 2>/dev/null)" in
            リプレイ | 命令 | "") ;;
            Velmora*) { xdotool windowfocus "$w" && xdotool key Escape; } 2>/dev/null || true ;;
            *) { xdotool windowfocus "$w"; xdotool key Escape; xdotool key Return
                xdotool mousemove --window "$w" 100 100 click 1; } 2>/dev/null || true ;;
        esac
    done
    sleep 0.3
done
grep -E 'VmHWM|VmRSS' "/proc/$pid/status" | tr -s ' \t' ' ' | tr '\n' ' '
echo "(turn $(xdotool getwindowname "$win" | sed -E 's/^Velmora ([0-9]+)ターン.*/\1/'))"
