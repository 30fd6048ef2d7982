#!/usr/bin/env bash
# Frame times of the gameplay scene: bench/frame_time.sh [FRAMES] [SCENE]
#   1. offscreen at 1280x720 (no display: SDL's EGL surface on Mesa's software rasteriser), the
#      frames stepped as fast as they go, shadows on: median and 95th-percentile frame time and
#      draw calls per frame;
#   2. a real window under Xvfb at 60 frames a second for ten seconds: its peak memory.
# Uses the Release build in build/ (scripts/run or scripts/bench makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-300}"
scene="${2:-GamePlayScene 1}"
lifesim=build/app/lifesim
if [ ! -x "$lifesim" ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build --target lifesim
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

echo "offscreen 1280x720, $frames frames of \"$scene\":"
env -u DISPLAY -u WAYLAND_DISPLAY "$lifesim" --data-dir "$data/offscreen" --seed 1 play \
    --screenshot "$data/last.png" --frames "$frames" --scene "$scene" --stats | grep '^frames:'

if command -v xvfb-run >/dev/null; then
    echo "window 1280x720 under Xvfb, 600 frames at 60 per second:"
    xvfb-run -a -s "-screen 0 1280x720x24" "$lifesim" --data-dir "$data/window" --seed 1 play \
        --frames 600 --scene "$scene" --stats | grep '^frames:'
else
    echo "no xvfb-run: the windowed run is skipped"
fi
