#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them: the hot paths (bench/micro), then the
# comparison with ncurses + panel in both character modes (bench/scenarios), whose table
# goes to build/bench/scenarios.md and whose chart of the ratios to docs/images/ratios.svg,
# then the demo's file model on 1 GiB files (bench/document; 1 GiB of temporary disk).
# Installs missing Debian packages when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/packages.sh
ensure_packages cmake ninja-build g++ pkg-config libncurses-dev libvterm-dev libbenchmark-dev valgrind

dir=build/bench
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELLA_BUILD_TESTS=OFF \
  -DTESSELLA_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" --target tessella-micro tessella-scenarios tessella-document-bench

echo "== hot paths"
"$dir/bench/tessella-micro" "$@"
echo "== Tessella against ncurses + panel"
"$dir/bench/tessella-scenarios" --svg docs/images/ratios.svg | tee "$dir/scenarios.md"
echo "== the demo's file model on 1 GiB files"
"$dir/bench/tessella-document-bench"
