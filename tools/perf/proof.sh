#!/usr/bin/env bash
# The solver's time to win and prove each story level on one core (bench/ProofBench.cpp), then
# the median and the worst. Needs a built build/; pins itself to CPU ${PROOF_CPU:-0}.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(taskset -c "${PROOF_CPU:-0}" build/lumenfold-bench --benchmark_filter='^ProveStoryLevel/' \
  --benchmark_format=csv 2>/dev/null)
echo "$out" | awk -F, '
  NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
  {
    gsub(/"/, "", $1); split($1, name, "/")
    t = $col["real_time"]; times[++n] = t
    printf "level %2d: %6.1f s, par %d, %s, %d simulations\n", name[2], t, $col["par"],
      $col["proven"] == 1 ? "proven" : "best found", $col["simulations"]
    if (t > worst) { worst = t; worstLevel = name[2] }
  }
  END {
    asort(times)
    median = n % 2 ? times[(n + 1) / 2] : (times[n / 2] + times[n / 2 + 1]) / 2
    printf "median %.1f s, worst %.1f s (level %d)\n", median, worst, worstLevel
  }'
