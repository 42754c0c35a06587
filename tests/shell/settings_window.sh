#!/bin/sh
# The CONFIG box in the real window on a private X server, driven with xdotool: the window's scale
# changes at once, the audio device is opened again with a new buffer and with the sound switched
# off and on, OK keeps the settings, and the next start opens the window at the kept scale; the
# command line wins over the settings file, and a damaged one is ignored with one line saying why.
# Usage: settings_window.sh NOTEWRIGHT
set -u
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" --inside "$@"
fi
program=$(realpath "$2")
. "$(dirname "$(realpath "$0")")/window_steps.sh"
enter_private_folder
conf="$XDG_CONFIG_HOME/notewright/notewright.conf"

# A click on picture pixel (x, y) at the window's scale (square pixels).
click() { xdotool mousemove --window "$window" $(($2 * scale + 1)) $(($3 * scale + 1)) sleep 0.15 click "$1" sleep 0.4; }
row() { echo $((76 + 6 * $1 + 2)); }

start --square-pixels --scale=2
scale=2
wait_size "640 400" || fail "the window opened at $(size), not 640 x 400"
click 1 220 4            # CONFIG
click 1 216 "$(row 0)"   # WINDOW SCALE 2 -> 3
wait_size "960 600" || fail "the new scale did not apply at once: the window is $(size)"
scale=3
click 1 216 "$(row 4)"   # AUDIO BUFFER 128 -> 256: the device opens again
click 1 216 "$(row 3)"   # SOUND off
click 1 216 "$(row 3)"   # and on again
click 1 150 129          # OK
n=0
until [ -f "$conf" ] || [ $n -ge 30 ]; do n=$((n + 1)); sleep 0.1; done
grep -qx "scale = 3" "$conf" || fail "the settings file does not keep scale 3"
grep -qx "audio_buffer = 256" "$conf" || fail "the settings file does not keep the 256-frame buffer"
grep -qx "sound = on" "$conf" || fail "the settings file does not keep the sound on"
grep -qx "pixels = 4:3" "$conf" || fail "--square-pixels of this run went into the settings file"
quit

start --square-pixels   # the kept scale, with this run's square pixels
wait_size "960 600" || fail "the next start did not open at the kept scale: the window is $(size)"
quit

start --square-pixels --scale=2   # the command line wins over the file
wait_size "640 400" || fail "--scale=2 did not win over the settings file: the window is $(size)"
quit
grep -qx "scale = 3" "$conf" || fail "a run with --scale=2 changed the kept scale"

printf 'scale = 2\nscale = lots\n' > "$conf"   # damaged: ignored, with one line saying why
start
wait_size "960 720" || fail "with a damaged settings file the window is $(size), not the largest that fits (960 x 720)"
quit
[ "$(grep -c 'notewright.conf: line 2: scale is 1 to 16 or fit; the file is ignored' err.txt)" = 1 ] ||
  fail "no line on standard error for the damaged settings file: $(cat err.txt)"

cat err.txt
leave_private_folder
[ $failures = 0 ] && echo "settings window test passed"
[ $failures = 0 ]
