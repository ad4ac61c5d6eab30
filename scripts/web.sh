#!/usr/bin/env bash
# Builds Zarvok's browser build into build-web/ and serves it on http://127.0.0.1:PORT/.
# The folder build-web/app/ (index.html, zarvok.js, zarvok.wasm, zarvok.data) is a static site
# that any web host can serve.
#
#   scripts/web.sh                 build and serve on port 8080
#   scripts/web.sh --port N        another port
#   scripts/web.sh --no-serve      build only
#   scripts/web.sh --test          build, then play it in headless chromium (tests/web/)
#   scripts/web.sh --figures       build, then measure the README's browser figures beside the
#                                  native build's (tests/web/figures.mjs)
#   ZARVOK_JOBS=N                  build with N jobs (default: every core)
set -euo pipefail
# A step that fails says which one, rather than ending the script without a word.
trap 'echo "web.sh: failed (status $?) at line $LINENO: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
port=8080
serve=1
test=0
figures=0
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --no-serve) serve=0; shift ;;
    --test) serve=0; test=1; shift ;;
    --figures) serve=0; figures=1; shift ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port needs a number, got '$port'" >&2; exit 2 ;; esac

jobs=${ZARVOK_JOBS:-$(nproc)}

# Debian packages only the browser build uses: the web data's tools (palette pictures, Vorbis
# encoding, font subsetting), and for the test the browser and npm.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo "$@"
  else
    echo "web.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "web.sh: install them as root with: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}
packages=(pngquant vorbis-tools libharfbuzz-bin)
if [ "$test" = 1 ] || [ "$figures" = 1 ]; then
  command -v chromium >/dev/null 2>&1 || packages+=(chromium)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}" >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || { as_root apt-get -o DPkg::Lock::Timeout=300 update -qq && as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq \
           --no-install-recommends "${missing[@]}" >/dev/null; }
fi

scripts/deps.sh
# The pictures and sounds come from the native asset generator.
native=${ZARVOK_BUILD_DIR:-build}
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$native" --target zk_assets -j "$jobs"
# The figures compare the browser with the native program.
[ "$figures" = 0 ] || cmake --build "$native" --target zarvok -j "$jobs"

# One retry: a package index busy with another apt run is the usual passing cause of a failure.
prefix=$(ZARVOK_WEB_JOBS=$jobs scripts/web-deps.sh | tail -1) || {
  echo "web.sh: building the browser libraries failed; trying once more" >&2
  prefix=$(ZARVOK_WEB_JOBS=$jobs scripts/web-deps.sh | tail -1)
}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVOK_TESTS=OFF \
  -DZARVOK_BENCH=OFF -DZARVOK_WEB_PREFIX="$prefix" -DZARVOK_NATIVE_GEN_DATA="$PWD/$native/gen-data" \
  -DZARVOK_SETTINGS_FILE="${ZARVOK_SETTINGS_FILE:-}" >/dev/null
cmake --build build-web --target zarvok -j "$jobs"
echo "web.sh: the site is build-web/app/" >&2
if [ "$test" = 1 ]; then
  (cd tests/web && npm ci --no-audit --no-fund --silent)
  exec node tests/web/browser_test.mjs --site build-web/app --zarvok "$native/app/zarvok" --out build-web/browser-test
fi
if [ "$figures" = 1 ]; then
  (cd tests/web && npm ci --no-audit --no-fund --silent)
  exec node tests/web/figures.mjs --site build-web/app --zarvok "$native/app/zarvok"
fi
if [ "$serve" = 1 ]; then
  exec python3 platform/web/serve.py build-web/app --port "$port"
fi
