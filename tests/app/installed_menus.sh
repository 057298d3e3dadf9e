#!/usr/bin/env bash
# Runs under the display of xvfb-run: starts the installed program from a folder outside the
# source tree and opens its File menu; the menu's entries are ink where the page was blank.
# Usage: installed_menus.sh program grabber out-folder
set -uo pipefail
program=$1 grabber=$2 out=$3
cd "$out" || exit 1
"$program" >"$out/program.log" 2>&1 &
pid=$!
fail() {
  echo "installed_menus: $1" >&2
  kill -KILL "$pid" 2>/dev/null
  exit 1
}
window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --class vexnor 2>/dev/null | head -n 1)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window appeared"
# Ink under the top bar's first entry, where the File menu opens; waits until two looks agree.
inkBelowFile() {
  local last=-1 dark
  for _ in $(seq 60); do
    dark=$("$grabber" "$out/$1.png" 0 24 270 130 2>>"$out/grab.log")
    [[ "$dark" == "$last" ]] && echo "$dark" && return
    last=${dark:-0}
    sleep 0.3
  done
  echo "$last"
}
"$grabber" "$out/window.png" 0 0 800 600 >/dev/null 2>>"$out/grab.log"
before=$(inkBelowFile closed)
xdotool mousemove --sync 20 11 click 1
after=$(inkBelowFile open)
"$grabber" "$out/menu.png" 0 0 800 600 >/dev/null 2>>"$out/grab.log"
kill -TERM "$pid"
wait "$pid"
echo "installed_menus: ink below File: $before closed, $after open"
[[ "$after" -gt $((before + 300)) ]] || fail "the File menu did not open (ink $before, then $after)"
