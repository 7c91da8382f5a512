#!/usr/bin/env bash
# The layering rules, checked on the sources: the engine knows nothing of the game; only
# engine/physics includes Box2D; only engine/platform includes SDL, SQLite, curl, OpenSSL, ICU
# or zlib; the game's own code includes no scene or app header. Prints each break; fails on any.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
check() {
  local what=$1 pattern=$2
  shift 2
  local hits
  hits=$(grep -rnE "$pattern" "$@" --include='*.h' --include='*.cpp' 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "layers: $what"
    echo "$hits"
    status=1
  fi
}
libs='^#include [<"](SDL|sqlite3|curl/|openssl/|unicode/|zlib)'
check "the engine includes the game" '^#include "(lumenfold|scenes|app)/' src/engine
check "Box2D outside engine/physics" '^#include [<"]box2d/' src --exclude-dir=physics
check "a platform library outside engine/platform" "$libs" src/lumenfold src/scenes src/app \
  src/engine/core src/engine/physics src/engine/render src/engine/ui src/engine/audio
check "the game includes a scene or the app" '^#include "(scenes|app)/' src/lumenfold
exit $status
