#!/bin/sh
# The processor time the tracker takes while it waits on the main screen, in a window on a private
# X server with SDL's dummy audio driver (which pulls buffers at the pace of a real card): once
# after start-up, and again after a short song has been typed, played and stopped. Only the
# program's own time counts (utime + stime from /proc/PID/stat), so other load on the machine
# does not change the figure. A thread that ends meanwhile (the audio device's, when it rests after
# 5 s of quiet) counts in the process's figure but has no line of its own.
# Usage: tools/measure/idle_cpu.sh NOTEWRIGHT [SECONDS]   (default 20 s for each measurement)
set -u
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inside "$@"
fi
program=$(realpath "$2")
seconds=${3:-20}
work=$(mktemp -d)
cd "$work" || exit 1

SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$program" > out.txt 2> err.txt &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "NOTEWRIGHT" | head -n 1)
[ -n "$window" ] || { echo "the program did not open its window"; cat err.txt; kill "$pid"; exit 1; }
xdotool windowfocus --sync "$window"

hz=$(getconf CLK_TCK)
# utime + stime of the process, then of each thread by name (the window's main thread, SDL's audio
# thread, ...); the name is field 2 of stat, in parentheses.
ticks() {
  awk '{ print "process", $14 + $15 }' "/proc/$pid/stat"
  for t in /proc/$pid/task/*/stat; do
    sed 's/^[0-9]* (\(.*\)) /\1\t/' "$t" | awk -F'\t' '{ split($2, f, " "); gsub(/ /, "_", $1); print "thread:" $1, f[12] + f[13] }'
  done
}
measure() {
  ticks > before.txt
  sleep "$seconds"
  ticks > after.txt
  awk -v hz="$hz" -v s="$seconds" -v what="$1" '
    NR == FNR { b[$1] += $2; next }
    { a[$1] += $2 }
    END {
      printf "idle %s: %.2f %% of one core over %d s\n", what, 100 * (a["process"] - b["process"]) / hz / s, s
      for (k in a) if (k != "process") printf "  %s %.2f %%\n", k, 100 * (a[k] - b[k]) / hz / s
    }' before.txt after.txt
}
# The 960 x 720 window shows picture pixel (x, y) around window pixel (3x + 1, 3.6y + 1).
click() {
  xdotool mousemove --window "$window" $((3 * $1 + 1)) $(((36 * $2 + 10) / 10)) sleep 0.1 click 1 sleep 0.3
}
keys() { xdotool key --delay 60 "$@"; sleep 0.2; }

sleep 2                          # the start-up's bar animation, and the first buffers
measure "after start-up"
click 112 15                     # ADL: an AdLib song of one track
click 91 60                      # INSTRUM up: instrument 1
click 180 15                     # INSTRUMEN
click 80 125                     # ADLIB FM SYNTHETISER: the default voice
click 11 125                     # EXIT
keys e F2 F2 F2 F2 q Down Down Down Down d Down Down Down Down g Escape
keys p
sleep 2
keys Escape
xdotool mousemove --window "$window" 0 0
sleep 2                          # the fade after play, and the notes' release
measure "after a song has played"
kill "$pid"
wait "$pid" 2>/dev/null
cd / && rm -rf "$work"
