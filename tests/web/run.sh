#!/usr/bin/env bash
# Checks the page's text and digest answers against the desktop build's, then plays the built
# page in headless chromium by touch (play.test.js). The touch points come from the desktop
# build's scenes (lumenfold_web_places, built in build/).
#   bash tests/web/run.sh [BUILD_WEB_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build_web=$(cd "${1:-$root/build-web}" && pwd)
if [ ! -f "$root/build/CMakeCache.txt" ]; then
  bash "$root/scripts/setup.sh"
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$root/build" -j"${JOBS:-6}" --target lumenfold_web_places lumenfold_text_check lumenfold-scores >/dev/null

# The page's text and digest helpers answer as the desktop's do.
if ! diff <("$root/build/tests/lumenfold_text_check") <(node "$build_web/lumenfold_text_check.js"); then
  echo "web: the page's text or digest answers differ from the desktop's (above)" >&2
  exit 1
fi
# The screens in pixels: a phone's 390 x 844 at a device pixel ratio of 3, a tablet's 820 x 1180
# at 2.
phone=$(mktemp)
tablet=$(mktemp)
record=$(mktemp)
line=$(mktemp)
daily=$(mktemp)
store=$(mktemp)
trap 'rm -f "$phone" "$tablet" "$record" "$line" "$daily" "$store" "$store.lock"' EXIT
wins=("$root/tests/data/replays/level_01.txt" "$root/tests/data/replays/level_02.txt")
# Today's daily run as the desktop's bot plays it, whose aims the page's player taps.
"$root/build/lumenfold" --headless --daily "$(date -u +%F)" --autoplay --record "$daily" >/dev/null
"$root/build/tests/lumenfold_web_places" 1170 2532 --daily "$daily" "${wins[@]}" >"$phone"
"$root/build/tests/lumenfold_web_places" 1640 2360 "${wins[@]}" >"$tablet"
# A launch record as the desktop makes one, and how the desktop ends it.
"$root/build/lumenfold" --headless --level 1 --autoplay --record "$record" >/dev/null
"$root/build/lumenfold" --headless --replay "$record" >"$line"
# A player's store with endless (and so the daily run) open, as the desktop writes one; the page
# reads it in the journal mode its file system has.
rm -f "$store"
"$root/build/lumenfold" --headless --frames 2 --prefs "$store" >/dev/null
python3 - "$store" <<'PY'
import sqlite3, sys
store = sqlite3.connect(sys.argv[1])
store.execute("INSERT OR REPLACE INTO prefs (key, value) VALUES ('LF_endless', 1)")
store.commit()
store.execute("PRAGMA journal_mode=DELETE")
store.close()
PY
(cd "$here" && npm ci --no-audit --no-fund --silent)
node "$here/play.test.js" "$build_web" "$phone" "$tablet" "$record" "$line" "$root/build/lumenfold-scores" "$store"
# At rest the page stops asking for frames, and wakes on input at once.
node "$here/rest.test.js" "$build_web"
