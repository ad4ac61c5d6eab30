#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to every test: installs what is missing, builds, and
# runs the whole suite (unit, scene and scenario tests) headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
cd "${ZARVOK_BUILD_DIR:-build}"
ctest --output-on-failure -j "$(nproc)" "$@"
