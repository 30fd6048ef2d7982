#!/usr/bin/env bash
# Offscreen frame time of each level at 1280x720 (SDL's EGL surface on Mesa's software
# rasteriser, as in frame_time.sh): bench/level_frame_time.sh [FRAMES]
# Each level is shown the way the game shows it: the gameplay scene on a data folder whose stored
# "Activity" is the level's index. Prints the median frame time against its budget, with the
# 95th percentile, the draw calls and the CPU time per frame (the main thread's and all threads',
# the software rasteriser's included) beside it. The machine's load comes first: on a shared
# machine the wall times follow it, the CPU times much less.
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-300}"
budget=8
lifesim="${LIFESIM:-build/app/lifesim}"  # LIFESIM: another build's (the CTest smoke run)
[ -x "$lifesim" ] || { echo "level_frame_time: build $lifesim first (scripts/bench)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "level_frame_time: needs sqlite3 (scripts/setup)" >&2; exit 2; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)"
index=0
status=0
for level in scenes/levels/*.json; do
    name="$(basename "$level" .json)"
    dir="$data/$index"
    mkdir -p "$dir"
    # The store's own schema (platform/prefs/prefs_store.cpp), so the game opens it as its own.
    sqlite3 "$dir/prefs.sqlite" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID; PRAGMA application_id = 1280528454; PRAGMA user_version = 1; INSERT INTO prefs(key, value) VALUES('Activity', $index);"
    line="$(env -u DISPLAY -u WAYLAND_DISPLAY "$lifesim" --data-dir "$dir" --seed 1 play \
        --screenshot "$dir/last.png" --frames "$frames" --scene "GamePlayScene 1" --stats |
        grep '^frames:' || true)"
    ms="$(sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' <<<"$line")"
    p95="$(sed -n 's/.*95th percentile \([0-9.]*\) ms.*/\1/p' <<<"$line")"
    draws="$(sed -n 's/.*draw calls per frame: \([0-9.]*\).*/\1/p' <<<"$line")"
    main="$(sed -n 's/.*main thread \([0-9.]*\) ms.*/\1/p' <<<"$line")"
    all="$(sed -n 's/.*all threads \([0-9.]*\) ms.*/\1/p' <<<"$line")"
    if [ -z "$ms" ]; then
        echo "offscreen frame of $name: no figure ($line)"
        status=1
    else
        awk -v n="$name" -v d="${draws:-?}" -v ms="$ms" -v p="${p95:-0}" -v b="$budget" \
            -v f="$frames" -v cm="${main:-?}" -v ca="${all:-?}" 'BEGIN {
            printf "%-60s %10.3f ms   budget < %7.3f ms   ratio %6.2f  %-4s  (p95 %.3f ms; CPU main %s ms, all threads %s ms)\n",
                   "offscreen 1280x720 frame of " n " (median of " f ", " d " draws)", ms, b, ms / b,
                   (ms <= b ? "ok" : "OVER"), p, cm, ca }'
    fi
    index=$((index + 1))
done
exit $status
