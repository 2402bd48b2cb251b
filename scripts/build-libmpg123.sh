#!/bin/bash
# Cross-builds libmpg123 as a static i686-w64-mingw32 library from Debian's own mpg123 source,
# pinned to the version Debian ships, into build/third_party/mpg123-mingw.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEST="$ROOT/build/third_party/mpg123-mingw"
VERSION="$(dpkg-query -W -f='${Version}' libmpg123-dev)"
STAMP="$DEST/.version"
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$VERSION" ] && [ -f "$DEST/lib/libmpg123.a" ]; then
  exit 0
fi
WORK="$ROOT/build/third_party/mpg123-src"
rm -rf "$WORK" "$DEST"
mkdir -p "$WORK"
cd "$WORK"
# apt-get source stops on the missing upstream signature, so fetch the two tarballs it names,
# check them against the signed source index, and unpack them by hand.
apt-get source --print-uris "mpg123=$VERSION" | tr -d "'" |
  awk '$2 ~ /\.(orig|debian)\.tar\.[a-z0-9]+$/ {print $1, $2, $4}' |
  while read -r uri name sum; do
    curl -fsSL -o "$name" "$uri"
    echo "${sum#SHA256:}  $name" | sha256sum -c --quiet -
  done
ORIG=$(ls mpg123_*.orig.tar.* | head -1)
DEB=$(ls mpg123_*.debian.tar.* | head -1)
mkdir src
tar -xf "$ORIG" -C src --strip-components=1
tar -xf "$DEB" -C src
cd src
if [ -f debian/patches/series ]; then
  while read -r p; do
    case "$p" in ''|\#*) continue ;; esac
    patch -p1 -s < "debian/patches/$p"
  done < debian/patches/series
fi
# Quiet while it works; on failure the whole output of the build so far, to see why.
LOG="$WORK/build.log"
quietly() {
  "$@" >>"$LOG" 2>&1 && return 0
  echo "build-libmpg123: '$*' failed; the build's output follows" >&2
  cat "$LOG" >&2
  exit 1
}
quietly ./configure --host=i686-w64-mingw32 --enable-static --disable-shared \
  --with-cpu=x86 \
  --prefix="$DEST"
quietly make -j2
quietly make install
echo "$VERSION" > "$STAMP"
