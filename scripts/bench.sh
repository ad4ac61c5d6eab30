#!/usr/bin/env bash
# Runs the whole benchmark suite in one go and prints each figure beside its reference:
# every bench/ program (Google Benchmark pairs such as encrypted vs raw vs naive derivation,
# journal vs SQLite WAL, engine drawing vs a bare SDL loop, master parsing vs a plain parser,
# the headless frame loop), then the whole-game figures measured here (cold start, headless
# playthrough time, resident memory of the windowed game).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh >/dev/null
build=${ZARVOK_BUILD_DIR:-build}
min_time=${ZARVOK_BENCH_MIN_TIME:-0.3}
export SDL_AUDIODRIVER=dummy

for b in "$build"/bench/zk_bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  if "$b" --help 2>&1 | grep -q benchmark_filter; then
    "$b" --benchmark_min_time="$min_time" 2>/dev/null | grep -vE '^(-+|Run on|CPU Caches|  L[0-9]|Load Average|\*\*\*)'
  else
    "$b"
  fi
done

echo "== whole game"
scripts/bench_game.sh "$build"
