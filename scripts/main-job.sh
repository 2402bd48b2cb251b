#!/bin/bash
# The main job: sets up, builds, and runs both programs end to end on embedded defaults,
# builds both setup programs, then prints where the results, the screenshots and the setups are.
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
trap wine_stop_all EXIT
wine_ready desktop
E2E_BIN_DIR="$ROOT/build/windows" E2E_SCREENSHOT_DIR="$OUT" wine build/windows/tests/e2e/main_job.exe | tr -d '\r'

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
  trap - EXIT
  export WINEPREFIX="$WINE_ROOT/desktop" DISPLAY="$PERSON_DISPLAY"
  wine build/windows/console/hgpanel.exe &
  wine build/windows/recorder/app/tunepress.exe
  wait
fi
