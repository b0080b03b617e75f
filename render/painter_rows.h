// paint_rows_to_screen: the row-at-a-time transfer of what a painter draws (painter.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "render/canvas.h"
#include "tessella.h"

namespace ts::render {

// The cells and the drawn marks of a band of screen rows: a fixed store, so that drawing
// makes no allocation.
struct BandScratch {
    uint8_t *cells = nullptr;
    uint8_t *drawn = nullptr;
    long capacity = 0;  // cells
};
BandScratch &band_scratch() noexcept;

// Sends the drawn runs of a band canvas to curr_scr, row by row, and clears its marks.
void send_drawn_runs(Canvas &band) noexcept;

template <typename Paint>
void paint_rows_to_screen(long top, long bottom, Paint paint) noexcept {
    long cols = physical_columns;
    top = std::max(top, 1L);
    bottom = std::min<long>(bottom, physical_rows);
    if (cols <= 0 || bottom < top) return;
    BandScratch &s = band_scratch();
    long band = s.capacity / cols;
    if (band <= 0) return;
    // The rows in bands as high as the store holds: each band painted once, then sent.
    for (long first = top; first <= bottom; first += band) {
        long last = std::min(bottom, first + band - 1);
        Canvas c;
        c.cells = s.cells;
        c.left = 1;
        c.top = static_cast<int16_t>(first);
        c.cols = static_cast<int16_t>(cols);
        c.clip = {1, static_cast<int16_t>(first), static_cast<int16_t>(cols),
                  static_cast<int16_t>(last)};
        c.drawn = s.drawn;
        paint(c);
        send_drawn_runs(c);
    }
}

}  // namespace ts::render
