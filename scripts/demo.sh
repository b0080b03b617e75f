#!/usr/bin/env bash
# Builds Tessella and runs its demonstration program. Installs missing Debian packages when
# run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config libncurses-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

cmake -S . -B build/demo -G Ninja -DTESSELLA_BUILD_TESTS=OFF -DTESSELLA_BUILD_BENCH=OFF >/dev/null
cmake --build build/demo --target tessella-demo >/dev/null
exec build/demo/tessella-demo "$@"
