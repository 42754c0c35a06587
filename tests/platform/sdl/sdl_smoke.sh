#!/bin/sh
# Runs the SDL smoke program in a window on a private X server and drives it with xdotool:
# F12 for a screenshot, a typed "a", a click at the picture's pixel (100, 50).
# Usage: sdl_smoke.sh PROGRAM
set -u
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inside "$@"
fi
program=$(realpath "$2")
work=$(mktemp -d)
cd "$work" || exit 1

"$program" > out.txt 2> err.txt &
pid=$!

# Waits until the program has printed a line, or gives up after 30 s.
wait_for() {
  n=0
  until grep -q "^$1\$" out.txt; do
    if grep -q '^FAILED' out.txt || ! kill -0 "$pid" 2>/dev/null; then return 1; fi
    n=$((n + 1)); [ $n -lt 300 ] || return 1
    sleep 0.1
  done
}

ok=0
window=$(timeout 30 xdotool search --sync --onlyvisible --name "NOTEWRIGHT SMOKE" | head -n 1)
if [ -n "$window" ] && wait_for ready; then
  xdotool windowfocus --sync "$window"
  xdotool key F12
  if wait_for "screenshot ok"; then
    xdotool type a
    if wait_for "key ok"; then
      # 960 x 720 window: picture pixel (100, 50) is at window (301, 181).
      xdotool mousemove --window "$window" 301 181 sleep 0.2 click 1
      wait_for "mouse ok" && ok=1
    fi
  fi
fi
sleep 0.2
kill "$pid" 2>/dev/null
wait "$pid"
status=$?
cat out.txt
cat err.txt >&2
cd / && rm -rf "$work"
if [ $ok = 1 ] && [ $status = 0 ]; then
  echo "SDL smoke test passed"
  exit 0
fi
echo "SDL smoke test failed (program status $status)"
exit 1
