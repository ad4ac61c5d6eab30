#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to every test: installs what is missing, builds, and
# runs the whole suite (unit, scene and scenario tests) headless; then builds the same suite again
# with AddressSanitizer and UndefinedBehaviorSanitizer (the `sanitize` preset, in build-sanitize/)
# and runs it there too, and last builds the browser build and plays it in headless chromium
# (scripts/web.sh --test). ZARVOK_SANITIZE_TESTS=0 and ZARVOK_WEB_TESTS=0 skip those passes for a
# quick local run.
# Extra arguments go to both ctest runs (e.g. -R Story).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The tracked sources follow the repository's .clang-format (`clang-format -i FILE` mends one).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
fi
# Both builds together take about 2.5 GB; say so up front rather than fail at a late link.
free_mb=$(df -Pm . | awk 'NR == 2 { print $4 }')
if [ "${free_mb:-0}" -lt 3000 ]; then
  echo "warning: only ${free_mb} MB free here; the two test builds need about 2.5 GB" >&2
fi
scripts/build.sh
jobs=$(nproc)
(cd "${ZARVOK_BUILD_DIR:-build}" && ctest --output-on-failure -j "$jobs" "$@")

if [ "${ZARVOK_SANITIZE_TESTS:-1}" != 0 ]; then
  echo "== the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  # The pictures and sounds are the normal build's: generated once, not again under the sanitizers.
  cmake --preset sanitize -DZARVOK_GEN_DATA="$PWD/${ZARVOK_BUILD_DIR:-build}/gen-data" >/dev/null
  cmake --build --preset sanitize -j "$jobs"
  ctest --preset sanitize -j "$jobs" "$@"
fi

# The browser build, played in headless chromium (libraries built from Debian's source packages
# once per machine, into ZARVOK_WEB_CACHE or ~/.cache/zarvok-web).
if [ "${ZARVOK_WEB_TESTS:-1}" != 0 ]; then
  echo "== the browser build in headless chromium"
  scripts/web.sh --test
fi
