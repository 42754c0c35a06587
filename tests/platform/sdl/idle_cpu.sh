#!/bin/sh
# Measures the processor time of an idle program: the SDL smoke program waiting in the pointer
# poll in a window on a private X server, over 5 seconds, from /proc/PID/stat.
# Usage: idle_cpu.sh PROGRAM [--no-sound]   (PROGRAM: build/notewright_sdl_smoke)
set -u
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inside "$@"
fi
program=$(realpath "$2")
work=$(mktemp -d)
cd "$work" || exit 1
shift 2
"$program" --idle "$@" > out.txt 2> err.txt &
pid=$!
n=0
until grep -q '^idle$' out.txt; do
  n=$((n + 1)); [ $n -lt 100 ] || { echo "the program did not start"; cat err.txt; exit 1; }
  sleep 0.1
done
sleep 1
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 5
after=$(ticks)
kill "$pid"
wait "$pid" 2>/dev/null
cd / && rm -rf "$work"
awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "idle: %.2f %% of one core over 5 s\n", 100 * t / hz / 5 }'
