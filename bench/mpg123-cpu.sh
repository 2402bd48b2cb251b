#!/bin/bash
# Which --with-cpu build of libmpg123 decodes fastest under Wine: builds the cross library three
# ways from the unpacked Debian source (left by scripts/build-libmpg123.sh) and times its own
# mpg123.exe decoding five minutes of 320 kbit/s noise in test mode, against the native mpg123.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SRC="$ROOT/build/third_party/mpg123-src/src"
WORK="$ROOT/build/bench/mpg123-cpu"
mkdir -p "$WORK"
sox -n -r 44100 -c 2 "$WORK/in.wav" synth 300 pinknoise vol 0.3
lame --quiet -b 320 "$WORK/in.wav" "$WORK/in.mp3"
for cpu in x86 sse generic_fpu; do
  [ -x "$WORK/$cpu/out/bin/mpg123.exe" ] && continue
  rm -rf "$WORK/$cpu" && cp -a "$SRC" "$WORK/$cpu"
  (cd "$WORK/$cpu" && make distclean >/dev/null 2>&1 || true
   ./configure --host=i686-w64-mingw32 --enable-static --disable-shared --with-cpu=$cpu \
     --prefix="$WORK/$cpu/out" >/dev/null && make -j2 >/dev/null && make install >/dev/null)
done
source "$ROOT/scripts/wine-env.sh"
wine_ready headless
for round in 1 2 3; do
  for cpu in x86 sse generic_fpu; do
    /usr/bin/time -f "$cpu: %U s user" wine "$WORK/$cpu/out/bin/mpg123.exe" -t -q "Z:$WORK/in.mp3"
  done
  /usr/bin/time -f "native mpg123: %U s user" mpg123 -t -q "$WORK/in.mp3"
done
