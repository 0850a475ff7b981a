#!/usr/bin/env bash
# Start-up time and peak memory of the real program on the big hostile saves and on a late-game
# save, beside a start with no save; then the load alone, in a process of its own.
# Usage: scripts/measure-hostile-saves.sh [build folder]
set -euo pipefail
build=${1:-build}
cmake --build "$build" -j8 --target miravel miravel_hostilesave >/dev/null
work=$(mktemp -d /tmp/miravel-hostile-XXXXXX)
trap 'rm -rf "$work"' EXIT

run() {  # label, user folder, save size
  local out="$work/time.txt" wall rss load
  # Each run on its own copy: a start sets an unreadable save aside and saves anew.
  rm -rf "$work/copy" && cp -a "$2" "$work/copy"
  load=$("$build/tools/miravel_hostilesave" load 0 "$work/copy")
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy /usr/bin/time -v "$build/miravel" --headless --frames 1 \
    --res "$build/res" --user "$2" >"$work/console.txt" 2>"$out" || true
  wall=$(grep "Elapsed (wall clock)" "$out" | awk '{print $NF}')
  rss=$(grep "Maximum resident set size" "$out" | awk '{print $NF}')
  printf '%-14s save %6.1f MB | start %8s s, peak %5d MB | %s\n' "$1" "$(echo "$3 / 1048576" | bc -l)" \
    "$wall" $((rss / 1024)) "$load"
}

mkdir -p "$work/none" && run "no save" "$work/none" 0
for kind in "frogs 160000" "array 50" "array 12" "late 0"; do
  set -- $kind
  dir="$work/$1-$2"
  "$build/tools/miravel_hostilesave" "$1" "$2" "$dir" >/dev/null
  size=$(stat -c %s "$dir/SAVES/savedgame.save")
  run "$1 $2" "$dir" "$size"
done
