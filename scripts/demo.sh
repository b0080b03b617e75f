#!/usr/bin/env bash
# Builds Tessella and runs its demonstration program. Installs missing Debian packages when
# run as root. The build's output goes to build/demo/build.log and is shown only when the
# build fails.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/packages.sh
ensure_packages cmake ninja-build g++ pkg-config libncurses-dev

dir=build/demo
log=$dir/build.log
mkdir -p "$dir"
echo "building tessella-demo …"
if ! { cmake -S . -B "$dir" -G Ninja -DTESSELLA_BUILD_TESTS=OFF -DTESSELLA_BUILD_BENCH=OFF &&
       cmake --build "$dir" --target tessella-demo; } >"$log" 2>&1; then
  # Ninja's progress lines say nothing about the fault: leave them out.
  grep -v '^\[[0-9]*/[0-9]*\] ' "$log" >&2 || true
  echo "tessella-demo did not build (the whole output: $log)" >&2
  exit 1
fi
exec "$dir/tessella-demo" "$@"
