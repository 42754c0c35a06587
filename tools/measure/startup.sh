#!/bin/sh
# Start-up to the first picture in the window: the tracker is started RUNS times (default 20) in a
# window on a private X server, each time with --report-first-picture, and the time from just
# before it is started to the picture it reports is taken. Prints each run and the median.
# Usage: tools/measure/startup.sh NOTEWRIGHT [RUNS]
# The audio driver is SDL's choice, as for a user (set SDL_AUDIODRIVER to try another);
# NOTEWRIGHT_OPTIONS adds options (--no-sound, ...).
set -u
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inside "$@"
fi
program=$(realpath "$2")
runs=${3:-20}
work=$(mktemp -d)
cd "$work" || exit 1
"$program" --no-sound --version > /dev/null  # the program's files in the page cache, as for a user
: > times.txt
i=0
while [ $i -lt "$runs" ]; do
  i=$((i + 1))
  : > err.txt
  start=$(date +%s%N)
  "$program" --report-first-picture ${NOTEWRIGHT_OPTIONS:-} > /dev/null 2> err.txt &
  pid=$!
  n=0
  until grep -q "first picture shown at" err.txt; do
    n=$((n + 1)); [ $n -lt 500 ] || { echo "run $i: no picture"; cat err.txt; break; }
    sleep 0.01
  done
  shown=$(sed -n 's/.*first picture shown at \([0-9]*\) ns.*/\1/p' err.txt)
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -n "$shown" ] && echo $(((shown - start) / 1000)) >> times.txt
done
awk '{ printf "run %d: %.1f ms\n", NR, $1 / 1000 }' times.txt
sort -n times.txt | awk '{ t[NR] = $1 } END { if (NR) printf "median of %d runs: %.1f ms\n", NR, (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) / 1000 }'
cd / && rm -rf "$work"
