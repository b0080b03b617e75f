// The demo's file model (examples/demo/document.c) on files of 1 GB: one of short lines (a
// megabyte of varied text repeated) and one sparse file, a single line of 1 GB of NULs
// followed by a short one. Each is opened, indexed to its last line, read there and
// searched; the index's size and the process's peak memory are reported beside the times,
// to show that memory does not grow with the file apart from the index.
//
//   tessella-document-bench [--document-mb=N] [Google Benchmark flags]
//
// N (default 1024) is the size of both files in MiB; they are written once into $TMPDIR
// (or /tmp) and removed at the end. CTest runs it on 8 MiB so that it cannot rot.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include "examples/demo/document.h"
}

namespace {

long long file_bytes = 1024LL << 20;
std::string text_path, sparse_path;
const char kTail[] = "the very last line, with a rare word: zyzzyva\n";

double peak_rss_mb() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A megabyte of lines of varied length, with tabs and UTF-8, repeated up to the size.
bool write_text_file(const std::string &path) {
    std::string chunk;
    char line[160];
    for (int i = 0; chunk.size() < (1u << 20) - 200; ++i) {
        int n = std::snprintf(line, sizeof line, "%d\tline of text \xC3\xA9t\xC3\xA9 %.*s\n", i,
                              i % 97, "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz"
                                      "0123456789abcdefghijklmnopqrstuvwxyz");
        chunk.append(line, static_cast<size_t>(n));
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    long long written = 0;
    while (written + static_cast<long long>(chunk.size()) + static_cast<long long>(sizeof kTail) <
           file_bytes) {
        std::fwrite(chunk.data(), 1, chunk.size(), f);
        written += static_cast<long long>(chunk.size());
    }
    std::fputs(kTail, f);
    return std::fclose(f) == 0;
}

// A hole of the whole size (one line of NULs, taking no disk), then the short last line.
bool write_sparse_file(const std::string &path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    off_t hole = static_cast<off_t>(file_bytes - static_cast<long long>(sizeof kTail));
    bool ok = pwrite(fd, "\n", 1, hole - 1) == 1 &&
              pwrite(fd, kTail, sizeof kTail - 1, hole) == static_cast<ssize_t>(sizeof kTail - 1);
    return close(fd) == 0 && ok;
}

document *open_or_fail(benchmark::State &state, const std::string &path) {
    char err[256] = "";
    document *d = doc_open(path.c_str(), err, sizeof err);
    if (!d) state.SkipWithError(err);
    return d;
}

const std::string &path_of(int which) { return which == 0 ? text_path : sparse_path; }

void report(benchmark::State &state, document *d) {
    state.counters["index_KiB"] = static_cast<double>(doc_index_bytes(d)) / 1024.0;
    state.counters["lines"] = static_cast<double>(doc_lines(d));
    state.counters["peak_rss_MiB"] = peak_rss_mb();
}

// The whole task a user does: open, jump to the last line, read a screen there, search for a
// word that only the last line has (from the top).
void BM_OpenJumpReadSearch(benchmark::State &state) {
    uint8_t cells[80];
    for (auto _ : state) {
        document *d = open_or_fail(state, path_of(static_cast<int>(state.range(0))));
        if (!d) return;
        long lines = doc_reach(d, LONG_MAX);
        for (long line = lines > 25 ? lines - 25 : 0; line < lines; ++line)
            benchmark::DoNotOptimize(doc_line_cells(d, line, 0, cells, 80));
        long col = -1;
        long found = doc_find(d, 0, -1, "zyzzyva", &col);
        if (found != lines - 1) state.SkipWithError("the word was not found on the last line");
        report(state, d);
        doc_close(d);
    }
    state.SetBytesProcessed(state.iterations() * file_bytes);
}
BENCHMARK(BM_OpenJumpReadSearch)->Arg(0)->Arg(1)->ArgName("sparse")->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Opening and the first screen: nothing is indexed beyond what the screen needs.
void BM_OpenFirstScreen(benchmark::State &state) {
    uint8_t cells[80];
    for (auto _ : state) {
        document *d = open_or_fail(state, text_path);
        if (!d) return;
        for (long line = 0; line < 25; ++line) benchmark::DoNotOptimize(doc_line_cells(d, line, 0, cells, 80));
        doc_close(d);
    }
}
BENCHMARK(BM_OpenFirstScreen)->Unit(benchmark::kMicrosecond);

// Indexing alone, in the steps a viewer takes while idle.
void BM_IndexInSteps(benchmark::State &state) {
    for (auto _ : state) {
        document *d = open_or_fail(state, path_of(static_cast<int>(state.range(0))));
        if (!d) return;
        while (doc_index_more(d, 1 << 20)) {
        }
        report(state, d);
        doc_close(d);
    }
    state.SetBytesProcessed(state.iterations() * file_bytes);
}
BENCHMARK(BM_IndexInSteps)->Arg(0)->Arg(1)->ArgName("sparse")->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Once indexed: a screen of 25 lines anywhere (here: a jump to the end) and a screen far to
// the right in the 1 GB line of the sparse file.
class Indexed : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State &state) override {
        char err[256];
        doc = doc_open(path_of(static_cast<int>(state.range(0))).c_str(), err, sizeof err);
        if (doc) doc_reach(doc, LONG_MAX);
    }
    void TearDown(const benchmark::State &) override {
        doc_close(doc);
        doc = nullptr;
    }
    document *doc = nullptr;
};

BENCHMARK_DEFINE_F(Indexed, ScreenAtTheEnd)(benchmark::State &state) {
    if (!doc) return state.SkipWithError("cannot open");
    uint8_t cells[80];
    long lines = doc_lines(doc);
    for (auto _ : state) {
        for (long line = lines > 25 ? lines - 25 : 0; line < lines; ++line)
            benchmark::DoNotOptimize(doc_line_cells(doc, line, 0, cells, 80));
    }
}
BENCHMARK_REGISTER_F(Indexed, ScreenAtTheEnd)->Arg(0)->Arg(1)->ArgName("sparse")
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_DEFINE_F(Indexed, FarRightInTheLongLine)(benchmark::State &state) {
    if (!doc) return state.SkipWithError("cannot open");
    uint8_t cells[80];
    long col = static_cast<long>(file_bytes * 9 / 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc_line_cells(doc, 0, col, cells, 80));
        col += 80;
    }
    state.counters["peak_rss_MiB"] = peak_rss_mb();
}
BENCHMARK_REGISTER_F(Indexed, FarRightInTheLongLine)->Arg(1)->ArgName("sparse")
    ->Unit(benchmark::kMicrosecond);

// Repeating a search ("n"): from the last match to the next one, which here is a screen away.
BENCHMARK_DEFINE_F(Indexed, SearchAgain)(benchmark::State &state) {
    if (!doc) return state.SkipWithError("cannot open");
    long line = 0, col = -1;
    for (auto _ : state) {
        line = doc_find(doc, line, col, "line of text", &col);
        if (line < 0) return state.SkipWithError("not found");
    }
}
BENCHMARK_REGISTER_F(Indexed, SearchAgain)->Arg(0)->ArgName("sparse")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--document-mb=", 14) == 0) {
            long long mb = std::atoll(argv[i] + 14);
            if (mb < 2 || mb > (1LL << 22)) {
                std::fprintf(stderr, "--document-mb: from 2 to %lld\n", 1LL << 22);
                return 2;
            }
            file_bytes = mb << 20;
        } else {
            args.push_back(argv[i]);
        }
    }
    const char *tmp = std::getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/tessella-document-bench." +
                       std::to_string(getpid());
    text_path = base + ".txt";
    sparse_path = base + ".sparse";
    if (!write_text_file(text_path) || !write_sparse_file(sparse_path)) {
        std::fprintf(stderr, "cannot write the files at %s.*\n", base.c_str());
        std::remove(text_path.c_str());
        std::remove(sparse_path.c_str());
        return 1;
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(text_path.c_str());
    std::remove(sparse_path.c_str());
    return 0;
}
