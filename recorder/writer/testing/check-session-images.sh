#!/bin/bash
# check-session-images.sh OUT: reads back the disc images that recorder_writer_session_test left
# in OUT with bchunk and cuebreakpoints, and compares each track with the track list's own PCM.
set -euo pipefail
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for disc in mmc mmc2 mmcraw ric; do
  dir=$out/$disc
  rm -f "$work"/track*
  bchunk -w "$dir/disc.bin" "$dir/disc.cue" "$work/track" >/dev/null
  tracks=$(ls "$work"/track*.wav | wc -l)
  [ "$tracks" = 3 ] || { echo "$disc: bchunk found $tracks tracks, 3 were written"; exit 1; }
  for n in 01 02 03; do
    tail -c +45 "$work/track$n.wav" | cmp -s - "$dir/expected-$n.pcm" ||
      { echo "$disc: track $n differs from the track list's PCM"; exit 1; }
  done
  # Tracks of 3, 2 and 3 seconds: the cue sheet put tracks 2 and 3 at 0:03 and 0:05.
  breaks=$(cuebreakpoints "$dir/disc.cue" | tr '\n' ' ')
  [ "$breaks" = "0:03.00 0:05.00 " ] || { echo "$disc: track breaks '$breaks', not 0:03.00 0:05.00"; exit 1; }
  echo "$disc: 3 tracks read back identical"
done
