#!/usr/bin/env bash
# A real window under an X server (run through xvfb-run): the game keeps running while its window
# is resized to a sliver, to a square of one pixel and to far past the screen, is unmapped (as
# when minimised) and mapped again, loses its focus with a finger of the mouse down, and it shuts
# down cleanly when told to close (SIGTERM, as the desktop's close does) while a scene loads.
# Fails on a crash, a sanitizer report or a non-zero exit.
#   window_events.sh LIFESIM
set -u
lifesim=$1
work=$(mktemp -d)
games=()
# Every game started ends with the script, however it ends: a game left running would hold on to
# whatever its parent had open (a lock of the test run above it).
cleanup() {
    for game in "${games[@]}"; do kill -KILL "$game" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
export LP_NUM_THREADS=2 ASAN_OPTIONS=detect_leaks=0  # the GL driver keeps its own memory at exit

# Waits for the window of process $1 (two minutes at most: a loaded machine is slow to show
# one); prints its id.
window_of() {
    for _ in $(seq 1 600); do
        local id
        id=$(xdotool search --pid "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

# Ends process $1 as a close of its window does; fails unless it exits 0 with a clean log $2.
close_and_check() {
    kill -TERM "$1" 2>/dev/null
    wait "$1"
    local rc=$?
    if [ "$rc" -ne 0 ] || grep -E -q 'runtime error|ERROR: AddressSanitizer|Assertion' "$2"; then
        echo "window_events: $3: exit $rc" >&2
        cat "$2" >&2
        exit 1
    fi
}

"$lifesim" --data-dir "$work/a" play --scene "GamePlayScene 1" >"$work/a.log" 2>&1 &
pid=$!
games+=("$pid")
wid=$(window_of "$pid") || { echo "window_events: no window came up" >&2; cat "$work/a.log" >&2; exit 1; }
sleep 2
for size in "1 1" "3 400" "12000 9000" "6000 80" "64 64" "1280 720"; do
    xdotool windowsize "$wid" $size
    sleep 0.7
done
xdotool windowunmap "$wid"
sleep 1
xdotool windowmap "$wid"
sleep 0.5
xdotool mousemove --window "$wid" 120 600 mousedown 1
sleep 0.3
xdotool windowunmap "$wid"  # the press is lost with the focus
xdotool mouseup 1
xdotool windowmap "$wid"
sleep 1
kill -0 "$pid" 2>/dev/null || { echo "window_events: the game ended by itself" >&2; cat "$work/a.log" >&2; exit 1; }
close_and_check "$pid" "$work/a.log" "resized, unmapped and closed"

# Closed while the splash loads the main menu, at a few moments around its 3 s.
for delay in 2.6 3.1 3.6; do
    "$lifesim" --data-dir "$work/b" play >"$work/b.log" 2>&1 &
    pid=$!
    games+=("$pid")
    window_of "$pid" >/dev/null || { echo "window_events: no window came up" >&2; exit 1; }
    sleep "$delay"
    close_and_check "$pid" "$work/b.log" "closed at ${delay} s"
done
echo "window_events: resized, unmapped, refocused and closed during a load without a fault"
