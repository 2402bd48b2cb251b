#!/bin/bash
# run-audio-bench.sh [NATIVE_BUILD] [WINDOWS_BUILD]: TrackList::Read over 74 minutes of CBR
# 128, 192 and 320 kbit/s files (one 7.4-minute file, ten times over), against the mpg123
# program decoding the same files to raw PCM in the same run. For each rate it prints the best of
# ROUNDS runs of processor time (steadier than the wall clock on a shared machine): the ratio
# mpg123 time / our time (1.0: as fast as mpg123) and the recorder speed the list could feed
# (multiples of 176 400 B/s), natively and under Wine, and the peak memory with one track and
# with ten. Build audio_bench first in both build folders.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
NATIVE="${1:-$ROOT/build/audio-nat}/bench/audio/audio_bench"
WINDOWS="${2:-$ROOT/build/audio-win}/bench/audio/audio_bench.exe"
DATA="$ROOT/build/bench/audio"
ROUNDS="${ROUNDS:-3}"
mkdir -p "$DATA"

for rate in 128 192 320; do
  [ -f "$DATA/cbr$rate.mp3" ] && continue
  sox -V1 -n -r 44100 -c 2 -b 16 -t wav - synth 444 pinknoise pinknoise vol 0.3 \
    | lame --quiet -b "$rate" --cbr - "$DATA/cbr$rate.mp3"
done

source "$ROOT/scripts/wine-env.sh"
wine_ready headless

field() { tr " " "\n" | sed -n "s/^$1=//p"; }
min() { awk 'NR == 1 || $1 < m { m = $1 } END { print m }'; }

printf '%-6s %9s %9s %6s %8s %9s %6s %8s %21s %21s\n' kbit/s mpg123_s native_s ratio speed_x \
  wine_s ratio speed_x "native_peak_KiB(1/10)" "wine_peak_KiB(1/10)"
for rate in 128 192 320; do
  file="$DATA/cbr$rate.mp3"
  files=() winfiles=()
  for i in $(seq 10); do
    files+=("$file")
    winfiles+=("Z:$file")
  done
  ref="" nat="" win=""
  for round in $(seq "$ROUNDS"); do
    /usr/bin/time -f "%U %S" -o "$DATA/time.txt" mpg123 -q -s "${files[@]}" > /dev/null
    ref+="$(awk '{ print $1 + $2 }' "$DATA/time.txt")"$'\n'
    nat+="$("$NATIVE" "${files[@]}" | field cpu_seconds)"$'\n'
    win+="$(wine "$WINDOWS" "${winfiles[@]}" | tr -d '\r' | field cpu_seconds)"$'\n'
  done
  ref=$(echo -n "$ref" | min) nat=$(echo -n "$nat" | min) win=$(echo -n "$win" | min)
  natPeak="$("$NATIVE" "$file" | field peak_kib)/$("$NATIVE" "${files[@]}" | field peak_kib)"
  winPeak="$(wine "$WINDOWS" "Z:$file" | tr -d '\r' | field peak_kib)/$(wine "$WINDOWS" "${winfiles[@]}" | tr -d '\r' | field peak_kib)"
  awk -v rate="$rate" -v ref="$ref" -v nat="$nat" -v win="$win" -v np="$natPeak" -v wp="$winPeak" 'BEGIN {
    audio = 10 * 444
    printf "%-6s %9.2f %9.2f %6.3f %8.0f %9.2f %6.3f %8.0f %21s %21s\n", rate, ref, nat, ref / nat,
      audio / nat, win, ref / win, audio / win, np, wp }'
done
