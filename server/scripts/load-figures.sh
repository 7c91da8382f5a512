#!/usr/bin/env bash
# Prints the load tool's figures for the SQLite and the PostgreSQL store on this machine.
# usage: server/scripts/load-figures.sh [CONNECTIONS] [SECONDS] [RATE]   (after a build into build/)
# RATE paces the requests (e.g. 22000: 2,000 posts and 20,000 fetches a second); without it each
# connection sends as fast as it is answered.
set -euo pipefail
cd "$(dirname "$0")/../.."
connections=${1:-32}
seconds=${2:-10}
rate=${3:-0}
server=build/lumenfold-scores
load=build/lumenfold-scores-load
work=$(mktemp -d)
pids=()
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$work"
  as_pg=(runuser -u nobody --)
fi
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -f "$work/pg/postmaster.pid" ]; then (cd "$work" && "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null); fi
  rm -rf "$work"
}
trap cleanup EXIT
head -c 64 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 13 > "$work/secret"

# Starts the server on a free port with store $1 and sets $port.
start_server() {
  "$server" --listen 127.0.0.1:0 --secret-file "$work/secret" --db "$1" --posts-per-minute 0 \
    --max-connections-per-address 100000 > "$work/out" 2> "$work/err" &
  pids+=($!)
  for _ in $(seq 100); do grep -qs listening "$work/out" && break; sleep 0.05; done
  port=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\),.*/\1/p' "$work/out")
}

echo "== sqlite (WAL, synchronous=FULL)"
start_server "sqlite:$work/scores.sqlite"
"$load" --target "127.0.0.1:$port" --secret-file "$work/secret" --connections "$connections" --seconds "$seconds" --rate "$rate"
kill "${pids[-1]}"

echo "== postgresql (synchronous_commit on)"
(cd "$work" && "${as_pg[@]}" "$pg_bin/initdb" -D "$work/pg" -U scores --auth=trust -E UTF8 --locale=C >/dev/null)
pg_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
(cd "$work" && "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -o "-c listen_addresses=127.0.0.1 -p $pg_port -k $work" \
  -l "$work/pg.log" -w start >/dev/null)
start_server "postgresql://scores@127.0.0.1:$pg_port/postgres"
"$load" --target "127.0.0.1:$port" --secret-file "$work/secret" --connections "$connections" --seconds "$seconds" --rate "$rate"
