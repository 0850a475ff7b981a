#!/usr/bin/env bash
# The real window's cost beside the least a window costs, in one run under one X server:
# the game idle in its home zone against miravel_plainwindow (clear, one full-window copy,
# present), each with vsync as the driver gives it and with vsync turned off.
#   scripts/window-cost.sh [BUILD_DIR] [SECONDS]
# Prints CPU (% of one core), resident memory and frames a second of each, then the home
# set-up time on one core (benchmark). Needs Xvfb and xdpyinfo (scripts/install-deps.sh).
set -euo pipefail
build=$(cd "${1:-build}" && pwd); secs=${2:-10}
game=${GAME_BIN:-$build/miravel}; plain=$build/tools/miravel_plainwindow
work=$(mktemp -d); trap 'kill "$xpid" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=:${WC_DISPLAY:-58} SDL_AUDIODRIVER=dummy
Xvfb "$DISPLAY" -screen 0 1280x720x24 >"$work/xvfb.log" 2>&1 & xpid=$!
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
tck=$(getconf CLK_TCK)
ticks() { awk '{print $14+$15}' "/proc/$1/stat"; }
rss() { awk '/VmRSS/{print int($2/1024)}' "/proc/$1/status"; }
# cpu PID SECONDS -> "percent rss_mb"
cpu() { local t0 t1; t0=$(ticks "$1"); sleep "$2"; t1=$(ticks "$1"); echo "$(( (t1 - t0) * 100 / (tck * $2) )) $(rss "$1")"; }
stop() { kill -TERM "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }
# The game's frames a second: two runs that quit after different frame counts, so the start-up cancels.
game_fps() {
  local a=$(( $1 * 2 )) b=$(( $1 * 6 )) t0 t1 t2
  t0=$(date +%s.%N); "$game" --zone home --user "$work/fps1" --frames "$a" >/dev/null 2>&1; t1=$(date +%s.%N)
  "$game" --zone home --user "$work/fps2" --frames "$b" >/dev/null 2>&1; t2=$(date +%s.%N)
  awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v t2="$t2" 'BEGIN{printf "%.1f", (b-a)/((t2-t1)-(t1-t0))}'
}
measure() {  # label, env...
  local label=$1; shift
  env "$@" "$plain" --seconds $(( secs + 3 )) >"$work/plain.out" & local pp=$!
  sleep 2; read -r pc pm < <(cpu "$pp" "$secs"); wait "$pp"
  local pf; pf=$(sed -n 's/.*, \([0-9.]*\) a second/\1/p' "$work/plain.out")
  rm -rf "$work/user"; env "$@" "$game" --zone home --user "$work/user" >"$work/game.log" 2>&1 & local gp=$!
  # Home is built when the loading screen has gone; give it time to settle.
  sleep 8; read -r gc gm < <(cpu "$gp" "$secs"); stop "$gp"
  local gf; gf=$(env "$@" bash -c "$(declare -f game_fps); game=$game work=$work; game_fps 60")
  echo "$label: plain ${pc}% ${pm} MB ${pf} fps | game ${gc}% ${gm} MB ${gf} fps | cpu ratio $(awk -v g="$gc" -v p="$pc" 'BEGIN{printf "%.2f", (p > 0 ? g / p : 0)}')"
}
measure "vsync" 
measure "vsync off" SDL_RENDER_VSYNC=0 vblank_mode=0
# The home set-up with its music, on one core as a slow machine would have it.
if [ -x "$build/miravel_bench" ]; then
  taskset -c "${WC_CORE:-1}" "$build/miravel_bench" --benchmark_filter='HomeSetUpThousandRecords' 2>/dev/null | grep '^BM_'
fi
