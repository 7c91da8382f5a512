#!/usr/bin/env bash
# Builds the Debian package from build/, unpacks it into a throwaway root, checks its copyright
# file and licence notices and starts the unpacked game headless from another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
(cd build && cpack -G DEB > /dev/null)
deb=$(ls -t build/lumenfold_*.deb | head -n 1)
echo "package: $deb"
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
if echo "$depends" | grep -q -- "-dev"; then
  echo "the package depends on a development package"
  exit 1
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
bash tests/check_copyright.sh "$root/usr/share/doc/lumenfold"
echo "the copyright file and the licence notices are in the package"
mkdir -p "$root/run"
cd "$root/run"
env -u LUMENFOLD_HOME HOME="$root/run" "$root/usr/bin/lumenfold" --headless --frames 60
echo "the unpacked game ran 60 frames"
