#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for SECONDS (default 60),
# all side by side (one process each), then prints one line per target: executions, seconds and
# the crash, hang and memory inputs found in this run. Those inputs are kept in
# build-fuzz/crashes/<target>/; the corpus each run grows is in build-fuzz/corpus/<target>/ and
# the seeds are fuzz/corpus/<target>/ (with fuzz/<target>.dict where one exists).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     targets: richtext script table stored journal
#
# Replay one input: build-fuzz/fuzz/fuzz_<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/deps.sh
command -v clang++ >/dev/null || { echo "zarvok: fuzzing needs clang (apt-get install clang)" >&2; exit 1; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZARVOK_FUZZ=ON -DZARVOK_TESTS=OFF -DZARVOK_BENCH=OFF >/dev/null
if [ $# -gt 0 ]; then targets="$*"; else targets=$(cd fuzz && ls *_fuzz.cpp | sed 's/_fuzz.cpp//'); fi
for t in $targets; do cmake --build build-fuzz --target fuzz_$t -j "$(nproc)" >/dev/null; done

run_one() {
  local t=$1 crashes=build-fuzz/crashes/$1 log=build-fuzz/fuzz_$1.log dict=()
  mkdir -p build-fuzz/corpus/$t "$crashes"
  [ -f fuzz/$t.dict ] && dict=(-dict=fuzz/$t.dict)
  # A hang is an input that takes more than 10 s; memory beyond 2 GB is an allocation without bound.
  if build-fuzz/fuzz/fuzz_$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       "${dict[@]}" -artifact_prefix="$crashes/" build-fuzz/corpus/$t fuzz/corpus/$t >"$log" 2>&1; then
    echo ok >"$log.result"
  else
    echo FAILED >"$log.result"
  fi
}

declare -A before
for t in $targets; do
  mkdir -p build-fuzz/crashes/$t
  before[$t]=$(ls build-fuzz/crashes/$t | wc -l)
  run_one "$t" &
done
wait

status=0
for t in $targets; do
  log=build-fuzz/fuzz_$t.log
  result=$(cat "$log.result")
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  [ -n "$execs" ] || execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
  took=$(grep -oE 'Done [0-9]+ runs in [0-9]+ second' "$log" | grep -oE '[0-9]+ second' | grep -oE '[0-9]+' || true)
  found=$(( $(ls build-fuzz/crashes/$t | wc -l) - ${before[$t]} ))
  [ "$result" = ok ] && [ "$found" -eq 0 ] || status=1
  where=""
  [ "$found" -gt 0 ] && where=" (in build-fuzz/crashes/$t/, log $log)"
  echo "fuzz_$t: $result, ${execs:-?} executions in ${took:-$seconds} s, $found crash/hang/memory inputs$where"
done
exit $status
