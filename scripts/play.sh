#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to a running game: installs what is missing, builds,
# and starts Zarvok in a window. Arguments are passed to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec "${ZARVOK_BUILD_DIR:-build}/app/zarvok" "$@"
