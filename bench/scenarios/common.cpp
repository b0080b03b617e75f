// The scenarios' data, generated the same way for both libraries, and the recorder.
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "scenarios.h"

namespace bench {

namespace {

constexpr const char *kPadSet =
    " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,;:!?-+*/=()[]<>#";

// CPU time of the whole process in nanoseconds; time spent waiting is not counted.
long cpu_now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000L + t.tv_nsec;
}

long written(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

}  // namespace

void title(int i, char out[16]) noexcept { std::snprintf(out, 16, " Window %d ", i); }

// The label comes first and letters fill the row to kInnerCols: for i = 2, j = 3 it takes 16
// characters, and position 16 gets (6 + 15 + 16) % 26 = 11, an 'l'.
void line(int i, int j, char out[kInnerCols + 1]) noexcept {
    int n = std::snprintf(out, kInnerCols + 1, "window %d line %d ", i, j);
    for (int p = n; p < kInnerCols; ++p) out[p] = static_cast<char>('a' + (3 * i + 5 * j + p) % 26);
    out[kInnerCols] = '\0';
}

// Words of 1 to 9 letters, a space after each but every 7th, which ends its line.
const char *typed_text() noexcept {
    static char text[kTextLength + 1];
    // The first word has at least one letter, so a nonzero first byte means the text is already
    // generated.
    if (text[0]) return text;
    // The fixed seed gives every process the same text, which the expected picture relies on.
    uint32_t s = 12345;
    auto rng = [&s] {
        s = s * 1103515245u + 12345u;
        return static_cast<int>((s >> 16) & 0x7fff);
    };
    int n = 0;
    for (int w = 1; n < kTextLength; ++w) {
        int len = 1 + rng() % 9;
        for (int k = 0; k < len && n < kTextLength; ++k) text[n++] = static_cast<char>('a' + rng() % 26);
        if (n < kTextLength) text[n++] = w % 7 == 0 ? '\n' : ' ';
    }
    text[kTextLength] = '\0';
    return text;
}

char pad_char(int row, int col) noexcept {
    if (col < kPadLabel) {
        char label[16];
        std::snprintf(label, sizeof label, "row %03d ", row);
        return label[col];
    }
    // Row 2, column 20 gives 262 + 620 + 6 = 888, and 888 % 80 = 8 picks 'h'.
    return kPadSet[(row * 131 + col * 31 + (row * col) % 17) % 80];
}

// Past the label, cyan bands ten columns wide repeat every thirty and move three columns left per
// row: 30 to 39 in row 0, 27 to 36 in row 1.
bool pad_cyan(int row, int col) noexcept { return col < kPadLabel || (col + 3 * row) / 10 % 3 == 0; }

void Recorder::begin() noexcept {
    start = written(fd);
    updates = 0;
    // Holds the starting time until end() turns it into a duration; read last, so that the fstat
    // above stays out of it.
    cpu_ns = cpu_now();
}

void Recorder::update() noexcept {
    // Stores the file size after the update, not the update's own length. With record off, as
    // under callgrind, the fstat is skipped too.
    if (record && updates < sizeof ends / sizeof ends[0]) ends[updates++] = written(fd);
}

void Recorder::end() noexcept { cpu_ns = cpu_now() - cpu_ns; }

// Callgrind finds the measured part by this symbol, hence the C name and no inlining. The barrier
// after the call keeps it from becoming a tail call, so this frame stays on the stack while the
// work runs.
extern "C" __attribute__((noinline)) void bench_measured_region(Work work, void *context) {
    work(context);
    asm volatile("" ::: "memory");
}

int run_child(Side side, Scenario s, bool utf8, int data_fd, int report_fd, bool record) {
    // Must precede setlocale, which reads the locale from the environment.
    setenv("LC_ALL", utf8 ? "C.UTF-8" : "C", 1);
    std::setlocale(LC_ALL, "");
    auto rec = std::make_unique<Recorder>();
    rec->fd = data_fd;
    rec->record = record;
    side(s, utf8, *rec);
    auto size = static_cast<ssize_t>(sizeof *rec);
    // The driver copies these raw bytes into its own Recorder and rejects any other size, so both
    // programs must agree on the struct's layout.
    return write(report_fd, rec.get(), sizeof *rec) == size ? 0 : 1;
}

int child_main(int argc, char **argv, Side side) {
    if (argc != 8 || std::strcmp(argv[1], "--child") != 0) {
        std::fprintf(stderr, "usage: %s --child LIB SCENARIO UTF8 DATA_FD REPORT_FD RECORD\n", argv[0]);
        return 2;
    }
    int scenario = std::atoi(argv[3]);
    if (scenario < 0 || scenario >= kScenarios) return 2;
    return run_child(side, static_cast<Scenario>(scenario), std::atoi(argv[4]) != 0,
                     std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]) != 0);
}

}  // namespace bench
