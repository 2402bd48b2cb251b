#!/bin/bash
# The main job: sets up, builds, and runs both programs end to end on embedded defaults,
# then prints where the results and the screenshots are.
#   --open   afterwards, opens both programs on $DISPLAY for a person to use
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
OPEN=0
[ "${1:-}" = --open ] && OPEN=1
PERSON_DISPLAY="${DISPLAY:-}"

bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target hgpanel tunepress main_job

OUT="$ROOT/build/main-job"
rm -rf "$OUT"
mkdir -p "$OUT"
source scripts/wine-env.sh
# The local update server for hgpanel's filter update.
SERVERS="$ROOT/console/filters/testing/servers.sh"
"$SERVERS" start "$OUT/servers"
trap '"$SERVERS" stop "$OUT/servers"; wine_stop_all' EXIT
wine_ready desktop
HG_SERVERS_DIR="$OUT/servers" E2E_BIN_DIR="$ROOT/build/windows" E2E_SCREENSHOT_DIR="$OUT" \
  wine build/windows/tests/e2e/main_job.exe | tr -d '\r'

echo
echo "Results and screenshots: $OUT"
ls -1 "$OUT"

if [ "$OPEN" = 1 ] && [ -n "$PERSON_DISPLAY" ]; then
  wine_stop_all
  "$SERVERS" stop "$OUT/servers"
  trap - EXIT
  export WINEPREFIX="$WINE_ROOT/desktop" DISPLAY="$PERSON_DISPLAY"
  wine build/windows/console/hgpanel.exe &
  wine build/windows/recorder/app/tunepress.exe
  wait
fi
