#!/usr/bin/env bash
# The rules explained in docs/playing.md are the PLAYING section of the man
# page word for word (the game's 遊び方 window shows the same file).
#   playing_text_test.sh BUILD_DIR TESTDATA_DIR
set -uo pipefail

root="$(dirname "$0")/../.."
doc="$root/docs/playing.md"
page="$root/data/man/velmora.6.scd"

# The document less its title line and the blank lines after it.
body=$(tail -n +2 "$doc" | sed '/./,$!d')
# The man page from "# PLAYING" to the next section, both headings left out.
section=$(awk '/^# PLAYING$/ {on = 1; next} on && /^# / {exit} on {print}' "$page" | sed '/./,$!d')

if [ -z "$section" ]; then
    echo "FAIL: the man page has no PLAYING section"
    exit 1
fi
if [ "$body" != "$section" ]; then
    echo "FAIL: docs/playing.md and the man page's PLAYING section differ:"
    diff <(echo "$body") <(echo "$section")
    exit 1
fi
echo "PASS: the man page's PLAYING section is docs/playing.md"
