#!/bin/sh
# Runs the game in a real SDL window on a virtual X display and checks that the screenshot it
# writes shows something (more than one flat colour).
# usage: xvfb_screenshot_test.sh GAME_BINARY [WORK_DIR]
set -eu

GAME=${1:?usage: xvfb_screenshot_test.sh GAME_BINARY [WORK_DIR]}
WORK=${2:-}
if [ -z "$WORK" ]; then
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/lumenfold-xvfb-XXXXXX")
    trap 'rm -rf "$WORK"' EXIT
fi
mkdir -p "$WORK"
# Art the window rasterises is kept here, not in the user's cache.
export XDG_CACHE_HOME="$WORK/cache"
OUT="$WORK/window.png"
rm -f "$OUT"

command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed" >&2; exit 1; }

xvfb-run -a -s "-screen 0 1080x1920x24" \
    "$GAME" --frames 30 --screenshot "$OUT" --prefs "$WORK/prefs.sqlite"

[ -s "$OUT" ] || { echo "the game wrote no screenshot at $OUT" >&2; exit 1; }

python3 - "$OUT" <<'PY'
import struct, sys, zlib
from collections import Counter

path = sys.argv[1]
data = open(path, "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit(f"{path} is not a PNG")
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    pos += 12 + length
    if kind == b"IHDR":
        width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT":
        idat += body
if depth != 8 or colour not in (2, 6) or interlace:
    sys.exit(f"{path}: unexpected PNG layout (depth {depth}, colour type {colour})")
bpp = 3 if colour == 2 else 4
stride = width * bpp
raw = zlib.decompress(idat)
prev = bytearray(stride)
counts = Counter()
for y in range(height):
    kind = raw[y * (stride + 1)]
    line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        c = prev[x - bpp] if x >= bpp else 0
        if kind == 1:
            line[x] = (line[x] + a) & 255
        elif kind == 2:
            line[x] = (line[x] + b) & 255
        elif kind == 3:
            line[x] = (line[x] + (a + b) // 2) & 255
        elif kind == 4:
            pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    prev = line
    if y % 4 == 0:
        for x in range(0, stride, bpp * 4):
            counts[bytes(line[x:x + 3])] += 1
total = sum(counts.values())
colour, most = counts.most_common(1)[0]
share = most / total
print(f"{path}: {width}x{height}, {len(counts)} colours sampled, the commonest covers {share:.1%}")
if len(counts) < 8 or share > 0.98:
    sys.exit(f"{path} looks blank")
PY
