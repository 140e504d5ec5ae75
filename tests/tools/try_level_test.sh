#!/bin/sh
# tools/try-level on a level that cannot be built: one clear line, exit 1, and not a picture left, even from an
# earlier try. Then --at-z: the screenshot is taken on the first frame the runner has come that far.
#   try_level_test.sh PROGRAM
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Level2's first row in a lane that does not exist.
awk '/^level Level2$/ { inside = 1 } inside && /^ +[0-9]/ && !done { sub(/ [LCR]+ /, " M "); done = 1 } { print }' \
    "$root/tools/levels/levels.txt" > "$work/levels.txt"
grep -q ' M ' "$work/levels.txt" || fail "the fixture has no broken row"
mkdir -p "$work/out"
touch "$work/out/z-20.png"
"$root/tools/try-level" Level2 --source "$work/levels.txt" --out "$work/out" --program "$program" \
    > "$work/stdout" 2> "$work/stderr"
status=$?
[ "$status" -eq 1 ] || fail "try-level ended with $status, not 1"
grep -q '^make_levels: REFUSED, nothing written: levels.txt:[0-9]*: Level2: unknown lane "M"' "$work/stderr" ||
    fail "no refusal naming the line and the level: $(cat "$work/stderr")"
[ "$(grep -c . "$work/stderr")" -eq 2 ] || fail "more than the refusal and its consequence: $(cat "$work/stderr")"
grep -q "Level2 was not built; nothing checked, no pictures" "$work/stderr" || fail "no word that nothing was shown"
[ -z "$(ls "$work/out")" ] || fail "pictures left: $(ls "$work/out")"
[ ! -s "$work/stdout" ] || fail "output before the refusal: $(cat "$work/stdout")"

# --at-z 8: the first frame past 8 m, so less than one frame's run (5 m a second) beyond it.
SDL_VIDEODRIVER=offscreen "$program" --assets "$root/assets" --data-dir "$work/data" --log "$work/log.txt" \
    --window 270x480 --autoplay --level Level1 --screenshot "$work/shot.png" --at-z 8 > /dev/null 2>&1
status=$?
if [ "$status" -ne 0 ] && [ ! -f "$work/shot.png" ] && ! grep -q "runner is" "$work/log.txt" 2>/dev/null; then
    echo "skipped: no OpenGL 3.3 window for a screenshot run"
else
    [ -f "$work/shot.png" ] || fail "no screenshot (status $status)"
    distance=$(sed -n 's/.*The runner is \([0-9.]*\) m from the start.*/\1/p' "$work/log.txt")
    awk -v d="$distance" 'BEGIN { exit !(d >= 8 && d < 8 + 5 / 60 + 0.01) }' ||
        fail "the shot was taken at \"$distance\" m, not on the first frame past 8 m"
fi
[ "$failures" -eq 0 ] && echo "1 passed, 0 failed" && exit 0
echo "0 passed, 1 failed"
exit 1
