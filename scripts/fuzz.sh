#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while: the call-sequence fuzzer
# (api_fuzz), the terminal input decoder (decoder_fuzz), the terminal output checked by a
# terminal emulator (output_fuzz) and the library's own calls on the terminal backend checked
# the same way (library_output_fuzz). Prints the executions of each and fails on the first
# fault found; the input that shows it is kept in the build directory's artifacts/.
#
#   scripts/fuzz.sh [seconds per target] [target...]
#
# Seconds default to $FUZZ_SECONDS, else 60 (3600 for an hour each). FUZZ_JOBS runs that
# many processes per target (default 1). FUZZ_SEED fixes the fuzzer's random seed (CI sets
# it so that a run can be repeated). FUZZ_BUILD_DIR is the build directory (default
# build-fuzz). The working corpora grow in its corpus/, starting from the seeds checked in
# under fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/packages.sh
ensure_packages cmake ninja-build clang libclang-rt-14-dev pkg-config libncurses-dev libvterm-dev

seconds=${1:-${FUZZ_SECONDS:-60}}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(api_fuzz decoder_fuzz output_fuzz library_output_fuzz)
jobs=${FUZZ_JOBS:-1}
dir=${FUZZ_BUILD_DIR:-build-fuzz}

cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSELLA_FUZZ=ON -DTESSELLA_BUILD_TESTS=OFF -DTESSELLA_BUILD_BENCH=OFF >/dev/null
echo "== building ${targets[*]}"
if ! cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}" >"$dir/build.log" 2>&1; then
  grep -v '^\[[0-9]*/[0-9]*\] ' "$dir/build.log" >&2
  echo "fuzz targets: build failed (log: $dir/build.log)" >&2
  exit 1
fi

mkdir -p "$dir/artifacts"
status=0
for target in "${targets[@]}"; do
  corpus=$dir/corpus/$target
  mkdir -p "$corpus"
  log=$dir/$target.log
  echo "== $target: $seconds s, $jobs job(s)"
  args=(-max_total_time="$seconds" -timeout=30 -max_len=16384 -print_final_stats=1
        -artifact_prefix="$dir/artifacts/$target-")
  ((jobs > 1)) && args+=(-fork="$jobs")
  [ -n "${FUZZ_SEED:-}" ] && args+=(-seed="$FUZZ_SEED")
  start=$(date +%s)
  if "$dir/fuzz/$target" "${args[@]}" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  wall=$(($(date +%s) - start))
  # In fork mode the progress lines ("#N: cov ...") count every process and the final stats
  # only the last one: take the largest count the log shows.
  runs=$( (grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || true;
           grep -Eo '^#[0-9]+' "$log" | tr -d '#' || true) | sort -n | tail -n 1)
  echo "$target: ${runs:-?} executions in $wall s, corpus $(ls "$corpus" | wc -l) inputs: $result"
  if [ "$result" = FAILED ]; then
    grep -E '\*\*\*|ERROR|SUMMARY|artifact' "$log" | head -n 20 >&2 || true
  fi
done
exit $status
