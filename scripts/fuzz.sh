#!/usr/bin/env bash
# Builds the fuzz targets with clang under the sanitizers and runs each for a while
# (FUZZ_SECONDS, 30 by default) from its seed corpus; any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-30}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENFOLD_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target DataFileFuzz RichTextFuzz ReplayFuzz MapTextFuzz ScoreTextFuzz WordFilterFuzz InputScriptFuzz \
  ScorePostFuzz ShareCodeFuzz ScoreRequestFuzz
status=0
for pair in DataFileFuzz:datafile RichTextFuzz:richtext ReplayFuzz:replay MapTextFuzz:maptext ScoreTextFuzz:scoretext \
    WordFilterFuzz:wordfilter InputScriptFuzz:inputscript ScorePostFuzz:scorepost ShareCodeFuzz:sharecode \
    ScoreRequestFuzz:scorerequest; do
  target="${pair%%:*}"
  seeds="tests/data/fuzz/${pair#*:}"
  # New inputs go to a scratch folder, so the seed corpus in the tree stays small.
  work="build-fuzz/corpus/${pair#*:}"
  mkdir -p "$work" build-fuzz/findings
  echo "fuzz: $target for ${seconds}s"
  log="build-fuzz/findings/$target.log"
  if ASAN_OPTIONS=detect_leaks=1 build-fuzz/fuzz/"$target" -max_total_time="$seconds" -max_len=4096 \
      -timeout=10 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$target"- \
      "$work" "$seeds" >"$log" 2>&1; then
    # The last status line (coverage, features, corpus) and the run's totals.
    grep -E '^#[0-9]+' "$log" | tail -n 1
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log"
  else
    tail -n 60 "$log"
    echo "fuzz: $target found a fault; the input is in build-fuzz/findings/"
    status=1
  fi
done
exit $status
