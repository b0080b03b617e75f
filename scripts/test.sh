#!/usr/bin/env bash
# Builds Tessella and runs the whole test suite: with gcc and with clang, warnings as errors,
# then once more built with AddressSanitizer and UndefinedBehaviorSanitizer; and checks that
# an installed copy is found by CMake and by pkg-config. Installs missing Debian packages
# when run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/packages.sh
ensure_packages cmake ninja-build g++ clang binutils pkg-config libgtest-dev libgmock-dev libncurses-dev libvterm-dev tmux libbenchmark-dev valgrind ncurses-term

jobs=$(nproc)
out=build/test

# build_and_test DIR [cmake arguments...]: configure, build and run every test once.
build_and_test() {
  local dir=$1
  shift
  echo "== $dir"
  cmake -S . -B "$dir" -G Ninja -DTESSELLA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# check_install DIR: install the gcc build and build small programs against the copy.
check_install() {
  local prefix=$PWD/$out/install
  echo "== install check"
  rm -rf "$prefix"
  cmake --install "$1" --prefix "$prefix" >/dev/null
  cmake -S tests/install -B "$out/install-consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$out/install-consumer" >/dev/null
  LD_LIBRARY_PATH="$prefix/lib" "$out/install-consumer/consumer"
  # shellcheck disable=SC2046
  cc -std=c11 -Wall -Wextra -Werror tests/install/consumer.c -o "$out/pkgconfig-consumer" \
    $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs tessella)
  LD_LIBRARY_PATH="$prefix/lib" "$out/pkgconfig-consumer"
}

build_and_test "$out/gcc" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
check_install "$out/gcc"
build_and_test "$out/clang" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
build_and_test "$out/sanitize" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DTESSELLA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
