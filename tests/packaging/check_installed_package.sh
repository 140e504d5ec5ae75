#!/usr/bin/env bash
# Builds the Debian package of a release build tree, checks it with lintian (no error, no warning), unpacks it into
# a throw-away root and checks it as a player's machine would see it: the menu entry and the AppStream file validate,
# the entry's program and icon are there, the version agrees everywhere, and the installed game, started through
# PATH from another folder, finds its installed assets and wins the first level headless.
# Usage: check_installed_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "installed package: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$work/out/tobble-rush_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb") in $(ls "$work/out")"
depends=$(dpkg-deb -f "$deb" Depends)
# Lintian refuses to run as root unless told that it may.
lintian --fail-on error,warning --allow-root "$deb" || fail "lintian found errors or warnings"
for needed in libsdl2-2.0-0 libbullet libgl1 fonts-dejavu-core libc6; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/net.brackenfly.TobbleRush.desktop
metainfo=$root/usr/share/metainfo/net.brackenfly.TobbleRush.metainfo.xml
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" || { cat "$work/appstream.log"; fail "AppStream file"; }

exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
program=$root/usr/games/$exec_name
[ -x "$program" ] || fail "Exec=$exec_name is not a program in /usr/games"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 64 128 256 512; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    [ -f "$png" ] || fail "Icon=$icon has no ${size}x${size} picture"
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    [ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')" = " 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
        fail "$png is not ${size}x${size}"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon has no scalable picture"
zcat "$root/usr/share/man/man6/tobble-rush.6.gz" | grep -q -- '\\-\\-version' || fail "the manual page lacks --version"

[ "$("$program" --version)" = "tobble-rush $version" ] || fail "--version says $("$program" --version)"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream file has no release $version"
[ "$(zcat "$root/usr/share/doc/tobble-rush/changelog.gz" | head -1)" = "tobble-rush ($version) unstable; urgency=medium" ] ||
    fail "the changelog does not start at $version"

mkdir "$work/elsewhere"
(cd "$work/elsewhere" && PATH="$root/usr/games:$PATH" "$exec_name" --headless --autoplay --levels 1 \
    --data-dir "$work/data" >"$work/run.log" 2>&1) || { tail -20 "$work/run.log"; fail "the installed game failed"; }
grep -q "Assets from $root/usr/share/games/tobble-rush" "$work/data/log.txt" ||
    fail "the installed game did not use its installed assets: $(grep -m1 'Assets from' "$work/data/log.txt")"
grep -q '"status":"complete"' "$work/data/analytics.jsonl" || fail "the installed game did not win level 1"
head -1 "$work/data/analytics.jsonl" | grep '"call":"run_start"' | grep -q "\"version\":\"$version\"" ||
    fail "the analytics lines do not open with the version: $(head -1 "$work/data/analytics.jsonl")"
echo "installed package: $(basename "$deb") ($(stat -c %s "$deb") bytes) installs, validates and wins level 1"
