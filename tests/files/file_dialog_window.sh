#!/bin/sh
# The tracker in its real window on a private X server, driven with xdotool as a user would: L opens
# the FILES BOX, two clicks on SONG.NWT load it. After each step F12 takes screenshots until one
# shows what the headless machine shows after the same step (or 40 s have passed).
# Usage: file_dialog_window.sh NOTEWRIGHT CHECK
set -u
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inside "$@"
fi
program=$(realpath "$2")
check=$(realpath "$3")
work=$(mktemp -d)
cd "$work" || exit 1
# The tracker keeps its recovery copies in the test's folder, never in the user's state folder.
export XDG_STATE_HOME="$work/state"
# The program reads and keeps its settings here, never in the user's own folder.
export XDG_CONFIG_HOME="$PWD/config"

finish() {
  cat check.txt out.txt err.txt 2>/dev/null
  cd / && rm -rf "$work"
  echo "file dialog window test $1"
  [ "$1" = passed ]
}

"$check" prepare > check.txt || { finish failed; exit 1; }

"$program" --no-sound > out.txt 2> err.txt &
pid=$!

# F12 until a screenshot is the same picture as $1, for at most 40 s; the last screenshot's name is
# in $shot.
shots=0
shot=""
until_screen_is() {
  give_up=$(($(date +%s) + 40))
  while [ "$(date +%s)" -lt $give_up ]; do
    shots=$((shots + 1))
    shot=$(printf "notewright-%04d.png" $shots)
    xdotool key F12
    n=0
    until [ -f "$shot" ] || [ $n -ge 50 ]; do sleep 0.1; n=$((n + 1)); done
    sleep 0.1
    "$check" same "$shot" "$1" >> check.txt 2>&1 && return 0
    sleep 0.4
  done
  return 1
}

# The window is 960 x 720: picture pixel (x, y) is at window (3x + 1, 3.6y + 2).
ok=0
window=$(timeout 30 xdotool search --sync --onlyvisible --name "NOTEWRIGHT" | head -n 1)
if [ -n "$window" ]; then
  xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" 901 700  # the parked pointer, (300, 194)
  if until_screen_is start.png; then
    xdotool key l
    if until_screen_is dialog.png; then
      xdotool mousemove --window "$window" 595 304 sleep 0.3 click 1 sleep 0.3 click 1  # (198, 84)
      until_screen_is loaded.png && "$check" changed start.png "$shot" >> check.txt && ok=1
    fi
  fi
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
if [ $ok = 1 ]; then finish passed; else finish failed; fi
