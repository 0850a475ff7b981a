#!/usr/bin/env bash
# Installs, builds and starts the game at its title screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
exec build/miravel "$@"
