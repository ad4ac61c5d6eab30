#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for SECONDS (default 60),
# reporting executions and crashes. Crash inputs are kept in build-fuzz/crashes/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/deps.sh
command -v clang++ >/dev/null || { echo "zarvok: fuzzing needs clang (apt-get install clang)" >&2; exit 1; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZARVOK_FUZZ=ON -DZARVOK_TESTS=OFF -DZARVOK_BENCH=OFF >/dev/null
targets=$(cd fuzz && ls *_fuzz.cpp | sed 's/_fuzz.cpp//')
for t in $targets; do cmake --build build-fuzz --target fuzz_$t -j "$(nproc)" >/dev/null; done
status=0
for t in $targets; do
  mkdir -p build-fuzz/corpus/$t build-fuzz/crashes/$t
  log=build-fuzz/fuzz_$t.log
  if build-fuzz/fuzz/fuzz_$t -max_total_time="$seconds" -artifact_prefix=build-fuzz/crashes/$t/ \
       build-fuzz/corpus/$t fuzz/corpus/$t >"$log" 2>&1; then result=ok; else result=CRASH; status=1; fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  [ -n "$execs" ] || execs=$(grep -oE '#[0-9]+' "$log" | tail -1 | tr -d '#')
  crashes=$(ls build-fuzz/crashes/$t | wc -l)
  echo "fuzz_$t: $result, ${execs:-?} executions in ${seconds} s, $crashes crash inputs"
done
exit $status
