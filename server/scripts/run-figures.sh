#!/usr/bin/env bash
# Verified daily-run posts per second per core, on SQLite: one replay worker at a time, today's
# autoplayed run posted POSTS times, each with its own token (only today's seed is taken), with
# its launch count beside the median of the last seven days' for scale.
# usage: server/scripts/run-figures.sh [POSTS] [VERIFIERS]   (after a build into build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
posts=${1:-200}
verifiers=${2:-1}
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
head -c 64 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 13 > "$work/secret"
today=$(date -u +%F)
for back in 0 1 2 3 4 5 6; do
  day=$(date -u -d "$today - $back day" +%F)
  build/lumenfold --headless --daily "$day" --autoplay --record "$work/$day.rec" >/dev/null
done
launches() { grep -cv '^[#l]' "$1"; }
median=$(for f in "$work"/????-??-??.rec; do launches "$f"; done | sort -n | sed -n 4p)
echo "today's run: $(launches "$work/$today.rec") launches (median of seven days: $median)"
port=$((20000 + RANDOM % 20000))
build/lumenfold-scores --secret-file "$work/secret" --db "sqlite:$work/s.db" \
  --listen "127.0.0.1:$port" --posts-per-minute 0 --verifiers "$verifiers" 2>"$work/log" &
pid=$!
sleep 0.5
build/lumenfold-scores-runload --port "$port" --record "$work/$today.rec" --posts "$posts" \
  --connections "$verifiers"
