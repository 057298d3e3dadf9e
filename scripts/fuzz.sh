#!/usr/bin/env bash
# Builds a libFuzzer target with clang in build/fuzz and runs it for the given number of seconds
# (60 by default); --build-only only builds it.
#   scripts/fuzz.sh <target> [seconds | --build-only]
# Targets: gp6 (the Guitar Pro 6 container and its score), gp6import (the Guitar Pro 6 import into a
# scratch engine), docxml (the document XML reader),
# scorexml (the score XML import and its document writer), textnotation (the text-notation import
# into a scratch engine), docfile (a whole document file through the loader, plain or enciphered),
# paste (clipboard text pasted into a score and undone), webreply (web-service replies through the
# exchange and the results), registry (the registry store file and its exact round trip),
# userfiles (the start-up settings, key-binding and recent-documents files).
# Findings land in build/fuzz/<target>-findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-}
case "$target" in
  gp6)
    fuzzer=tests/formats/gp6_container_fuzzer
    seeds=tests/formats/gp6_fuzz_seeds
    max_len=65536
    ;;
  gp6import)
    fuzzer=tests/engine/gpx_import_fuzzer
    seeds=tests/formats/gp6_fuzz_seeds
    max_len=65536
    # The import's caps keep a file's score small: past these it blew up.
    timeout=20
    rss_limit=512
    ;;
  docxml)
    fuzzer=tests/model/document_xml_fuzzer
    seeds=tests/model/document_xml_fuzz_seeds
    max_len=16384
    ;;
  scorexml)
    fuzzer=tests/formats/score_xml_fuzzer
    seeds=tests/formats/score_xml_fuzz_seeds
    max_len=65536
    ;;
  textnotation)
    fuzzer=tests/engine/text_notation_fuzzer
    seeds=tests/engine/text_notation_fuzz_seeds
    max_len=16384
    # A small file may fill the import's caps on bars and events, which takes
    # seconds in the sanitized build: only an input past this is a hang.
    timeout=30
    ;;
  docfile)
    fuzzer=tests/engine/document_file_fuzzer
    seeds=tests/engine/document_file_fuzz_seeds
    max_len=16384
    ;;
  paste)
    fuzzer=tests/engine/paste_text_fuzzer
    seeds=tests/engine/paste_text_fuzz_seeds
    max_len=8192
    ;;
  webreply)
    fuzzer=tests/control/web_reply_fuzzer
    seeds=tests/control/web_reply_fuzz_seeds
    max_len=8192
    ;;
  registry)
    fuzzer=tests/platform/registry_file_fuzzer
    seeds=tests/platform/registry_file_fuzz_seeds
    max_len=8192
    ;;
  userfiles)
    fuzzer=tests/control/user_files_fuzzer
    seeds=tests/control/user_files_fuzz_seeds
    max_len=4096
    ;;
  *)
    echo "usage: scripts/fuzz.sh gp6|gp6import|docxml|scorexml|textnotation|docfile|paste|webreply|registry|userfiles" \
      "[seconds | --build-only]" >&2
    exit 2
    ;;
esac

scripts/deps.sh
if ! command -v clang++ >/dev/null; then
  echo "clang++ is needed for libFuzzer" >&2
  exit 1
fi

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DVEXNOR_FUZZ=ON >/dev/null
cmake --build "$build" --target "$(basename "$fuzzer")" "$(basename "$seeds")"
[[ "${2:-}" == "--build-only" ]] && exit 0
seconds=${2:-60}

corpus="$build/$target-corpus"
findings="$build/$target-findings"
mkdir -p "$corpus" "$findings"
"$build/$seeds" "$corpus"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout="${timeout:-10}" \
  -rss_limit_mb="${rss_limit:-2048}" -print_final_stats=1 -artifact_prefix="$findings/" "$corpus"
