// Teletype-style output: vs_format writes a string at the tile's cursor, wrapping at the
// right edge and scrolling the virtual screen up at the bottom; newline, carriage return and
// tab are the only control codes. vs_printf formats first with the standard printf.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/api.h"
#include "core/checks.h"
#include "core/report.h"
#include "vscreen/cursor_step.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::vscreen {

namespace {

constexpr size_t kPrintfBuffer = 500;

// Moves the cursor over a tab: at least one column, then on to the next multiple of the tab
// width. The cells passed over keep their contents. A tab width below 1 moves one column.
// False when the tab ran past column 32767.
bool advance_tab(tile_rec &tile) noexcept {
    int16_t width = tab_expansion;
    do {
        if (!step_on(tile.cur_col)) return false;
    } while (width > 1 && tile.cur_col % width != 0);
    return true;
}

// One byte of output at the cursor, then wrap, scroll and the cursor update. A step past
// column or row 32767 wraps or scrolls as a step past the virtual screen's last one does.
void write_byte(int16_t w, int16_t t, tile_rec &tile, int16_t fg, int16_t bg, uint8_t ch) noexcept {
    bool past_col = false, past_row = false;
    switch (ch) {
        case '\n':
            past_row = !step_on(tile.cur_row);
            tile.cur_col = 1;
            break;
        case '\r':
            break;
        case '\t':
            past_col = !advance_tab(tile);
            break;
        default:
            vs_putc(w, t, tile.cur_col, tile.cur_row, fg, bg, ch);
            past_col = !step_on(tile.cur_col);
            break;
    }
    if (past_col || tile.cur_col > tile.vs_cols) {
        tile.cur_col = 1;
        past_row = !step_on(tile.cur_row);
    }
    if (past_row || tile.cur_row > tile.vs_rows) {
        vs_delrow(w, t, 1, 1, tile.vs_cols, tile.vs_rows, 1, 0, 0);
        tile.cur_row = tile.vs_rows;
    }
    vs_locatecur(w, t, tile.cur_col, tile.cur_row);
}

}  // namespace

}  // namespace ts::vscreen

namespace vs = ts::vscreen;

extern "C" {

int16_t vs_format(int16_t w, int16_t t, int16_t fg, int16_t bg, const char *s) {
    TS_ENTRY;
    wdw_rec *win = checked_window(w, Op::printf); if (!win) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(win, t, Op::printf); if (!tile) return TS_BAD_TILE;
    if (!s) return ts::core::fail(TS_NULL_POINTER, Op::printf);
    size_t n = std::strlen(s);
    for (size_t i = 0; i < n; ++i)
        vs::write_byte(w, t, *tile, fg, bg, static_cast<uint8_t>(s[i]));
    return 0;
}

int16_t vs_printf(int16_t w, int16_t t, int16_t fg, int16_t bg, const char *format, ...) {
    TS_ENTRY;
    char text[vs::kPrintfBuffer] = "";
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);  // longer output is cut to 499 bytes
        va_end(args);
    }
    return vs_format(w, t, fg, bg, format ? text : nullptr);
}

}  // extern "C"
