#!/bin/sh
# On a display whose OpenGL is rasterised on the CPU, the game draws with SDL's software
# renderer; the second start opens it straight from what the first found out, and neither
# draws nor shows through OpenGL (no GL driver is loaded at all).
# usage: xvfb_renderer_test.sh GAME_BINARY [WORK_DIR]
set -eu

GAME=${1:?usage: xvfb_renderer_test.sh GAME_BINARY [WORK_DIR]}
WORK=${2:-}
if [ -z "$WORK" ]; then
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/lumenfold-renderer-XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
fi
rm -rf "$WORK"
mkdir -p "$WORK"
export XDG_CACHE_HOME="$WORK/cache" XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
unset LUMENFOLD_RENDERER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed" >&2; exit 1; }

xvfb-run -a -s "-screen 0 1080x1920x24" sh -c '
    "$1" --size 540x960 --frames 2 > /dev/null 2>&1
    LD_DEBUG=files "$1" --size 540x960 --frames 2 > /dev/null 2> "$2/second.log"
' run "$GAME" "$WORK"

KEPT="$WORK/cache/lumenfold/renderer"
[ -s "$KEPT" ] || { echo "the first start kept no renderer choice in $KEPT" >&2; exit 1; }
if ! grep -qx software "$KEPT"; then
    echo "OpenGL here is not rasterised on the CPU; nothing to check"
    exit 77
fi
if grep -E 'calling init: .*(libGL\.so|libGLX_mesa|swrast_dri|libLLVM)' "$WORK/second.log" >&2; then
    echo "the second start loaded an OpenGL driver" >&2
    exit 1
fi
