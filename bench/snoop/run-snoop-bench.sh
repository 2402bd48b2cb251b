#!/bin/bash
# run-snoop-bench.sh [PAGES OTHERS]: the snooper's scan of web pages under Wine against
# `grep -rilF -f words --include='*.htm*'` natively, over the same cache-like tree, in the same
# run (default 20 000 pages and 10 000 other files, about 667 MB; made once by make-tree.py and
# kept in build/bench/snoop). grep runs in the machine's default locale. Each round times grep,
# then the scan; both read the tree from the page cache (one warm-up pass each first). Prints
# each round (with the walk-and-read floor, without searching, as a ratio to grep too), then
# the median ratio scan/grep (1.0 or less: the goal) and, from a checking
# pass, the word-by-word search's time and the number of files where its answer differs (0).
# Build snoop_bench and MapWineDrive in build/windows first.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${BUILD:-$ROOT/build/windows}"
PAGES="${1:-20000}" OTHERS="${2:-10000}"
TREE="$ROOT/build/bench/snoop/tree-$PAGES-$OTHERS"
ROUNDS="${ROUNDS:-5}"

if [ ! -f "$TREE.words" ]; then
  rm -rf "$TREE"
  python3 "$(dirname "$0")/make-tree.py" "$TREE" "$PAGES" "$OTHERS"
fi
echo "tree: $(find "$TREE" -type f | wc -l) files, $(du -sm "$TREE" | cut -f1) MB, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"

source "$ROOT/scripts/wine-env.sh"
wine_ready headless
wine "$BUILD/console/monitor/MapWineDrive.exe" q 3 "$TREE"  # Q: is the tree, apart from the tests' S:
bench="$BUILD/bench/snoop/snoop_bench.exe"

grep_run() { grep -rilF -f "$TREE.words" --include='*.htm*' "$TREE" | wc -l; }
grep_run >/dev/null
wine "$bench" 'Q:\' >/dev/null

ratios=()
for round in $(seq "$ROUNDS"); do
  start=$(date +%s.%N)
  hits=$(grep_run)
  grep_s=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
  out=$(wine "$bench" 'Q:\' | tr -d '\r')
  scan_s=$(echo "$out" | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p')
  floor_s=$(wine "$bench" 'Q:\' --floor | tr -d '\r' | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p')
  ratio=$(awk -v a="$scan_s" -v b="$grep_s" 'BEGIN { printf "%.3f", a / b }')
  ratios+=("$ratio")
  printf 'round %d: grep %.3f s (%d files)  scan under Wine %.3f s (%s)  ratio %.2f  reading floor %.2f\n' \
    "$round" "$grep_s" "$hits" "$scan_s" "$(echo "$out" | cut -d' ' -f1)" "$ratio" "$(awk -v a="$floor_s" -v b="$grep_s" 'BEGIN { print a / b }')"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
echo "median ratio scan/grep: $median"
echo "check: $(wine "$bench" 'Q:\' --check | tr -d '\r')"
