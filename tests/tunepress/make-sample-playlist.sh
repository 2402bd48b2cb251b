#!/bin/bash
# make-sample-playlist.sh OUTDIR: a small play list of MP3 files made here, never downloaded:
# synthesised music (a melody of plucked notes over a drone), speech spoken by espeak-ng, and
# a chord that fades out. 128 kbit/s CBR at 44 100 Hz, as tunepress takes them.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

to_mp3() { # wav mp3 title
  # An ID3 version 2 tag in front would make tunepress refuse the file; version 1 sits at the end.
  lame --quiet -b 128 --cbr --resample 44.1 --id3v1-only --tt "$3" "$1" "$2"
}

# A melody: eight plucked notes of 0.75 s, left and right a fifth apart, over a quiet drone.
notes=(261.63 329.63 392.00 523.25 392.00 329.63 293.66 261.63)
parts=()
for i in "${!notes[@]}"; do
  f=${notes[$i]}
  sox -V1 -n -r 44100 -c 2 -b 16 "$work/n$i.wav" synth 0.75 pluck "$f" pluck "$(awk "BEGIN { print $f * 1.5 }")"
  parts+=("$work/n$i.wav")
done
sox -V1 "${parts[@]}" "$work/melody.wav"
sox -V1 -n -r 44100 -c 2 -b 16 "$work/drone.wav" synth 6 sine 130.81 sine 196 vol 0.15
sox -V1 -m "$work/melody.wav" "$work/drone.wav" "$work/music.wav" trim 0 6
to_mp3 "$work/music.wav" "01 Plucked Melody.mp3" "Plucked Melody"

espeak-ng -w "$work/speech22.wav" "This disc was written by tunepress, from a play list of three files."
sox -V1 "$work/speech22.wav" -r 44100 -c 2 -b 16 "$work/speech.wav" pad 0.5 0.5
to_mp3 "$work/speech.wav" "02 Spoken Word.mp3" "Spoken Word"

sox -V1 -n -r 44100 -c 2 -b 16 "$work/chord.wav" synth 5 sine 220 sine 277.18 fade h 0 5 4
to_mp3 "$work/chord.wav" "03 Fading Chord.mp3" "Fading Chord"
