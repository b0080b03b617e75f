// The hot paths: writing into tiles, the visibility test, the full recomposition, the
// update after a move, and the terminal backend's present. Every allocation in the process
// is counted (malloc and its kin are replaced below, and operator new goes through malloc).
//
//   tessella-micro [Google Benchmark options]
//       each library call on the memory platform and on the terminal backend (".../terminal"),
//       timed, with the allocations per call; fails when an output call allocated.
//   tessella-micro --instructions [--goals FILE]
//       the CPU instructions per call of each, counted by callgrind on both backends, as a
//       Markdown table on standard output; the goals' verdicts go to the --goals file.
//   tessella-micro --count CASE BACKEND CALLS
//       the child that callgrind runs: sets the case up, then makes CALLS calls inside
//       bench_micro_measured and prints the allocations they made.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <thread>

#include "bench/common/callgrind.h"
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

// ---- The platforms the calls run on ----

enum class Backend : int { memory = 0, terminal = 1 };
constexpr const char *kBackendNames[2] = {"memory", "terminal"};

// Where the terminal backend writes: a pipe drained by a thread under Google Benchmark;
// /dev/null when callgrind counts (no second thread to keep apart).
int terminal_out_fd = -1;

// The terminal backend's test-only options: xterm-256color, 80 x 25, UTF-8, writing to
// terminal_out_fd and reading nothing.
void start_terminal_backend() {
    ts::platform::terminal::Options o;
    o.in_fd = open("/dev/null", O_RDONLY);
    o.out_fd = terminal_out_fd;
    o.term = "xterm-256color";
    o.utf8 = 1;
    o.signals = false;
    o.cols = 80;
    o.rows = 25;
    ts::platform::terminal::start(o);
    ts::platform::select(ts::platform::terminal::backend());
}

// The library started on one platform, with no scroll bars and a hidden cursor.
void start_library(Backend backend) {
    ts_reset();
    if (backend == Backend::memory) ts_use_memory(80, 25, 5);
    else start_terminal_backend();
    wn_init();
    error_flag = 0;
    scroll_bars_on = thumbwheels_on = 0;
    wn_hidecur();
}

// The terminal backend alone, its session open and the first picture sent.
void start_backend_alone(Backend) {
    ts_reset();
    start_terminal_backend();
    ts::platform::open_session();
    ts::platform::present();
}

// ---- The cases: a set-up and one call each ----

constexpr char kNames[12][16] = {" Window 0 ", " Window 1 ", " Window 2 ", " Window 3 ",
                                 " Window 4 ", " Window 5 ", " Window 6 ", " Window 7 ",
                                 " Window 8 ", " Window 9 ", " Window 10 ", " Window 11 "};

// The stack of the comparison run: 12 windows of 30 x 10, each 4 columns right and 1 row
// below the one before; window 11 on top and active.
void open_stack() {
    for (int i = 0; i < 12; ++i) {
        int16_t w = wn_createw(10, 30, static_cast<int16_t>(3 + 4 * i), static_cast<int16_t>(2 + i),
                               1, 1, 10, 30, 0, 5, kNames[i], nullptr);
        vs_clrvs(w, 0, 7, 1);
        for (int16_t j = 1; j <= 10; ++j) vs_puts(w, 0, 1, j, 30, 7, 1, "text of a window line");
        wn_openw(w);
    }
}

// What the calls work on; set by the cases' set-ups.
int16_t window = -1;
int16_t column = 0;
int flip = 0;
char texts[2][81];
uint8_t cells[2][80 * 25 * 2];

void set_up_putc_visible() {
    window = wn_createw(10, 30, 10, 5, 1, 1, 10, 30, 0, 5, " Putc ", nullptr);
    wn_openw(window);
}
// Along the row, one cell per call; the character changes with each pass, so that every
// call changes a cell on the screen.
void call_putc_visible() {
    column = static_cast<int16_t>(column % 30 + 1);
    if (column == 1) flip ^= 1;
    benchmark::DoNotOptimize(vs_putc(window, 0, column, 5, 7, 1, flip ? 'x' : 'y'));
}

// 80 cells into a tile that shows 78 of them (a screen-wide window).
void set_up_puts_80_visible() {
    window = wn_createw(10, 80, 1, 5, 1, 1, 10, 78, 0, 5, " Puts ", nullptr);
    wn_openw(window);
    for (int i = 0; i < 80; ++i) texts[0][i] = static_cast<char>('a' + i % 26), texts[1][i] = static_cast<char>('A' + i % 26);
    texts[0][80] = texts[1][80] = '\0';
}
void call_puts_80_visible() {
    flip ^= 1;
    benchmark::DoNotOptimize(vs_puts(window, 0, 1, 3, 80, 7, 1, texts[flip]));
}

// A row of a tile that the windows above cover in part: the per-cell path.
void set_up_puts_covered() {
    open_stack();
    std::strcpy(texts[0], "abcdefghijklmnopqrstuvwxyzabcd");
    std::strcpy(texts[1], "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
}
void call_puts_covered() {
    flip ^= 1;
    benchmark::DoNotOptimize(vs_puts(5, 0, 1, 5, 30, 7, 1, texts[flip]));
}

// A cell of the bottom window with 50 windows above it, none of which covers the cell.
void set_up_showslp_50_above() {
    window = wn_createw(10, 30, 2, 2, 1, 1, 10, 30, 0, 5, " Bottom ", nullptr);
    wn_openw(window);
    for (int i = 0; i < 50; ++i) {
        int16_t w = wn_createw(5, 20, static_cast<int16_t>(40 + i % 10), static_cast<int16_t>(5 + i % 10),
                               1, 1, 5, 20, 0, 5, nullptr, nullptr);
        wn_openw(w);
    }
}
void call_showslp_50_above() { benchmark::DoNotOptimize(k_showslp(window, 0, 3, 3)); }

// The full recomposition of the stack, frozen (it saves the block under the active window
// anew each time).
void set_up_redraw_12() {
    open_stack();
    wn_freeze();
}
void call_redraw_12() { wn_redraw(); }

// The active window one column left, then back: the update driver repaints both places.
void set_up_move() {
    open_stack();
    column = 1;
}
void call_move() {
    column = static_cast<int16_t>(-column);
    benchmark::DoNotOptimize(wn_movew(11, column, 0));
}

// The backend alone: one cell changed, then present.
void call_present_one_cell() {
    cells[0][0] = cells[0][0] == 'a' ? 'b' : 'a';
    cells[0][1] = 0x1F;
    ts::platform::vio_wrt_cell_str(cells[0], 2, 12, 40);
    ts::platform::present();
}

// The backend alone: every cell of the screen changes (box lines, text and blanks in three
// colours).
void set_up_full_repaint() {
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 80 * 25; ++i) {
            int col = i % 80;
            cells[k][i * 2] = static_cast<uint8_t>(col < 30 ? 0xC4 : col < 60 ? 'a' + (i + k) % 26 : ' ');
            cells[k][i * 2 + 1] = static_cast<uint8_t>(k ? 0x1F : col < 60 ? 0x17 : 0x30);
        }
}
void call_full_repaint() {
    flip ^= 1;
    ts::platform::vio_wrt_cell_str(cells[flip], sizeof cells[flip], 0, 0);
    ts::platform::present();
}

void nothing() {}

struct Case {
    const char *name;
    const char *what;
    bool output;        // an output call: it must not allocate
    bool backend_only;  // the terminal backend's own calls, without the library
    void (*start)(Backend);
    void (*set_up)();
    void (*call)();
};

const Case kCases[] = {
    {"BM_vs_putc_visible", "`vs_putc` into a wholly visible tile", true, false, start_library,
     set_up_putc_visible, call_putc_visible},
    {"BM_vs_puts_80_visible", "an 80-cell `vs_puts` into a wholly visible, screen-wide tile", true,
     false, start_library, set_up_puts_80_visible, call_puts_80_visible},
    {"BM_vs_puts_covered", "a 30-cell `vs_puts` into a tile covered in part (the per-cell path)",
     true, false, start_library, set_up_puts_covered, call_puts_covered},
    {"BM_k_showslp_50_above", "`k_showslp` with 50 windows above", false, false, start_library,
     set_up_showslp_50_above, call_showslp_50_above},
    {"BM_wn_redraw_12", "`wn_redraw` of the 12-window stack, frozen", false, false, start_library,
     set_up_redraw_12, call_redraw_12},
    {"BM_k_updatescr_after_move", "`wn_movew` of the active window, one column (the update driver)",
     false, false, start_library, set_up_move, call_move},
    {"BM_present_one_cell", "the backend alone: one cell written, then present", true, true,
     start_backend_alone, nothing, call_present_one_cell},
    {"BM_present_full_repaint", "the backend alone: all 2 000 cells changed, then present", true,
     true, start_backend_alone, set_up_full_repaint, call_full_repaint},
};

const Case *find_case(const std::string &name) {
    for (const Case &c : kCases)
        if (name == c.name) return &c;
    return nullptr;
}

// ---- Google Benchmark ----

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

// Runs the timed loop of `state` over the case's call and reports the allocations per call;
// an output call must make none.
void run_case(benchmark::State &state, const Case &c, Backend backend) {
    DrainedPipe pipe;
    terminal_out_fd = pipe.write_fd();
    c.start(backend);
    c.set_up();
    c.call();  // the first call may grow buffers once
    long before = allocations.load();
    for (auto _ : state) c.call();
    long made = allocations.load() - before;
    ts_reset();
    if (!BENCH_COUNTS_ALLOCATIONS) return;
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    if (c.output && made > 0) output_allocated = true;
}

void register_benchmarks() {
    for (const Case &c : kCases) {
        if (c.backend_only) {
            benchmark::RegisterBenchmark(c.name, [&c](benchmark::State &s) { run_case(s, c, Backend::terminal); });
            continue;
        }
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State &s) { run_case(s, c, Backend::memory); });
        benchmark::RegisterBenchmark((std::string(c.name) + "/terminal").c_str(),
                                     [&c](benchmark::State &s) { run_case(s, c, Backend::terminal); });
    }
}

// ---- Instructions by callgrind ----

// The calls callgrind counts: everything made inside this function.
extern "C" __attribute__((noinline)) void bench_micro_measured(void (*call)(), long calls) {
    for (long k = 0; k < calls; ++k) call();
    asm volatile("" ::: "memory");
}

// The child: set up, one call outside the count (buffers may grow once), then `calls`
// counted ones; prints the allocations they made.
int count_child(const std::string &name, const std::string &backend_name, long calls) {
    const Case *c = find_case(name);
    if (!c || calls < 0 || (backend_name != "memory" && backend_name != "terminal")) return 2;
    terminal_out_fd = open("/dev/null", O_WRONLY);
    c->start(backend_name == "memory" ? Backend::memory : Backend::terminal);
    c->set_up();
    c->call();
    long before = allocations.load();
    bench_micro_measured(c->call, calls);
    long made = allocations.load() - before;
    ts_reset();
    std::printf("allocations %ld\n", made);
    return 0;
}

constexpr long kCountedCalls = 200;

struct Count {
    double instructions = -1;  // per call
    double allocations = -1;   // per call
};

// The instructions per call of a case inside bench_micro_measured, and its allocations.
Count count(const Case &c, Backend backend) {
    std::string out;
    long n = bench::callgrind_instructions(
        bench::self_path(), {"--count", c.name, kBackendNames[static_cast<int>(backend)], std::to_string(kCountedCalls)},
        "bench_micro_measured", &out);
    Count result;
    if (n < 0) return result;
    result.instructions = static_cast<double>(n) / kCountedCalls;
    long made = 0;
    if (std::sscanf(out.c_str(), "allocations %ld", &made) == 1)
        result.allocations = static_cast<double>(made) / kCountedCalls;
    return result;
}

// The instructions per call of the terminal backend's present alone, after each call of
// the case: the presents of a run with the calls, less those of a run without them (the
// set-up presents too; callgrind counts the same every time).
double present_instructions(const Case &c) {
    auto run = [&c](long calls) {
        return bench::callgrind_instructions(bench::self_path(), {"--count", c.name, "terminal", std::to_string(calls)},
                                             "ts::platform::present()");
    };
    long with = run(kCountedCalls), without = run(0);
    if (with < 0 || without < 0) return -1;
    return static_cast<double>(with - without) / kCountedCalls;
}

std::string figure(double v) {
    if (v < 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    std::string digits = text, out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string allocation_figure(double v) {
    if (v < 0) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

constexpr double kPresentGoal = 300;

int instructions_table(const char *goals_path) {
    std::printf("| Benchmark | What | Instr. memory | Instr. terminal | Allocations per call (memory / terminal) |\n"
                "|---|---|--:|--:|--:|\n");
    bool output_allocates = false, measured = true;
    for (const Case &c : kCases) {
        Count memory = c.backend_only ? Count{} : count(c, Backend::memory);
        Count terminal = count(c, Backend::terminal);
        if (terminal.instructions < 0 || (!c.backend_only && memory.instructions < 0)) measured = false;
        if (c.output && (memory.allocations > 0 || terminal.allocations > 0)) output_allocates = true;
        std::printf("| `%s` | %s | %s | %s | %s / %s |\n", c.name, c.what,
                    c.backend_only ? "—" : figure(memory.instructions).c_str(),
                    figure(terminal.instructions).c_str(),
                    c.backend_only ? "—" : allocation_figure(memory.allocations).c_str(),
                    allocation_figure(terminal.allocations).c_str());
        std::fflush(stdout);
    }
    double present = present_instructions(kCases[0]);
    std::printf("| `BM_vs_putc_visible`, present only | the terminal backend's present after each one-cell "
                "`vs_putc` into a wholly visible tile | — | %s | — |\n",
                figure(present).c_str());
    FILE *g = goals_path ? std::fopen(goals_path, "w") : nullptr;
    if (goals_path && !g) return 1;
    if (g) {
        std::fprintf(g, "- **No allocation on any output call: %s** (`vs_putc`, `vs_puts` and present, "
                        "both backends; allocations per call in the table below).\n",
                     !measured ? "not measured" : output_allocates ? "not met" : "met");
        std::fprintf(g, "- **The backend's present of a one-cell change ≤ %.0f instructions: %s** (%s "
                        "instructions per present after a `vs_putc` into a wholly visible tile).\n",
                     kPresentGoal, present < 0 ? "not measured" : present <= kPresentGoal ? "met" : "not met",
                     figure(present).c_str());
        std::fclose(g);
    }
    return measured ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 5 && std::strcmp(argv[1], "--count") == 0)
        return count_child(argv[2], argv[3], std::atol(argv[4]));
    if (argc >= 2 && std::strcmp(argv[1], "--instructions") == 0) {
        const char *goals = argc == 4 && std::strcmp(argv[2], "--goals") == 0 ? argv[3] : nullptr;
        if (argc != 2 && !goals) {
            std::fprintf(stderr, "usage: %s --instructions [--goals FILE]\n", argv[0]);
            return 2;
        }
        return instructions_table(goals);
    }
    register_benchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (output_allocated) std::fprintf(stderr, "an output call allocated memory\n");
    return output_allocated ? 1 : 0;
}
