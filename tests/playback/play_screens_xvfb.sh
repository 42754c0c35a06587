#!/bin/sh
# The real program in a window on a private X server, its sound written to a file by SDL's disk
# audio driver, driven with xdotool as a user would: an AdLib song of one track is started, an
# instrument made an FM voice, a few notes typed in the pattern editor, then P, and Escape two
# seconds later. The recording must hold the song's notes at their row times and pitch, the main
# screen must look as it did before P, and QUIT must end the program from there.
# Usage: play_screens_xvfb.sh NOTEWRIGHT CHECKER
set -u
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inside "$@"
fi
program=$(realpath "$2")
checker=$(realpath "$3")
work=$(mktemp -d)
cd "$work" || exit 1
# The tracker keeps its recovery copies in the test's folder, never in the user's state folder.
export XDG_STATE_HOME="$work/state"
# The program reads and keeps its settings here, never in the user's own folder.
export XDG_CONFIG_HOME="$PWD/config"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$program" > out.txt 2> err.txt &
pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name "NOTEWRIGHT" | head -n 1)
ok=0
# The 960 x 720 window shows picture pixel (x, y) around window pixel (3x + 1, 3.6y + 1).
click() {
  xdotool mousemove --window "$window" $((3 * $1 + 1)) $(((36 * $2 + 10) / 10)) sleep 0.1 click 1 sleep 0.3
}
keys() { xdotool key --delay 60 "$@"; sleep 0.2; }
# Waits until the program has written the next screenshot; prints its name.
screenshot() {
  before=$(ls notewright-*.png 2>/dev/null | wc -l)
  xdotool key F12
  n=0
  until [ "$(ls notewright-*.png 2>/dev/null | wc -l)" -gt "$before" ]; do
    n=$((n + 1)); [ $n -lt 50 ] || return 1
    sleep 0.1
  done
  ls notewright-*.png | tail -n 1
}

if [ -n "$window" ]; then
  xdotool windowfocus --sync "$window"
  sleep 1                        # the start-up's bar animation
  click 112 15                   # ADL: an AdLib song of one track
  click 91 60                    # INSTRUM up: instrument 1
  click 180 15                   # INSTRUMEN
  click 80 125                   # ADLIB FM SYNTHETISER: the default voice
  click 11 125                   # EXIT
  keys e                         # the pattern editor, cursor on row 0
  keys F2 F2 F2 F2               # octave 4
  keys q                         # row 0: C-4
  keys Down Down Right Right Right Right Right 5 Right 3 Right f Left Left Left Left Left Left Left
  keys Down Down d               # row 4: E-4
  keys Down Down Right Right Right Right Right 5 Right 3 Right f Left Left Left Left Left Left Left
  keys Down Down g               # row 8: G-4
  keys Escape
  sleep 0.5
  before=$(screenshot)
  keys p
  sleep 2
  keys Escape
  sleep 1                        # the fade
  after=$(screenshot)
  keys q                         # QUIT, and OK in the box: only the main screen answers
  keys o
  ok=1
fi
n=0
while kill -0 "$pid" 2>/dev/null && [ $n -lt 50 ]; do sleep 0.1; n=$((n + 1)); done
kill "$pid" 2>/dev/null
wait "$pid"
status=$?
cat out.txt
grep -v "disk i/o audio driver\|Writing to file" err.txt >&2
[ $status = 0 ] || echo "the program did not end by QUIT"
"$checker" "$work/audio.raw" "$work/${before:-none}" "$work/${after:-none}" || ok=0
cd / && rm -rf "$work"
if [ $ok = 1 ] && [ $status = 0 ]; then
  echo "play screens under Xvfb: passed"
  exit 0
fi
echo "play screens under Xvfb: failed (program status $status)"
exit 1
