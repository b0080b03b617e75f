#!/usr/bin/env bash
# Builds Tessella and runs its demonstration program. Installs missing Debian packages when
# run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/packages.sh
ensure_packages cmake ninja-build g++ pkg-config libncurses-dev

cmake -S . -B build/demo -G Ninja -DTESSELLA_BUILD_TESTS=OFF -DTESSELLA_BUILD_BENCH=OFF >/dev/null
cmake --build build/demo --target tessella-demo >/dev/null
exec build/demo/tessella-demo "$@"
