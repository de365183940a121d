#!/usr/bin/env bash
# velmora-sim --orders on the demo scenario with the documented example
# script: search aircraft take off, computer fleets are found and named, a
# strike is launched and lands again; runs are reproducible; a game saved
# while the strike is in the air continues to the same end; bad scripts are
# refused before anything is played.
#   orders_test.sh BUILD_DIR TESTDATA_DIR
set -uo pipefail

sim="$1/velmora-sim"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
scenario="$source_dir/scenarios/demo/Strait/strait.snr"
script="$source_dir/docs/examples/strait-air.orders"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/checks.sh"

run() {  # run OUTPUT ARGS...
    local out=$1
    shift
    "$sim" "$scenario" --seed 3 --orders "$script" "$@" >"$out" 2>"$out.err"
}

check "example script runs" run "$work/a.txt" --turns 12 --events
check "example script runs again" run "$work/b.txt" --turns 12 --events
check "same seed and script give the same bytes" cmp -s "$work/a.txt" "$work/b.txt"
check "the script gives no warnings" test ! -s "$work/a.txt.err"
check "search aircraft take off" grep -q $'^Air\t.*\t索敵 [1-9]' "$work/a.txt"
check "a computer fleet is found and named" grep -q $'^MessageOk\t触接\t.*この敵艦隊を' "$work/a.txt"
check "a strike is launched" grep -q $'^PlayMovie\tlaunch.ogv\t.*第1攻撃隊発艦します！' "$work/a.txt"
lands_again() {  # a returning group is idle again at a later turn
    awk -F'\t' '/^Air\t/ && /第一次攻撃隊 帰還中/ { back = 1 } back && /^Air\t/ && /第一次攻撃隊 通常 0\/0\/0/ { ok = 1 } END { exit !ok }' "$1"
}
check "the strike lands again" lands_again "$work/a.txt"

# The battle example on its seed: a strike through the air defence to
# damage and sinkings, surface encounters with both salvos, the landing on
# the outpost told in the battle window until it falls, and repairs.
battle="$source_dir/docs/examples/strait-battle.orders"
battle_run() {  # battle_run OUTPUT
    "$sim" "$scenario" --seed 10 --turns 24 --events --orders "$battle" >"$1" 2>"$1.err"
}
check "battle example runs" battle_run "$work/battle.txt"
check "battle example runs again" battle_run "$work/battle2.txt"
check "battle example gives the same bytes" cmp -s "$work/battle.txt" "$work/battle2.txt"
check "battle example gives no warnings" test ! -s "$work/battle.txt.err"
check "the strike meets the area defence" grep -q $'^ShowBattleMessage	北洋.*広域防空戦開始' "$work/battle.txt"
check "the strike hits" grep -q $'^ShowBattleMessage	.*型空母に攻撃。.*発命中。' "$work/battle.txt"
check "ships are sunk" grep -q $'^ShowBattleMessage	.*が沈没しました。' "$work/battle.txt"
check "an encounter fires both salvos" grep -q $'^ShowBattleMessage\t.*がミサイル攻撃を受けました' "$work/battle.txt"
check "ground combat is told" grep -q $'^BattleSayText	侵攻側揚陸ポイントに' "$work/battle.txt"
check "the outpost falls" grep -q $'^BattleSayText	ザイラス前哨陣地が陥落しました。' "$work/battle.txt"
# The battle example's seed damages no carrier's deck, so repairs are seen
# in a game the automatic commander plays.
"$sim" "$scenario" --seed 1 --turns 24 --auto-player --events >"$work/auto.txt" 2>/dev/null
check "damage is repaired" grep -q $'^MessageOk	.*	.*\(修理\|復旧\)' "$work/auto.txt"

# Saved after the turn end that sent the strike out: it is returning then,
# with patrol and search aircraft aloft.
check "run with a save in the air" run "$work/saved.txt" --turns 12 --save-dir "$work/saves" --save-after 6 --save-slot 1
check "continued run" run "$work/continued.txt" --turns 6 --save-dir "$work/saves" --load 1
check "continued run ends as the uninterrupted one" cmp -s <(tail -n 1 "$work/continued.txt") <(tail -n 1 "$work/saved.txt")
check "the uninterrupted run ends as the events run" cmp -s <(tail -n 1 "$work/saved.txt") <(tail -n 1 "$work/a.txt")

expect_status_2() {  # expect_status_2 PATTERN SCRIPT_TEXT
    printf '%s' "$2" >"$work/bad.orders"
    "$sim" "$scenario" --seed 3 --orders "$work/bad.orders" >"$work/out.txt" 2>"$work/err.txt"
    [ $? -eq 2 ] && grep -q -- "$1" "$work/err.txt" && [ ! -s "$work/out.txt" ]
}
check "unknown order" expect_status_2 "^$work/bad.orders:3: error: unknown order 'fly'" $'turn 1\nselect 0\nfly 1\n'
check "order before a turn" expect_status_2 "^$work/bad.orders:1: error: 'select' comes before" $'select 0\n'
"$sim" "$scenario" --seed 3 --orders "$work/none.orders" >/dev/null 2>"$work/err.txt"
check "a missing script ends with status 2" [ $? -eq 2 ]
check "a missing script is named" grep -q "^$work/none.orders: error: " "$work/err.txt"

printf 'turn 1\nselect 0\nlaunch\nattack 1\ndecide\n' >"$work/refused.orders"
"$sim" "$scenario" --seed 3 --turns 1 --orders "$work/refused.orders" >/dev/null 2>"$work/err.txt"
check "a refused order is a warning and the run goes on" [ $? -eq 0 ]
check "the warning names file and line" grep -q "^$work/refused.orders:4: warning: attack: " "$work/err.txt"

echo "orders_test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
