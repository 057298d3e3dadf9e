#!/usr/bin/env bash
# Types into the program under the display of xvfb-run and saves with the save key: records
# pictures before and after, and the saved document. The gesture: "keys" types a note with the
# shipped key set; "in-place" opens the editor over a note by a double click, clicks into it,
# types 7 and Enter; "text-bar" selects the last note, shows the typing layout from the Notes
# menu, types five notes into its bar and Enter, then hides the panel from the View menu; "bar-save"
# types one note the same way but leaves the bar open, holding the keys, when the save key is pressed.
# Usage: run_note_entry.sh program grabber document base-folder out-folder [gesture]
set -uo pipefail
program=$1 grabber=$2 document=$3 base=$4 out=$5 gesture=${6:-keys}
mkdir -p "$out/user"
export VEXNOR_BASE_DIR=$base VEXNOR_USER_DATA_DIR=$out/user
cp "$document" "$out/score.vxa"
# No key set of the test's own: the program installs the shipped default set.

"$program" "$out/score.vxa" >"$out/program.log" 2>&1 &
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

# Waits until the picture holds ink and stays the same for a second.
settled() {
  local last=-1 dark
  for _ in $(seq 120); do
    dark=$("$grabber" "$1" 0 0 800 600 2>>"$out/grab.log")
    [[ "${dark:-0}" -gt 500 && "$dark" == "$last" ]] && return 0
    last=${dark:-0}
    sleep 1
  done
  return 1
}
settled "$out/before.png" || fail "the page was not drawn"
# Without a window manager the focus follows the pointer.
xdotool mousemove --sync 400 300
# Selects the last note of the last staff, shows the typing layout from the Notes menu's first
# entry, Type notes (its bar is docked at the window's bottom), clicks into the bar, replaces its
# text by the given notes and presses Enter.
typeIntoTextBar() {
  xdotool mousemove --sync 567 228 click 1
  sleep 1
  xdotool mousemove --sync 113 11 click 1
  sleep 1
  xdotool mousemove --sync 150 34 click 1
  sleep 1.5
  xdotool mousemove --sync 420 572 click 1
  sleep 1
  xdotool keydown ctrl key a keyup ctrl
  xdotool type "$1"
  sleep 0.5
  xdotool key Return
  sleep 1
}

case $gesture in
  keys)
    # Right puts the caret on the first note, 5 writes the note there.
    xdotool key Right
    sleep 1
    xdotool key 5
    sleep 1
    ;;
  in-place)
    # The head of the first staff's second note, laid out at (283.1, 85.6)-(288.3, 87.8) in
    # the window; the editor opens over it, so a click there lands in it. End puts the caret
    # after the head's text wherever the click put it.
    xdotool mousemove --sync 286 87 click --repeat 2 --delay 120 1
    sleep 2
    "$grabber" "$out/opened.png" 0 0 800 600 >/dev/null 2>>"$out/grab.log"
    xdotool click 1
    sleep 1
    xdotool key End type 7
    sleep 0.5
    "$grabber" "$out/typed.png" 0 0 800 600 >/dev/null 2>>"$out/grab.log"
    xdotool key Return
    sleep 1
    ;;
  text-bar)
    # The bar shows the row's text from the selected note on: typing replaces it. The first
    # note replaces the last one; the four after it run one bar past the score's end.
    typeIntoTextBar '5 6 7 1 2'
    # The bar keeps the keys while it is shown; the View menu's last entry hides the panel.
    xdotool mousemove --sync 252 11 click 1
    sleep 1
    xdotool mousemove --sync 240 262 click 1
    sleep 1
    xdotool mousemove --sync 400 300
    ;;
  bar-save)
    # As text-bar, but the bar keeps the keys through the save key below.
    typeIntoTextBar 5
    ;;
esac
settled "$out/after.png" || fail "the page did not settle after typing"
touch -d '2000-01-01' "$out/score.vxa"
# Ctrl held over the whole stroke: xdotool's ctrl+s lets Ctrl go before the s.
xdotool keydown ctrl key s keyup ctrl
for _ in $(seq 100); do
  [[ $(stat -c %Y "$out/score.vxa") -gt 946684800 ]] && break
  sleep 0.2
done
kill -TERM "$pid"
for _ in $(seq 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after SIGTERM"
wait "$pid"
echo $? >"$out/status.txt"
exit 0
