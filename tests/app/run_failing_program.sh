#!/usr/bin/env bash
# Runs the program under the display of xvfb-run on a document that makes something fail, and
# records what the user was told: the texts the overlay showed (the program appends them to
# shown.txt) and the window's title before and after. With a key, the key is pressed once the
# document's title shows (the document opened), and its failure is waited for.
# Usage: run_failing_program.sh program base-folder out-folder document expected-text [key]
# The key is an xdotool key name; "ctrl+x" holds Ctrl over the whole stroke.
set -uo pipefail
program=$1 base=$2 out=$3 document=$4 expected=$5 key=${6:-}
mkdir -p "$out/user"
export VEXNOR_BASE_DIR=$base VEXNOR_USER_DATA_DIR=$out/user VEXNOR_SHOWN_TEXT_LOG=$out/shown.txt
# The test's own key set: Ctrl+S saves, F9 prints on the printer chosen before (none).
printf 'vexnor-keys,99,0\ndocumentSave,2,83\nprintOn-0,0,120\n' >"$out/user/default.keys"
: >"$out/shown.txt"

"$program" "$document" >"$out/program.log" 2>&1 &
pid=$!
fail() {
  echo "$1" >"$out/failure.txt"
  kill -KILL "$pid" 2>/dev/null
  exit 1
}
window=""
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --class vexnor 2>/dev/null | head -n 1)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window appeared"

# Waits (two minutes at most) until the overlay has shown the expected text.
shown() {
  for _ in $(seq 600); do
    grep -qF -- "$expected" "$out/shown.txt" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

if [[ -n "$key" ]]; then
  name=$(basename "$document")
  for _ in $(seq 600); do
    xdotool getwindowname "$window" >"$out/title-before.txt" 2>/dev/null
    grep -qF -- "${name%.*}" "$out/title-before.txt" && break
    sleep 0.2
  done
  grep -qF -- "${name%.*}" "$out/title-before.txt" || fail "the document did not open"
  # Without a window manager the focus follows the pointer.
  xdotool mousemove --sync 400 300
  sleep 1
  if [[ "$key" == ctrl+* ]]; then
    xdotool keydown ctrl key "${key#ctrl+}" keyup ctrl
  else
    xdotool key "$key"
  fi
else
  xdotool getwindowname "$window" >"$out/title-before.txt"
fi
shown || fail "the overlay never showed: $expected"
# The title follows on the next repaint.
sleep 1
xdotool getwindowname "$window" >"$out/title-after.txt"

kill -TERM "$pid"
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after SIGTERM"
wait "$pid"
echo $? >"$out/status.txt"
exit 0
