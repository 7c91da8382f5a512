#!/usr/bin/env bash
# Prints the start-up, memory and CPU figures of the game as ratios against bare SDL programs
# (bench/anchors) measured in the same run, under the same display: each row's runs are
# interleaved with the bare program's, and the row gives min / median of RUNS of each. Then the
# solver on two cores. Needs a built build/. Run it under `taskset -c 0,1` for the two-core
# machine; the first-frame rows are measured on two cores in any case.
# Usage: tools/perf/figures.sh [SECONDS] [RUNS]   (default 10 s for the memory and CPU rows, 5 runs)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
runs=${2:-5}
game=build/lumenfold
anchor=build/lumenfold-anchor
solver=build/lumenfold-solve
for program in "$game" "$anchor" "$solver"; do
  [ -x "$program" ] || { echo "build first: bash scripts/build.sh"; exit 1; }
done
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1920x1920x24' "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fresh player each run; the art cache is kept between runs, as on a player's machine after
# the first start (the first run fills it).
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
ticks=$((seconds * 60))
sizes="540x960 1080x1920"
two="taskset -c 0,1"

# run KEY COMMAND...: appends wall seconds, CPU seconds and peak resident KiB to $work/KEY
run() {
  local key=$1
  shift
  rm -rf "$work/data"
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" > /dev/null 2>&1 || true
  read -r wall user sys rss < "$work/time"
  echo "$wall $(echo "$user + $sys" | bc -l) $rss" >> "$work/$key"
}
# column KEY N: the Nth figure of every run of KEY, one a line, sorted
column() { awk -v n="$2" '{ print $n }' "$work/$1" | sort -g; }
least() { column "$1" "$2" | head -n 1; }
median() { column "$1" "$2" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { echo "scale=2; $1 / $2" | bc -l | sed 's/^\./0./'; }
# mark VALUE GOAL: "pass" when VALUE <= GOAL
mark() { [ "$(echo "$1 <= $2" | bc -l)" = 1 ] && echo pass || echo FAIL; }
# row FIGURE KEY BARE COLUMN GOAL: min / median ratios of KEY against BARE
row() {
  local figure=$1 key=$2 bare=$3 n=$4 goal=$5
  local low mid
  low=$(ratio "$(least "$key" "$n")" "$(least "$bare" "$n")")
  mid=$(ratio "$(median "$key" "$n")" "$(median "$bare" "$n")")
  echo "| $figure | ${low}x / ${mid}x | <= ${goal}x | $(mark "$mid" "$goal") |"
}

echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores here" \
  "($(nproc --all) in all), kernel $(uname -r)"
echo "display: Xvfb, $("$anchor" info 2> /dev/null | paste -sd ';' | sed 's/;/; /g')"
for size in $sizes; do
  run warm "$game" --size "$size" --level 1 --skip-story --frames 1
done
# The game picks its renderer on its first start and keeps the answer beside its art.
echo "game: renderer $(sed -n 3p "$work/cache/lumenfold/renderer" 2> /dev/null || true)" \
  "(the bare programs take SDL's first accelerated one)"
echo "runs: $runs of each, interleaved; memory and CPU rows over $seconds s"
echo

for i in $(seq "$runs"); do
  for size in $sizes; do
    run "first-$size" "$game" --size "$size" --level 1 --skip-story --frames 1
    run "afirst-$size" "$anchor" first-frame "$size"
    run "first2-$size" $two "$game" --size "$size" --level 1 --skip-story --frames 1
    run "afirst2-$size" $two "$anchor" first-frame "$size"
  done
done
# Endless opens on its story card and the how-to-play pages: these taps (for a 540-wide
# window, doubled at 1080) go through them, and play starts by tick 240. Its share is the
# difference of two runs, one stopped at tick 240 and one SECONDS later.
for size in $sizes; do
  k=$((${size%x*} / 540))
  printf '%s\n' "5 key Return" "60 key Return" "100 tap $((270 * k)) $((480 * k))" \
    "130 tap $((270 * k)) $((480 * k))" "160 tap $((270 * k)) $((480 * k))" \
    "200 tap $((400 * k)) $((145 * k))" > "$work/endless-$size.txt"
done
for i in $(seq "$runs"); do
  for size in $sizes; do
    run "level-$size" "$game" --size "$size" --level 1 --skip-story --frames "$ticks"
    run "chapter-$size" "$game" --size "$size" --level 1 --frames "$ticks"
    run "endless0-$size" "$game" --size "$size" --endless --input-script "$work/endless-$size.txt" \
      --frames 240
    run "endless1-$size" "$game" --size "$size" --endless --input-script "$work/endless-$size.txt" \
      --frames $((240 + ticks))
    paste -d ' ' <(tail -n 1 "$work/endless0-$size") <(tail -n 1 "$work/endless1-$size") |
      awk '{ print $4 - $1, $5 - $2, $6 }' >> "$work/endless-$size"
    run "back-$size" "$anchor" background "$seconds" "$size"
    run "clear-$size" "$anchor" clear "$seconds" "$size"
  done
done

echo "| figure | ratio, min / median | goal | |"
echo "|---|---|---|---|"
for size in $sizes; do
  row "launch to first frame, \`--level 1 --frames 1\`, $size, against a bare window" \
    "first-$size" "afirst-$size" 1 1.5
  row "the same on two cores (\`taskset -c 0,1\`), $size" "first2-$size" "afirst2-$size" 1 1.5
done
for size in $sizes; do
  row "peak resident memory after $seconds s of level 1, $size, against a bare window" \
    "level-$size" "clear-$size" 3 1.25
  row "peak resident memory after $seconds s of chapter 1 being typed, $size" \
    "chapter-$size" "clear-$size" 3 1.25
done
for size in $sizes; do
  row "CPU for $seconds s of endless play, $size, against the bare background loop" \
    "endless-$size" "back-$size" 2 1.0
  row "CPU for $seconds s of level 1, $size, against the bare background loop" \
    "level-$size" "back-$size" 2 1.0
  row "CPU for $seconds s of chapter 1 being typed, $size, against the bare clear loop" \
    "chapter-$size" "clear-$size" 2 0.5
done
echo

# The solver's search time on two cores, against what docs/levels.md gives for the level.
echo "| solver, \`--workers 2\` on two cores | search time, min / median | docs/levels.md | |"
echo "|---|---|---|---|"
for i in $(seq "$runs"); do
  for level in 1 10 15; do
    run "solve-$level" $two "$solver" --level "$level" --seconds 60 --workers 2 --proof 0
  done
done
for level in 1 10 15; do
  # The median of the row "| N | MIN s / MEDIAN s |" of the two-core table.
  doc=$(awk -F'|' -v l="$level" '$2 + 0 == l && $3 ~ / s \/ / {
    split($3, t, "/"); gsub(/[ s]/, "", t[2]); print t[2]; exit }' docs/levels.md)
  mid=$(median "solve-$level" 1)
  # Within a quarter of the documented median: the search is the same, the machine's load is not.
  echo "| level $level | $(least "solve-$level" 1) s / $mid s | ${doc:-none} s |" \
    "$([ -n "$doc" ] && mark "$mid" "$(echo "$doc * 1.25" | bc -l)" || echo FAIL) |"
done
