#!/usr/bin/env bash
# Remakes the committed PNG icons from data/icons/io.github.velmora.Velmora.svg
# after the SVG is edited (needs rsvg-convert, Debian package librsvg2-bin).
set -euo pipefail
icons="$(cd "$(dirname "$0")/.." && pwd)/data/icons"
name=io.github.velmora.Velmora
for size in 48 128 256; do
    mkdir -p "$icons/$size"
    rsvg-convert -w "$size" -h "$size" "$icons/$name.svg" -o "$icons/$size/$name.png"
done
