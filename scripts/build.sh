#!/usr/bin/env bash
# Configures and builds Zarvok in build/ (or $ZARVOK_BUILD_DIR). Extra arguments go to CMake.
# ZARVOK_BUILD_TARGETS names what to build (default: everything, tests and benchmarks included).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZARVOK_BUILD_DIR:-build}
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif [ $# -gt 0 ]; then
  cmake -S . -B "$build" "$@"
fi
targets=()
for t in ${ZARVOK_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j "$(nproc)" "${targets[@]}"
