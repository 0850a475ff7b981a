#!/usr/bin/env bash
# Start-up time and peak memory of the real program on the big hostile saves and on a late-game
# save, beside a start with no save. Usage: scripts/measure-hostile-saves.sh [build folder]
set -euo pipefail
build=${1:-build}
cmake --build "$build" -j8 --target miravel miravel_hostilesave >/dev/null
work=$(mktemp -d /tmp/miravel-hostile-XXXXXX)
trap 'rm -rf "$work"' EXIT

run() {  # label, user folder
  local out="$work/time.txt"
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy /usr/bin/time -v "$build/miravel" --headless --frames 1 \
    --res "$build/res" --user "$2" >"$work/console.txt" 2>"$out" || true
  local wall rss size=0
  wall=$(grep "Elapsed (wall clock)" "$out" | awk '{print $NF}')
  rss=$(grep "Maximum resident set size" "$out" | awk '{print $NF}')
  [ -f "$2/SAVES/savedgame.save" ] && size=$(stat -c %s "$2/SAVES/savedgame.save")
  [ -n "${3:-}" ] && size=$3
  printf '%-22s %10s s %8d MB peak   save %8.1f MB\n' "$1" "$wall" $((rss / 1024)) "$(echo "$size / 1048576" | bc -l)"
}

mkdir -p "$work/none" && run "no save" "$work/none"
for kind in "frogs 160000" "array 50" "late 0"; do
  set -- $kind
  dir="$work/$1"
  "$build/tools/miravel_hostilesave" "$1" "$2" "$dir" >/dev/null
  size=$(stat -c %s "$dir/SAVES/savedgame.save")
  run "$1 $2" "$dir" "$size"
done
