#!/bin/sh
# Full screen on a private X server, bare and under a window manager (openbox): Alt+Enter fills the
# screen with the picture and gives the window back at its own size; --fullscreen starts so.
# Screenshots of the whole X screen (ImageMagick's import) are read pixel by pixel.
# Usage: fullscreen_window.sh NOTEWRIGHT
set -u
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inside "$@"
fi
program=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/window_steps.sh"
enter_private_folder
export SDL_AUDIODRIVER=dummy

# The brightest value in a rectangle W H X Y of a screenshot of the whole screen: 0 when all black.
brightest() { convert shot.png -crop "$1x$2+$3+$4" +repage -format "%[max]" info: | cut -d. -f1; }
shot() { sleep 0.5; import -window root shot.png; }
# The picture fills the width of the screen between black bars from row TOP to row BOTTOM
# (exclusive): each quarter of it shows something (with only the window's old size drawn, as
# without a window manager once, the right and lower quarters stay black), the bars nothing.
# A busy machine may take longer than one shot's wait to draw the new size: up to 5 s are allowed.
quarters_lit() {
  for q in "0 $top" "640 $top" "0 $((top + half))" "640 $((top + half))"; do
    set -- $q
    [ "$(brightest 640 "$half" "$1" "$2")" -gt 0 ] || return 1
  done
}
check_filled() {
  top=$1 bottom=$2 what=$3 half=$(( ($2 - $1) / 2 ))
  n=0
  shot
  until quarters_lit || [ $n -ge 10 ]; do n=$((n + 1)); shot; done
  for q in "0 $top" "640 $top" "0 $((top + half))" "640 $((top + half))"; do
    set -- $q
    [ "$(brightest 640 "$half" "$1" "$2")" -gt 0 ] || fail "$what: the quarter at $1,$2 is black"
  done
  if [ "$top" -gt 0 ]; then
    [ "$(brightest 1280 "$top" 0 0)" = 0 ] || fail "$what: the bar above the picture is not black"
    [ "$(brightest 1280 "$top" 0 "$bottom")" = 0 ] || fail "$what: the bar below the picture is not black"
  fi
}

# The same steps on a bare X server and under openbox: full screen is the window manager's
# where there is one, and the program's own where there is none.
checks() {
  start --scale=2 --square-pixels
  wait_size "640 400" || fail "the window did not open at 640 x 400 but $(size)"
  xdotool key --window "$window" alt+Return
  wait_size "1280 1024" || fail "Alt+Enter: the window is $(size), not the whole screen"
  check_filled 112 912 "Alt+Enter"  # square pixels at scale 4: 1280 x 800
  xdotool key --window "$window" alt+Return
  wait_size "640 400" || fail "Alt+Enter again: the window is $(size), not 640 x 400"
  quit

  start --fullscreen
  wait_size "1280 1024" || fail "--fullscreen: the window is $(size), not the whole screen"
  check_filled 32 992 "--fullscreen"  # 4:3 at scale 4: 1280 x 960
  xdotool key --window "$window" alt+Return
  wait_size "$((320 * 3)) $((240 * 3))" || fail "--fullscreen then Alt+Enter: the window is $(size)"
  quit
}

label="no window manager"
checks
openbox > openbox.txt 2>&1 &
wm=$!
n=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  n=$((n + 1)); [ $n -lt 100 ] || { echo "openbox did not start"; cat openbox.txt; exit 1; }
  sleep 0.1
done
label=openbox
checks

kill "$wm" 2>/dev/null
cat err.txt
leave_private_folder
[ $failures = 0 ] && echo "fullscreen window test passed"
[ $failures = 0 ]
