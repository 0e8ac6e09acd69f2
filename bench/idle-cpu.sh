#!/usr/bin/env bash
# idle-cpu.sh [SECONDS] [BUILD]: the player idling on the demo game's title, its CPU use read from
# /proc over SECONDS (60 by default) after a 5-second start, as a share of one core beside the goal
# of 2 %, with the share of each thread. Headless (SDL's dummy drivers) unless DISPLAY is set.
set -euo pipefail
seconds=${1:-60}
build=${2:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$root" && cd "$build" && pwd)
game=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$game"' EXIT
"$build/tools/make-demo-game" "$game" >/dev/null
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=dummy
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$build/player" "$game" >/dev/null 2>&1 &
pid=$!
sleep 5
ticks=$(getconf CLK_TCK)

# utime + stime of the process, then of each thread as "name ticks"
total() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
threads() {
  for t in /proc/$pid/task/*; do
    [ -r "$t/stat" ] || continue
    echo "$(basename "$t") $(awk '{print $14 + $15}' "$t/stat")"
  done
}
before=$(total); threadsBefore=$(threads); start=$(date +%s.%N)
sleep "$seconds"
after=$(total); threadsAfter=$(threads); end=$(date +%s.%N)
kill -0 "$pid" 2>/dev/null || { echo "idle-cpu: the player ended early" >&2; exit 1; }

awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v hz="$ticks" 'BEGIN {
  share = 100 * (a - b) / hz / (e - s)
  printf "idle on the title: %.2f %% of one core over %.0f s (goal <= 2 %%, ratio %.2f)\n", share, e - s, share / 2
}'
join <(echo "$threadsBefore" | sort) <(echo "$threadsAfter" | sort) | while read -r tid b a; do
  name=$(cat "/proc/$pid/task/$tid/comm" 2>/dev/null || echo "?")
  awk -v b="$b" -v a="$a" -v s="$start" -v e="$end" -v hz="$ticks" -v n="$name" -v t="$tid" \
    'BEGIN { if (a > b) printf "  thread %s (%s): %.2f %%\n", t, n, 100 * (a - b) / hz / (e - s) }'
done
