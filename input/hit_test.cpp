// Hit testing: which window, tile and element of a window lie under a 1-based screen
// position. wn_whereon runs the element tests in a fixed order; each is exported on its own.
// Positions are compared unsigned everywhere except in the window search.
#include <climits>
#include <cmath>
#include <cstring>

#include "core/api.h"
#include "core/checks.h"
#include "core/display_walk.h"
#include "core/handles.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_window;

namespace ts::input {

namespace {

using U = uint16_t;
constexpr U u(int v) noexcept { return static_cast<U>(v); }

// The frame of a window: left and right columns, top and bottom rows.
struct Frame {
    U left, right, top, bottom;
};

Frame frame_of(const wdw_rec &w) noexcept {
    return {u(w.x), u(w.x + w.width + 1), u(w.y), u(w.y + w.height + 1)};
}

// The rows of an open tile: its first and last row and the row below it.
struct Rows {
    U first, last, below;
};

Rows rows_of(const wdw_rec &w, const tile_rec &t) noexcept {
    int first = w.y + t.row_off + 1;
    int last = w.y + t.row_off + t.height;
    return {u(first), u(last), u(last + 1)};
}

bool vertical_bar(const tile_rec &t) noexcept { return t.scroll_bars != 0 && t.scroll_bars != 1; }
bool horizontal_bar(const tile_rec &t) noexcept { return t.scroll_bars != 0 && t.scroll_bars != 2; }
bool vertical_wheel(const tile_rec &t) noexcept { return t.thumbwheels != 0 && t.thumbwheels != 1; }
bool horizontal_wheel(const tile_rec &t) noexcept { return t.thumbwheels != 0 && t.thumbwheels != 2; }

// Cells from the start of a thumbwheel's travel: the span in single precision times the
// position in double, rounded to single precision, truncated. A span below 0 (a track too
// short to draw) gives a negative offset; kNoWheel marks a position that gives no number.
constexpr int kNoWheel = INT_MIN;

int wheel_offset(int span, double position) noexcept {
    float product = static_cast<float>(static_cast<double>(static_cast<float>(span)) * position);
    if (!(product > -32769.0f && product < 32768.0f)) return kNoWheel;
    return static_cast<int>(std::trunc(product));
}

// Whether (x, y) lies on a name drawn in `row` by the frame code.
bool on_name(const wdw_rec &w, const char *name, uint8_t pos, U row, U x, U y) noexcept {
    if (!name || y != row) return false;
    Frame f = frame_of(w);
    long n = static_cast<long>(std::strlen(name));
    if (n > w.width - 2) n = w.width - 2;
    long s = f.left + 1;
    if (pos == 1) s = f.left + 1 + (w.width - n - 2) / 2;
    else if (pos == 2) s = static_cast<long>(f.right) - n - 2;
    return x >= u(static_cast<int>(s + 1)) && x <= u(static_cast<int>(s + n)) && n > 0;
}

// The window and tile records for a tile test, or null.
const tile_rec *tile_for(int16_t w, int16_t t, const wdw_rec **win) noexcept {
    *win = core::window_at(w);
    return core::tile_at(*win, t);
}

// Whether (x, y) lies in the frame rectangle of `w`, compared signed.
bool inside_signed(const wdw_rec &w, int16_t x, int16_t y) noexcept {
    return x >= w.x && x <= w.x + w.width + 1 && y >= w.y && y <= w.y + w.height + 1;
}

}  // namespace

}  // namespace ts::input

namespace in = ts::input;
using in::U;
using in::u;

// A window-element test: the frame of window `w` as f, the point as x and y.
#define TS_WINDOW_TEST(name, condition)                                       \
    int16_t name(int16_t w, int16_t px, int16_t py) {                         \
        TS_ENTRY;                                                             \
        const wdw_rec *win = ts::core::window_at(w);                          \
        if (!win) return 0;                                                   \
        [[maybe_unused]] in::Frame f = in::frame_of(*win);                    \
        U x = u(px), y = u(py);                                               \
        return (condition) ? 1 : 0;                                           \
    }

// A tile-element test: also the tile as tile and its rows as r.
#define TS_TILE_TEST(name, condition)                                         \
    int16_t name(int16_t w, int16_t t, int16_t px, int16_t py) {              \
        TS_ENTRY;                                                             \
        const wdw_rec *win;                                                   \
        const tile_rec *tile = in::tile_for(w, t, &win);                      \
        if (!tile) return 0;                                                  \
        [[maybe_unused]] in::Frame f = in::frame_of(*win);                    \
        [[maybe_unused]] in::Rows r = in::rows_of(*win, *tile);               \
        U x = u(px), y = u(py);                                               \
        return (condition) ? 1 : 0;                                           \
    }

extern "C" {

TS_WINDOW_TEST(wn_isonulc, x == f.left && y == f.top)
TS_WINDOW_TEST(wn_isonurc, x == f.right && y == f.top)
TS_WINDOW_TEST(wn_isonlrc, x == f.right && y == f.bottom)
TS_WINDOW_TEST(wn_isonllc, x == f.left && y == f.bottom)
TS_WINDOW_TEST(wn_isonubar, y == f.top && f.left < x && x < f.right)
TS_WINDOW_TEST(wn_isonlbar, y == f.bottom && f.left < x && x < f.right)
TS_WINDOW_TEST(wn_isonnamew, in::on_name(*win, win->name, win->name_pos, f.top, x, y))

TS_TILE_TEST(wn_isonsbu, in::vertical_bar(*tile) && x == f.right && y == r.first)
TS_TILE_TEST(wn_isonsbd, in::vertical_bar(*tile) && x == f.right && y == r.last)
TS_TILE_TEST(wn_isonsbl, in::horizontal_bar(*tile) && x == u(f.left + 1) && y == r.below)
TS_TILE_TEST(wn_isonsbr, in::horizontal_bar(*tile) && x == u(f.right - 1) && y == r.below)
TS_TILE_TEST(wn_isonvlbar, x == f.left && r.first <= y && y <= r.last)
TS_TILE_TEST(wn_isonvrbar, x == f.right && r.first <= y && y <= r.last)
TS_TILE_TEST(wn_isonhbar, y == r.below && f.left < x && x <= u(f.right - 1))
TS_TILE_TEST(wn_isonlelb, x == f.left && y == r.below)
TS_TILE_TEST(wn_isonrelb, x == f.right && y == r.below)
TS_TILE_TEST(wn_isonnamet, in::on_name(*win, tile->name, tile->name_pos, r.below, x, y))

// The vertical thumbwheel sits in the right frame column, k cells below the up arrow.
TS_TILE_TEST(wn_isonvtw,
             in::vertical_wheel(*tile) && in::vertical_bar(*tile) &&
                 in::wheel_offset(tile->height - 3, tile->vthumb) != in::kNoWheel && x == f.right &&
                 y == u(r.first + 1 + in::wheel_offset(tile->height - 3, tile->vthumb)))

// The horizontal thumbwheel sits in the row below the tile, k cells right of the left arrow.
TS_TILE_TEST(wn_isonhtw,
             in::horizontal_wheel(*tile) && in::horizontal_bar(*tile) &&
                 in::wheel_offset(win->width - 3, tile->hthumb) != in::kNoWheel && y == r.below &&
                 x == u(f.left + 2 + in::wheel_offset(win->width - 3, tile->hthumb)))

int16_t wn_isonwdw(int16_t x, int16_t y, int16_t *w) {
    TS_ENTRY;
    // The active window is on top wherever it stands in the list, even when hidden.
    if (const wdw_rec *active = ts::core::active_window(); active && in::inside_signed(*active, x, y)) {
        if (w) *w = active_wdw;
        return 1;
    }
    int16_t found = TS_NO_WINDOW;
    ts::core::for_each_shown_top_down([&](int16_t h, const wdw_rec &n) {
        if (!in::inside_signed(n, x, y)) return true;
        found = h;
        return false;
    });
    if (found == TS_NO_WINDOW) return 0;
    if (w) *w = found;
    return 1;
}

int16_t wn_isontile(int16_t w, uint8_t *t, int16_t px, int16_t py) {
    TS_ENTRY;
    // Reported under "wn_togscrollrng", the name this operation has always printed.
    const wdw_rec *win = checked_window(w, Op::togscrollrng); if (!win) return TS_BAD_WINDOW;
    in::Frame f = in::frame_of(*win);
    U x = u(px), y = u(py);
    if (x < f.left || x > f.right) return 0;
    int guard = TS_MAX_TILES;
    for (uint8_t slot = win->first_tile; guard-- > 0;) {
        const tile_rec *tile = ts::core::tile_at(win, slot);
        if (!tile) break;
        if (t) *t = slot;
        if (y <= in::rows_of(*win, *tile).below) break;
        slot = tile->next_tile;
    }
    return 1;
}

int16_t wn_isonvs(int16_t w, int16_t t, int16_t *px, int16_t *py) {
    TS_ENTRY;
    const wdw_rec *win;
    const tile_rec *tile = in::tile_for(w, t, &win);
    if (!tile || !px || !py) return 0;
    in::Frame f = in::frame_of(*win);
    in::Rows r = in::rows_of(*win, *tile);
    int e = win->border == 0 ? 1 : 0;
    int top = e && ts::core::tile_byte(t) == win->first_tile ? 1 : 0;
    U x = u(*px), y = u(*py);
    bool across = u(f.left - e) < x && x < u(f.right + e);
    bool down = u(r.first - 1 - top) < y && y < u(r.below + e);
    if (!across || !down) return 0;
    *px = static_cast<int16_t>(*px - f.left - 1 + e + tile->view_col);
    *py = static_cast<int16_t>(*py - r.first + top + tile->view_row);
    return 1;
}

int16_t wn_whereon(int16_t *w, uint8_t *t, int16_t *x, int16_t *y) {
    TS_ENTRY;
    if (!x || !y) return 0;
    int16_t h;
    if (!wn_isonwdw(*x, *y, &h)) return 0;
    if (w) *w = h;
    uint8_t tile = t ? *t : 0;
    wn_isontile(h, &tile, *x, *y);
    if (t) *t = tile;
    if (wdw[h]->border) {
        using Test = int16_t (*)(int16_t, int16_t, int16_t, int16_t);
        struct Step {
            int16_t code;
            int16_t (*window_test)(int16_t, int16_t, int16_t);
            Test tile_test;
        };
        static constexpr Step kOrder[] = {
            {1, wn_isonulc, nullptr},   {2, wn_isonurc, nullptr},  {3, wn_isonlrc, nullptr},
            {4, wn_isonllc, nullptr},   {11, nullptr, wn_isonsbu}, {12, nullptr, wn_isonsbd},
            {13, nullptr, wn_isonsbl},  {14, nullptr, wn_isonsbr}, {18, nullptr, wn_isonvtw},
            {19, nullptr, wn_isonhtw},  {5, wn_isonnamew, nullptr}, {6, wn_isonubar, nullptr},
            {7, nullptr, wn_isonnamet}, {10, nullptr, wn_isonvlbar}, {15, nullptr, wn_isonlelb},
            {16, nullptr, wn_isonrelb}, {8, nullptr, wn_isonhbar},  {9, nullptr, wn_isonvrbar},
        };
        for (const Step &step : kOrder) {
            bool hit = step.window_test ? step.window_test(h, *x, *y) : step.tile_test(h, tile, *x, *y);
            if (hit) return step.code;
        }
    }
    return wn_isonvs(h, tile, x, y) ? 17 : 0;
}

}  // extern "C"
