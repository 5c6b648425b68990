#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks and runs them all, then prints one table: every
# measure against its floor (both measured interleaved in the same run, the
# medians in microseconds), their ratio, the goal and whether it is met.
# Exits 1 when a goal is missed. Not part of the test run: a shared machine
# is noisy, so read the figures with the load in mind (they are printed
# with the table).
#
#   bench/ratios.sh               # build/default, the default preset
#   VANTREL_BENCH_DIR=/data bench/ratios.sh   # the disk folder for syncs
#
# Syncing benchmarks work on a folder on a disk (VANTREL_BENCH_DIR, or the
# build folder), never on tmpfs. The start-up measure needs an X server: it
# runs under xvfb-run when there is no $DISPLAY.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/default"
cd "$here"
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null

lines="$(mktemp)"
trap 'rm -f "$lines"' EXIT

run() {
    local program="$1"
    shift
    echo "running $program ..." >&2
    (cd "$build" && "$@" "./$program" --benchmark_format=console 2>/dev/null) |
        grep '^@ratio' >>"$lines" || echo "  $program reported nothing" >&2
}

for program in "$build"/bench_*; do
    name="$(basename "$program")"
    case "$name" in
    bench_floor_*) continue ;;
    bench_startup)
        if [ -n "${DISPLAY:-}" ]; then
            run "$name"
        elif command -v xvfb-run >/dev/null; then
            run "$name" xvfb-run -a
        else
            echo "  $name skipped: no X server and no xvfb-run" >&2
        fi
        ;;
    bench_ui_*) run "$name" env QT_QPA_PLATFORM=offscreen ;;
    *) run "$name" ;;
    esac
done

echo
echo "$(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -F'\t' '
    BEGIN {
        printf "%-32s %14s %14s %8s %6s %4s\n", "measure", "subject us", "floor us", "ratio", "goal", "met"
        missed = 0
    }
    {
        name = $2
        sub(/^BM_/, "", name)
        printf "%-32s %14.1f %14.1f %8.3f %6s %4s\n", name, $3, $4, $5, $7, $8
        if ($8 == "NO") missed++
    }
    END { exit missed > 0 ? 1 : 0 }
' "$lines"
