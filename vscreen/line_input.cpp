// vs_gets: reads one line from the console into a buffer, echoing into a tile at its cursor;
// typing, backspace and Enter only. With the scroll flag the viewport follows the cursor
// right and down.
#include "core/api.h"
#include "core/checks.h"
#include "core/handles.h"
#include "core/report.h"
#include "platform/platform.h"
#include "render/tile_mapping.h"
#include "vscreen/cursor_step.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::vscreen {

namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kFirstAccepted = 32;
constexpr uint8_t kLastAccepted = 168;

// One vs_gets call: the window, the tile, the echo colours and the buffer filled so far.
struct LineInput {
    int16_t w, t;
    wdw_rec &win;
    tile_rec &tile;
    bool scroll;
    char *buffer;
    int16_t fg, bg, max;
    int16_t n = 0;
    // The cursor stepped past column or row 32767 (it stays there until the wrap or the
    // scroll of settle()); such a cursor lies outside every viewport.
    bool past_col = false, past_row = false;

    bool cursor_in_view() const noexcept {
        return !past_col && !past_row && k_invport(w, t, tile.cur_col, tile.cur_row);
    }

    // Brings the viewport back to the cursor's column when the cursor left it.
    void follow_column() noexcept {
        if (scroll && !cursor_in_view())
            wn_scrollvs(w, t, static_cast<int16_t>(tile.cur_col - tile.view_col), 0);
    }

    void type(uint8_t k) noexcept {
        if (n >= max) return;
        buffer[n++] = static_cast<char>(k);
        vs_putc(w, t, tile.cur_col, tile.cur_row, fg, bg, k);
        past_col = !step_on(tile.cur_col);
    }

    void enter() noexcept {
        if (buffer) buffer[n] = 0;
        past_row = !step_on(tile.cur_row);
        tile.cur_col = 1;
        follow_column();
    }

    void backspace() noexcept {
        if (n <= 0) return;
        --n;
        if (--tile.cur_col == 0) {
            tile.cur_col = tile.vs_cols;
            // Never above the virtual screen's first row.
            if (tile.cur_row > 1) --tile.cur_row;
        }
        follow_column();
        vs_putc(w, t, tile.cur_col, tile.cur_row, fg, bg, ' ');
        buffer[n] = 0;
    }

    // After every key: wrap, scroll the virtual screen, follow with the viewport, show. A
    // step past column or row 32767 wraps or scrolls as a step past the last one does.
    void settle() noexcept {
        if (past_col || tile.cur_col > tile.vs_cols) {
            tile.cur_col = 1;
            past_col = false;
            if (!step_on(tile.cur_row)) past_row = true;
            follow_column();
        }
        if (past_row || tile.cur_row > tile.vs_rows) {
            vs_delrow(w, t, 1, 1, tile.vs_cols, tile.vs_rows, 1, 0, 7);
            tile.cur_row = tile.vs_rows;
            past_row = false;
        }
        int16_t f = render::frameless(win);
        int16_t top = static_cast<int16_t>(f * render::topmost(win, core::tile_byte(t)));
        if (scroll && tile.cur_col >= tile.view_col + win.width + 2 * f) wn_scrollvs(w, t, 1, 0);
        if (scroll && tile.cur_row >= tile.view_row + tile.height + f + top) wn_scrollvs(w, t, 0, 1);
        vs_locatecur(w, t, tile.cur_col, tile.cur_row);
    }

    void run() noexcept {
        vs_locatecur(w, t, tile.cur_col, tile.cur_row);
        for (;;) {
            uint8_t k = platform::read_console_byte();
            if (k == 0) {
                platform::read_console_byte();  // the second byte of an extended key
            } else if (k >= kFirstAccepted && k <= kLastAccepted) {
                type(k);
            } else if (k == kEnter) {
                enter();
            } else if (k == kBackspace) {
                backspace();
            }
            settle();
            if (k == kEnter) return;
        }
    }
};

}  // namespace

}  // namespace ts::vscreen

extern "C" int16_t vs_gets(int16_t w, int16_t t, int16_t scroll, char *buffer, int16_t fg,
                           int16_t bg, int16_t max) {
    TS_ENTRY;
    namespace vs = ts::vscreen;
    wdw_rec *win = checked_window(w, Op::gets); if (!win) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(win, t, Op::gets); if (!tile) return TS_BAD_TILE;
    if (!buffer) return ts::core::fail(TS_NULL_POINTER, Op::gets);
    vs::LineInput input{w, t, *win, *tile, (scroll & 0xFF) != 0, buffer, fg, bg,
                        max < 0 ? static_cast<int16_t>(0) : max};
    input.run();
    return 0;
}
