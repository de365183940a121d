#!/usr/bin/env bash
# `cmake --install` into an empty folder gives a tree a desktop and a
# packager accept, and the installed programs find their own data wherever
# the tree is and whatever the current folder is.
#   install_test.sh BUILD_DIR TESTDATA_DIR
set -uo pipefail

build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
demo="$root/scenarios/demo/Strait/strait.snr"
for tool in desktop-file-validate appstreamcli man identify; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (tools/velmora.sh installs it)"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

. "$(dirname "$0")/checks.sh"

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    exit 1
}
share="$prefix/share"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
id=io.github.velmora.Velmora
metainfo="$share/metainfo/$id.metainfo.xml"
desktop="$share/applications/$id.desktop"

check "desktop entry is valid" desktop-file-validate "$desktop"
check "desktop entry opens scenario scripts" grep -qx 'MimeType=application/x-velmora-scenario;' "$desktop"
check "... given as a file" grep -qx 'Exec=velmora %f' "$desktop"
check "... with the icon of the id" grep -qx "Icon=$id" "$desktop"
check "... and Japanese keywords" grep -q '^Keywords\[ja\]=.*海戦' "$desktop"
check "metainfo is valid" sh -c 'appstreamcli validate --no-net "$1" >/dev/null' sh "$metainfo"
check "metainfo is named after its id" grep -q "<id>$id</id>" "$metainfo"
check "metainfo launches the desktop entry" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
check "metainfo's release is the version" grep -q "<release version=\"$version\"" "$metainfo"
check "metainfo's licence" grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo"
check "metainfo's Japanese keywords" grep -q '<keyword xml:lang="ja">' "$metainfo"
if grep -q '^VELMORA_SCREENSHOT_URL:STRING=$' "$build/CMakeCache.txt"; then
    check "no screenshot without its address" sh -c '! grep -q "<screenshot" "$1"' sh "$metainfo"
fi
# The file type is known by its glob, as update-mime-database reads it.
mime="$work/mime"
mkdir -p "$mime/packages"
cp "$share/mime/packages/$id.xml" "$mime/packages/"
if command -v update-mime-database >/dev/null; then
    check "file type definition is read" sh -c 'update-mime-database "$1" >/dev/null 2>&1' sh "$mime"
    check "... giving *.snr its type" grep -q '^application/x-velmora-scenario:\*\.snr$' "$mime/globs"
fi
check "scalable icon" test -s "$share/icons/hicolor/scalable/apps/$id.svg"
for size in 48 128 256; do
    check "${size} px icon" [ "$(identify -format '%wx%h' "$share/icons/hicolor/${size}x${size}/apps/$id.png")" = "${size}x${size}" ]
done
for page in velmora velmora-sim velmora-check; do
    check "man page $page" sh -c 'MANWIDTH=80 man -l "$1" 2>/dev/null | grep -q "^NAME"' sh "$share/man/man6/$page.6"
done

# Run from elsewhere, without a display.
cd "$work"
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
for program in velmora velmora-sim velmora-check; do
    check "$program --version" [ "$("${nodisplay[@]}" "$prefix/bin/$program" --version)" = "Velmora $version" ]
done
check "velmora --help" sh -c '"$@" --help | grep -q -- "--demo"' sh "${nodisplay[@]}" "$prefix/bin/velmora"
expect_status_2() {  # expect_status_2 STDERR_PATTERN ARGS...
    local pattern=$1
    shift
    "${nodisplay[@]}" "$prefix/bin/velmora" "$@" >/dev/null 2>"$work/err.txt"
    [ $? -eq 2 ] && grep -q -- "$pattern" "$work/err.txt"
}
check "velmora: unknown option" expect_status_2 "Unknown option 'fast'" --fast
check "velmora: bad seed" expect_status_2 "whole number" --seed -4
check "velmora: two scenarios" expect_status_2 "one scenario at a time" a.snr b.snr
check "velmora: scenario and --demo" expect_status_2 "not both" --demo a.snr

# The installed simulator plays the installed demo as the build does the source one.
check "installed demo plays 5 turns" sh -c '"$1" --demo --seed 3 --turns 5 >"$2"' sh "$prefix/bin/velmora-sim" "$work/installed.txt"
check "... reaching turn 6" grep -q '^{"turn":6,' "$work/installed.txt"
"$build/velmora-sim" "$demo" --seed 3 --turns 5 >"$work/built.txt"
check "... as the built simulator" cmp -s "$work/installed.txt" "$work/built.txt"
check "installed demo checks clean" sh -c '"$1" "$2" >/dev/null' sh "$prefix/bin/velmora-check" "$share/velmora/scenarios/demo"

# The tree is relocatable: moved elsewhere, it still finds its demo.
mv "$prefix" "$work/moved"
check "moved tree plays the demo" sh -c '"$1" --demo --seed 3 --turns 5 | cmp -s - "$2"' sh "$work/moved/bin/velmora-sim" "$work/built.txt"
rm "$work/moved/share/velmora/scenarios/demo/ship.dat"
"$work/moved/bin/velmora-sim" --demo --turns 1 >/dev/null 2>"$work/err.txt"
check "... and reads the moved copy, not another" grep -q "moved/share/velmora/scenarios/demo/ship.dat" "$work/err.txt"
# Without its data the installed program finds none: never the sources'.
rm -r "$work/moved/share/velmora"
check "no data, no demo" sh -c '! "$1" --demo --turns 1 >/dev/null 2>&1' sh "$work/moved/bin/velmora-sim"
for program in velmora velmora-sim velmora-check; do
    check "$program holds no source path" sh -c '! strings "$1" | grep -qF "$2/scenarios"' sh "$work/moved/bin/$program" "$root"
done
# The build tree's programs find the sources' scenarios through the link beside them.
check "built simulator plays the demo" sh -c '"$1" --demo --seed 3 --turns 5 | cmp -s - "$2"' sh "$build/velmora-sim" "$work/built.txt"

echo "install_test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
