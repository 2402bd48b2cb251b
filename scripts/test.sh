#!/bin/bash
# The test command: sets up, builds both presets and runs every test layer
# (portable tests natively under sanitizers, fuzz targets for a bounded time, Wine unit and
# form tests headless, end-to-end tests on the Xvfb desktop).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
JOBS="${JOBS:-$(nproc)}"

bash scripts/setup.sh

cmake --preset native -DWARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset native -j "$JOBS"
cmake --preset windows -DWARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset windows -j "$JOBS"

source scripts/wine-env.sh
trap wine_stop_all EXIT
wine_ready headless
wine_ready desktop

status=0
ctest --preset native -j "$JOBS" || status=1
ctest --preset windows -j "$JOBS" || status=1
exit $status
