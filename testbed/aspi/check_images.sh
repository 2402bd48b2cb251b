#!/bin/bash
# check_images.sh OUT: reads back the disc images that testbed_aspi_dll_test left in OUT with
# bchunk and cuebreakpoints, independent tools, and compares every track with the PCM written.
set -euo pipefail
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for disc in ThreeTrackSessionAtOnceDisc RawDiscWithSubchannel; do
  dir=$out/$disc
  rm -f "$work"/track*
  bchunk -w "$dir/disc.bin" "$dir/disc.cue" "$work/track" >/dev/null
  tracks=$(ls "$work"/track*.wav | wc -l)
  [ "$tracks" = 3 ] || { echo "$disc: bchunk found $tracks tracks, 3 were written"; exit 1; }
  for n in 01 02 03; do
    tail -c +45 "$work/track$n.wav" | cmp -s - "$dir/expected-$n.pcm" ||
      { echo "$disc: track $n differs from the PCM written"; exit 1; }
  done
  breaks=$(cuebreakpoints "$dir/disc.cue" | tr '\n' ' ')
  [ "$breaks" = "0:04.00 0:09.00 " ] || { echo "$disc: track breaks '$breaks', not 0:04.00 0:09.00"; exit 1; }
  echo "$disc: 3 tracks read back identical"
done
