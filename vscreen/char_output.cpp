// Character output into tiles: vs_putc writes one cell, vs_puts a field of cells from a
// string, vs_putscenter a string centred in a row, wn_putslist a new window holding a list
// of strings. Each stores into the virtual screen and shows the visible part at once.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/api.h"
#include "core/checks.h"
#include "core/colour.h"
#include "core/handles.h"
#include "core/report.h"
#include "vscreen/cell_output.h"
#include "vscreen/run_buffer.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::vscreen {

namespace {

constexpr uint16_t kMaxRun = 499;

// Whether (c, r) is a cell of the tile's virtual screen; compared unsigned.
bool inside_vs(const tile_rec &tile, int16_t c, int16_t r) noexcept {
    auto u = [](int16_t v) { return static_cast<uint16_t>(v); };
    return u(c) >= 1 && u(c) <= u(tile.vs_cols) && u(r) >= 1 && u(r) <= u(tile.vs_rows);
}

// The characters of s before its NUL, but no more than `limit`: a field need not end in a
// NUL, so nothing past its `limit` bytes is read.
size_t chars_within(const char *s, size_t limit) noexcept {
    const void *nul = std::memchr(s, 0, limit);
    return nul ? static_cast<size_t>(static_cast<const char *>(nul) - s) : limit;
}

}  // namespace

}  // namespace ts::vscreen

namespace vs = ts::vscreen;
using ts::core::fail;

extern "C" {

int16_t vs_putc(int16_t w, int16_t t, int16_t col, int16_t row, int16_t fg, int16_t bg,
                int16_t ch) {
    TS_ENTRY;
    auto character = static_cast<uint8_t>(ch & 0xFF);
    if (character == 0) return 0;
    wdw_rec *win = checked_window(w, Op::putc); if (!win) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(win, t, Op::putc); if (!tile) return TS_BAD_TILE;
    if (!vs::inside_vs(*tile, col, row) || !tile->vs) return fail(TS_BAD_PARAMS, Op::putc);
    uint8_t cell[2] = {character, ts::core::attribute(fg, bg)};
    size_t at = (static_cast<size_t>(row - 1) * static_cast<size_t>(tile->vs_cols) +
                 static_cast<size_t>(col - 1)) * 2;
    tile->vs[at] = cell[0];
    tile->vs[at + 1] = cell[1];
    if (win->hidden || tile->closed) return 0;
    vs::show_cell(w, t, col, row, cell);
    return 0;
}

int16_t vs_puts(int16_t w, int16_t t, int16_t col, int16_t row, int16_t length, int16_t fg,
                int16_t bg, const char *s) {
    TS_ENTRY;
    if (!s) return fail(TS_NULL_POINTER, Op::puts);
    uint16_t n = static_cast<uint16_t>(length);
    if (n > vs::kMaxRun) n = vs::kMaxRun;
    uint8_t *run = vs::run_buffer();
    if (!run) return vs::put_cells(w, t, col, row, static_cast<int16_t>(n), nullptr);
    uint8_t attr = ts::core::attribute(fg, bg);
    size_t chars = vs::chars_within(s, n);
    for (uint16_t i = 0; i < n; ++i) {
        run[i * 2] = i < chars ? static_cast<uint8_t>(s[i]) : 0;
        run[i * 2 + 1] = attr;
    }
    return vs::put_cells(w, t, col, row, static_cast<int16_t>(n), run);
}

int16_t vs_putscenter(int16_t w, int16_t t, const char *s, int16_t fg, int16_t bg, int16_t row) {
    TS_ENTRY;
    const tile_rec *tile = ts::core::tile_at(ts::core::window_at(w), t);
    if (!tile || !s) return vs_puts(w, t, 1, row, 0, fg, bg, s);
    long n = static_cast<long>(std::strlen(s));
    if (n > tile->vs_cols) n = tile->vs_cols;
    auto col = static_cast<int16_t>((tile->vs_cols - n) / 2 + 1);
    return vs_puts(w, t, col, row, static_cast<int16_t>(n), fg, bg, s);
}

int16_t wn_putslist(const char *const *list, int16_t fg, int16_t bg, int16_t x, int16_t y,
                    int16_t frame, const char *window_name, const char *tile_name) {
    TS_ENTRY;
    int16_t rows = 0;
    size_t longest = 1;
    for (const char *const *p = list; p && *p && rows < INT16_MAX; ++p, ++rows)
        longest = std::max(longest, std::strlen(*p));
    auto cols = static_cast<int16_t>(std::min<size_t>(longest, INT16_MAX));
    int16_t h = wn_createw(rows, cols, x, y, 1, 1, rows, cols, 0, frame, window_name, tile_name);
    if (h < 0) return h;
    for (int16_t j = 0; j < rows; ++j)
        vs_puts(h, 0, 1, static_cast<int16_t>(j + 1), cols, fg, bg, list[j]);
    return h;
}

}  // extern "C"
