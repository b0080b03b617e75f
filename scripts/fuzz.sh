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
# many processes per target (default 1); FUZZ_JOBS_<target> (e.g. FUZZ_JOBS_api_fuzz=8)
# sets one target's own. FUZZ_PARALLEL=1 runs the targets at the same time instead of one
# after another. FUZZ_SEED fixes the fuzzer's random seed (CI sets it so that a run can be
# repeated). FUZZ_BUILD_DIR is the build directory (default build-fuzz). The working corpora
# grow in its corpus/, starting from the seeds checked in under fuzz/corpus/.
# FUZZ_DOCUMENT=NAME writes the table of results into docs/robustness.md between the lines
# <!-- fuzz:NAME --> and <!-- /fuzz:NAME -->.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/packages.sh
. scripts/markers.sh
ensure_packages cmake ninja-build clang libclang-rt-14-dev pkg-config libncurses-dev libvterm-dev

seconds=${1:-${FUZZ_SECONDS:-60}}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(api_fuzz decoder_fuzz output_fuzz library_output_fuzz)
dir=${FUZZ_BUILD_DIR:-build-fuzz}
doc=docs/robustness.md

cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSELLA_FUZZ=ON -DTESSELLA_BUILD_TESTS=OFF -DTESSELLA_BUILD_BENCH=OFF >/dev/null
echo "== building ${targets[*]}"
if ! cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}" >"$dir/build.log" 2>&1; then
  grep -v '^\[[0-9]*/[0-9]*\] ' "$dir/build.log" >&2
  echo "fuzz targets: build failed (log: $dir/build.log)" >&2
  exit 1
fi
mkdir -p "$dir/artifacts"

# The processes of one target: FUZZ_JOBS_<target>, else FUZZ_JOBS, else 1.
jobs_of() {
  local own="FUZZ_JOBS_$1"
  echo "${!own:-${FUZZ_JOBS:-1}}"
}

# Runs one target and leaves its figures in $dir/<target>.result, one line of
# target, processes, wall seconds, executions, coverage, features, corpus inputs, result.
run_target() {
  local target=$1 jobs corpus log args start result wall runs cov ft
  jobs=$(jobs_of "$target")
  corpus=$dir/corpus/$target
  log=$dir/$target.log
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -timeout=30 -max_len=16384 -print_final_stats=1
        -artifact_prefix="$dir/artifacts/$target-")
  ((jobs > 1)) && args+=(-fork="$jobs")
  [ -n "${FUZZ_SEED:-}" ] && args+=(-seed="$FUZZ_SEED")
  start=$(date +%s)
  if "$dir/fuzz/$target" "${args[@]}" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
  fi
  wall=$(($(date +%s) - start))
  # In fork mode the progress lines ("#N: cov ...") count every process and the final stats
  # only the last one: take the largest count the log shows.
  runs=$( (grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || true;
           grep -Eo '^#[0-9]+' "$log" | tr -d '#' || true) | sort -n | tail -n 1)
  cov=$( (grep -Eo 'cov: [0-9]+' "$log" || true) | grep -Eo '[0-9]+' | sort -n | tail -n 1)
  ft=$( (grep -Eo 'ft: [0-9]+' "$log" || true) | grep -Eo '[0-9]+' | sort -n | tail -n 1)
  echo "$target $jobs $wall ${runs:-?} ${cov:-?} ${ft:-?} $(ls "$corpus" | wc -l) $result" >"$dir/$target.result"
}

# What a finished target printed: its figures, and the lines of a fault.
report_target() {
  local target=$1 jobs wall runs cov ft corpus result
  read -r _ jobs wall runs cov ft corpus result <"$dir/$target.result"
  echo "$target: $runs executions in $wall s ($jobs process(es)), coverage $cov, corpus $corpus inputs: $result"
  if [ "$result" = FAILED ]; then
    grep -E '\*\*\*|ERROR|SUMMARY|artifact' "$dir/$target.log" | head -n 20 >&2 || true
  fi
  [ "$result" = ok ]
}

# Writes the table of results between the markers of NAME in the document.
document() {
  local name=$1 table
  table=$dir/$name.table
  {
    echo "| Target | Processes | Wall time | Executions | Coverage (edges / features) | Corpus | Result |"
    echo "|---|--:|--:|--:|--:|--:|---|"
    for target in "${targets[@]}"; do
      read -r _ jobs wall runs cov ft corpus result <"$dir/$target.result"
      [ "$result" = ok ] && result=clean
      echo "| \`$target\` | $jobs | $wall s | $runs | $cov / $ft | $corpus | $result |"
    done
  } >"$table"
  splice_markers "$doc" fuzz "$name" "$table"
}

if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
  echo "== ${targets[*]}: $seconds s each, at the same time"
  pids=()
  for target in "${targets[@]}"; do
    run_target "$target" &
    pids+=($!)
  done
  wait "${pids[@]}"
else
  for target in "${targets[@]}"; do
    echo "== $target: $seconds s, $(jobs_of "$target") process(es)"
    run_target "$target"
    report_target "$target" || true
  done
fi

status=0
if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
  for target in "${targets[@]}"; do report_target "$target" || status=1; done
else
  for target in "${targets[@]}"; do
    grep -q ' ok$' "$dir/$target.result" || status=1
  done
fi
[ -n "${FUZZ_DOCUMENT:-}" ] && { document "$FUZZ_DOCUMENT" || status=1; }
exit $status
