#!/usr/bin/env bash
# Fetches the Nuked OPL3 emulator (src/nukedopl.c and .h, LGPL-2.1 or later) from Debian's adplug
# source package into $1. Debian ships only its header in libadplug-dev; the desktop program links
# the compiled library, the browser build compiles the C file itself.
set -euo pipefail
out="$1"
[ -f "$out/nukedopl.c" ] && [ -f "$out/adplug/nukedopl.h" ] && exit 0
SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
list=/etc/apt/sources.list.d/notewright-src.sources
if ! apt-get source --print-uris adplug >/dev/null 2>&1; then
  # Source entries beside the binary ones the machine has, same mirror and suites.
  if [ ! -f "$list" ]; then
    sed -n '/^Types: deb$/,/^$/p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' \
      | $SUDO tee "$list" >/dev/null
  fi
  $SUDO apt-get update -qq
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -qq adplug >/dev/null)
src="$(find "$work" -maxdepth 3 -name nukedopl.c -path '*/src/*' | head -1)"
[ -n "$src" ] || { echo "adplug source has no src/nukedopl.c" >&2; exit 1; }
mkdir -p "$out/adplug"
cp "$src" "$out/nukedopl.c"
cp "$(dirname "$src")/nukedopl.h" "$out/adplug/nukedopl.h"
cp "$(dirname "$src")/nukedopl.h" "$out/nukedopl.h"
