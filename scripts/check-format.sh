#!/usr/bin/env bash
# Every C++ source is as the checked-in .clang-format writes it. Prints the files that are not.
set -uo pipefail
cd "$(dirname "$0")/.."
bad=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror 2>&1 | grep -oE '^[^:]+\.(cpp|h)' | sort -u)
if [ -n "$bad" ]; then
  echo "format: not as .clang-format writes them (run clang-format -i on them):"
  echo "$bad"
  exit 1
fi
