#!/bin/sh
# The real tracker in a window on a private X server, driven with xdotool: the ADL button and the
# LENGTH up arrow clicked, an F12 screenshot taken, then Q and O to quit.
# Usage: tracker_window.sh NOTEWRIGHT OUTPUT_FOLDER
# Leaves the screenshot in OUTPUT_FOLDER and exits with the tracker's own exit status (or 99 when
# the window could not be driven).
set -u
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inside "$@"
fi
program=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/window_steps.sh"
cd "$3" || exit 99
# The tracker keeps its recovery copies in the test's folder, never in the user's state folder.
export XDG_STATE_HOME="$PWD/state"
# The program reads and keeps its settings here, never in the user's own folder.
export XDG_CONFIG_HOME="$PWD/config"

"$program" --square-pixels --scale=3 > out.txt 2> err.txt &
pid=$!

# With square pixels at 3x, picture pixel (x, y) is the window's 3x3 block at (3x, 3y).
click() { xdotool mousemove --window "$window" $(($1 * 3 + 1)) $(($2 * 3 + 1)) sleep 0.15 click 1 sleep 0.3; }

driven=0
window=$(timeout 30 xdotool search --sync --onlyvisible --name "NOTEWRIGHT" | head -n 1)
if [ -n "$window" ]; then
  sleep 1.5  # the start-up drains the meter bars for half a second
  xdotool windowfocus --sync "$window"
  click 112 15   # the ADL device button
  click 91 16    # LENGTH up
  # The pointer goes where the comparison does not look before the screenshot.
  xdotool mousemove --window "$window" $((250 * 3 + 1)) $((150 * 3 + 1)) sleep 0.3
  xdotool key F12
  n=0
  until grep -q '^notewright-0001.png' out.txt || [ $n -ge 100 ]; do n=$((n + 1)); sleep 0.1; done
  grep -q '^notewright-0001.png' out.txt && driven=1
  xdotool type q
  sleep 0.3
  xdotool type o
fi
wait_for_end || driven=0
cat err.txt >&2
[ $driven = 1 ] || exit 99
exit $status
