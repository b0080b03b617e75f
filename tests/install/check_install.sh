#!/usr/bin/env bash
# tests/install/check_install.sh BUILD_DIR WORK_DIR
#
# Installs the build to a prefix under WORK_DIR, moves the installed tree elsewhere and checks
# that the moved copy works: the demo runs headless (its shared library found through its
# relative RUNPATH, without LD_LIBRARY_PATH), pkg-config and CMake find the library, programs
# build against it, the documentation is there, and every man page passes mandoc's checks and
# shows with man. Prints one line per check; on a failure says what and exits 1.
set -euo pipefail

build=$1
work=$2
source_dir=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

fail() {
  echo "install check FAILED: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/installed" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }
# The tree is moved after the install, as a package or a copied directory would be.
mkdir -p "$work/elsewhere"
mv "$work/installed" "$work/elsewhere/prefix"
prefix=$work/elsewhere/prefix
[ ! -e "$work/installed" ] || fail "the first prefix is still there"
unset LD_LIBRARY_PATH

# The demo: RUNPATH relative to the executable, no absolute directory.
demo=$prefix/bin/tessella-demo
[ -x "$demo" ] || fail "no $demo"
runpath=$(readelf -d "$demo" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = '$ORIGIN/../lib' ] || fail "the demo's RUNPATH is '$runpath', not \$ORIGIN/../lib"
echo "install: tessella-demo has RUNPATH $runpath"

# It runs headless from the moved prefix, in a directory with no README of its own, on the
# installed README.
mkdir -p "$work/empty"
screen=$(cd "$work/empty" && TESSELLA_SCREEN=memory "$demo" --headless --script /dev/null \
  "$prefix/share/doc/tessella/README.md" 2>&1) || { echo "$screen" >&2; fail "the moved demo did not run"; }
grep -q "Tessella" <<<"$screen" || { echo "$screen" >&2; fail "the moved demo did not show the README"; }
echo "install: the moved tessella-demo runs headless"

for doc in README.md guide.md; do
  [ -s "$prefix/share/doc/tessella/$doc" ] || fail "share/doc/tessella/$doc is not installed"
done

# pkg-config finds the moved tree through the .pc file's own place.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
libs=$(pkg-config --libs tessella) || fail "pkg-config --libs tessella"
libdir=$(sed -n 's/^-L\([^ ]*\) .*/\1/p' <<<"$libs")
[ -n "$libdir" ] && [ "$(cd "$libdir" && pwd -P)" = "$(cd "$prefix/lib" && pwd -P)" ] &&
  grep -q -- "-ltessella" <<<"$libs" || fail "pkg-config --libs gives '$libs', not the moved lib"
description=$(grep '^Description:' "$prefix/lib/pkgconfig/tessella.pc")
[ "$description" = "Description: Text-mode windowing library: overlapping windows, tiles, viewports, mouse" ] ||
  fail "the pkg-config description is '$description'"
echo "install: pkg-config --libs tessella gives $libs"
# shellcheck disable=SC2046
cc -std=c11 -Wall -Wextra -Werror "$source_dir/consumer.c" -o "$work/pkgconfig-consumer" \
  $(pkg-config --cflags --libs tessella) || fail "building with pkg-config's flags"
LD_LIBRARY_PATH=$prefix/lib "$work/pkgconfig-consumer" >/dev/null || fail "the pkg-config consumer"

# The CMake package of the moved tree.
cmake -S "$source_dir" -B "$work/cmake-consumer" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  >"$work/consumer.log" 2>&1 && cmake --build "$work/cmake-consumer" >>"$work/consumer.log" 2>&1 ||
  { cat "$work/consumer.log" >&2; fail "building with find_package(Tessella)"; }
LD_LIBRARY_PATH=$prefix/lib "$work/cmake-consumer/consumer" >/dev/null || fail "the CMake consumer"
echo "install: find_package(Tessella) and pkg-config build programs against the moved copy"

# The man pages: all of them pass mandoc's checks, and man shows one from the moved prefix.
pages=("$prefix"/share/man/man3/*.3)
[ "${#pages[@]}" -ge 200 ] || fail "only ${#pages[@]} man pages installed"
lint=$(mandoc -T lint -W warning "${pages[@]}" 2>&1) || { echo "$lint" >&2; fail "mandoc -T lint"; }
[ -z "$lint" ] || { echo "$lint" >&2; fail "mandoc -T lint"; }
page=$(MANPATH=$prefix/share/man MANPAGER=cat MANWIDTH=80 man wn_openw 2>&1 | col -b) ||
  { echo "$page" >&2; fail "man wn_openw"; }
grep -q "wn_openw(int16_t w)" <<<"$page" || { echo "$page" >&2; fail "man wn_openw shows no synopsis"; }
echo "install: ${#pages[@]} man pages pass mandoc -T lint; man wn_openw shows its page"
