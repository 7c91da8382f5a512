#!/usr/bin/env bash
# The layering rules, checked on the sources: the engine knows nothing of the game; its core
# includes no other part of it; only engine/platform/sdl includes SDL, and the headless backend
# none of it; only engine/physics includes Box2D; only engine/platform includes SQLite, curl,
# OpenSSL, ICU or zlib; the game's own code includes no scene or app header. Prints each
# break; fails on any.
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
sdl='^#include [<"]SDL'
libs='^#include [<"](sqlite3|curl/|openssl/|unicode/|zlib)'
check "the engine includes the game" '^#include "(lumenfold|scenes|app)/' src/engine
check "engine/core includes another part of the engine" \
  '^#include "engine/((audio|physics|platform|render|ui)/|[A-Za-z]+\.h")' src/engine/core
check "SDL outside engine/platform/sdl" "$sdl" src --exclude-dir=sdl
check "the headless backend includes the SDL one" '^#include "engine/platform/sdl/' src/engine/platform/headless
check "Box2D outside engine/physics" '^#include [<"]box2d/' src --exclude-dir=physics
check "SQLite, curl, OpenSSL, ICU or zlib outside engine/platform" "$libs" src/lumenfold src/scenes \
  src/app src/engine/core src/engine/physics src/engine/render src/engine/ui src/engine/audio
check "the game includes a scene or the app" '^#include "(scenes|app)/' src/lumenfold
exit $status
