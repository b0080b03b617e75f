// paint_rows_to_screen: the row-at-a-time transfer of what a painter draws (painter.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "render/canvas.h"
#include "tessella.h"

namespace ts::render {

// The cells and the drawn marks of one screen row, grown with the screen, never shrunk, so
// that drawing makes no allocation once the first row of a screen width has been drawn.
struct RowScratch {
    uint8_t *cells = nullptr;
    uint8_t *drawn = nullptr;
    long capacity = 0;
};
RowScratch &row_scratch(long cols) noexcept;

// Sends the drawn runs of a one-row canvas to curr_scr.
void send_drawn_runs(const Canvas &row) noexcept;

template <typename Paint>
void paint_rows_to_screen(long top, long bottom, Paint paint) noexcept {
    long cols = physical_columns;
    top = std::max(top, 1L);
    bottom = std::min<long>(bottom, physical_rows);
    if (cols <= 0 || bottom < top) return;
    RowScratch &s = row_scratch(cols);
    if (!s.cells) return;
    for (long row = top; row <= bottom; ++row) {
        Canvas c;
        c.cells = s.cells;
        c.left = 1;
        c.top = static_cast<int16_t>(row);
        c.cols = static_cast<int16_t>(cols);
        c.clip = {1, static_cast<int16_t>(row), static_cast<int16_t>(cols),
                  static_cast<int16_t>(row)};
        c.drawn = s.drawn;
        paint(c);
        if (c.drawn_hi < c.drawn_lo) continue;
        send_drawn_runs(c);
        std::fill(s.drawn + (c.drawn_lo - 1), s.drawn + c.drawn_hi, uint8_t{0});
    }
}

}  // namespace ts::render
