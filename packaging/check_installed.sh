#!/bin/sh
# Checks a NOTEWRIGHT installed under PREFIX (a `cmake --install --prefix` tree, or the usr folder of
# the Debian package unpacked with dpkg -x): every file in its place, the menu entry, file type and
# manual page valid, the icons the sizes they claim, and the installed program working: --version,
# --render of SONG to a WAV file that is not silent, and the tracker started in a window on a private
# X server, which finds its pictures from where it is installed and quits with Q and O.
# Usage: check_installed.sh PREFIX SONG.NWT
set -u
if [ "${1:-}" != --inside ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" --inside "$@"
fi
prefix=$(realpath "$2")
song=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

for f in bin/notewright share/notewright/notewright.pic share/applications/notewright.desktop \
         share/mime/packages/notewright.xml share/man/man1/notewright.1.gz \
         share/doc/notewright/copyright share/doc/notewright/README.md; do
  [ -f "$prefix/$f" ] && pass "$f" || fail "$f is missing"
done

# Each icon is a PNG whose header says the size its folder names (width and height at bytes 16..23).
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/notewright.png"
  if [ ! -f "$icon" ]; then fail "the ${size} pixel icon is missing"; continue; fi
  header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
  hex=$(printf '%08x%08x' "$size" "$size")
  case "$header" in
    89504e470d0a1a0a*"$hex") pass "icon ${size}x${size}" ;;
    *) fail "icon ${size}x${size} is not a ${size} x ${size} PNG ($header)" ;;
  esac
done

desktop-file-validate "$prefix/share/applications/notewright.desktop" && pass "menu entry valid" ||
  fail "desktop-file-validate"
grep -q '^MimeType=audio/x-notewright;audio/x-mod;$' "$prefix/share/applications/notewright.desktop" &&
  pass "menu entry opens songs and modules" || fail "menu entry MimeType"

# The file type registers by name and by content in a database of its own.
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/notewright.xml" "$work/mime/packages/"
if XDG_DATA_HOME="$work" update-mime-database "$work/mime" 2>"$work/mime.err" && [ ! -s "$work/mime.err" ]; then
  grep -q '^50:audio/x-notewright:\*\.nwt$' "$work/mime/globs2" && pass "songs known by name" || fail "no *.nwt glob"
  grep -aq 'audio/x-notewright' "$work/mime/magic" && grep -aq 'NWRIT ' "$work/mime/magic" &&
    pass "songs known by content" || fail "no NWRIT magic"
else
  fail "update-mime-database: $(cat "$work/mime.err")"
fi

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/notewright.1.gz" 2>&1 >"$work/man.txt")
if [ -z "$warnings" ] && grep -q -- '--render' "$work/man.txt"; then pass "manual page"; else fail "manual page: $warnings"; fi

version=$("$prefix/bin/notewright" --version)
case "$version" in
  "NOTEWRIGHT "[0-9]*) pass "--version: $version" ;;
  *) fail "--version printed '$version'" ;;
esac

start=$(date +%s%N)
if "$prefix/bin/notewright" --render "$song" -o "$work/song.wav" 2>"$work/render.err"; then
  end=$(date +%s%N)
  bytes=$(wc -c < "$work/song.wav")
  loud=$(od -An -v -tx1 -j44 "$work/song.wav" | tr -s ' ' '\n' | grep -cv '^\(00\|ff\|\)$')
  if [ "$bytes" -gt 48044 ] && [ "$loud" -gt 1000 ]; then
    pass "--render: $bytes bytes of WAV in $(((end - start) / 1000000)) ms"
  else
    fail "--render wrote $bytes bytes, $loud of them not silent"
  fi
else
  fail "--render: $(cat "$work/render.err")"
fi

# The tracker in a window: it only shows one when it has found its pictures.
cd "$work" || exit 1
XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" SDL_AUDIODRIVER=dummy \
  "$prefix/bin/notewright" --no-sound > out.txt 2> err.txt &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "NOTEWRIGHT" | head -n 1)
if [ -n "$window" ]; then
  sleep 1
  xdotool windowfocus --sync "$window"
  xdotool type q
  sleep 0.3
  xdotool type o
fi
n=0
while kill -0 "$pid" 2>/dev/null && [ $n -lt 100 ]; do n=$((n + 1)); sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "the installed tracker did not quit"
else
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] && [ -n "$window" ] && pass "the installed tracker opened its window and quit" ||
    fail "the installed tracker ended with status $status: $(cat err.txt)"
fi

[ "$failures" -eq 0 ] && echo "all installed files and programs checked" || echo "$failures failures"
[ "$failures" -eq 0 ]
