#!/usr/bin/env bash
# The fleet view in the real program: starts the demo on an X display,
# skips the start events, opens "艦隊情報" (key I) and reads the process's
# CPU time (utime + stime of all its threads, /proc/PID/stat) over SECONDS
# of drawing; the frames come from the 3D log's fps line when the view
# closes. Prints CPU ms per frame, fps, VmHWM and VmRSS.
#   fleet_view_cpu.sh BUILD_DIR [SECONDS] [SCREENSHOT.png]
# Needs DISPLAY (Xvfb with Mesa for llvmpipe), xdotool and import.
set -euo pipefail

build="$1"
seconds="${2:-10}"
shot="${3:-}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work=$(mktemp -d)
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run" VELMORA_NO_AUDIO_DEVICE=1
export VELMORA_TYPING_REPORT="$work/progress.log" VELMORA_CAPTION_MS=600000
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
: >"$VELMORA_TYPING_REPORT"

"$build/velmora" "$source_dir/scenarios/demo/Strait/strait.snr" --seed 1 >"$work/velmora.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null || true; rm -rf "$work"' EXIT

wait_for() {
    for _ in $(seq 1 600); do
        "$@" && return 0
        sleep 0.1
    done
    echo "gave up waiting for: $*" >&2
    exit 1
}
main_window() { xdotool search --name "^Velmora" 2>/dev/null | while read -r w; do
    [[ "$(xdotool getwindowname "$w")" == Velmora* ]] && echo "$w" && break; done; }
press() {
    xdotool windowfocus --sync "$(main_window)" 2>/dev/null
    xdotool key --clearmodifiers "$@"
}
turn_one() { xdotool search --name "^Velmora 1ターン" >/dev/null 2>&1; }

# The start events: conversations clicked through, captions skipped.
seen=0
for _ in $(seq 1 80); do
    turn_one && break
    if [ "$(wc -l <"$VELMORA_TYPING_REPORT")" -gt "$seen" ]; then
        seen=$((seen + 1))
        case "$(sed -n "${seen}p" "$VELMORA_TYPING_REPORT")" in
            speech*)
                talk=$(xdotool search --onlyvisible --name "^会話$" 2>/dev/null | head -n1)
                xdotool mousemove --window "$talk" 300 60 click 1 ;;
            "captions begin") press Escape ;;
        esac
    fi
    sleep 0.3
done
wait_for turn_one

log="$XDG_DATA_HOME/velmora/DGCarad_DebugLog.txt"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
press i
wait_for test -s "$log"
sleep 2
start=$(cpu_ticks)
sleep "$seconds"
end=$(cpu_ticks)
[ -n "$shot" ] && import -window root "$shot"
# Right click, then "キャンセル": the view closes and logs its frames.
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
xdotool mousemove $((X + 300)) $((Y + 300)) click 3
sleep 0.5
xdotool key Down Down Return
wait_for grep -q 'fps)' "$log"
line=$(grep 'fps)' "$log" | tail -n1)
fps=$(sed -E 's/.*\(([0-9.]+) fps\).*/\1/' <<<"$line")
ticks=$(getconf CLK_TCK)
awk -v c=$((end - start)) -v t="$ticks" -v s="$seconds" -v f="$fps" \
    'BEGIN { printf "cpu %.2f ms/frame  %.1f fps  %.1f %% of a core\n", 1000 * c / t / (s * f), f, 100 * c / t / s }'
grep -E 'VmHWM|VmRSS' "/proc/$pid/status" | tr -s ' \t' ' ' | tr '\n' ' '
echo
