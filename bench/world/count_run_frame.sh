#!/bin/bash
# Instructions of a run frame, every thread of the software renderer
# included: the one figure of the frame's cost that this machine's wandering
# speed does not move (repeats to the thousandth).
#
#   bench/world/count_run_frame.sh [road_frame_bench] [frames]
#
# Prints millions of instructions per frame, all threads and the main thread
# alone (the vertex work and the draw submission). Takes about 40 s.
set -euo pipefail
bench=$(realpath "${1:-build/release/bench/world/road_frame_bench}")
frames=${2:-5}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$out" && MD_BENCH_COUNTED_FRAMES=$frames valgrind --tool=callgrind --separate-threads=yes \
  --instr-atstart=no --callgrind-out-file="$out/cg.out" "$bench" \
  --benchmark_filter=BM_RunFrame >"$out/log" 2>&1) || { cat "$out/log" >&2; exit 1; }
# One file per thread and dump; the main thread is thread 1, its frames in
# the dump the bench asks for (cg.out.1-01).
awk -v frames="$frames" '
  FNR == 1 { file = FILENAME }
  /^totals:/ { all += $2; if (file ~ /\.1-01$/) main = $2; nextfile }
  END { printf "run frame: %.2f M instructions (main thread %.2f M)\n",
        all / frames / 1e6, main / frames / 1e6 }' "$out"/cg.out*-*
