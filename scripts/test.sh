#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

build=build/test
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DVEXNOR_SANITIZE=ON
cmake --build "$build" -j "$jobs"

# Files from anywhere (Guitar Pro 6 containers) are fuzzed for a minute where clang is there.
if command -v clang++ >/dev/null; then
  if scripts/fuzz-gp6.sh 60 > build/fuzz-gp6.log 2>&1; then
    echo "Fuzzing the Guitar Pro 6 container: no findings ($(grep -o 'stat::number_of_executed_units: *[0-9]*' build/fuzz-gp6.log | grep -o '[0-9]*$') runs)"
  else
    tail -40 build/fuzz-gp6.log
    echo "Fuzzing the Guitar Pro 6 container found a fault; see build/fuzz-gp6.log" >&2
    exit 1
  fi
else
  echo "clang++ is missing: the Guitar Pro 6 container is not fuzzed in this run"
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
