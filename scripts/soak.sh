#!/usr/bin/env bash
# Plays the real game headless with random input for a span of simulated time and stops at the
# first fault, printing the seed that replays it.
# Usage: scripts/soak.sh [simulated minutes, default 120] [build folder, default build] [more options]
#   e.g. scripts/soak.sh 120 build --seed 1234
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-120}
dir=${2:-build}
shift 2 || shift $# || true
scripts/build.sh "$dir" >/dev/null
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
exec "$dir/miravel_soak" --minutes "$minutes" "$@"
