#!/bin/sh
# A crash of the real tracker and the recovery, in its window on a private X server, driven with
# xdotool as a user would: a song started and edited (ADL, LENGTH up, SPEED up, the song's name,
# three notes in the pattern editor), the tracker killed with SIGKILL three seconds after the last
# edit, started again with the same XDG_STATE_HOME, OK to the recovery box, the song saved as
# CRASH.NWT, QUIT.
# Usage: recovery_window.sh NOTEWRIGHT OUTPUT_FOLDER
# Leaves CRASH.NWT and the state folder in OUTPUT_FOLDER; exits 0 when every step was seen to
# happen, else says which did not (and 1).
set -u
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inside "$@"
fi
program=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/window_steps.sh"
cd "$3" || exit 1
export XDG_STATE_HOME="$PWD/state"
# Its settings too: a window scale kept by the user must not change the clicks.
export XDG_CONFIG_HOME="$PWD/config"
copies="$XDG_STATE_HOME/notewright"

fail() { echo "recovery window test: $1" >&2; cat err-*.txt >&2 2>/dev/null; exit 1; }

# With square pixels at 3x, picture pixel (x, y) is the window's 3x3 block at (3x, 3y).
click() { xdotool mousemove --window "$window" $(($1 * 3 + 1)) $(($2 * 3 + 1)) sleep 0.2 click 1 sleep 0.4; }
start() {
  "$program" --square-pixels --scale=3 > "out-$1.txt" 2> "err-$1.txt" &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name "NOTEWRIGHT" | head -n 1)
  [ -n "$window" ] || fail "no window ($1)"
  sleep 1.5  # the start-up drains the meter bars for half a second
  xdotool windowfocus --sync "$window"
}
# Waits up to 20 s for a file to exist.
wait_for() {
  n=0
  until [ -e "$1" ] || [ $n -ge 200 ]; do n=$((n + 1)); sleep 0.1; done
  [ -e "$1" ]
}

start first
click 112 15   # the ADL device button
click 91 16    # LENGTH up
click 91 93    # SPEED up
click 100 103  # the NAME field
xdotool type --delay 150 crash
xdotool key Return
sleep 0.4
xdotool type --delay 150 e  # the pattern editor
xdotool type --delay 150 qwe
xdotool key Escape
wait_for "$copies/recovery-$pid.nwt" || fail "no recovery copy was written"
sleep 3
kill -KILL "$pid"
wait "$pid" 2>/dev/null
[ -e "$copies/recovery-$pid.nwt" ] || fail "the copy went with the killed tracker"

start second
xdotool type o  # OK: open the recovered song
sleep 0.5
xdotool type s  # SAVE NWT: the FILES BOX
sleep 0.8
click 152 136   # its name field
xdotool type --delay 150 CRASH
xdotool key Return
sleep 0.4
xdotool type o
wait_for CRASH.NWT || fail "the recovered song was not saved"
sleep 1
xdotool type q
sleep 0.4
xdotool type o
wait_for_end || fail "QUIT did not end the tracker"
[ "$status" = 0 ] || fail "the second tracker ended with status $status"
exit 0
