#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to a running game: installs what is missing, builds,
# and starts Zarvok in a window. Arguments are passed to the game. Only the game and its pictures
# and sounds are built; scripts/test.sh builds the tests and benchmarks too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
ZARVOK_BUILD_TARGETS=zarvok scripts/build.sh
exec "${ZARVOK_BUILD_DIR:-build}/app/zarvok" "$@"
