#!/bin/sh
# The Debian package installed on a clean Debian: a minimal system of this machine's release made
# by debootstrap (kept as BASE between runs and copied afresh each time, so every run starts
# clean), the package installed into the copy by apt with the dependencies it declares and nothing
# else, then `notewright --version` and `notewright --render` of SONG run there. Needs root and the
# Debian mirror.
# Usage: clean_install_check.sh PACKAGE.deb SONG.NWT BASE
set -eu
deb=$(realpath "$1")
song=$(realpath "$2")
base=$3
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=http://deb.debian.org/debian

if [ ! -x "$base/usr/bin/apt-get" ]; then
  rm -rf "$base"
  debootstrap --variant=minbase "$suite" "$base.partial" "$mirror"
  mv "$base.partial" "$base"
fi
root=$(mktemp -d)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/notewright.deb"
cp "$song" "$root/tmp/song.nwt"

failures=0
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
if in_root sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/notewright.deb' > "$root.apt" 2>&1; then
  echo "ok: apt installed the package on a clean $suite with $(grep -c '^Setting up' "$root.apt") packages in all"
else
  echo "FAIL: apt could not install it:"; tail -20 "$root.apt"; failures=$((failures + 1))
fi
rm -f "$root.apt"
if version=$(in_root notewright --version 2>&1); then echo "ok: $version"; else echo "FAIL: --version: $version"; failures=$((failures + 1)); fi
if in_root notewright --render /tmp/song.nwt -o /tmp/song.wav --seconds 2 > /dev/null 2>&1 && [ -s "$root/tmp/song.wav" ]; then
  echo "ok: --render wrote $(wc -c < "$root/tmp/song.wav") bytes of WAV"
else
  echo "FAIL: --render"; in_root notewright --render /tmp/song.nwt -o /tmp/song.wav --seconds 2; failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
