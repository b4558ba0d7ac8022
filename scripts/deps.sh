#!/usr/bin/env bash
# Installs with apt whatever the build, the tests and the benchmarks need and
# this machine lacks. Quiet when everything is there. libqt6svg6 draws the
# window's icon; libqt6sql6-sqlite holds the conversion history; xvfb and
# x11-utils run the window for scripts/screenshots.sh.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgtest-dev libgmock-dev
  libbenchmark-dev zlib1g-dev libsodium-dev libicu-dev python3 libqt6svg6 libqt6sql6-sqlite qt6-qpa-plugins
  xvfb x11-utils "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
