#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them: the hot paths (bench/micro), then the
# comparison with ncurses + panel in both character modes (bench/scenarios), whose table
# goes to build/bench/scenarios.md and whose chart of the ratios to docs/images/ratios.svg.
# Installs missing Debian packages when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config libncurses-dev libvterm-dev libbenchmark-dev valgrind)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" = 0 ]; then
    echo "== installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

dir=build/bench
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELLA_BUILD_TESTS=OFF \
  -DTESSELLA_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" --target tessella-micro tessella-scenarios

echo "== hot paths"
"$dir/bench/tessella-micro" "$@"
echo "== Tessella against ncurses + panel"
"$dir/bench/tessella-scenarios" --svg docs/images/ratios.svg | tee "$dir/scenarios.md"
