#!/bin/bash
# make-fixtures.sh OUTDIR [SEED_DIR]: makes the MP3 files the audio tests read, with sox and lame,
# and the PCM that the mpg123 command-line decoder gives for some of them (the independent
# reference). SEED_DIR, when given, receives a few short files as the fuzzer's starting corpus.
set -euo pipefail
out=$1
seeds=${2:-}
mkdir -p "$out"
cd "$out"

wav() { # name seconds channels rate synth-args...
  local name=$1 seconds=$2 channels=$3 rate=$4
  shift 4
  sox -V1 -n -r "$rate" -c "$channels" -b 16 "$name" synth "$seconds" "$@"
}
mp3() { # source target lame-args...
  local source=$1 target=$2
  shift 2
  # LAME would resample low bit rates down to MPEG-2 rates unless told otherwise.
  lame --quiet --resample 44.1 "$@" "$source" "$target"
}

# Sources: different tones left and right, so that swapped or dropped channels show.
wav tone3.wav 3 2 44100 sine 440 sine 554
wav tone2.wav 2 2 44100 sine 330 sine 392
wav mono3.wav 3 1 44100 sine 500
wav tone48k.wav 3 2 48000 sine 440 sine 554
wav tone1.wav 1 2 44100 sine 440 sine 554
wav tone36.wav 3.6 2 44100 sine 440 sine 554
wav tone20.wav 20 2 44100 sine 440 sine 554
wav noise1.wav 1 2 44100 whitenoise whitenoise
wav noise3.wav 3 2 44100 whitenoise whitenoise
wav noise6.wav 6 2 44100 whitenoise whitenoise

for rate in 32 128 192 320; do
  mp3 tone3.wav cbr$rate.mp3 -b $rate --cbr
done
mp3 tone3.wav cbr128-noinfo.mp3 -b 128 --cbr -t
mp3 tone3.wav cbr128-tag.mp3 -b 128 --cbr --id3v1-only --tt Fixture
mp3 tone3.wav id3v2.mp3 -b 128 --cbr --id3v2-only --tt Fixture
mp3 tone2.wav track2.mp3 -b 128 --cbr
mp3 tone36.wav tone36.mp3 -b 128 --cbr
mp3 tone20.wav tone20.mp3 -b 128 --cbr
mp3 mono3.wav mono.mp3 -b 64 --cbr -m m
# The Xing frame itself is marked 128 kbit/s, far below the rate of the noise after it.
mp3 noise6.wav vbr-xing.mp3 -V 0
# Streams whose rate changes without a Xing header: the first frame's rate is all there is, so a
# slow start gives a length far too long, a fast start one far too short.
mp3 tone1.wav tone1-32.mp3 -b 32 --cbr -t
mp3 noise3.wav noise3-320.mp3 -b 320 --cbr -t
mp3 noise1.wav noise1-320.mp3 -b 320 --cbr -t
mp3 tone3.wav tone3-32.mp3 -b 32 --cbr -t
cat tone1-32.mp3 noise3-320.mp3 > slow-start.mp3
cat noise1-320.mp3 tone3-32.mp3 > fast-start.mp3
rm -f tone1-32.mp3 noise3-320.mp3 noise1-320.mp3 tone3-32.mp3
lame --quiet -b 128 --cbr tone48k.wav r48.mp3
lame --quiet -b 64 --cbr --resample 22.05 tone3.wav mpeg2-22.mp3
lame --quiet -b 64 --cbr --resample 24 tone3.wav mpeg2-24.mp3
lame --quiet -b 32 --cbr --resample 11.025 tone3.wav mpeg25-11.mp3
mp3 tone3.wav free.mp3 --freeformat -b 200
sox -V1 tone3.wav layer2.mp2
# Truncated mid-frame, and a valid first header followed by bytes that are no MP3 at all.
head -c 30001 cbr128-noinfo.mp3 > truncated.mp3
{ head -c 4 cbr128-noinfo.mp3; tail -c +45 tone3.wav; } > garbage.mp3
# A stream that turns into MPEG-2 at 22 050 Hz half-way.
cat cbr128-noinfo.mp3 mpeg2-22.mp3 > rate-change.mp3

for name in cbr32 cbr128 cbr320 cbr128-noinfo cbr128-tag mono vbr-xing slow-start fast-start truncated; do
  mpg123 -q -s --stereo -e s16 --gapless "$name.mp3" > "$name.gapless.raw"
  mpg123 -q -s --stereo -e s16 --no-gapless "$name.mp3" > "$name.nogapless.raw"
done

if [ -n "$seeds" ]; then
  mkdir -p "$seeds"
  for name in cbr32 mono vbr-xing garbage; do
    head -c 40000 "$name.mp3" > "$seeds/$name.mp3"
  done
fi
rm -f ./*.wav
touch fixtures.stamp
