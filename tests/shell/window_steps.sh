# Steps shared by the real-window scripts, sourced with $program set: start the program and find
# its window, read and wait for its size, quit with Q and O and wait for the end. Failures are counted in $failures and
# printed with $label before them.
failures=0
label=""
# A folder of the test's own, made the current one, holding the settings and the recovery copies
# (never the user's); removed by leave_private_folder.
enter_private_folder() {
  work=$(mktemp -d)
  cd "$work" || exit 1
  export XDG_CONFIG_HOME="$work/config"
  export XDG_STATE_HOME="$work/state"
}
leave_private_folder() { cd / && rm -rf "$work"; }
fail() { echo "FAILED: ${label:+$label: }$*"; failures=$((failures + 1)); }
# The window's size as the X server has it: "W H".
size() { xdotool getwindowgeometry "$window" | awk '/Geometry/ { sub("x", " ", $2); print $2 }'; }
# Waits up to 5 s for the window to take the size "W H".
wait_size() {
  n=0
  while [ "$(size)" != "$1" ] && [ $n -lt 50 ]; do n=$((n + 1)); sleep 0.1; done
  [ "$(size)" = "$1" ]
}
start() {
  "$program" "$@" > out.txt 2> err.txt &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "NOTEWRIGHT" | head -n 1)
  [ -n "$window" ] || { echo "no window"; cat err.txt; kill "$pid"; exit 1; }
  sleep 1.5  # the start-up drains the meter bars
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}
# Up to 10 s for the program $pid to end, then it is killed: true when it ended by itself. Its exit
# status is left in $status.
wait_for_end() {
  n=0
  while kill -0 "$pid" 2>/dev/null && [ $n -lt 100 ]; do n=$((n + 1)); sleep 0.1; done
  killed=1
  kill -0 "$pid" 2>/dev/null && kill "$pid" || killed=0
  wait "$pid"
  status=$?
  [ $killed = 0 ]
}
quit() {
  xdotool type q; sleep 0.3; xdotool type o
  wait_for_end || fail "QUIT did not end the program"
  [ $status = 0 ] || fail "the program ended with status $status"
}
