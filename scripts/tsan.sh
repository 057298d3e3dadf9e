#!/usr/bin/env bash
# Builds every test program with ThreadSanitizer in build/tsan and runs each one; the reports
# that lie wholly inside the libraries we call (GLib, GTK, fontconfig, FluidSynth, libgomp) are
# suppressed by scripts/tsan.supp, each entry with its reason. Any other report fails the run.
#   scripts/tsan.sh [test-program...]    # e.g. scripts/tsan.sh engine_tests control_tests
# A GTEST_FILTER in the environment applies to every program run.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh || exit 1

build=build/tsan
jobs=${TSAN_JOBS:-$(nproc)}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
all=(foundation_tests platform_tests graphics_tests registry_tests model_tests layout_tests formats_tests
  engine_tests control_tests app_tests)
programs=("$@")
((${#programs[@]})) || programs=("${all[@]}")

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DVEXNOR_TSAN=ON -DVEXNOR_BENCH=OFF -DVEXNOR_WERROR=ON >/dev/null || exit 1
# The program the app tests drive is built too: its threads run under the same checks.
cmake --build "$build" -j "$jobs" --target "${programs[@]}" vexnor || exit 1

export TSAN_OPTIONS="halt_on_error=0 exitcode=66 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
failed=()
for program in "${programs[@]}"; do
  binary=$(find "$build/tests" -type f -name "$program" -perm -u+x | head -n 1)
  if [[ -z "$binary" ]]; then
    echo "==> $program: not built" >&2
    failed+=("$program")
    continue
  fi
  log="$build/$program.log"
  echo "==> $program"
  (cd "$(dirname "$binary")" && "./$program") >"$log" 2>&1
  status=$?
  reports=$(grep -c '^WARNING: ThreadSanitizer' "$log")
  summary=$(grep -E '^\[  (PASSED|FAILED)  \]' "$log" | tr '\n' ' ')
  echo "    $summary; ThreadSanitizer reports: $reports (log: $log)"
  if ((status != 0 || reports != 0)); then
    grep -A30 '^WARNING: ThreadSanitizer' "$log" | head -60
    failed+=("$program")
  fi
done

if ((${#failed[@]})); then
  echo "ThreadSanitizer run FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "ThreadSanitizer run clean: ${programs[*]}"
