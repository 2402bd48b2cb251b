#!/bin/bash
# run-writer-bench.sh [WINDOWS_BUILD]: a 74-minute disc-at-once session (one 7.4-minute 192 kbit/s
# file, ten times over) from MP3 to the emulated recorder under Wine, as a test write:
#  (a) at unlimited drive speed, its throughput as a ratio to TrackList::Read alone over the same
#      files in the same run (goal: at least 0.9);
#  (b) at 52x, the underruns the drive reports (goal: none) and the wall time over the ideal time
#      of the sectors at 52x (goal: within 5 %).
# Prints ROUNDS runs of (a) and one of (b); each line also gives the processor times, steadier than
# the wall clock on a shared machine, and a session of silence for what the emulated drive costs.
# Build writer_bench first.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BENCH="${1:-$ROOT/build/windows}/bench/writer/writer_bench.exe"
DATA="$ROOT/build/bench/audio"
ROUNDS="${ROUNDS:-3}"
mkdir -p "$DATA"
file="$DATA/cbr192.mp3"
if [ ! -f "$file" ]; then
  sox -V1 -n -r 44100 -c 2 -b 16 -t wav - synth 444 pinknoise pinknoise vol 0.3 \
    | lame --quiet -b 192 --cbr - "$file"
fi
files=()
for i in $(seq 10); do files+=("Z:$file"); done

source "$ROOT/scripts/wine-env.sh"
wine_ready headless
echo "(a) unlimited speed:"
for round in $(seq "$ROUNDS"); do "$ROOT/scripts/wine-run" "$BENCH" 0 "${files[@]}"; done
echo "(b) 52x:"
"$ROOT/scripts/wine-run" "$BENCH" 52 "${files[@]}"
