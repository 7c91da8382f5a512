#!/usr/bin/env bash
# The layering rules, checked on the sources: the engine knows nothing of the game; its core
# includes no other part of it; only engine/platform/sdl includes SDL, and the headless backend
# none of it; only engine/physics includes Box2D; only engine/platform includes SQLite, curl,
# OpenSSL, ICU or zlib; the game's own code includes no scene or app header; and the game's
# folders have a direction, each including only those below it in the table. Prints each break;
# fails on any.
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

# The game's folders, bottom first. A folder includes itself and the folders listed for it, no
# other: the rules (play) never reach up to the menus, sound or endless mode; those plug into
# the hooks and small interfaces the rules offer, and the scenes wire the rest together.
declare -A allowed=(
  [config]=""
  [effects]="config"
  [play]="config effects"
  [replay]="config effects play"
  [audio]="config effects play"
  [links]="config"
  [shop]="config effects play replay audio links"
  [menus]="config effects play replay audio links shop"
  [scores]="config effects play replay audio links shop menus"
  [endless]="config effects play replay audio links shop menus scores"
  [share]="config effects play"
  [session]="config effects play replay audio links shop menus scores endless share"
  [solve]="config effects play replay audio links shop menus scores endless share session"
  [edit]="config effects play replay audio links shop menus scores endless share session solve"
)
for dir in src/lumenfold/*/; do
  from=$(basename "$dir")
  if [ -z "${allowed[$from]+set}" ]; then
    echo "layers: src/lumenfold/$from has no place in the folder order"
    status=1
    continue
  fi
  while IFS=: read -r file line text; do
    [ -n "$file" ] || continue
    header=$(sed -E 's|#include "lumenfold/([^"]+)".*|\1|' <<<"$text")
    to=${header%%/*}
    if [ "$to" = "$from" ] || [[ " ${allowed[$from]} " == *" $to "* ]]; then
      continue
    fi
    echo "layers: $from includes $to, which sits above it: $file:$line: $text"
    status=1
  done < <(grep -rnE '^#include "lumenfold/[a-z]+/' "$dir" --include='*.h' --include='*.cpp')
done
exit $status
