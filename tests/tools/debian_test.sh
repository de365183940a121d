#!/usr/bin/env bash
# debian/ agrees with the project: the changelog's version is the one of
# project(), and every build dependency is one that tools/velmora.sh
# installs (so the script's build and the package build use the same).
#   debian_test.sh BUILD_DIR TESTDATA_DIR
set -uo pipefail

build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v dpkg-parsechangelog >/dev/null; then
    echo "SKIP: dpkg-parsechangelog is missing (Debian package dpkg-dev)"
    exit 77
fi

. "$(dirname "$0")/checks.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
check "changelog's version is project()'s" \
    [ "$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)" = "$version" ]

# The packages named in velmora.sh's list, comments left out.
script_packages=$(sed -n '/^packages=(/,/^)/p' "$root/tools/velmora.sh" | sed 's/#.*//' | tr -s ' ()' '\n')
build_depends=$(awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") }
                     on && /^[A-Za-z-]+:/ && !/^Build-Depends:/ { on = 0 }
                     on { print }' "$root/debian/control" |
    tr ',' '\n' | sed 's/(.*)//; s/^[[:space:]]*//; s/[[:space:]]*$//' | grep -v '^$')
check "build dependencies found" test -n "$build_depends"
for package in $build_depends; do
    [ "$package" = debhelper-compat ] && package=debhelper
    check "velmora.sh installs $package" grep -qx "$package" <<<"$script_packages"
done

echo "debian_test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
