#!/usr/bin/env bash
# Installs what is missing, checks the sources, builds with AddressSanitizer and UBSan, runs every
# test, then fuzzes the readers of outside files. Every step runs even when an earlier one failed;
# the command fails when any step failed.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh || exit 1

build=build/test
jobs=$(nproc)
# ccache serves builds of other checkouts (CI builds a fresh clone in another folder).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
failed=()
step() {  # step <name> <command...>
  echo "==> $1"
  if ! "${@:2}"; then
    failed+=("$1")
    echo "==> $1: FAILED"
  fi
}

step "include layers" scripts/check-layers.sh
step "formatting" scripts/check-format.sh

configure() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DVEXNOR_SANITIZE=ON -DVEXNOR_WERROR=ON >/dev/null && cmake --build "$build" -j "$jobs"
}
step "build" configure

# The printing test prints to a queue of the cups-pdf driver: a CUPS server is started where none
# runs and the queue added once, so running this again changes nothing.
print_queue() {
  local queue=VexnorPDF
  if ! lpstat -r 2>/dev/null | grep -q "scheduler is running"; then
    cupsd || return 1
    for _ in $(seq 50); do
      lpstat -r 2>/dev/null | grep -q "scheduler is running" && break
      sleep 0.1
    done
  fi
  lpstat -p "$queue" >/dev/null 2>&1 ||
    lpadmin -p "$queue" -v cups-pdf:/ -E -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd || return 1
  # Ghostscript's PostScript step turns text into outlines; poppler's keeps it for the test to read.
  lpadmin -p "$queue" -o pdftops-renderer-default=pdftops
}
step "print queue" print_queue

unit_tests() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
  local status=$?
  # One CTest entry runs a whole executable; count its cases from GoogleTest's own lines.
  local log="$build/Testing/Temporary/LastTest.log"
  if [[ -f "$log" ]]; then
    local passed skipped
    passed=$(grep -oE '^\[  PASSED  \] [0-9]+' "$log" | awk '{s += $4} END {print s + 0}')
    skipped=$(grep -oE '^\[  SKIPPED \] [0-9]+ test' "$log" | awk '{s += $4} END {print s + 0}')
    echo "Test cases: $passed passed, $skipped skipped"
  fi
  return $status
}
if [[ " ${failed[*]} " == *" build "* ]]; then
  echo "==> unit tests: not run, the build failed"
  failed+=("unit tests")
else
  step "unit tests" unit_tests
fi

# The threads of the engine, the control layer and the window under ThreadSanitizer, in a build
# folder of their own (it cannot share one with AddressSanitizer), through scripts/tsan.sh, which
# leaves out the libraries' own reports (scripts/tsan.supp). The 2000-bar history case runs on
# the engine thread alone and takes three minutes under the checker, half this step: the
# AddressSanitizer run above keeps covering it.
thread_tests() {
  GTEST_FILTER="-LongScoreHistoryTest.*" TSAN_JOBS=$jobs scripts/tsan.sh engine_tests control_tests app_tests
}
step "threads (ThreadSanitizer)" thread_tests

# The benchmark is never timed here: a few bars show that it still runs.
if [[ -x "$build/bench/vexnor_bench" ]]; then
  step "benchmark (small run)" "$build/bench/vexnor_bench" 20
  step "benchmark (small import)" "$build/bench/vexnor_bench" 8 tests/data/musicxml/synth-8.xml --stage=import
  step "benchmark (small growth sweep)" "$build/bench/vexnor_bench" --sizes=20,40
  step "benchmark (small Guitar Pro import)" "$build/bench/vexnor_bench" --gp6=4
fi

# The readers of outside input (Guitar Pro 6 containers, documents, score XML, text notation, pasted
# text, web-service replies, the registry store and the user's small files) are fuzzed where clang
# is there: half a minute each for the first five, ten seconds for the five added later, so that
# the step grows by under a minute.
fuzz_targets=(gp6 gp6import docxml scorexml textnotation docfile paste webreply registry userfiles)
declare -A fuzz_names=([gp6]="the Guitar Pro 6 container" [gp6import]="the Guitar Pro 6 import" [docxml]="the document XML reader" [scorexml]="the score XML import" [textnotation]="the text-notation import" [docfile]="the document file loader" [paste]="pasting text" [webreply]="the web-service replies" [registry]="the registry store file" [userfiles]="the settings, key-binding and recent-documents files")
declare -A fuzz_seconds=([docfile]=10 [paste]=10 [webreply]=10 [registry]=10 [userfiles]=10)
if command -v clang++ >/dev/null; then
  fuzz() {  # fuzz <target>
    local log="build/fuzz-$1.log"
    if ! scripts/fuzz.sh "$1" --build-only >"$log" 2>&1; then
      tail -40 "$log"
      echo "The fuzzer of ${fuzz_names[$1]} did not build; see $log" >&2
      return 1
    fi
    if scripts/fuzz.sh "$1" "${fuzz_seconds[$1]:-30}" >"$log" 2>&1; then
      echo "Fuzzing ${fuzz_names[$1]}: no findings ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs)"
    else
      tail -40 "$log"
      echo "Fuzzing ${fuzz_names[$1]} found a fault; see $log" >&2
      return 1
    fi
  }
  for target in "${fuzz_targets[@]}"; do step "fuzzing $target" fuzz "$target"; done
else
  echo "clang++ is missing: the readers of outside files are not fuzzed in this run"
fi

if ((${#failed[@]})); then
  echo "FAILED steps: ${failed[*]}" >&2
  exit 1
fi
echo "All steps passed"
