#!/bin/sh
# The Debian package as a user gets it: its declared dependencies, apt's view of installing it on
# this machine (simulated), and its files unpacked into a temporary root and checked there as
# installed (check_installed.sh).
# Usage: deb_check.sh PACKAGE.deb SONG.NWT
set -u
deb=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libsdl2-2.0-0 libsndfile1 libpng16-16 libadplug; do
  case "$depends" in
    *"$library"*) echo "ok: depends on $library" ;;
    *) echo "FAIL: no dependency on $library"; failures=$((failures + 1)) ;;
  esac
done
echo "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KB, package $(wc -c < "$deb") bytes"

if apt-get install -s "$deb" > "$root.apt" 2>&1 && grep -q '^Inst notewright' "$root.apt"; then
  echo "ok: apt would install it with its dependencies"
else
  echo "FAIL: apt cannot install it:"; cat "$root.apt"; failures=$((failures + 1))
fi
rm -f "$root.apt"

dpkg -x "$deb" "$root"
"$here/check_installed.sh" "$root/usr" "$2" || failures=$((failures + 1))
[ "$failures" -eq 0 ]
