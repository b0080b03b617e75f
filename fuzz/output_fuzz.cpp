// The terminal backend's output against a terminal emulator: random cell writes, cursor
// moves and shapes go into the backend's model; after each present, what the backend wrote,
// fed into libvterm, must show the model (characters, colours, cursor place and visibility).
// The terminal type and UTF-8 choice come from the first input byte.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_glyphs.h"
#include "tessella_platform.h"

namespace p = ts::platform;

namespace {

constexpr int kRows = 25, kCols = 80;

// PC colour order to the terminal's: red and blue swap places, so do cyan and brown.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VT100 line-drawing characters as libvterm shows them, for the screen characters that
// have a form there (the backend uses them when the terminal has no UTF-8).
struct LineDrawing {
    uint8_t ch;
    char32_t shown;
};
constexpr LineDrawing kLineDrawing[] = {
    {0xB3, U'│'}, {0xBA, U'│'}, {0xC4, U'─'}, {0xCD, U'─'}, {0xDA, U'┌'}, {0xC9, U'┌'},
    {0xD5, U'┌'}, {0xD6, U'┌'}, {0xBF, U'┐'}, {0xBB, U'┐'}, {0xB8, U'┐'}, {0xB7, U'┐'},
    {0xC0, U'└'}, {0xC8, U'└'}, {0xD4, U'└'}, {0xD3, U'└'}, {0xD9, U'┘'}, {0xBC, U'┘'},
    {0xBE, U'┘'}, {0xBD, U'┘'}, {0xC3, U'├'}, {0xCC, U'├'}, {0xC6, U'├'}, {0xC7, U'├'},
    {0xB4, U'┤'}, {0xB9, U'┤'}, {0xB5, U'┤'}, {0xB6, U'┤'}, {0xC2, U'┬'}, {0xCB, U'┬'},
    {0xD1, U'┬'}, {0xD2, U'┬'}, {0xC1, U'┴'}, {0xCA, U'┴'}, {0xCF, U'┴'}, {0xD0, U'┴'},
    {0xC5, U'┼'}, {0xCE, U'┼'}, {0xD8, U'┼'}, {0xD7, U'┼'}, {0xB0, U'▒'}, {0xB1, U'▒'},
    {0xF8, U'°'}, {0xF1, U'±'}, {0xF3, U'⩽'}, {0xF2, U'⩾'}, {0xE3, U'π'},
    {0x9C, U'£'}, {0x04, U'◆'}, {0xFA, U'·'}, {0xF9, U'·'}, {0x07, U'·'},
};

struct Flavour {
    const char *term;
    bool utf8;
    int colours;  // 16: bright colours as colours; 8: bright foreground as bold
};
constexpr Flavour kFlavours[] = {
    {"xterm-256color", true, 16}, {"xterm-256color", false, 16}, {"screen", true, 8},
    {"screen", false, 8},         {"no-such-terminal-type", false, 16},
};

// The character a cell must show; 0 when any printable ASCII stand-in will do. The dark
// shade (the thumbwheel's thumb) is the block of the terminal's set where it has one, else
// the diamond, so that it stands out of its track, the light shade.
char32_t expected_char(uint8_t ch, bool utf8) {
    if (utf8) return ch == 0 ? U' ' : p::cp437_to_unicode(ch);
    if (ch == 0 || ch == 0x20 || ch == 0xFF) return U' ';
    if (ch > 0x20 && ch < 0x7F) return ch;
    if (ch == 0xB2) return p::terminal::caps().acs['0'] ? U'0' : U'◆';
    for (const LineDrawing &l : kLineDrawing)
        if (l.ch == ch) return l.shown;
    return 0;
}

class Terminal {
  public:
    Terminal(bool utf8) {
        vt_ = vterm_new(kRows, kCols);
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

    void feed(const std::string &bytes) {
        vterm_input_write(vt_, bytes.data(), bytes.size());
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
    bool cursor_visible = true;

  private:
    static int on_prop(VTermProp prop, VTermValue *value, void *user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Terminal *>(user)->cursor_visible = value->boolean;
        return 1;
    }
    VTerm *vt_ = nullptr;
    VTermScreen *screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
};

[[noreturn]] void fault(int round, int row, int col, const char *what, long a, long b) {
    std::fprintf(stderr, "\n*** round %d row %d col %d: %s (%ld, %ld)\n", round, row, col, what, a, b);
    std::abort();
}

// Compares the terminal with the model, cell by cell.
void compare(const Terminal &t, const Flavour &f, int round) {
    const p::terminal::Screen &model = p::terminal::screen();
    const uint8_t *cells = const_cast<p::terminal::Screen &>(model).cells();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            uint8_t ch = cells[(r * model.cols() + c) * 2], attr = cells[(r * model.cols() + c) * 2 + 1];
            VTermScreenCell got = t.cell(r, c);
            uint32_t shown = got.chars[0] ? got.chars[0] : ' ';
            char32_t want = expected_char(ch, f.utf8);
            bool char_ok = want ? shown == want : shown > 0x20 && shown < 0x7F;
            if (!char_ok) fault(round, r, c, "character (model, shown)", ch, static_cast<long>(shown));
            if (got.width != 1) fault(round, r, c, "cell width", got.width, 1);
            int fg = attr & 15, bg = attr >> 4;
            int want_fg = f.colours >= 16 ? kAnsi[fg & 7] + (fg & 8 ? 8 : 0) : kAnsi[fg & 7];
            int want_bg = f.colours >= 16 ? kAnsi[bg & 7] + (bg & 8 ? 8 : 0) : kAnsi[bg & 7];
            bool bold = f.colours < 16 && (fg & 8);
            // With 8 colours, colour n on n + 8 is sent swapped, reversed and bold.
            bool reverse = f.colours < 16 && p::terminal::collides_in_eight(attr);
            if (reverse) {
                std::swap(want_fg, want_bg);
                bold = true;
            }
            int got_fg = VTERM_COLOR_IS_INDEXED(&got.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&got.fg) ? got.fg.indexed.idx : -1;
            int got_bg = VTERM_COLOR_IS_INDEXED(&got.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&got.bg) ? got.bg.indexed.idx : -1;
            if (got_fg != want_fg) fault(round, r, c, "foreground (attribute, shown)", attr, got_fg);
            if (got_bg != want_bg) fault(round, r, c, "background (attribute, shown)", attr, got_bg);
            if (static_cast<bool>(got.attrs.bold) != bold) fault(round, r, c, "bold (attribute, shown)", attr, got.attrs.bold);
            if (static_cast<bool>(got.attrs.reverse) != reverse) fault(round, r, c, "reverse (attribute, shown)", attr, got.attrs.reverse);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    const Flavour &f = kFlavours[in.ConsumeIntegral<uint8_t>() % 5];
    ts_reset();
    int out = memfd_create("output-fuzz", 0);
    int keys[2];
    if (out < 0 || pipe(keys) != 0) std::abort();
    p::terminal::Options options;
    options.in_fd = keys[0];
    options.out_fd = out;
    options.term = f.term;
    options.utf8 = f.utf8 ? 1 : 0;
    options.signals = false;
    options.cols = kCols;
    options.rows = kRows;
    p::terminal::start(options);
    p::select(p::terminal::backend());
    p::open_session();
    Terminal terminal(f.utf8);
    off_t read_at = 0;
    auto take_output = [&] {
        std::string bytes;
        char chunk[8192];
        for (ssize_t n; (n = pread(out, chunk, sizeof chunk, read_at)) > 0;) {
            bytes.append(chunk, static_cast<size_t>(n));
            read_at += n;
        }
        terminal.feed(bytes);
    };
    take_output();
    bool shown = true;
    for (int round = 0; round < 64 && in.remaining_bytes() > 0; ++round) {
        int changes = in.ConsumeIntegralInRange(0, 8);
        for (int i = 0; i < changes; ++i) {
            uint8_t run[2 * 100];
            uint16_t cells = in.ConsumeIntegralInRange<uint16_t>(1, 100);
            uint8_t attr = in.ConsumeIntegral<uint8_t>();
            for (uint16_t k = 0; k < cells; ++k) {
                run[k * 2] = in.ConsumeIntegral<uint8_t>();
                run[k * 2 + 1] = in.ConsumeBool() ? attr : in.ConsumeIntegral<uint8_t>();
            }
            // Rows and columns a little past the screen too: those cells are dropped.
            p::vio_wrt_cell_str(run, static_cast<uint16_t>(cells * 2), in.ConsumeIntegralInRange<uint16_t>(0, kRows + 2),
                                in.ConsumeIntegralInRange<uint16_t>(0, kCols + 2));
        }
        uint16_t row = in.ConsumeIntegralInRange<uint16_t>(0, kRows - 1);
        uint16_t col = in.ConsumeIntegralInRange<uint16_t>(0, kCols - 1);
        p::vio_set_cur_pos(row, col);
        if (in.ConsumeIntegralInRange(0, 7) == 0) {
            p::CursorInfo shape;
            shape.start = in.ConsumeIntegralInRange<uint16_t>(0, 15);
            shape.end = in.ConsumeIntegralInRange<uint16_t>(0, 15);
            shown = in.ConsumeBool();
            shape.attr = shown ? 0 : -1;
            p::vio_set_cur_type(&shape);
        }
        p::present();
        take_output();
        compare(terminal, f, round);
        if (terminal.cursor_visible != shown) fault(round, row, col, "cursor visible (want, shown)", shown, terminal.cursor_visible);
        if (shown) {
            VTermPos at = terminal.cursor();
            if (at.row != row || at.col != col) fault(round, row, col, "cursor (row, col)", at.row, at.col);
        }
    }
    ts_reset();
    close(out);
    close(keys[0]);
    close(keys[1]);
    return 0;
}
