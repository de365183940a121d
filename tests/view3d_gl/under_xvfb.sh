#!/usr/bin/env bash
# Runs the GL tests of the 3D viewer under Xvfb (Mesa's llvmpipe draws).
#   under_xvfb.sh TEST_BINARY
# Exits 77 (skipped) when Xvfb is missing.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb
chmod 700 "$work"
"$(dirname "$0")/../support/with_xvfb.sh" 1024x768x24 "$1"
