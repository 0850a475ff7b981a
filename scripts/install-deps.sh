#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, run and test the game, and what the other
# scripts use (Ninja and clang for fuzz-smoke.sh; Xvfb to run the window on a virtual screen).
# Installing needs root: it runs apt-get through sudo when not root. Safe to run again.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
      libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev nlohmann-json3-dev libssl-dev libcurl4-openssl-dev
      libvorbis-dev libtheora-dev libogg-dev librsvg2-dev libcairo2-dev libfluidsynth-dev abcmidi musescore-general-soundfont-small
      fonts-dejavu-core fonts-wqy-microhei googletest libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth x11-utils)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
