// How the cost of output and stacking calls grows with the number of windows: N windows
// (1, 8, 32, 128) of 40 x 20 cells on an 80 x 25 memory screen, cascaded so that each one
// overlaps all those below it. The bottom window keeps a strip of four columns that no other
// window covers; the top window is wholly visible. For each case and N the CPU instructions
// per call are counted by callgrind, collecting only inside bench_flat_measured.
//
//   tessella-flatness [--goals FILE]
//       the table (Markdown) on standard output, the goals' verdicts to the --goals file.
//   tessella-flatness --quick
//       every case at every N, natively and briefly, each call's result checked (the CI run).
//   tessella-flatness --count CASE N CALLS
//       the child that callgrind runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/callgrind.h"
#include "tessella_platform.h"

namespace {

constexpr int kWindowCounts[] = {1, 8, 32, 128};
constexpr int kCountsGiven = 4;
constexpr int16_t kFrameRows = 20, kFrameCols = 40;
constexpr int16_t kRows = kFrameRows - 2, kCols = kFrameCols - 2;
// Windows above the bottom one start this many columns right of it: its strip.
constexpr int16_t kStrip = 4;

// The stack, bottom first, as the raise case rotates it.
std::vector<int16_t> stack;
int flip = 0;

// Window i's first interior cell (0-based screen column and row). Window 0 is at the top
// left; the others cascade over 36 columns and 6 rows to the right of its strip, so that the
// frames always overlap and stay on the screen.
int16_t interior_x(int i) { return static_cast<int16_t>(i == 0 ? 1 : 1 + kStrip + (i - 1) % 36); }
int16_t interior_y(int i) { return static_cast<int16_t>(i == 0 ? 1 : 1 + (i - 1) % 6); }

void open_windows(int count) {
    ts_reset();
    ts_use_memory(80, 25, 5);
    wn_init();
    error_flag = 0;
    scroll_bars_on = thumbwheels_on = 0;
    wn_hidecur();
    stack.clear();
    for (int i = 0; i < count; ++i) {
        int16_t w = wn_createw(kRows, kCols, interior_x(i), interior_y(i), 1, 1, kRows, kCols, 0, 5,
                               nullptr, nullptr);
        vs_clrvs(w, 0, 7, 1);
        for (int16_t r = 1; r <= kRows; ++r) vs_puts(w, 0, 1, r, kCols, 7, 1, "text of a window line");
        wn_openw(w);
        stack.push_back(w);
    }
}

int16_t top() { return stack.back(); }
int16_t bottom() { return stack.front(); }

const char kTexts[2][21] = {"abcdefghijklmnopqrst", "ABCDEFGHIJKLMNOPQRST"};

// Each call returns the library's result; below 0 is a failure.
int16_t putc_visible() {
    flip ^= 1;
    return vs_putc(top(), 0, 10, 5, 7, 1, flip ? 'a' : 'b');
}
// Column 2 of the bottom window is in its uncovered strip.
int16_t putc_covered() {
    flip ^= 1;
    return vs_putc(bottom(), 0, 2, 5, 7, 1, flip ? 'a' : 'b');
}
int16_t puts_visible() {
    flip ^= 1;
    return vs_puts(top(), 0, 5, 7, 20, 7, 1, kTexts[flip]);
}
// Columns 1 to 3 of the row are in the strip, 4 to 20 under other windows.
int16_t puts_covered() {
    flip ^= 1;
    return vs_puts(bottom(), 0, 1, 7, 20, 7, 1, kTexts[flip]);
}
// The bottom window raised to the top: after N calls the stack is as it was.
int16_t raise_bottom() {
    int16_t w = bottom();
    stack.erase(stack.begin());
    stack.push_back(w);
    return wn_openw(w);
}
// The bottom window one column right, then back.
int16_t move_bottom() {
    flip ^= 1;
    int16_t r = wn_movew(bottom(), static_cast<int16_t>(flip ? 1 : -1), 0);
    return r == -101 ? 0 : r;
}

struct Case {
    const char *name;
    const char *what;
    int16_t (*call)();
    bool needs_cover;  // the window written into must be covered: not with one window alone
    bool stacking;     // raise or move: its goal compares 128 windows with 8
};

const Case kCases[] = {
    {"putc_visible", "`vs_putc`, wholly visible tile (top window)", putc_visible, false, false},
    {"putc_covered", "`vs_putc`, partly covered tile (bottom window, its strip)", putc_covered, true, false},
    {"puts_visible", "`vs_puts` of 20 characters, wholly visible tile", puts_visible, false, false},
    {"puts_covered", "`vs_puts` of 20 characters, partly covered tile (3 shown, 17 covered)", puts_covered, true,
     false},
    {"raise", "`wn_openw` of the bottom window (the stack rotates)", raise_bottom, false, true},
    {"move", "`wn_movew` of the bottom window one column and back", move_bottom, false, true},
};

// The calls counted: a multiple of every N, so that the rotating stack ends as it began.
constexpr long kCalls = 256;

extern "C" __attribute__((noinline)) long bench_flat_measured(int16_t (*call)(), long calls) {
    long failures = 0;
    for (long k = 0; k < calls; ++k) failures += call() < 0;
    asm volatile("" ::: "memory");
    return failures;
}

const Case *find_case(const std::string &name) {
    for (const Case &c : kCases)
        if (name == c.name) return &c;
    return nullptr;
}

// Sets up N windows, makes one round of calls uncounted (buffers may grow once; the stack
// rotates back), then `calls` counted ones. 0 when every call succeeded.
int run_case(const Case &c, int count, long calls) {
    open_windows(count);
    long failures = 0;
    for (long k = 0; k < kCalls; ++k) failures += c.call() < 0;
    failures += bench_flat_measured(c.call, calls);
    ts_reset();
    if (failures) std::fprintf(stderr, "%s with %d windows: %ld calls failed\n", c.name, count, failures);
    return failures ? 1 : 0;
}

int quick() {
    int result = 0;
    for (const Case &c : kCases)
        for (int n : kWindowCounts)
            if (!(c.needs_cover && n == 1)) result |= run_case(c, n, 8);
    return result;
}

std::string figure(double v) {
    if (v < 0) return "—";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    std::string digits = text, out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

double ratio(double a, double b) { return a >= 0 && b > 0 ? a / b : -1; }

std::string ratio_text(double r) {
    if (r < 0) return "—";
    char text[32];
    std::snprintf(text, sizeof text, r < 100 ? "%.2f" : "%.0f", r);
    return text;
}

constexpr double kOutputGrowthGoal = 1.10, kStackingGoal = 2.0;

struct Measured {
    const Case *c;
    double per_call[kCountsGiven];
    double growth;      // 128 windows against 1 (8 where one window cannot be covered)
    double against_8;   // 128 windows against 8
    bool growth_from_8;
};

// "name 1.02 (from 8 windows)" for the verdicts.
std::string verdict_figure(const Measured &m, double r, bool from_8) {
    return std::string(m.c->name) + " " + ratio_text(r) + (from_8 ? " (from 8 windows)" : "");
}

void print_goals(FILE *g, const std::vector<Measured> &all) {
    bool output_ok = true, stacking_ok = true, measured = true;
    std::string output_figures, stacking_figures;
    for (const Measured &m : all) {
        if (!m.c->stacking) {
            if (m.growth < 0) measured = false;
            else if (m.growth > kOutputGrowthGoal) output_ok = false;
            output_figures += (output_figures.empty() ? "" : ", ") + verdict_figure(m, m.growth, m.growth_from_8);
        } else {
            if (m.against_8 < 0) measured = false;
            else if (m.against_8 > kStackingGoal) stacking_ok = false;
            stacking_figures += (stacking_figures.empty() ? "" : ", ") + verdict_figure(m, m.against_8, false);
        }
    }
    auto word = [measured](bool ok) { return !measured ? "not measured" : ok ? "met" : "not met"; };
    std::fprintf(g, "- **`vs_putc` and `vs_puts` grow by at most 10 %% from 1 to 128 windows: %s** "
                    "(instructions at 128 windows / at 1: %s).\n",
                 word(output_ok), output_figures.c_str());
    std::fprintf(g, "- **Raising and moving a lower window cost at 128 windows at most 2 × their cost at 8: %s** "
                    "(instructions at 128 windows / at 8: %s).\n",
                 word(stacking_ok), stacking_figures.c_str());
}

int table(const char *goals_path) {
    std::printf("| Case | What | N = 1 | N = 8 | N = 32 | N = 128 | 128 / 1 | 128 / 8 |\n"
                "|---|---|--:|--:|--:|--:|--:|--:|\n");
    std::vector<Measured> all;
    bool ok = true;
    for (const Case &c : kCases) {
        Measured m{&c, {}, -1, -1, false};
        for (int k = 0; k < kCountsGiven; ++k) {
            int n = kWindowCounts[k];
            m.per_call[k] = -1;
            if (c.needs_cover && n == 1) continue;
            long total = bench::callgrind_instructions(
                bench::self_path(), {"--count", c.name, std::to_string(n), std::to_string(kCalls)},
                "bench_flat_measured");
            if (total < 0) ok = false;
            else m.per_call[k] = static_cast<double>(total) / kCalls;
        }
        m.growth_from_8 = c.needs_cover;
        m.growth = ratio(m.per_call[3], m.per_call[c.needs_cover ? 1 : 0]);
        m.against_8 = ratio(m.per_call[3], m.per_call[1]);
        std::printf("| `%s` | %s | %s | %s | %s | %s | %s | %s |\n", c.name, c.what, figure(m.per_call[0]).c_str(),
                    figure(m.per_call[1]).c_str(), figure(m.per_call[2]).c_str(), figure(m.per_call[3]).c_str(),
                    c.needs_cover ? "—" : ratio_text(m.growth).c_str(), ratio_text(m.against_8).c_str());
        std::fflush(stdout);
        all.push_back(m);
    }
    if (goals_path) {
        FILE *g = std::fopen(goals_path, "w");
        if (!g) return 1;
        print_goals(g, all);
        std::fclose(g);
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 5 && std::strcmp(argv[1], "--count") == 0) {
        const Case *c = find_case(argv[2]);
        int n = std::atoi(argv[3]);
        long calls = std::atol(argv[4]);
        if (!c || n < 1 || n > 200 || calls < 0) return 2;
        return run_case(*c, n, calls);
    }
    if (argc == 2 && std::strcmp(argv[1], "--quick") == 0) return quick();
    if (argc == 1) return table(nullptr);
    if (argc == 3 && std::strcmp(argv[1], "--goals") == 0) return table(argv[2]);
    std::fprintf(stderr, "usage: %s [--goals FILE] | --quick | --count CASE N CALLS\n", argv[0]);
    return 2;
}
