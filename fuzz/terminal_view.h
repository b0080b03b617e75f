// What the output fuzzers share: a libvterm terminal of any size that reads what the terminal
// backend wrote, the terminal flavours, the screen sizes drawn from the input, and the check
// that the terminal shows the backend's model (characters, colours, cursor place and
// visibility).
#pragma once

#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_glyphs.h"
#include "tests/support/terminal_look.h"
#include "tessella_platform.h"

namespace ts::fuzz {

namespace p = ts::platform;

using ts::test::expected_char;
using ts::test::expected_look;
using ts::test::Flavour;
using ts::test::kFlavourCount;
using ts::test::kFlavours;
using ts::test::Look;

struct Size {
    uint16_t cols, rows;
};

// A screen size from the input: mostly the edges (one cell, one column, one row, the
// largest side the backend takes) and the usual screens, else any size it takes.
inline Size draw_size(FuzzedDataProvider &in) {
    constexpr uint16_t kMax = p::kMaxScreenSide;
    static constexpr Size kSizes[] = {{1, 1},   {1, 25},   {80, 1},    {2, 2},     {80, 25},
                                      {132, 50}, {1, kMax}, {kMax, 1}, {3, 3},     {40, 12},
                                      {kMax, 2}, {2, kMax}, {300, 120}, {kMax, kMax}};
    constexpr size_t kTable = sizeof kSizes / sizeof kSizes[0];
    size_t pick = in.ConsumeIntegralInRange<size_t>(0, kTable + 1);
    if (pick < kTable) return kSizes[pick];
    // Each side up to a bound of its own, so that small screens, where the edges are close
    // together, come as often as large ones.
    static constexpr uint16_t kBounds[] = {4, 40, 200, kMax};
    uint16_t cols = in.ConsumeIntegralInRange<uint16_t>(1, kBounds[in.ConsumeIntegralInRange(0, 3)]);
    return {cols, in.ConsumeIntegralInRange<uint16_t>(1, kBounds[in.ConsumeIntegralInRange(0, 3)])};
}

// How many checked rounds a screen of this size gets: each round compares every cell, so the
// largest screens get a few and the small ones many.
inline int rounds_for(Size size, int most) {
    long cells = static_cast<long>(size.cols) * size.rows;
    long budget = 1024L * 1024 / cells;
    return static_cast<int>(budget < 2 ? 2 : budget > most ? most : budget);
}

// A libvterm terminal that reads the backend's output from a memory file.
class Terminal {
  public:
    Terminal(Size size, bool utf8, int out_fd) : size_(size), out_fd_(out_fd) {
        vt_ = vterm_new(size.rows, size.cols);
        vterm_set_utf8(vt_, utf8);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        callbacks_.settermprop = &Terminal::on_prop;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~Terminal() { vterm_free(vt_); }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    // Feeds in everything the backend wrote since the last call.
    void take_output() {
        char chunk[8192];
        for (ssize_t n; (n = pread(out_fd_, chunk, sizeof chunk, read_at_)) > 0;) {
            vterm_input_write(vt_, chunk, static_cast<size_t>(n));
            read_at_ += n;
        }
        vterm_screen_flush_damage(screen_);
    }
    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        return c;
    }
    VTermPos cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }
    Size size() const { return size_; }
    bool cursor_visible = true;

  private:
    static int on_prop(VTermProp prop, VTermValue *value, void *user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Terminal *>(user)->cursor_visible = value->boolean;
        return 1;
    }
    Size size_;
    int out_fd_;
    off_t read_at_ = 0;
    VTerm *vt_ = nullptr;
    VTermScreen *screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
};

[[noreturn]] inline void fault(int round, int row, int col, const char *what, long a, long b) {
    std::fprintf(stderr, "\n*** round %d row %d col %d: %s (%ld, %ld)\n", round, row, col, what, a, b);
    std::abort();
}

// Compares one cell of the terminal with a model cell.
inline void compare_cell(const Terminal &t, const Flavour &f, int round, int r, int c, uint8_t ch, uint8_t attr) {
    VTermScreenCell got = t.cell(r, c);
    uint32_t shown = got.chars[0] ? got.chars[0] : ' ';
    char32_t want = expected_char(ch, f.utf8);
    bool char_ok = want ? shown == want : shown > 0x20 && shown < 0x7F;
    if (!char_ok) fault(round, r, c, "character (model, shown)", ch, static_cast<long>(shown));
    if (got.width != 1) fault(round, r, c, "cell width", got.width, 1);
    Look want_look = expected_look(attr, f.colours);
    int want_fg = want_look.fg, want_bg = want_look.bg;
    bool bold = want_look.bold, reverse = want_look.reverse;
    int got_fg = VTERM_COLOR_IS_INDEXED(&got.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&got.fg) ? got.fg.indexed.idx : -1;
    int got_bg = VTERM_COLOR_IS_INDEXED(&got.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&got.bg) ? got.bg.indexed.idx : -1;
    if (got_fg != want_fg) fault(round, r, c, "foreground (attribute, shown)", attr, got_fg);
    if (got_bg != want_bg) fault(round, r, c, "background (attribute, shown)", attr, got_bg);
    if (static_cast<bool>(got.attrs.bold) != bold) fault(round, r, c, "bold (attribute, shown)", attr, got.attrs.bold);
    if (static_cast<bool>(got.attrs.reverse) != reverse)
        fault(round, r, c, "reverse (attribute, shown)", attr, got.attrs.reverse);
}

// Compares the terminal with the backend's model, cell by cell over the area both have,
// then the cursor: shown where the model has it when its shape is not hidden and it is in
// that area, else hidden.
inline void compare(const Terminal &t, const Flavour &f, int round) {
    p::terminal::Screen &model = const_cast<p::terminal::Screen &>(p::terminal::screen());
    const uint8_t *cells = model.cells();
    int rows = std::min<int>(model.rows(), t.size().rows);
    int cols = std::min<int>(model.cols(), t.size().cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            size_t at = (static_cast<size_t>(r) * model.cols() + static_cast<size_t>(c)) * 2;
            compare_cell(t, f, round, r, c, cells[at], cells[at + 1]);
        }
    int row = model.cursor_row(), col = model.cursor_col();
    bool shown = model.shape().attr != -1 && row < rows && col < cols;
    if (t.cursor_visible != shown) fault(round, row, col, "cursor visible (want, shown)", shown, t.cursor_visible);
    if (!shown) return;
    VTermPos at = t.cursor();
    if (at.row != row || at.col != col) fault(round, row, col, "cursor (row, col)", at.row, at.col);
}

// The terminal backend started on a memory file and a pipe, at a size, as the fuzzers use it.
class Rig {
  public:
    Rig(const Flavour &f, Size size) {
        ts_reset();
        out_ = memfd_create("output-fuzz", 0);
        if (out_ < 0 || pipe(keys_) != 0) std::abort();
        p::terminal::Options options;
        options.in_fd = keys_[0];
        options.out_fd = out_;
        options.term = f.term;
        options.utf8 = f.utf8 ? 1 : 0;
        options.signals = false;
        options.cols = size.cols;
        options.rows = size.rows;
        p::terminal::start(options);
        p::select(p::terminal::backend());
    }
    ~Rig() {
        ts_reset();
        close(out_);
        close(keys_[0]);
        close(keys_[1]);
    }
    Rig(const Rig &) = delete;
    Rig &operator=(const Rig &) = delete;
    int out() const { return out_; }
    // Reads of the backend's input find it empty instead of waiting.
    void never_wait_for_input() {
        if (fcntl(keys_[0], F_SETFL, fcntl(keys_[0], F_GETFL) | O_NONBLOCK) != 0) std::abort();
    }
    // Bytes for the backend's input, as if typed.
    void type(const char *bytes, size_t length) {
        if (write(keys_[1], bytes, length) != static_cast<ssize_t>(length)) std::abort();
    }

  private:
    int out_ = -1;
    int keys_[2] = {-1, -1};
};

}  // namespace ts::fuzz
