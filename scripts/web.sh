#!/usr/bin/env bash
# Builds the web page into build-web/: the libraries from their Debian source packages (once,
# into a cache outside the clone), then the game with Emscripten.
#   bash scripts/web.sh            build
#   bash scripts/web.sh --test     build, then run the browser tests in tests/web/
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${LUMENFOLD_WEB_BUILD:-$root/build-web}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/lumenfold
deps=$cache/web-deps
jobs=${JOBS:-6}
run_tests=0
if [ "${1:-}" = "--test" ]; then
  run_tests=1
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

# What the pipeline needs from Debian: the compiler, the tools that unpack and generate the
# sources, the fonts the page's fallback fonts are cut from and the tool that cuts them, and the
# browser the tests drive.
packages=(emscripten dpkg-dev cmake tcl libtomlplusplus-dev chromium python3-fonttools fonts-noto-core
  fonts-droid-fallback)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# A node and npm of any origin will do for the tests.
if ! command -v npm >/dev/null; then
  missing+=(npm)
fi
src_list=/etc/apt/sources.list.d/lumenfold-deb-src.list
if ! grep -rqs '^deb-src .*bookworm ' /etc/apt/sources.list /etc/apt/sources.list.d/ &&
  ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/; then
  echo "web: adding Debian's source lines ($src_list)"
  printf '%s\n' \
    'deb-src http://deb.debian.org/debian bookworm main' \
    'deb-src http://deb.debian.org/debian bookworm-updates main' \
    'deb-src http://deb.debian.org/debian-security bookworm-security main' |
    "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ -n "${need_update:-}" ]; then
  "${sudo_cmd[@]}" apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The compiler's own libraries are built into a cache of ours: the one the package ships is
# read-only. Starting from its contents saves rebuilding libc.
export EM_CACHE=$cache/em-cache
# The compiler's JavaScript tools use Debian's node modules; a node from elsewhere looks there too.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
  mkdir -p "$EM_CACHE"
  cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
  rm -f "$EM_CACHE/cache.lock"
fi

# name, Debian source package, version. The versions are bookworm's, as the desktop build links.
libraries=(
  "zlib zlib 1:1.2.13.dfsg-1+deb12u1"
  "sdl2 libsdl2 2.26.5+dfsg-1"
  "freetype freetype 2.12.1+dfsg-5+deb12u4"
  "sdl2-ttf libsdl2-ttf 2.20.1+dfsg-2"
  "fribidi fribidi 1.0.8-2.1"
  "sdl2-image libsdl2-image 2.6.3+dfsg-1"
  "box2d box2d 2.4.1-3"
  "sqlite3 sqlite3 3.40.1-2+deb12u2"
)

prefix_of() { # name version
  echo "$deps/$1-${2//:/_}"
}

prefixes=()
for entry in "${libraries[@]}"; do
  read -r name _ version <<<"$entry"
  prefixes+=("$(prefix_of "$name" "$version")")
done
prefix_path=$(IFS=';'; echo "${prefixes[*]}")

cmake_dep() { # source dir, prefix, cmake options...
  local src=$1 prefix=$2
  shift 2
  emcmake cmake -S "$src" -B "$src/_web" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_PREFIX_PATH="$prefix_path" -DCMAKE_FIND_ROOT_PATH="$prefix_path" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH "$@" >"$src/_web.log" 2>&1 || { tail -20 "$src/_web.log" >&2; exit 1; }
  { cmake --build "$src/_web" -j "$jobs" && cmake --install "$src/_web"; } >>"$src/_web.log" 2>&1 ||
    { tail -20 "$src/_web.log" >&2; exit 1; }
}

build_dep() { # name, source package, version
  local name=$1 package=$2 version=$3
  local prefix
  prefix=$(prefix_of "$name" "$version")
  if [ -f "$prefix/.built" ]; then
    return
  fi
  echo "web: building $package $version (once, into $prefix)"
  local work
  work=$(mktemp -d "$deps/.work-$name.XXXXXX")
  (cd "$work" && apt-get source -q "$package=$version" >apt-source.log 2>&1) || {
    cat "$work/apt-source.log" >&2
    echo "web: could not fetch the source of $package $version" >&2
    exit 1
  }
  local src
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  rm -rf "$prefix"
  case $name in
    zlib)
      (cd "$src" && emconfigure ./configure --static --prefix="$prefix" >"$src/_web.log" 2>&1 &&
        emmake make -j "$jobs" install >>"$src/_web.log" 2>&1) ;;
    sdl2)
      cmake_dep "$src" "$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF ;;
    freetype)
      # Our zlib, not the copy inside FreeType, which would clash with it at link time.
      cmake_dep "$src" "$prefix" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    sdl2-ttf)
      cmake_dep "$src" "$prefix" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
    sdl2-image)
      # The art is SVG, drawn by SDL_image's own rasteriser; PNG stays for screenshots' sake.
      cmake_dep "$src" "$prefix" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
        -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=ON ;;
    fribidi)
      # Right-to-left order and Arabic joining, in place of ICU's. Its configure predates the
      # compiler's own name, so it is told a 32-bit host; its tables come generated.
      (cd "$src" && emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$prefix" --disable-shared \
        --enable-static >"$src/_web.log" 2>&1 && emmake make -C lib -j "$jobs" install >>"$src/_web.log" 2>&1) ||
        { tail -20 "$src/_web.log" >&2; exit 1; } ;;
    box2d)
      cmake_dep "$src" "$prefix" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF ;;
    sqlite3)
      # The single-file source is generated by the package's own tools, run on this machine.
      (cd "$src" && ./configure --disable-tcl >"$src/_web.log" 2>&1 && make sqlite3.c >>"$src/_web.log" 2>&1)
      mkdir -p "$prefix/include" "$prefix/lib"
      # A page's files have no shared memory for a write-ahead log: the store keeps a journal.
      emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -c "$src/sqlite3.c" -o "$src/sqlite3.o"
      emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3.o"
      cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$prefix/include/" ;;
  esac
  echo "$package $version" >"$prefix/.built"
  rm -rf "$work"
}

mkdir -p "$deps"
for entry in "${libraries[@]}"; do
  # shellcheck disable=SC2086
  build_dep $entry
done

emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release \
  -DLUMENFOLD_WEB_DEPS="$prefix_path" >/dev/null 2>&1 ||
  emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DLUMENFOLD_WEB_DEPS="$prefix_path"
cmake --build "$out" -j "$jobs" --target lumenfold_web lumenfold_text_check
echo "web: built $out/index.html"

if [ "$run_tests" = 1 ]; then
  bash "$root/tests/web/run.sh" "$out"
fi
