#!/usr/bin/env bash
# Builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found, so no window can open here."
  echo "Run it without a window:   build/lumenfold --headless --level 1 --autoplay"
  echo "Or in a virtual display:   xvfb-run -s '-screen 0 1080x1920x24' build/lumenfold --frames 60 --screenshot menu.png"
  exit 0
fi
exec build/lumenfold "$@"
