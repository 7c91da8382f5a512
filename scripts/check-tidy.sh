#!/usr/bin/env bash
# clang-tidy's fault-finding checks (.clang-tidy) over our sources; any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tidy -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# Generated headers (the version) must exist before the sources are read.
cmake --build build-tidy --target lumenfold_version >/dev/null 2>&1 || true
out=$(run-clang-tidy -p build-tidy -j"$(nproc)" -quiet '/(src|server|tools)/' 2>&1 || true)
if echo "$out" | grep -qE 'warning:|error:'; then
  echo "$out" | grep -E -A3 'warning:|error:'
  exit 1
fi
echo "tidy: clean"
