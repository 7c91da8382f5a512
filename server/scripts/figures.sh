#!/usr/bin/env bash
# The score server's figures from one run on this machine: v1 (the load tool against both stores)
# and v2 (verified daily-run posts a second on one replay worker, then the replay of the median
# run of the last seven days by the verifier alone).
# usage: server/scripts/figures.sh [CONNECTIONS] [SECONDS] [POSTS] [REPLAYS]   (after a build into build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
connections=${1:-64}
seconds=${2:-10}
posts=${3:-200}
replays=${4:-50}
echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "=== v1, $connections connections"
server/scripts/load-figures.sh "$connections" "$seconds"
echo "=== v2, verified posts on one replay worker"
server/scripts/run-figures.sh "$posts" 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
today=$(date -u +%F)
for back in 0 1 2 3 4 5 6; do
  day=$(date -u -d "$today - $back day" +%F)
  build/lumenfold --headless --daily "$day" --autoplay --record "$work/$day.rec" >/dev/null
done
launches() { grep -cv '^[#l]' "$1"; }
median=$(for f in "$work"/*.rec; do echo "$(launches "$f") $f"; done | sort -n | sed -n 4p | cut -d' ' -f2)
seed=$(head -n 1 "$median" | sed -n 's/.* endless \([0-9]*\) .*/\1/p')
start=$(date +%s%N)
for _ in $(seq "$replays"); do build/lumenfold-verify --seed "$seed" < "$median" >/dev/null; done
end=$(date +%s%N)
echo "median run ($(basename "$median" .rec), $(launches "$median") launches): $replays replays by lumenfold-verify," \
  "$(( (end - start) / replays / 1000000 )) ms each, $(( replays * 1000000000 / (end - start) )) a second"
