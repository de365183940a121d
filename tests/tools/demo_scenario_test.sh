#!/usr/bin/env bash
# The bundled demo scenario: velmora-check finds nothing in it, and
# velmora-sim plays it to its last turn for seeds 1 to 20.
#   demo_scenario_test.sh BUILD_DIR TESTDATA_DIR
set -uo pipefail

build="$1"
root="$(cd "$2/../.." && pwd)"
script="$root/scenarios/demo/Strait/strait.snr"
check="$build/velmora-check"
sim="$build/velmora-sim"

if [ ! -f "$script" ]; then
    echo "SKIP: $script does not exist yet: nothing to check"
    exit 0
fi
for tool in "$check" "$sim"; do
    [ -x "$tool" ] || { echo "FAIL: $tool is not built"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
fail() {
    echo "FAIL: $*"
    failed=$((failed + 1))
}

"$check" "$script" >"$work/check.txt" 2>&1
status=$?
if [ "$status" = 0 ] && [ "$(cat "$work/check.txt")" = "0 errors, 0 warnings" ]; then
    passed=$((passed + 1))
else
    fail "velmora-check on the demo scenario (status $status):"
    cat "$work/check.txt"
fi

last_turn=$(iconv -f CP932 -t UTF-8 "$script" | tr -d '\r' | sed -n 's/^ *終了 *: *\([0-9][0-9]*\).*/\1/p' | head -n 1)
if [ -z "$last_turn" ]; then
    fail "the demo script has no end section with its last turn"
    last_turn=0
fi

for seed in $(seq 1 20); do
    out="$work/sim-$seed.txt"
    "$sim" "$script" --seed "$seed" --save-dir "$work/saves" >"$out" 2>"$out.err"
    status=$?
    if [ "$status" != 0 ]; then
        fail "velmora-sim --seed $seed ended with status $status: $(tail -n 3 "$out.err")"
    elif [ "$(wc -l <"$out")" != 1 ] || ! grep -q "^{\"turn\":$last_turn,.*}\$" "$out"; then
        fail "velmora-sim --seed $seed did not print one JSON line at turn $last_turn: $(head -c 200 "$out")"
    else
        passed=$((passed + 1))
    fi
done

# The second scenario the first leads to: checked, and played as a campaign.
pursuit="$(dirname "$script")/pursuit.snr"
"$check" "$pursuit" >"$work/check-pursuit.txt" 2>&1
status=$?
if [ "$status" = 0 ] && [ "$(cat "$work/check-pursuit.txt")" = "0 errors, 0 warnings" ]; then
    passed=$((passed + 1))
else
    fail "velmora-check on the second demo scenario (status $status):"
    cat "$work/check-pursuit.txt"
fi
"$sim" "$script" --campaign --auto-player --seed 1 >"$work/campaign.txt" 2>"$work/campaign.err"
status=$?
if [ "$status" != 0 ] || [ "$(wc -l <"$work/campaign.txt")" != 2 ] ||
    ! sed -n 1p "$work/campaign.txt" | grep -q '"scenario":"[^"]*strait.snr","result":"\(win\|loss\)","turn":48' ||
    ! sed -n 2p "$work/campaign.txt" | grep -q '"scenario":"[^"]*pursuit.snr","result":"[a-z]*","turn":10'; then
    fail "velmora-sim --campaign did not play both demo scenarios (status $status):"
    cat "$work/campaign.txt" "$work/campaign.err"
else
    passed=$((passed + 1))
fi
# A game the automatic commander plays: every exchange (a strike, a surface
# encounter, a ground combat) closes with its summary line, every turn end
# with its turn line, and no count runs into a name that ends in a digit.
events="$work/events.txt"
"$sim" "$script" --seed 1 --auto-player --events --save-dir "$work/saves" >"$events" 2>/dev/null
exchanges=$(grep -cE $'^(ShowBattleMessage\t.*攻撃隊[0-9]+が敵艦隊.*を攻撃|ShowBattleMessage\t.*に空襲|ShowBattleMessage\t敵艦隊と遭遇|BattleSayText\t地上戦解決)$' "$events")
summaries=$(grep -c $'^ShowBattleSummary\t戦闘結果：' "$events")
turn_lines=$(grep -c $'^LogTurnSummary\tターン結果：' "$events")
if [ "$exchanges" -gt 0 ] && [ "$exchanges" = "$summaries" ]; then
    passed=$((passed + 1))
else
    fail "$exchanges exchanges but $summaries summary lines"
fi
if [ "$turn_lines" = "$((last_turn - 1))" ]; then
    passed=$((passed + 1))
else
    fail "$turn_lines turn lines in $((last_turn - 1)) turn ends"
fi
# The aircraft and weapon names of the demo that end in a digit.
names=$(iconv -f CP932 -t UTF-8 "$root/scenarios/demo/plane.dat" | tr -d '\r' |
    awk '{for (i = 2; i <= 7; i++) if ($i ~ /[^0-9][0-9]+$/) print $i}' | sort -u)
run_together=$(while read -r name; do
    [ -n "$name" ] && grep -F "$name" "$events" | grep -E "$(printf '%s' "$name" | sed 's/[.[\*^$]/\\&/g')[0-9]+(発|機)"
done <<<"$names" | head -n 1)
if [ -n "$names" ] && [ -z "$run_together" ]; then
    passed=$((passed + 1))
else
    fail "a count runs into a name ending in a digit: ${run_together:-no such names found}"
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
