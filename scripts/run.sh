#!/usr/bin/env bash
# Installs what is missing, builds the program optimised and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXNOR_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
exec "$build/src/app/vexnor" "$@"
