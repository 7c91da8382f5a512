#!/usr/bin/env bash
# Prints the start-up, memory and CPU figures of the game beside bare SDL programs
# (bench/anchors), each pair from one run under the same display. Needs a built build/.
# Usage: tools/perf/figures.sh [SECONDS]   (default 10 s for the CPU rows)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
game=build/lumenfold
anchor=build/lumenfold-anchor
[ -x "$game" ] && [ -x "$anchor" ] || { echo "build first: cmake --build build"; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1080x1920x24' "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"

# measure NAME COMMAND...: wall seconds, CPU seconds (user + system), peak resident KiB
measure() {
  local name=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/$name" "$@" > /dev/null 2>&1 || true
  read -r wall user sys rss < "$work/$name"
  cpu=$(echo "$user + $sys" | bc -l)
  echo "$wall $cpu $rss"
}
ratio() { echo "scale=2; $1 / $2" | bc -l; }
# The quickest of three runs: start-up times are at the mercy of the machine's other work.
fastest() {
  local best=""
  for _ in 1 2 3; do
    read -r wall _ rss <<< "$(measure "$@")"
    if [ -z "$best" ] || [ "$(echo "$wall < $best" | bc -l)" = 1 ]; then best=$wall; best_rss=$rss; fi
  done
  echo "$best 0 $best_rss"
}
ticks=$((seconds * 60))

read -r gw _ grss <<< "$(fastest first "$game" --level 1 --skip-story --frames 1)"
read -r aw _ arss <<< "$(fastest afirst "$anchor" first-frame)"
read -r _ gcpu grss_play <<< "$(measure play "$game" --level 1 --skip-story --frames "$ticks")"
read -r _ scpu _ <<< "$(measure sprites "$anchor" sprites "$seconds")"
read -r _ ccpu _ <<< "$(measure clear "$anchor" clear "$seconds")"
read -r hw hcpu hrss <<< "$(measure headless "$game" --headless --level 1 --autoplay)"
# A screen where nothing moves: level 1 paused. Its share is the difference of two runs that
# pause at the same tick and stop SECONDS apart.
printf '60 key Escape\n' > "$work/pause.txt"
read -r _ p1 _ <<< "$(measure pause1 "$game" --level 1 --skip-story --input-script "$work/pause.txt" --frames 120)"
read -r _ p2 _ <<< "$(measure pause2 "$game" --level 1 --skip-story --input-script "$work/pause.txt" --frames $((120 + ticks)))"
pcpu=$(echo "$p2 - $p1" | bc -l)

echo "| figure | Lumenfold | bare program | ratio | goal |"
echo "|---|---|---|---|---|"
echo "| launch to first frame shown, \`--level 1 --frames 1\` (wall) | ${gw} s | one window, one cleared frame: ${aw} s | $(ratio "$gw" "$aw")x | <= 1.5x |"
echo "| peak resident memory, window | $((grss_play / 1024)) MB | bare SDL window: $((arss / 1024)) MB | $(ratio "$grss_play" "$arss")x | <= 1.25x |"
echo "| peak resident memory, \`--headless --level 1 --autoplay\` | $((hrss / 1024)) MB | | | <= 40 MiB |"
echo "| CPU for ${seconds} s of level 1 (aimer swinging) | ${gcpu} CPU-s | full-window texture and 40 sprites: ${scpu} CPU-s; clear and present: ${ccpu} | $(ratio "$gcpu" "$scpu")x / $(ratio "$gcpu" "$ccpu")x | <= 1.3x the first |"
echo "| CPU for ${seconds} s of a screen where nothing moves (level 1 paused) | ${pcpu} CPU-s | clear and present: ${ccpu} | $(ratio "$pcpu" "$ccpu")x | <= 0.3x |"
echo "| headless autoplay of level 1, whole process | ${hw} s wall, ${hcpu} CPU-s | | | <= 50 ms wall |"
