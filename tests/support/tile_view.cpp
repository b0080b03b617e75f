/*
 * Reaches into the library's window and tile records to fill, read and check virtual screens. One
 * helper computes the address of a cell, so the marking, the viewport check and the readers share
 * one layout. A test can mark a tile, scroll or move it, then ask whether the display shows the
 * marked cells its viewport covers. The remaining helpers queue keystrokes and capture what a call
 * prints.
 */
#include "tile_view.h"

#include <string>

#include "support/fixture.h"
#include "tessella_platform.h"

namespace ts::test {

namespace {

// Columns and rows count from 1, and nothing is range-checked: the window, the tile and the cell
// must exist.
uint8_t *cell(int16_t h, int16_t t, int16_t c, int16_t r) {
    const tile_rec *tile = wdw[h]->tiles[t];
    // Cells lie row by row, two bytes each, character first. With 80 columns, column 3 of row 2 is
    // at (1 * 80 + 2) * 2 = 164.
    size_t at = (static_cast<size_t>(r - 1) * static_cast<size_t>(tile->vs_cols) +
                 static_cast<size_t>(c - 1)) * 2;
    return tile->vs + at;
}

}  // namespace

void mark_columns_and_rows(int16_t h, int16_t t) {
    const tile_rec *tile = wdw[h]->tiles[t];
    for (int16_t r = 1; r <= tile->vs_rows; ++r)
        for (int16_t c = 1; c <= tile->vs_cols; ++c) {
            uint8_t *p = cell(h, t, c, r);
            // Characters run from 33 to 122 and then repeat, so columns 1 and 91 look alike.
            p[0] = static_cast<uint8_t>(33 + (c - 1) % 90);
            p[1] = static_cast<uint8_t>(r);
        }
}

::testing::AssertionResult shows_viewport(int16_t h, int16_t t) {
    const wdw_rec *w = wdw[h];
    const tile_rec *tile = w->tiles[t];
    // Without a frame the tile also covers the frame's place. A width of 10 at x = 5 is checked as
    // 12 columns from column 5; with a frame it is 10 columns from column 6.
    int f = w->border == 0 ? 1 : 0;
    int top = f != 0 && w->first_tile == t ? 1 : 0;
    int cols = w->width + 2 * f, rows = tile->height + f + top;
    int left = w->x + 1 - f, first_row = w->y + tile->row_off + 1 - top;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const uint8_t *want = cell(h, t, static_cast<int16_t>(tile->view_col + i),
                                       static_cast<int16_t>(tile->view_row + j));
            int col = left + i, row = first_row + j;
            if (screen_char(col, row) != want[0] || screen_attr(col, row) != want[1])
                return ::testing::AssertionFailure()
                       << "screen cell (" << col << ", " << row << ") shows char "
                       << int(screen_char(col, row)) << " attr " << int(screen_attr(col, row))
                       << ", virtual-screen cell (" << tile->view_col + i << ", "
                       << tile->view_row + j << ") holds char " << int(want[0]) << " attr "
                       << int(want[1]) << "\n"
                       << screen_dump();
        }
    return ::testing::AssertionSuccess();
}

uint8_t vs_char_at(int16_t h, int16_t t, int16_t c, int16_t r) { return cell(h, t, c, r)[0]; }

uint8_t vs_attr_at(int16_t h, int16_t t, int16_t c, int16_t r) { return cell(h, t, c, r)[1]; }

std::string vs_text(int16_t h, int16_t t, int16_t r, int16_t from, int16_t to) {
    std::string text;
    for (int16_t c = from; c <= to; ++c) text += static_cast<char>(vs_char_at(h, t, c, r));
    return text;
}

void type_text(const std::string &text) {
    for (char ch : text) ts_mem_key(static_cast<uint8_t>(ch), 0);
}

std::string output_of(const std::function<void()> &call) {
    // The input must be in place before the call, because the reporter waits for Enter.
    StdinFeed in("\n");
    StdoutCapture out;
    call();
    return out.finish();
}

std::string report_text(const char *message, const char *name) {
    return std::string(message) + " " + name + "\nPress Ctrl-C to exit, Enter to continue?";
}

}  // namespace ts::test
