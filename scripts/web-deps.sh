#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's own source packages with Debian's
# emscripten: SDL2 and its image, mixer and ttf companions, FreeType, SQLite, OpenSSL's libcrypto
# and zlib. They land in a cache folder keyed by the package versions and this script, so a machine
# builds them once; the folder's path is printed on the last line.
#
#   scripts/web-deps.sh            # build (or reuse) the cache, print its path
#   ZARVOK_WEB_CACHE=DIR           # where caches live (default ${XDG_CACHE_HOME:-~/.cache}/zarvok-web)
#
# Needs the Debian packages emscripten, node-acorn, dpkg-dev, tcl (SQLite's amalgamation) and a
# deb-src line for the running suite; as root it adds what is missing.
set -euo pipefail
# A step that fails says which one, rather than ending the script without a word.
trap 'echo "web-deps: failed (status $?) at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZARVOK_WEB_JOBS:-$(nproc)}
sources=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype sqlite3 openssl zlib)

say() { echo "web-deps: $*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo "$@"
  else say "needs root for: $*"; exit 1; fi
}

# --- tools -------------------------------------------------------------------------------------
need=()
for p in emscripten node-acorn dpkg-dev tcl; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  say "installing ${need[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
# Debian's emcc runs its JavaScript tools with the node on PATH; Debian's acorn lives here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- source packages -----------------------------------------------------------------------------
if ! apt-cache showsrc libsdl2 2>/dev/null | grep '^Version:' >/dev/null; then
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  say "adding deb-src lines for $suite"
  src=/etc/apt/sources.list.d/zarvok-deb-src.sources
  as_root tee "$src" >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  as_root apt-get -o DPkg::Lock::Timeout=300 update -qq
fi

# Every version the index offers, newest first (a mirror may list one it cannot serve yet).
offered() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -u | sort -r -V; }
versions=""
for p in "${sources[@]}"; do
  v=$(offered "$p" | tr '\n' ' ')
  [ -n "$v" ] || { say "no source package $p"; exit 1; }
  versions+="$p=$v; "
done
emver=$(emcc --version 2>/dev/null | sed -n 1p)
key=$( (echo "$versions"; echo "$emver"; cat "$0") | sha256sum | cut -c1-16)
cache_root=${ZARVOK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zarvok-web}
prefix=$cache_root/$key
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi
say "building into $prefix ($versions)"
work=$cache_root/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
fetched=""
for p in "${sources[@]}"; do
  got=""
  for v in $(offered "$p"); do
    if apt-get source -qq "$p=$v" >"$work/fetch-$p.log" 2>&1; then got=$v; break; fi
  done
  [ -n "$got" ] || { say "apt-get source $p failed, see $work/fetch-$p.log"; exit 1; }
  fetched+="$p=$got "
done
say "sources: $fetched"
dir_of() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1" | sed -n 1p; }

common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix")
cmake_build() { # dir build-name cmake-args...
  local d=$1 b=$2; shift 2
  emcmake cmake -S "$d" -B "$work/$b" -G Ninja "${common[@]}" "$@" >"$work/$b.log" 2>&1 \
    || { say "configure $b failed, see $work/$b.log"; exit 1; }
  cmake --build "$work/$b" -j "$jobs" >>"$work/$b.log" 2>&1 && cmake --install "$work/$b" >>"$work/$b.log" 2>&1 \
    || { say "build $b failed, see $work/$b.log"; exit 1; }
}

say "zlib"
z=$(dir_of 'zlib-*')
(cd "$z" && CHOST= emconfigure ./configure --static --prefix="$prefix" >"$work/zlib.log" 2>&1 \
  && emmake make -j "$jobs" libz.a >>"$work/zlib.log" 2>&1 && emmake make install >>"$work/zlib.log" 2>&1) \
  || { say "zlib failed, see $work/zlib.log"; exit 1; }

say "freetype"
cmake_build "$(dir_of 'freetype-*')" freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"

say "SDL2"
cmake_build "$(dir_of 'libsdl2-2.*')" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

say "SDL2_image"
cmake_build "$(dir_of 'libsdl2-image-*')" sdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

say "SDL2_mixer"
cmake_build "$(dir_of 'libsdl2-mixer-*')" sdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

say "SDL2_ttf"
cmake_build "$(dir_of 'libsdl2-ttf-*')" sdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

say "SQLite"
# Built for size: the game runs a few statements per action, none while a frame is drawn.
s=$(dir_of 'sqlite3-*')
mkdir -p "$work/sqlite-native"
(cd "$work/sqlite-native" && "$s/configure" >"$work/sqlite.log" 2>&1 && make sqlite3.c >>"$work/sqlite.log" 2>&1 \
  && emcc -Os -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
     -DSQLITE_ENABLE_DBSTAT_VTAB >>"$work/sqlite.log" 2>&1 \
  && emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") \
  || { say "SQLite failed, see $work/sqlite.log"; exit 1; }

say "OpenSSL libcrypto"
o=$(dir_of 'openssl-*')
# The game uses AES-256-CBC, SHA-1, SHA-256, HMAC and PBKDF2 only: the algorithm families it does
# not use stay out (each one is otherwise registered by the default provider and linked whole).
(cd "$o" && env -u CROSS_COMPILE ./Configure linux-generic32 no-asm no-threads no-shared no-dso \
    no-engine no-tests no-ui-console no-sock no-afalgeng \
    no-aria no-bf no-blake2 no-camellia no-cast no-chacha no-cmac no-cmp no-cms no-comp no-ct \
    no-des no-dh no-dsa no-ec no-ec2m no-gost no-idea no-md4 no-mdc2 no-ocb no-ocsp no-poly1305 \
    no-rc2 no-rc4 no-rfc3779 no-rmd160 no-scrypt no-seed no-siphash no-siv no-sm2 no-sm3 no-sm4 \
    no-srp no-ts no-whirlpool --prefix="$prefix" --libdir=lib \
    CC=emcc AR=emar RANLIB=emranlib >"$work/openssl.log" 2>&1 \
  && make -j "$jobs" build_generated >>"$work/openssl.log" 2>&1 \
  && make -j "$jobs" libcrypto.a >>"$work/openssl.log" 2>&1 \
  && cp libcrypto.a "$prefix/lib/" && cp -r include/openssl "$prefix/include/") \
  || { say "OpenSSL failed, see $work/openssl.log"; exit 1; }

# Header-only libraries come from the Debian packages the native build uses.
mkdir -p "$prefix/include/host"
for h in nlohmann fmt CLI; do
  [ -d "/usr/include/$h" ] || { say "missing /usr/include/$h (scripts/deps.sh installs it)"; exit 1; }
  cp -r "/usr/include/$h" "$prefix/include/host/"
done

echo "$fetched" >"$prefix/versions.txt"
touch "$prefix/.done"
rm -rf "$work"
say "done"
echo "$prefix"
