// The library on the terminal backend against a terminal emulator: wn_init starts it on a
// terminal of a size drawn from the input (the screen fitted to it, or the standard 80 x 25
// on it), then a sequence of the library's own calls drawn from the input opens, moves,
// sizes, hides and zooms windows, writes into their virtual screens, scrolls them, flies
// boxes and freezes and defrosts the screen. After each call (each one outermost, so that it
// presents on return) what the backend wrote, fed into libvterm, must show what the library
// has on its screen, the backend's model: characters, colours, the cursor's place and
// visibility. While no call of the caller's own drawing came since the last full redraw, the
// library's screen must also be the full recomposition of its records (the tests' oracle).
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tessella.h"
#include "terminal_view.h"
#include "tests/support/composition_oracle.h"

namespace f = ts::fuzz;
namespace p = ts::platform;

namespace {

constexpr int kHandles = 12;  // the windows the sequence keeps track of

struct Run {
    FuzzedDataProvider &in;
    f::Size terminal;
    f::Size screen;  // the library's, taken again after each call
    // The library keeps a window's name as the caller's pointer: names live the whole input.
    std::deque<std::string> &names;
    int16_t handles[kHandles];
    int count = 0;
    bool composed = true;  // no drawing of the caller's own since the last full redraw

    // A window: mostly one created here, sometimes any handle at all (bad ones too).
    int16_t window() {
        if (count > 0 && in.ConsumeIntegralInRange(0, 7) != 0)
            return handles[in.ConsumeIntegralInRange(0, count - 1)];
        return in.ConsumeIntegralInRange<int16_t>(-1, 20);
    }
    // A column or row around the screen: its edges, inside it, or a little past them.
    int16_t col() { return place(screen.cols); }
    int16_t row() { return place(screen.rows); }
    int16_t place(uint16_t side) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0: return 0;
            case 1: return static_cast<int16_t>(side - 1);
            case 2: return static_cast<int16_t>(side);
            case 3: return in.ConsumeIntegralInRange<int16_t>(-3, 3);
            default: return in.ConsumeIntegralInRange<int16_t>(0, static_cast<int16_t>(side + 2));
        }
    }
    int16_t delta() { return in.ConsumeIntegralInRange<int16_t>(-6, 6); }
    int16_t colour() { return in.ConsumeIntegralInRange<int16_t>(0, 15); }
    // Text with any byte in it, newlines and tabs among them.
    std::string text() { return in.ConsumeRandomLengthString(64); }
};

void create_window(Run &r) {
    int16_t vs_rows = r.in.ConsumeIntegralInRange<int16_t>(1, 60);
    int16_t vs_cols = r.in.ConsumeIntegralInRange<int16_t>(1, 160);
    int16_t x = r.col(), y = r.row();
    int16_t view_col = r.in.ConsumeIntegralInRange<int16_t>(0, 10);
    int16_t view_row = r.in.ConsumeIntegralInRange<int16_t>(0, 10);
    int16_t height = r.row(), width = r.col();
    int16_t border = r.in.ConsumeIntegralInRange<int16_t>(0, 5);
    const std::string &name = r.names.emplace_back(r.in.ConsumeRandomLengthString(12));
    int16_t w = wn_createw(vs_rows, vs_cols, x, y, view_col, view_row, height, width, 0, border,
                           name.c_str(), nullptr);
    if (w < 0) return;
    if (r.count < kHandles) {
        r.handles[r.count++] = w;
    } else {
        r.handles[r.in.ConsumeIntegralInRange(0, kHandles - 1)] = w;
    }
    if (r.in.ConsumeBool()) vs_clrvs(w, 0, r.colour(), r.colour());
}

// Makes one call of the library, chosen by the input.
void make_call(Run &r) {
    FuzzedDataProvider &in = r.in;
    switch (in.ConsumeIntegralInRange(0, 33)) {
        case 0: case 1: create_window(r); break;
        case 2: case 3: wn_openw(r.window()); break;
        case 4: { int16_t w = r.window(); wn_movew(w, r.delta(), r.delta()); break; }
        case 5: { int16_t w = r.window(); wn_sizet(w, 0, r.delta(), r.delta()); break; }
        case 6: wn_hidew(r.window()); break;
        case 7: wn_closew(r.window()); break;
        case 8: wn_delw(r.window()); break;
        case 9: wn_actw(r.window()); break;
        case 10: {
            int16_t w = r.window(), col = r.col(), row = r.row();
            int16_t length = in.ConsumeIntegralInRange<int16_t>(0, 80);
            int16_t fg = r.colour(), bg = r.colour();
            std::string s = r.text();
            vs_puts(w, 0, col, row, length, fg, bg, s.c_str());
            break;
        }
        case 11: {
            int16_t w = r.window(), col = r.col(), row = r.row(), fg = r.colour(), bg = r.colour();
            vs_putc(w, 0, col, row, fg, bg, in.ConsumeIntegral<uint8_t>());
            break;
        }
        case 12: case 13: {
            int16_t w = r.window(), fg = r.colour(), bg = r.colour();
            std::string s = r.text();
            vs_format(w, 0, fg, bg, s.c_str());
            break;
        }
        case 14: { int16_t w = r.window(); wn_scrollvs(w, 0, r.delta(), r.delta()); break; }
        case 15: wn_zoomw(); break;
        case 16: {
            int16_t a = r.col(), b = r.row(), c = r.row(), d = r.col();
            int16_t e = r.col(), g = r.row(), h = r.row(), k = r.col();
            uint16_t steps = in.ConsumeIntegralInRange<uint16_t>(0, 12);
            wn_flybox(a, b, c, d, e, g, h, k, steps, 0, nullptr, in.ConsumeIntegral<uint8_t>() & 15,
                      in.ConsumeIntegral<uint8_t>() & 7);
            break;
        }
        case 17: wn_freeze(); r.composed = false; break;
        case 18: {
            int16_t left = r.col(), top = r.row(), right = r.col(), bottom = r.row();
            wn_defrost(left, top, right, bottom);
            r.composed = false;
            break;
        }
        case 19: { int16_t w = r.window(); vs_clrvs(w, 0, r.colour(), r.colour()); break; }
        case 20: { int16_t w = r.window(); vs_locatecur(w, 0, r.col(), r.row()); break; }
        case 21: if (in.ConsumeBool()) wn_showcur(); else wn_hidecur(); break;
        case 22: {
            int16_t col = r.col(), row = r.row();
            uint8_t ch = in.ConsumeIntegral<uint8_t>();
            v_putchar(col, row, ch, in.ConsumeIntegral<uint8_t>());
            r.composed = false;
            break;
        }
        case 23: { int16_t col = r.col(); v_gotoxy(col, r.row()); break; }
        case 24: { int16_t w = r.window(); wn_locatew(w, r.col(), r.row()); break; }
        case 25: wn_redraw(); r.composed = frozen == 0; break;
        case 26: {
            int16_t w = r.window(), x1 = r.col(), y1 = r.row(), x2 = r.col(), y2 = r.row();
            int16_t ch = in.ConsumeIntegral<uint8_t>();
            vs_fillchar(w, 0, x1, y1, x2, y2, ch, r.colour(), r.colour());
            break;
        }
        case 27: {
            int16_t w = r.window(), x1 = r.col(), y1 = r.row(), x2 = r.col(), y2 = r.row();
            int16_t count = in.ConsumeIntegralInRange<int16_t>(-2, 8);
            if (in.ConsumeBool()) vs_insrow(w, 0, x1, y1, x2, y2, count, r.colour(), r.colour());
            else vs_delcolumn(w, 0, x1, y1, x2, y2, count, r.colour(), r.colour());
            break;
        }
        case 28: if (in.ConsumeBool()) wn_savescr(); else wn_restorescr(); r.composed = false; break;
        case 29: { int16_t w = r.window(); wn_togscroll(w, 0, in.ConsumeIntegral<uint8_t>() & 3); break; }
        case 30: {
            // The library's screen resized while the terminal keeps its size: what both have
            // must still agree. Bounded near the terminal's size, to keep each call cheap.
            auto side = [&](uint16_t terminal) {
                int most = std::min<int>(p::kMaxScreenSide, terminal * 2 + 3);
                return in.ConsumeIntegralInRange<int16_t>(1, static_cast<int16_t>(most));
            };
            int16_t cols = side(r.terminal.cols);
            ts_resize_screen(cols, side(r.terminal.rows));
            break;
        }
        case 31: {
            int16_t w = r.window();
            vs_putscenter(w, 0, r.text().c_str(), r.colour(), r.colour(), r.row());
            break;
        }
        case 32: {
            int16_t w = r.window(), t = in.ConsumeIntegralInRange<int16_t>(0, 2);
            wn_createt(w, nullptr, r.col(), r.row(), r.col(), r.row());
            if (in.ConsumeBool()) wn_opent(w, t); else wn_actt(w, t);
            break;
        }
        default: {
            int16_t w = r.window();
            if (in.ConsumeBool()) wn_togborder(w, in.ConsumeIntegralInRange<int16_t>(0, 5));
            else wn_chgcolor(w, r.colour(), r.colour());
            break;
        }
    }
}

// Whether every window has at least one row and column, as every call must leave it.
bool windows_have_sizes() {
    for (const wdw_rec *w : wdw)
        if (w && (w->height < 1 || w->width < 1)) return false;
    return true;
}

// The library's screen, the backend's model, against the full recomposition of the records.
void compare_with_composition(int call) {
    if (!windows_have_sizes()) {
        std::fprintf(stderr, "\n*** call %d: a window under one row or column\n", call);
        std::abort();
    }
    std::vector<uint8_t> composed = ts::oracle::composed_screen();
    p::terminal::Screen &model = const_cast<p::terminal::Screen &>(p::terminal::screen());
    if (composed.empty() || composed.size() != model.bytes()) return;
    std::vector<uint8_t> shown(model.cells(), model.cells() + model.bytes());
    std::string d = ts::oracle::picture_diff(shown, composed);
    if (d.empty()) return;
    std::fprintf(stderr, "\n*** call %d: the screen is not the full recomposition: %s\n", call, d.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    const f::Flavour &flavour = f::kFlavours[in.ConsumeIntegral<uint8_t>() % f::kFlavourCount];
    f::Size terminal_size = f::draw_size(in);
    bool fit = in.ConsumeIntegralInRange(0, 3) != 0;
    uint8_t settings = in.ConsumeIntegral<uint8_t>();
    std::deque<std::string> names;  // outlives the library's use of them, ended by the rig
    f::Rig rig(flavour, terminal_size);
    if (fit) ts_terminal_fit_screen(1);
    if (wn_init() != 0) return 0;
    // With error reports on, a line is typed before each call, so that a report's prompt
    // reads one and returns (a call may report more than once: a prompt that finds no line
    // returns at once); the report's text is then painted over.
    bool reports = (settings >> 2) % 4 == 0;
    error_flag = reports ? 1 : 0;
    rig.never_wait_for_input();
    scroll_bars_on = settings & 1;
    thumbwheels_on = (settings >> 1) & 1;
    f::Terminal terminal(terminal_size, flavour.utf8, rig.out());
    f::Size screen{static_cast<uint16_t>(physical_columns), static_cast<uint16_t>(physical_rows)};
    Run run{in, terminal_size, screen, names, {}, 0};
    terminal.take_output();
    f::compare(terminal, flavour, -1);
    int calls = f::rounds_for(terminal_size, 400);
    for (int call = 0; call < calls && in.remaining_bytes() > 0; ++call) {
        if (reports) rig.type("\n", 1);
        make_call(run);
        run.screen = {static_cast<uint16_t>(physical_columns), static_cast<uint16_t>(physical_rows)};
        terminal.take_output();
        f::compare(terminal, flavour, call);
        if (run.composed) compare_with_composition(call);
    }
    return 0;
}
