#!/usr/bin/env bash
# Builds Tessella and runs the whole test suite: with gcc and with clang, warnings as errors,
# then once more built with AddressSanitizer and UndefinedBehaviorSanitizer; and checks that
# an installed copy, moved to another directory, still works (tests/install/check_install.sh).
# Installs missing Debian packages when run as root.
#
# Prints a line per build and its summary (tests passed, time). The output of the build and of
# the tests goes to DIR/build.log and DIR/ctest.log; only what failed is shown. Exits non-zero
# when anything failed. TEST_JOBS sets the number of parallel jobs (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/packages.sh
ensure_packages cmake ninja-build g++ clang binutils pkg-config libgtest-dev libgmock-dev libncurses-dev libvterm-dev tmux libbenchmark-dev valgrind ncurses-term mandoc man-db

jobs=${TEST_JOBS:-$(nproc)}  # TEST_JOBS: fewer parallel jobs on a shared machine
out=build/test
status=0

# failed_tests_output LOG: from ctest's output, the output of each test that failed and the
# list of the failures; nothing of the tests that passed or were skipped.
failed_tests_output() {
  awk '
    /^ *[0-9]+\/[0-9]+ Test +#/ { show = ($0 !~ / Passed +[0-9.]+ sec/ && $0 !~ /\*\*\*Skipped/) }
    /^ *Start +[0-9]+: / { show = 0; next }
    /^[0-9]+% tests passed/ { show = 0 }
    /^The following tests FAILED:/ { list = 1 }
    show || list { print }
  ' "$1"
}

# build_and_test DIR [cmake arguments...]: configure, build and run every test once.
build_and_test() {
  local dir=$1
  shift
  local start=$SECONDS
  mkdir -p "$dir"
  echo "== $dir: building"
  if ! { cmake -S . -B "$dir" -G Ninja -DTESSELLA_WERROR=ON -DTESSELLA_BUILD_TESTS=ON \
           -DTESSELLA_BUILD_BENCH=ON "$@" && cmake --build "$dir" -j "$jobs"; } >"$dir/build.log" 2>&1; then
    grep -v '^\[[0-9]*/[0-9]*\] ' "$dir/build.log" || true
    echo "$dir: the build FAILED (the whole output: $dir/build.log)"
    return 1
  fi
  local built=$((SECONDS - start))
  echo "== $dir: built in $built s, testing"
  start=$SECONDS
  local result=0
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" >"$dir/ctest.log" 2>&1 || result=1
  local summary skipped
  summary=$(grep -E '^[0-9]+% tests passed' "$dir/ctest.log" || echo "ctest did not finish")
  skipped=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#.*\*\*\*Skipped' "$dir/ctest.log" || true)
  if [ "$result" != 0 ]; then
    failed_tests_output "$dir/ctest.log"
  fi
  echo "$dir: $summary, $skipped skipped, in $((SECONDS - start)) s (log: $dir/ctest.log)"
  return $result
}

# check_install DIR: install the build, move the installed tree, and use the moved copy.
check_install() {
  echo "== install check"
  bash tests/install/check_install.sh "$1" "$out/install"
}

if build_and_test "$out/gcc" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++; then
  check_install "$out/gcc" || status=1
else
  status=1
fi
build_and_test "$out/clang" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ || status=1
build_and_test "$out/sanitize" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DTESSELLA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug || status=1

if [ "$status" = 0 ]; then echo "== all builds and tests passed"; else echo "== FAILED"; fi
exit $status
