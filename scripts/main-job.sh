#!/bin/bash
# The main job: sets up, builds, and runs both programs end to end on embedded defaults,
# builds both setup programs, then prints where the results, the screenshots and the setups are.
# tunepress records a sample play list to the test bed's emulated recorder and bchunk reads the
# disc image back.
#   --open   afterwards, opens both programs on $DISPLAY for a person to use
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
OPEN=0
[ "${1:-}" = --open ] && OPEN=1
PERSON_DISPLAY="${DISPLAY:-}"

bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target hgpanel tunepress main_job hgpanel_setup tunepress_setup

OUT="$ROOT/build/main-job"
rm -rf "$OUT"
mkdir -p "$OUT"
source scripts/wine-env.sh
# The local update server for hgpanel's filter update.
SERVERS="$ROOT/console/filters/testing/servers.sh"
"$SERVERS" start "$OUT/servers"
trap '"$SERVERS" stop "$OUT/servers"; wine_stop_all' EXIT
wine_ready desktop
# There is no sound device here: tunepress's preview plays into a file instead.
printf 'pcm.!default { type file slave.pcm "null" file "%s" format "raw" }\n' "$OUT/preview.raw" > "$OUT/alsa-sink.conf"
ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$OUT/alsa-sink.conf" \
HG_SERVERS_DIR="$OUT/servers" E2E_BIN_DIR="$ROOT/build/windows" E2E_SCREENSHOT_DIR="$OUT" \
  wine build/windows/tests/e2e/main_job.exe | tr -d '\r'

# tunepress's disc read back by an independent tool: every track bchunk finds must be the PCM
# of its MP3 as tunepress decodes it, cut or padded to whole seconds.
DISC="$OUT/tunepress-disc"
TRACKS="$(mktemp -d)"
bchunk -w "$DISC/disc.bin" "$DISC/disc.cue" "$TRACKS/track" >/dev/null
expected=$(ls "$DISC"/expected-*.pcm | wc -l)
found=$(ls "$TRACKS"/track*.wav | wc -l)
[ "$found" = "$expected" ] || { echo "tunepress: bchunk found $found tracks, $expected were recorded"; exit 1; }
for wav in "$TRACKS"/track*.wav; do
  n=${wav##*/track}
  n=${n%.wav}
  tail -c +45 "$wav" | cmp -s - "$DISC/expected-$n.pcm" ||
    { echo "tunepress: track $n of the image differs from its decoded MP3"; exit 1; }
done
rm -rf "$TRACKS"
echo "tunepress: bchunk read $found tracks back from $DISC/disc.bin, each identical to its decoded MP3"

echo
echo "Results and screenshots: $OUT"
ls -1 "$OUT"

echo
echo "Setup programs:"
for setup in build/windows/packaging/hgpanel-setup.exe build/windows/packaging/tunepress-setup.exe; do
  printf '  %s  %s bytes\n' "$ROOT/$setup" "$(stat -c %s "$setup")"
done

if [ "$OPEN" = 1 ] && [ -n "$PERSON_DISPLAY" ]; then
  wine_stop_all
  "$SERVERS" stop "$OUT/servers"
  trap - EXIT
  export WINEPREFIX="$WINE_ROOT/desktop" DISPLAY="$PERSON_DISPLAY"
  wine build/windows/console/hgpanel.exe &
  # From the recorded disc's folder: its recorder list, the emulated recorder and the samples.
  (cd "$OUT/tunepress-disc" && wine tunepress.exe)
  wait
fi
