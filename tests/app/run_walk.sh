#!/usr/bin/env bash
# Walks through the real program as a user would, under the display of xvfb-run: starts on an
# empty document, types four notes, takes back two, inserts a bar, sets a note length, turns the
# row into numbered notation and back into a five-line staff, saves with the save key through the
# dialog, quits, starts again on the saved file, imports a score XML file through File > Open,
# exports it to PDF and plays it into a WAV file, from the menus. Every step leaves a picture
# (NN-step.png) and, where the document changed, the document as saved right after it
# (NN-step.vxa) in the out folder; the test reads them. Waits are for windows, pictures and files,
# not fixed times, where that is possible.
# Usage: run_walk.sh program grabber source-folder out-folder
set -uo pipefail
program=$1 grabber=$2 source=$3 out=$4
fixtures=$source/tests/data/app
mkdir -p "$out/user"
export VEXNOR_USER_DATA_DIR=$out/user VEXNOR_AUDIO_DRIVER=file VEXNOR_AUDIO_FILE=$out/played.wav
unset VEXNOR_BASE_DIR
# The dialogs take short paths from the home folder: their location field completes names while
# they are typed, which a long path races with.
export HOME=$out
cp "$fixtures/walk-import.xml" "$out/tune.xml"
document=$out/walk.vxa
pid=""
stamp() { echo "$(date +%s.%N | cut -c1-14) $*" >>"$out/steps.log"; }
fail() {
  stamp "failed: $1"
  echo "$1" >"$out/failure.txt"
  [[ -n "$pid" ]] && kill -KILL "$pid" 2>/dev/null
  exit 1
}

# The program's main window, once it is shown.
mainWindow() { xdotool search --onlyvisible --class vexnor 2>/dev/null | head -n 1; }

start() {
  (cd "$out" && exec "$program" "$@") >>"$out/program.log" 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 300); do
    window=$(mainWindow)
    [[ -n "$window" ]] && break
    sleep 0.1
  done
  [[ -n "$window" ]] || fail "no window appeared"
  settled || fail "the page was not drawn"
  # Without a window manager the focus follows the pointer.
  xdotool mousemove --sync 400 330
}

# Waits (ten seconds at most) for the program to end after $1 and keeps its exit status in $2.
awaitEnd() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after $1"
  wait "$pid"
  echo $? >"$out/$2"
}

# Waits until the window's picture holds ink and stays the same over two looks.
settled() {
  local last=-1 dark
  for _ in $(seq 100); do
    dark=$("$grabber" "$out/look.png" 0 0 800 600 2>>"$out/grab.log")
    [[ "${dark:-0}" -gt 500 && "$dark" == "$last" ]] && return 0
    last=${dark:-0}
    sleep 0.3
  done
  return 1
}

shots=0
# A picture of the screen after the step, once the page is still.
shot() {
  settled || fail "the page did not settle after $1"
  shots=$((shots + 1))
  "$grabber" "$out/$(printf %02d $shots)-$1.png" 0 0 1024 768 >/dev/null 2>>"$out/grab.log"
  stamp "$1"
}

# One key, then the page's redraw: a user waits to see each note before the next.
press() {
  xdotool key "$1"
  settled || fail "the page did not settle after the key $1"
}

# Ctrl held over the whole stroke: xdotool's ctrl+s lets Ctrl go before the s.
ctrlKey() { xdotool keydown ctrl key "$1" keyup ctrl; }

# A window other than the main one (a dialog) shown within ten seconds; its id.
dialog() {
  local id
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      [[ "$id" != "$window" ]] && echo "$id" && return 0
    done
    sleep 0.1
  done
  return 1
}

# Types the path $3 into the file dialog named $1 and accepts it with Enter: the save dialog's
# name field has the keys from the start, the open dialog's location field opens on Ctrl+L.
answerFileDialog() {
  local id
  id=$(dialog "$1") || fail "no $1 dialog appeared"
  xdotool mousemove --sync 500 400
  sleep 0.3
  "$grabber" "$out/dialog-$2.png" 0 0 1024 768 >/dev/null 2>>"$out/grab.log"
  [[ "$1" == Open ]] && ctrlKey l
  ctrlKey a
  xdotool type --delay 120 "$3"
  # A completion list open under the field takes the first Enter.
  local attempt
  for attempt in 1 2 3; do
    sleep 0.3
    xdotool key Return
    for _ in $(seq 20); do
      xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -qvx "$window" || break 2
      sleep 0.1
    done
  done
  xdotool mousemove --sync 400 330
}

# Waits (ten seconds at most) for the file to be newer than the mark.
writtenAfter() {
  for _ in $(seq 100); do
    [[ -s "$1" && "$1" -nt "$out/mark" ]] && return 0
    sleep 0.1
  done
  return 1
}

# Saves the document with the save key and keeps a copy of it under the step's name.
saveStep() {
  touch "$out/mark"
  sleep 0.05
  ctrlKey s
  writtenAfter "$document" || fail "the save key did not save after $1"
  cp "$document" "$out/$(printf %02d $shots)-$1.vxa"
}

# Opens the top bar's menu at x and clicks its entry at y (then the sub-menu entry at x2, y2):
# the top bar's entries are File 22, Edit 68, Notes 128, Rows 190, View 250 and Play 306; a menu's
# entries are 23 pixels apart from y 34 on, and a sub-menu opens beside its entry, level with it.
# The menu's ink shows it opened.
menu() {
  local closed opened
  closed=$("$grabber" "$out/look.png" 0 24 640 120 2>>"$out/grab.log")
  xdotool mousemove --sync "$1" 11 click 1
  sleep 0.4
  opened=$("$grabber" "$out/look.png" 0 24 640 120 2>>"$out/grab.log")
  [[ "${opened:-0}" -gt $((${closed:-0} + 100)) ]] || fail "the menu at x $1 did not open"
  xdotool mousemove --sync "$2" "$3" click 1
  if [[ $# -gt 3 ]]; then
    sleep 0.4
    xdotool mousemove --sync "$4" "$5" click 1
  fi
  sleep 0.2
  xdotool mousemove --sync 400 330
}

# No shipped key or menu entry enters a rhythm: the test's own key set is the shipped one with
# F5 entering four quarters.
{
  echo 'vexnor-keys,99,0'
  tail -n +2 "$source/data/user/default-keys.txt"
  printf 'rhythmEnter-####,0,116\n'
} >"$out/user/default.keys"

stamp start
start
shot start

# Four quarter notes: the rhythm first, then a pitch typed on each from the first on.
xdotool key F5
shot rhythm
for key in Left Left Left Left; do press $key; done
for key in 1 Right 2 Right 3 Right 4; do press $key; done
shot notes
touch "$out/mark"
ctrlKey s
answerFileDialog Save first-save "~/walk.vxa"
writtenAfter "$document" || fail "the first save wrote no document"
cp "$document" "$out/$(printf %02d $shots)-notes.vxa"

ctrlKey z
shot undo-once
saveStep undo-once
ctrlKey z
shot undo-twice
saveStep undo-twice

# Edit > Insert bar after.
menu 68 120 149
shot bar
saveStep bar

# The caret back to the row's start and on to the first note; Notes > Note length > Eighth.
for key in Left Left Left Left Left Left Right; do press $key; done
menu 128 160 57 410 126
shot length
saveStep length

# Rows > To numbered notation, then Rows > To five-line staff.
menu 190 230 57
shot numbered
saveStep numbered
menu 190 230 34
shot staff
saveStep staff

ctrlKey q
awaitEnd "the quit key" status-first.txt
stamp quit

start "$document"
shot reopened
xdotool getwindowname "$window" >"$out/title-reopened.txt"

# File > Open takes the score XML file and imports it.
menu 22 40 57
answerFileDialog Open import "~/tune.xml"
shot imported

# File > Export > PDF.
touch "$out/mark"
menu 22 40 171 300 171
answerFileDialog Save export "~/walk.pdf"
writtenAfter "$out/walk.pdf" || fail "the export wrote no PDF"
shot exported

# Play > Play.
touch "$out/mark"
menu 306 320 34
writtenAfter "$out/played.wav" || fail "playing wrote no sound file"
# The file driver writes as the piece plays, 176400 bytes a second: five seconds hold both bars.
for _ in $(seq 150); do
  [[ $(stat -c %s "$out/played.wav") -gt 900000 ]] && break
  sleep 0.1
done
shot played

kill -TERM "$pid"
awaitEnd SIGTERM status.txt
stamp ended
exit 0
