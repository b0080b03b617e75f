// The hot paths under Google Benchmark: writing into tiles, the visibility test, the full
// recomposition, the update after a move, and the terminal backend's present. Every
// allocation in the process is counted (malloc and its kin are replaced below, and
// operator new goes through malloc); each benchmark reports the allocations per call, and
// the program fails when an output call allocated.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/platform.h"
#include "platform/terminal_backend.h"
#include "tessella_platform.h"

// ---- Allocation counting --------------------------------------------------------------------

// Under AddressSanitizer the allocator belongs to the sanitizer: nothing is counted there.
#if defined(__SANITIZE_ADDRESS__)
#define BENCH_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef BENCH_COUNTS_ALLOCATIONS
#define BENCH_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> allocations{0};
bool output_allocated = false;
}  // namespace

#if BENCH_COUNTS_ALLOCATIONS
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}

extern "C" {
void *malloc(size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void *realloc(void *p, size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void *memalign(size_t align, size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(align, n);
}
void *aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
int posix_memalign(void **p, size_t align, size_t n) {
    *p = memalign(align, n);
    return *p ? 0 : 12;
}
void free(void *p) { __libc_free(p); }
}
#endif

namespace {

// Runs the timed loop of `state` over `body` and reports the allocations per call; an
// output call (`output`) must make none.
template <typename Body>
void measure(benchmark::State &state, bool output, Body body) {
    body();  // the first call may grow buffers once
    long before = allocations.load();
    for (auto _ : state) body();
    long made = allocations.load() - before;
    if (!BENCH_COUNTS_ALLOCATIONS) return;
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    if (output && made > 0) output_allocated = true;
}

// ---- Scenes on the memory screen ----

constexpr char kNames[12][16] = {" Window 0 ", " Window 1 ", " Window 2 ", " Window 3 ",
                                 " Window 4 ", " Window 5 ", " Window 6 ", " Window 7 ",
                                 " Window 8 ", " Window 9 ", " Window 10 ", " Window 11 "};

void start_memory() {
    ts_reset();
    ts_use_memory(80, 25, 5);
    wn_init();
    error_flag = 0;
    scroll_bars_on = thumbwheels_on = 0;
    wn_hidecur();
}

// The stack of the comparison run: 12 windows of 30 x 10, each 4 columns right and 1 row
// below the one before; window 11 on top and active.
void open_stack(int count = 12) {
    for (int i = 0; i < count; ++i) {
        int16_t w = wn_createw(10, 30, static_cast<int16_t>(3 + 4 * (i % 12)),
                               static_cast<int16_t>(2 + i % 12), 1, 1, 10, 30, 0, 5,
                               kNames[i % 12], nullptr);
        vs_clrvs(w, 0, 7, 1);
        for (int16_t j = 1; j <= 10; ++j) vs_puts(w, 0, 1, j, 30, 7, 1, "text of a window line");
        wn_openw(w);
    }
}

void BM_vs_putc_visible(benchmark::State &state) {
    start_memory();
    int16_t w = wn_createw(10, 30, 10, 5, 1, 1, 10, 30, 0, 5, " Putc ", nullptr);
    wn_openw(w);
    int16_t col = 0;
    measure(state, true, [&] {
        col = static_cast<int16_t>(col % 30 + 1);
        benchmark::DoNotOptimize(vs_putc(w, 0, col, 5, 7, 1, 'x' + col % 2));
    });
}
BENCHMARK(BM_vs_putc_visible);

// 80 cells into a tile that shows 78 of them (a screen-wide window).
void BM_vs_puts_80_visible(benchmark::State &state) {
    start_memory();
    int16_t w = wn_createw(10, 80, 1, 5, 1, 1, 10, 78, 0, 5, " Puts ", nullptr);
    wn_openw(w);
    char text[2][81];
    for (int i = 0; i < 80; ++i) text[0][i] = 'a' + i % 26, text[1][i] = 'A' + i % 26;
    text[0][80] = text[1][80] = '\0';
    int k = 0;
    measure(state, true, [&] {
        k ^= 1;
        benchmark::DoNotOptimize(vs_puts(w, 0, 1, 3, 80, 7, 1, text[k]));
    });
}
BENCHMARK(BM_vs_puts_80_visible);

// A row of a tile that the windows above cover in part: the per-cell path.
void BM_vs_puts_covered(benchmark::State &state) {
    start_memory();
    open_stack();
    char text[2][31] = {"abcdefghijklmnopqrstuvwxyzabcd", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"};
    int k = 0;
    measure(state, true, [&] {
        k ^= 1;
        benchmark::DoNotOptimize(vs_puts(5, 0, 1, 5, 30, 7, 1, text[k]));
    });
}
BENCHMARK(BM_vs_puts_covered);

// A cell of the bottom window with 50 windows above it, none of which covers the cell.
void BM_k_showslp_50_above(benchmark::State &state) {
    start_memory();
    int16_t bottom = wn_createw(10, 30, 2, 2, 1, 1, 10, 30, 0, 5, " Bottom ", nullptr);
    wn_openw(bottom);
    for (int i = 0; i < 50; ++i) {
        int16_t w = wn_createw(5, 20, static_cast<int16_t>(40 + i % 10),
                               static_cast<int16_t>(5 + i % 10), 1, 1, 5, 20, 0, 5, nullptr,
                               nullptr);
        wn_openw(w);
    }
    measure(state, false, [&] { benchmark::DoNotOptimize(k_showslp(bottom, 0, 3, 3)); });
}
BENCHMARK(BM_k_showslp_50_above);

void BM_wn_redraw_12(benchmark::State &state) {
    start_memory();
    open_stack();
    wn_freeze();
    measure(state, false, [] { wn_redraw(); });  // saves the block under the active window anew
    wn_defrost(1, 1, 80, 25);
}
BENCHMARK(BM_wn_redraw_12);

// The active window one column left, then back: the update driver repaints both places.
void BM_k_updatescr_after_move(benchmark::State &state) {
    start_memory();
    open_stack();
    int16_t dx = 1;
    measure(state, false, [&] {  // saves the block under the active window anew
        dx = static_cast<int16_t>(-dx);
        benchmark::DoNotOptimize(wn_movew(11, dx, 0));
    });
}
BENCHMARK(BM_k_updatescr_after_move);

// ---- The terminal backend into a pipe ----

// A pipe whose reading end is drained by a thread, so that writes never wait for long.
class DrainedPipe {
  public:
    DrainedPipe() {
        if (pipe(fds_) != 0) std::abort();
        reader_ = std::thread([this] {
            char chunk[65536];
            while (read(fds_[0], chunk, sizeof chunk) > 0) {
            }
        });
    }
    ~DrainedPipe() {
        close(fds_[1]);
        reader_.join();
        close(fds_[0]);
    }
    int write_fd() const { return fds_[1]; }

  private:
    int fds_[2] = {-1, -1};
    std::thread reader_;
};

void start_terminal(int fd) {
    ts_reset();
    ts::platform::terminal::Options o;
    o.in_fd = open("/dev/null", O_RDONLY);
    o.out_fd = fd;
    o.term = "xterm-256color";
    o.utf8 = 1;
    o.signals = false;
    o.cols = 80;
    o.rows = 25;
    ts::platform::terminal::start(o);
    ts::platform::select(ts::platform::terminal::backend());
    ts::platform::open_session();
    ts::platform::present();
}

void BM_present_one_cell(benchmark::State &state) {
    DrainedPipe pipe;
    start_terminal(pipe.write_fd());
    uint8_t cell[2] = {'a', 0x1F};
    measure(state, true, [&] {
        cell[0] = cell[0] == 'a' ? 'b' : 'a';
        ts::platform::vio_wrt_cell_str(cell, 2, 12, 40);
        ts::platform::present();
    });
    ts_reset();
}
BENCHMARK(BM_present_one_cell);

// Every cell of the screen changes: box lines, text and blanks in three colours.
void BM_present_full_repaint(benchmark::State &state) {
    DrainedPipe pipe;
    start_terminal(pipe.write_fd());
    static uint8_t screens[2][80 * 25 * 2];
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 80 * 25; ++i) {
            int col = i % 80;
            screens[k][i * 2] = static_cast<uint8_t>(col < 30 ? 0xC4 : col < 60 ? 'a' + (i + k) % 26 : ' ');
            screens[k][i * 2 + 1] = static_cast<uint8_t>(k ? 0x1F : col < 60 ? 0x17 : 0x30);
        }
    int k = 0;
    measure(state, true, [&] {
        k ^= 1;
        ts::platform::vio_wrt_cell_str(screens[k], sizeof screens[k], 0, 0);
        ts::platform::present();
    });
    ts_reset();
}
BENCHMARK(BM_present_full_repaint);

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (output_allocated) std::fprintf(stderr, "an output call allocated memory\n");
    return output_allocated ? 1 : 0;
}
