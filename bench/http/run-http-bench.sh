#!/bin/bash
# run-http-bench.sh [WINDOWS_BUILD]: the console's HTTP client (http_bench.exe under Wine)
# against curl, both fetching from nginx on loopback in the same run: one 50 MB file to disk,
# and 200 files of 8 KB, one request each. The small files are measured against two curl
# references: one curl per file, and one curl for all 200 with "Connection: close" (one request
# and one connection per file, without process starts). Prints the best of ROUNDS wall times of
# each and the ratio curl time / our time (1.0: as fast as curl; the goal is at least 0.5).
# Build http_bench in the windows build first.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build/windows}"
BENCH="$BUILD/bench/http/http_bench.exe"
WORK="$BUILD/bench/http/run"
ROUNDS="${ROUNDS:-5}"
SERVERS="$ROOT/console/filters/testing/servers.sh"

mkdir -p "$WORK/out-curl" "$WORK/out-ours"
"$SERVERS" start "$WORK/servers"
trap '"$SERVERS" stop "$WORK/servers"' EXIT
port=$(sed -n 's/^a=//p' "$WORK/servers/ports.txt")
www="$WORK/servers/www/bench"
mkdir -p "$www"
[ -f "$www/big.bin" ] || head -c 52428800 /dev/urandom > "$www/big.bin"
for i in $(seq -f '%03g' 0 199); do
  [ -f "$www/small$i.bin" ] || head -c 8192 /dev/urandom > "$www/small$i.bin"
done
base="http://127.0.0.1:$port/bench/"
smalls=()
for i in $(seq -f '%03g' 0 199); do smalls+=("${base}small$i.bin"); done

source "$ROOT/scripts/wine-env.sh"
wine_ready headless

now() { date +%s.%N; }
min() { awk 'NR == 1 || $1 < m { m = $1 } END { print m }'; }
curl_big="" curl_small="" curl_each="" our_big="" our_small=""
for round in $(seq "$ROUNDS"); do
  t0=$(now)
  curl -s -o "$WORK/out-curl/big.bin" "${base}big.bin"
  t1=$(now)
  (cd "$WORK/out-curl" && curl -s -H 'Connection: close' --remote-name-all "${smalls[@]}")
  t2=$(now)
  for url in "${smalls[@]}"; do curl -s -o "$WORK/out-curl/each.bin" "$url"; done
  t3=$(now)
  curl_big+="$(echo "$t1 - $t0" | bc -l)"$'\n'
  curl_small+="$(echo "$t2 - $t1" | bc -l)"$'\n'
  curl_each+="$(echo "$t3 - $t2" | bc -l)"$'\n'
  output=$(wine "$BENCH" "$base" "Z:$WORK/out-ours" | tr -d '\r')
  line=$(echo "$output" | head -1)
  phases=$(echo "$output" | tail -1)
  our_big+="$(echo "$line" | sed -n 's/.*big_s=\([0-9.]*\).*/\1/p')"$'\n'
  our_small+="$(echo "$line" | sed -n 's/.*small_s=\([0-9.]*\).*/\1/p')"$'\n'
done
cmp "$WORK/out-ours/big.bin" "$www/big.bin"
cmp "$WORK/out-ours/small199.bin" "$www/small199.bin"

report() {
  local name=$1 ref ours
  ref=$(printf '%s' "$2" | min)
  ours=$(printf '%s' "$3" | min)
  printf '%-28s curl %8.3f s   ours %8.3f s   ratio curl/ours %5.2f\n' "$name" "$ref" "$ours" \
    "$(echo "$ref / $ours" | bc -l)"
}
report "one 50 MB file to disk" "$curl_big" "$our_big"
report "200 files, curl per file" "$curl_each" "$our_small"
report "200 files, one curl" "$curl_small" "$our_small"
echo "last round, $phases"
