#!/usr/bin/env bash
# Installs the build into a throwaway prefix and starts the installed game from another folder:
# it must find its assets and data relative to itself, with no path of the build tree.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > "$work/install.log"
for f in bin/lumenfold bin/lumenfold-solve bin/lumenfold-scores bin/lumenfold-verify share/lumenfold/assets/art/caribou.svg share/lumenfold/data/texts.toml \
         share/applications/org.lumenfold.Lumenfold.desktop share/metainfo/org.lumenfold.Lumenfold.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.lumenfold.Lumenfold.svg \
         share/icons/hicolor/48x48/apps/org.lumenfold.Lumenfold.png; do
  [ -e "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
bash "$here/check_copyright.sh" "$work/prefix/share/doc/lumenfold"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$work/prefix/share/applications/org.lumenfold.Lumenfold.desktop"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$work/prefix/share/metainfo/org.lumenfold.Lumenfold.metainfo.xml"
fi
mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
env -u LUMENFOLD_HOME HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache" \
  "$work/prefix/bin/lumenfold" --headless --frames 60 2> "$work/stderr.txt" || { cat "$work/stderr.txt"; exit 1; }
if grep -q "were not found beside the program\|cannot read" "$work/stderr.txt"; then
  cat "$work/stderr.txt"
  exit 1
fi
"$work/prefix/bin/lumenfold" --version | grep -q "^lumenfold [0-9]"
# The score server's replay worker finds the game's rules and data from its own place too.
env -u LUMENFOLD_HOME HOME="$work/home" "$work/prefix/bin/lumenfold" --headless --daily 2027-01-02 --autoplay \
  --record "$work/daily.rec" > /dev/null
seed=$(sed -n 's/.* endless \([0-9]*\) .*/\1/p' "$work/daily.rec" | head -n 1)
env -u LUMENFOLD_HOME HOME="$work/home" "$work/prefix/bin/lumenfold-verify" --seed "$seed" < "$work/daily.rec" \
  | grep -q "^ok " || { echo "the installed replay worker could not replay a daily run"; exit 1; }
if strings "$work/prefix/bin/lumenfold" | grep -qF "$(cd "$build/.." && pwd)/assets"; then
  echo "the installed game names the source tree"
  exit 1
fi
echo "installed game ran from $work/prefix"
