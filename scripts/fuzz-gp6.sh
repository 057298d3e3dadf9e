#!/usr/bin/env bash
# Builds the Guitar Pro 6 container fuzzer with clang and libFuzzer in build/fuzz
# and runs it for the given number of seconds (60 by default); --build-only only builds it.
# Findings land in build/fuzz/gp6-findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
if ! command -v clang++ >/dev/null; then
  echo "clang++ is needed for libFuzzer" >&2
  exit 1
fi

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DVEXNOR_FUZZ=ON >/dev/null
cmake --build "$build" --target gp6_container_fuzzer gp6_fuzz_seeds
[[ "${1:-}" == "--build-only" ]] && exit 0
seconds=${1:-60}

corpus="$build/gp6-corpus"
findings="$build/gp6-findings"
mkdir -p "$corpus" "$findings"
"$build/tests/formats/gp6_fuzz_seeds" "$corpus"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/tests/formats/gp6_container_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus"
