#!/usr/bin/env bash
# Order logs and bug report bundles: a headless game's order log plays again
# to the same final state; a bundle plays again and says whether it reached
# the state it was made in; damaged bundles are refused.
#   replay_test.sh BUILD_DIR TESTDATA_DIR
set -uo pipefail

sim="$1/velmora-sim"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
scenario="$source_dir/scenarios/demo/Strait/strait.snr"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/checks.sh"

# The battle example: strikes, encounters, landings over a day.
"$sim" "$scenario" --seed 10 --turns 24 --orders "$source_dir/docs/examples/strait-battle.orders" \
    --save-dir "$work/saves" --save-after 24 --save-slot 1 --log-orders "$work/game.log" \
    >"$work/game.json" 2>/dev/null
check "the game writes its order log" grep -q '^seed 10$' "$work/game.log"
check "the log holds the strikes' answers" grep -q '^reply pick ' "$work/game.log"
check "the save writes the log beside its slot" cmp -s "$work/game.log" "$work/saves/Save1.orders.txt"

"$sim" "$scenario" --orders "$work/game.log" >"$work/replayed.json" 2>"$work/replayed.err"
check "the log replays without warnings" test ! -s "$work/replayed.err"
check "the log replays to the same final state" cmp -s "$work/game.json" "$work/replayed.json"

# The automatic commander's games: its orders and its answers are in the
# log, so the log alone plays them again.
for seed in 1 2 3; do
    "$sim" "$scenario" --seed "$seed" --auto-player --log-orders "$work/auto$seed.log" \
        >"$work/auto$seed.json" 2>/dev/null
    "$sim" "$scenario" --orders "$work/auto$seed.log" >"$work/auto$seed.replayed.json" \
        2>"$work/auto$seed.err"
    check "seed $seed: the commander's log replays without warnings" test ! -s "$work/auto$seed.err"
    check "seed $seed: the commander's log replays to the same final state" \
        cmp -s "$work/auto$seed.json" "$work/auto$seed.replayed.json"
done
check "the commander's strikes and answers are in its log" \
    grep -q '^take-off ' "$work/auto1.log" "$work/auto2.log" "$work/auto3.log"

# A bundle as the desktop writes it, put together with tar.
mkdir -p "$work/bundle"
cp "$work/game.log" "$work/bundle/orders.txt"
cp "$work/saves/Save1.dat" "$work/bundle/state.dat"
printf 'scenario strait.snr\nseed 10\n' >"$work/bundle/report.txt"
(cd "$work/bundle" && tar --format=ustar -cf "$work/report.tar" report.txt orders.txt state.dat)
"$sim" --replay "$work/report.tar" >"$work/bundle.json" 2>"$work/bundle.err"
check "a bundle replays to its state" grep -q 'reaches the state the bundle was made in' "$work/bundle.err"
check "a bundle prints the same final state" cmp -s "$work/game.json" "$work/bundle.json"

# A state the orders do not lead to: status 1.
"$sim" "$scenario" --seed 10 --turns 3 --save-dir "$work/other" --save-after 3 --save-slot 1 >/dev/null 2>&1
cp "$work/other/Save1.dat" "$work/bundle/state.dat"
(cd "$work/bundle" && tar --format=ustar -cf "$work/other.tar" report.txt orders.txt state.dat)
"$sim" --replay "$work/other.tar" >/dev/null 2>"$work/other.err"
check "a bundle whose state differs ends with status 1" test $? -eq 1
check "and says so" grep -q 'another state' "$work/other.err"

# Not a bundle: status 2 with the reason.
head -c 700 "$work/report.tar" >"$work/cut.tar"
"$sim" --replay "$work/cut.tar" >/dev/null 2>"$work/cut.err"
check "a cut bundle is refused" test $? -eq 2
check "with the reason" grep -q 'not a bug report bundle' "$work/cut.err"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
