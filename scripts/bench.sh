#!/usr/bin/env bash
# Builds the benchmarks optimised, runs them and writes their tables into
# docs/performance.md, each between its markers (<!-- bench:NAME --> ... <!-- /bench:NAME -->):
#   hotpaths, hotpaths-goals     bench/micro: instructions per call on both backends (callgrind)
#   flatness, flatness-goals     bench/flatness: instructions per call against the number of windows
#   scenarios, scenarios-goals   bench/scenarios: against ncurses + panel, both character modes
#                                (the chart of the ratios goes to docs/images/ratios.svg)
#   document                     bench/document: the demo's file model on 1 GiB files
#                                (1 GiB of temporary disk; skipped with --no-document, its
#                                table then stays as it was)
#   versions                     the machine and the tools
# The hot paths are also timed by Google Benchmark (printed, not kept: CPU time on a shared
# machine varies; the instruction counts are the figures to go by). Text outside the markers
# is never touched. Installs missing Debian packages when run as root.
#
#   ./scripts/bench.sh [--no-document]
set -euo pipefail
cd "$(dirname "$0")/.."

document=1
for arg in "$@"; do
  case "$arg" in
    --no-document) document=0 ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "usage: $0 [--no-document]" >&2; exit 2 ;;
  esac
done

. scripts/packages.sh
. scripts/markers.sh
ensure_packages cmake ninja-build g++ pkg-config libncurses-dev libvterm-dev libbenchmark-dev valgrind

dir=build/bench
tables="$dir/tables"
doc=docs/performance.md
mkdir -p "$tables"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSELLA_BUILD_TESTS=OFF \
  -DTESSELLA_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" --target tessella-micro tessella-flatness tessella-scenarios \
  tessella-document-bench
bin="$dir/bench"

# Replaces what stands between the markers of NAME in the document with FILE's lines.
splice() {
  splice_markers "$doc" bench "$1" "$2" || exit 1
}

# Google Benchmark's CSV of the document benchmark as a Markdown table.
document_table() {
  awk -F, '
    function unquote(s) { gsub(/"/, "", s); return s }
    function grouped(v,   digits, out) {
      digits = sprintf("%.0f", v); out = ""
      while (length(digits) > 3) { out = " " substr(digits, length(digits) - 2) out; digits = substr(digits, 1, length(digits) - 3) }
      return digits out
    }
    NR == 1 { for (i = 1; i <= NF; ++i) column[unquote($i)] = i; next }
    NR == 2 {
      print "| Benchmark | CPU time | Throughput | Index | Lines indexed | Peak memory |"
      print "|---|--:|--:|--:|--:|--:|"
    }
    {
      name = unquote($column["name"])
      sub(/\/iterations:[0-9]+$/, "", name)
      gsub(/sparse:0/, "text", name)
      gsub(/sparse:1/, "sparse", name)
      t = $column["cpu_time"] + 0; unit = $column["time_unit"]
      time = sprintf(t >= 100 ? "%.0f %s" : t >= 10 ? "%.1f %s" : "%.2f %s", t, unit)
      rate = $column["bytes_per_second"]
      rate = rate == "" ? "—" : sprintf("%.2f GiB/s", rate / 1073741824)
      kib = $column["index_KiB"]; lines = $column["lines"]; rss = $column["peak_rss_MiB"]
      printf "| `%s` | %s | %s | %s | %s | %s |\n", name, time, rate,
             kib == "" ? "—" : grouped(kib) " KiB", (lines == "" ? "—" : lines + 0 >= 1000000 ? sprintf("%.1f million", lines / 1e6) : grouped(lines)), rss == "" ? "—" : sprintf("%.1f MiB", rss)
    }
  '
}

echo "== hot paths, timed (Google Benchmark; not kept)"
"$bin/tessella-micro"
echo "== hot paths, instructions on both backends"
"$bin/tessella-micro" --instructions --goals "$tables/hotpaths-goals.md" | tee "$tables/hotpaths.md"
echo "== instructions against the number of windows"
"$bin/tessella-flatness" --goals "$tables/flatness-goals.md" | tee "$tables/flatness.md"
echo "== Tessella against ncurses + panel"
"$bin/tessella-scenarios" --svg docs/images/ratios.svg --goals "$tables/scenarios-goals.md" |
  tee "$tables/scenarios.md"
if [ "$document" = 1 ]; then
  echo "== the demo's file model on 1 GiB files"
  "$bin/tessella-document-bench" --benchmark_format=csv >"$tables/document.csv"
  document_table <"$tables/document.csv" | tee "$tables/document.md"
fi

cxx="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")"
os="$(. /etc/os-release && echo "${PRETTY_NAME:-$ID}")"
cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
{
  printf 'Made by `scripts/bench.sh` (a Release build) on %s, %s, %s: %s, ncurses %s, libvterm %s, %s, Google Benchmark %s.\n' \
    "$(date -u +%Y-%m-%d)" "$os" "${cpu:-an unknown CPU}" "$("$cxx" --version | head -n 1)" \
    "$(pkg-config --modversion ncursesw)" "$(pkg-config --modversion vterm)" \
    "$(valgrind --version)" "$(pkg-config --modversion benchmark 2>/dev/null || echo '(version unknown)')"
} >"$tables/versions.md"

splice hotpaths "$tables/hotpaths.md"
splice hotpaths-goals "$tables/hotpaths-goals.md"
splice flatness "$tables/flatness.md"
splice flatness-goals "$tables/flatness-goals.md"
splice scenarios "$tables/scenarios.md"
splice scenarios-goals "$tables/scenarios-goals.md"
[ "$document" = 1 ] && splice document "$tables/document.md"
splice versions "$tables/versions.md"
echo "== $doc written"
