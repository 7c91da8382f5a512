#!/usr/bin/env bash
# The solver's time to win and prove each story level on one core (bench/ProofBench.cpp), then
# the median and the worst. Needs a built build/; pins itself to CPU ${PROOF_CPU:-0}.
set -euo pipefail
cd "$(dirname "$0")/../.."
csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
taskset -c "${PROOF_CPU:-0}" build/lumenfold-bench --benchmark_filter='^ProveStoryLevel/' \
  --benchmark_format=csv 2>/dev/null >"$csv"
# Columns by name: name, ..., real_time, ..., then the counters.
awk -F, '
  NR == 1 { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); col[$i] = i }; next }
  {
    gsub(/"/, "", $1); split($1, name, "/")
    printf "level %2d: %6.1f s, par %d, %s, %d simulations\n", name[2], $col["real_time"],
      $col["par"], $col["proven"] == 1 ? "proven" : "best found", $col["simulations"]
  }' "$csv"
awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "real_time") c = i; next } { print $c }' \
  "$csv" | sort -g | awk '
  { t[++n] = $1 }
  END {
    median = n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2
    printf "median %.1f s, worst %.1f s, over %d levels\n", median, t[n], n
  }'
