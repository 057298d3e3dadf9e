#!/usr/bin/env bash
# Runs the program on a document under the display of xvfb-run and records what the tests
# check: the window's geometry and state, a picture of it, the full-screen toggle of a bound
# key, and a clean end after resizing while the engine redraws.
# Usage: run_program.sh program grabber document base-folder out-folder
set -uo pipefail
program=$1 grabber=$2 document=$3 base=$4 out=$5
mkdir -p "$out/user"
export VEXNOR_BASE_DIR=$base VEXNOR_USER_DATA_DIR=$out/user
# A key-binding set of the test's own: F11 toggles full screen.
printf 'vexnor-keys,99,0\nfullScreenToggle,0,122\n' >"$out/user/default.keys"

stamp() { echo "$(date +%s.%N | cut -c1-14) $*" >>"$out/steps.log"; }
stamp start
"$program" "$document" >"$out/program.log" 2>&1 &
pid=$!

window=""
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --class vexnor 2>/dev/null | head -n 1)
  [[ -n "$window" ]] && break
  sleep 0.1
done
if [[ -z "$window" ]]; then
  echo "no window appeared" >"$out/failure.txt"
  kill "$pid" 2>/dev/null
  exit 1
fi
stamp window
xwininfo -id "$window" >"$out/xwininfo.txt"
xprop -id "$window" _NET_WM_STATE >"$out/xprop.txt"

# The page is drawn once the engine has opened the document and laid it out: the picture
# holds ink and stays the same for a second.
last=-1
for _ in $(seq 120); do
  dark=$("$grabber" "$out/window.png" 0 0 800 600 2>>"$out/grab.log")
  [[ "${dark:-0}" -gt 500 && "$dark" == "$last" ]] && break
  last=${dark:-0}
  sleep 1
done
stamp page

# Full screen and back through the bound key (the pointer gives the window the focus).
xdotool mousemove --sync 400 300
# Waits (20 s at most) for the window to become the given width, then records its geometry.
settle() {
  for _ in $(seq 100); do
    xwininfo -id "$window" >"$2"
    grep -q "Width: $1\$" "$2" && return
    sleep 0.2
  done
}
xdotool key F11
settle 1024 "$out/xwininfo-full.txt"
xdotool key F11
settle 800 "$out/xwininfo-restored.txt"

stamp full-screen
# Resizing in a loop while the engine redraws.
for size in 640x480 900x700 500x400 1000x760 800x600 720x540 960x720 800x600; do
  xdotool windowsize "$window" "${size%x*}" "${size#*x}"
  sleep 0.2
done
sleep 1

if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "the program ended on its own with status $?" >"$out/failure.txt"
  exit 1
fi
stamp resized
# SIGTERM ends the program as its close does.
kill -TERM "$pid"
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end after SIGTERM" >"$out/failure.txt"
  kill -KILL "$pid"
  exit 1
fi
wait "$pid"
echo $? >"$out/status.txt"
stamp ended
exit 0
