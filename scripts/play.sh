#!/usr/bin/env bash
# Installs, builds and starts the game (options as for build/miravel; --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
exec build/miravel "$@"
