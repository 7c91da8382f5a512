#!/bin/sh
# Replays one launch file headless and in real SDL windows on a virtual X display (one with a
# sound device in the file's own screen size, two without one, in a wide and in a narrow
# window) and checks that every run prints the same line: a play does not depend on where it is
# shown, nor on the window's shape. A window cut off by --frames before
# the end must say "did not end" and fail.
# usage: replay_everywhere_test.sh GAME_BINARY REPLAY_FILE FRAMES [WORK_DIR]
set -eu

GAME=${1:?usage: replay_everywhere_test.sh GAME_BINARY REPLAY_FILE FRAMES [WORK_DIR]}
REPLAY=${2:?usage: replay_everywhere_test.sh GAME_BINARY REPLAY_FILE FRAMES [WORK_DIR]}
FRAMES=${3:?usage: replay_everywhere_test.sh GAME_BINARY REPLAY_FILE FRAMES [WORK_DIR]}
WORK=${4:-}
if [ -z "$WORK" ]; then
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/lumenfold-replay-XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
fi
mkdir -p "$WORK"
# Art the window rasterises is kept here, not in the user's cache.
export XDG_CACHE_HOME="$WORK/cache"
rm -f "$WORK"/*.out

command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed" >&2; exit 1; }

"$GAME" --headless --replay "$REPLAY" >"$WORK/headless.out" 2>"$WORK/headless.err" || {
    cat "$WORK/headless.err" >&2
    echo "the headless replay failed" >&2
    exit 1
}

# The windows run side by side, each on a display of its own.
window() {
    name=$1
    shift
    xvfb-run -a -s "-screen 0 1080x1920x24" "$@" --replay "$REPLAY" --frames "$FRAMES" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" || echo "exit $?" >>"$WORK/$name.out"
}
window sound env SDL_AUDIODRIVER=dummy "$GAME" &
window wide env SDL_AUDIODRIVER=none "$GAME" --size 1600x900 &
window narrow env SDL_AUDIODRIVER=none "$GAME" --size 400x700 &
# Cut off long before its end: the window says so and fails, as the headless cap does.
xvfb-run -a -s "-screen 0 1080x1920x24" env SDL_AUDIODRIVER=none "$GAME" --replay "$REPLAY" \
    --frames 90 >"$WORK/cut.out" 2>"$WORK/cut.err" && echo "exit 0" >>"$WORK/cut.out" &
wait

expected=$(cat "$WORK/headless.out")
echo "headless: $expected"
status=0
for name in sound wide narrow; do
    got=$(cat "$WORK/$name.out")
    echo "window ($name): $got"
    if [ "$got" != "$expected" ]; then
        sed 's/^/    /' "$WORK/$name.err" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] || echo "a window replay printed another line than the headless one" >&2
cut=$(cat "$WORK/cut.out")
echo "window (cut off): $cut"
case "$cut" in
    "level "*": did not end, "*) ;;
    *) echo "a window replay cut off by --frames did not say it did not end" >&2; status=1 ;;
esac
case "$cut" in
    *"exit 0"*) echo "a window replay cut off by --frames exited 0" >&2; status=1 ;;
esac
exit "$status"
