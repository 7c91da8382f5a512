#!/usr/bin/env bash
# Builds the bare SDL page with the web build's own SDL (from scripts/web.sh's cache) and
# measures the built page against it (figures.js). Not part of CI: the figures are timings.
#   bash tests/web/figures/run.sh [BUILD_WEB_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build_web=$(cd "${1:-$root/build-web}" && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/lumenfold
export EM_CACHE=$cache/em-cache
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
sdl=$(ls -d "$cache"/web-deps/sdl2-2.* | head -1)
bare=$(mktemp -d)
trap 'rm -rf "$bare"' EXIT
cp "$here/bare.html" "$bare/index.html"
emcc -O2 "$here/bare.c" -I"$sdl/include/SDL2" "$sdl/lib/libSDL2.a" -sENVIRONMENT=web \
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -o "$bare/bare.js"
(cd "$here/.." && npm ci --no-audit --no-fund --silent)
node "$here/figures.js" "$build_web" "$bare"
