#!/bin/bash
# check_images.sh OUT BREAKS DISC...: reads back each disc image OUT/DISC/disc.bin (.cue) with
# bchunk and cuebreakpoints, independent tools, and compares each of its three tracks with the
# PCM that should be there (OUT/DISC/expected-NN.pcm) and its track breaks with BREAKS.
set -euo pipefail
out=$1
expected_breaks=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for disc in "$@"; do
  dir=$out/$disc
  rm -f "$work"/track*
  bchunk -w "$dir/disc.bin" "$dir/disc.cue" "$work/track" >/dev/null
  tracks=$(ls "$work"/track*.wav | wc -l)
  [ "$tracks" = 3 ] || { echo "$disc: bchunk found $tracks tracks, 3 were written"; exit 1; }
  for n in 01 02 03; do
    tail -c +45 "$work/track$n.wav" | cmp -s - "$dir/expected-$n.pcm" ||
      { echo "$disc: track $n differs from the PCM expected"; exit 1; }
  done
  breaks=$(cuebreakpoints "$dir/disc.cue" | tr '\n' ' ')
  [ "$breaks" = "$expected_breaks " ] || { echo "$disc: track breaks '$breaks', not $expected_breaks"; exit 1; }
  echo "$disc: 3 tracks read back identical"
done
