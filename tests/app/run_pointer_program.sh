#!/usr/bin/env bash
# Runs the program on a document under the display of xvfb-run and drives its pointer: three
# wheel notches down, one Ctrl+wheel notch up, a file dragged in from a small drag source, and
# two window-manager close messages (the first asks, the second quits); then runs it again
# and ends it with a bound quit key. Records pictures and exit statuses for the test.
# Usage: run_pointer_program.sh program grabber drag-source close-message document dropped base out
set -uo pipefail
program=$1 grabber=$2 dragsource=$3 closer=$4 document=$5 dropped=$6 base=$7 out=$8
mkdir -p "$out/user"
export VEXNOR_BASE_DIR=$base VEXNOR_USER_DATA_DIR=$out/user
# A key-binding set of the test's own: F9 quits unless there are unsaved changes.
printf 'vexnor-keys,99,0\nquitChecked,0,120\n' >"$out/user/default.keys"

pid="" source_pid=""
fail() {
  echo "$*" >"$out/failure.txt"
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  [[ -n "$source_pid" ]] && kill "$source_pid" 2>/dev/null
  exit 1
}
stamp() { echo "$(date +%s.%N | cut -c1-14) $*" >>"$out/steps.log"; }

# Starts the program on the document and waits for its window.
start_program() {
  "$program" "$1" >>"$out/program.log" 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --class vexnor 2>/dev/null | head -n 1)
    [[ -n "$window" ]] && return 0
    sleep 0.1
  done
  fail "no window appeared"
}
# Waits for the window's picture to hold ink and stay the same for a second; keeps it as $1.
settle() {
  local last=-1 dark
  sleep 1
  for _ in $(seq 60); do
    dark=$("$grabber" "$out/$1" 0 0 800 600 2>>"$out/grab.log")
    [[ "${dark:-0}" -gt 500 && "$dark" == "$last" ]] && return 0
    last=${dark:-0}
    sleep 1
  done
}
# Waits (30 s at most) for the program to end and records its status as $1.
await_end() {
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end ($1)"
  wait "$pid"
  echo $? >"$out/$1"
  pid=""
}

start_program "$document"
settle start.png
stamp page

# The pointer gives the window the focus (no window manager) and is where the zoom holds still.
xdotool mousemove --sync 400 300
xdotool click --repeat 3 --delay 100 5
settle scrolled.png
stamp scrolled
xdotool keydown ctrl click 4 keyup ctrl
settle zoomed.png
stamp zoomed

"$dragsource" "file://$dropped" 860 620 >"$out/drag.log" 2>&1 &
source_pid=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --name uri-drag-source >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool mousemove --sync 910 650 mousedown 1
for point in "905 645" "890 630" "850 600" "700 500" "550 400" "420 320" "400 300"; do
  xdotool mousemove --sync ${point}
  sleep 0.2
done
sleep 0.5
xdotool mouseup 1
for _ in $(seq 50); do
  grep -q drag- "$out/drag.log" && break
  sleep 0.1
done
kill "$source_pid" 2>/dev/null
wait "$source_pid" 2>/dev/null
source_pid=""
settle dropped.png
stamp dropped

# The first close only asks: the window stays.
"$closer" "$window" || fail "the close message could not be sent"
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the program ended on the first close message"
"$grabber" "$out/asked.png" 0 0 800 600 >/dev/null 2>>"$out/grab.log"
stamp asked
"$closer" "$window" || fail "the second close message could not be sent"
await_end status-close.txt
# What the quit wrote (the second run writes it again).
cp -r "$out/user" "$out/user-after-close"
stamp closed

# Again, ended by the bound quit key with nothing unsaved.
start_program "$document"
settle again.png
xdotool mousemove --sync 400 300
xdotool key F9
await_end status-key.txt
stamp quit-key
exit 0
