// A canvas: a rectangle of screen-shaped cells in memory that the painters draw on, with a
// clip rectangle outside which nothing is written. Screen arrays, a saved block and a single
// row being gathered for one transfer are all canvases.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/rect.h"
#include "tessella.h"

namespace ts::render {

struct Canvas {
    uint8_t *cells = nullptr;  // the cell at screen (left, top) first, row-major
    int16_t left = 1, top = 1;
    int16_t cols = 0;          // cells per canvas row
    core::Rect clip{1, 1, 0, 0};  // screen cells that may be written; within the canvas
    // Optional: 1 per cell written (laid out as the cells), and the rectangle they lie in.
    uint8_t *drawn = nullptr;
    core::Rect drawn_area{1, 1, 0, 0};
    // Optional: only cells whose owner in `owners` (a screen of owner numbers) is `mask`.
    const int16_t *owners = nullptr;
    int16_t mask = 0;

    bool holds(long col, long row) const noexcept {
        return col >= clip.left && col <= clip.right && row >= clip.top && row <= clip.bottom &&
               (!owners || owner_of(col, row) == mask);
    }

    int16_t owner_of(long col, long row) const noexcept {
        return owners[static_cast<size_t>(row - 1) * static_cast<size_t>(physical_columns) +
                      static_cast<size_t>(col - 1)];
    }

    // One cell at screen (col, row), dropped outside the clip.
    void put(long col, long row, uint8_t ch, uint8_t attr) noexcept {
        if (!holds(col, row)) return;
        size_t at = (static_cast<size_t>(row - top) * static_cast<size_t>(cols) +
                     static_cast<size_t>(col - left)) * 2;
        cells[at] = ch;
        cells[at + 1] = attr;
        mark(row, col, col);
    }

    // `count` cells from `src` starting at screen (col, row) and running on across the ends of
    // screen rows, as a transfer into a screen array runs: only what falls on the screen and
    // inside the clip is written.
    void put_run(long col, long row, const uint8_t *src, long count) noexcept {
        long width = physical_columns, height = physical_rows;
        if (count <= 0 || width <= 0 || height <= 0) return;
        long start = (row - 1) * width + (col - 1), end = start + count;
        long lo = std::max(start, (static_cast<long>(clip.top) - 1) * width);
        long hi = std::min(end, static_cast<long>(clip.bottom) * width);
        while (lo < hi) {
            long r = lo / width + 1, c = lo % width + 1;
            long row_end = std::min(hi, r * width);  // the end of this screen row
            long c_end = c + (row_end - lo) - 1;
            long from = std::max<long>(c, clip.left), to = std::min<long>(c_end, clip.right);
            if (from <= to && owners) {
                put_owned(r, from, to, src + (lo - start + (from - c)) * 2);
            } else if (from <= to) {
                size_t at = (static_cast<size_t>(r - top) * static_cast<size_t>(cols) +
                             static_cast<size_t>(from - left)) * 2;
                std::memcpy(cells + at, src + (lo - start + (from - c)) * 2,
                            static_cast<size_t>(to - from + 1) * 2);
                mark(r, from, to);
            }
            lo = row_end;
        }
    }

    // The same cell along a row, from column `from` to `to`.
    void fill_row(long row, long from, long to, uint8_t ch, uint8_t attr) noexcept {
        if (row < clip.top || row > clip.bottom) return;
        from = std::max<long>(from, clip.left);
        to = std::min<long>(to, clip.right);
        if (from > to) return;
        if (owners) {
            for (long col = from; col <= to; ++col) put(col, row, ch, attr);
            return;
        }
        uint8_t *at = cells + (static_cast<size_t>(row - top) * static_cast<size_t>(cols) +
                               static_cast<size_t>(from - left)) * 2;
        for (long col = from; col <= to; ++col, at += 2) {
            at[0] = ch;
            at[1] = attr;
        }
        mark(row, from, to);
    }

    // The same cell down a column, from row `from` to `to`.
    void fill_column(long col, long from, long to, uint8_t ch, uint8_t attr) noexcept {
        if (col < clip.left || col > clip.right) return;
        from = std::max<long>(from, clip.top);
        to = std::min<long>(to, clip.bottom);
        for (long row = from; row <= to; ++row) put(col, row, ch, attr);
    }

  private:
    // Cells from..to of screen row r taken from `src`, only where the owner is `mask`, in
    // runs.
    void put_owned(long r, long from, long to, const uint8_t *src) noexcept {
        const int16_t *own = owners + static_cast<size_t>(r - 1) * static_cast<size_t>(physical_columns);
        for (long col = from; col <= to;) {
            while (col <= to && own[col - 1] != mask) ++col;
            long first = col;
            while (col <= to && own[col - 1] == mask) ++col;
            if (first == col) continue;
            size_t at = (static_cast<size_t>(r - top) * static_cast<size_t>(cols) +
                         static_cast<size_t>(first - left)) * 2;
            std::memcpy(cells + at, src + (first - from) * 2, static_cast<size_t>(col - first) * 2);
            mark(r, first, col - 1);
        }
    }

    void mark(long row, long from, long to) noexcept {
        if (!drawn) return;
        std::memset(drawn + static_cast<size_t>(row - top) * static_cast<size_t>(cols) + (from - left), 1,
                    static_cast<size_t>(to - from + 1));
        core::Rect &d = drawn_area;
        if (d.right < d.left) {
            d = {static_cast<int16_t>(from), static_cast<int16_t>(row), static_cast<int16_t>(to),
                 static_cast<int16_t>(row)};
            return;
        }
        d = {static_cast<int16_t>(std::min<long>(d.left, from)), std::min<int16_t>(d.top, static_cast<int16_t>(row)),
             static_cast<int16_t>(std::max<long>(d.right, to)), std::max<int16_t>(d.bottom, static_cast<int16_t>(row))};
    }
};

using core::empty;
using core::intersect;

// The whole screen.
inline core::Rect screen_rect() noexcept { return {1, 1, physical_columns, physical_rows}; }

// A canvas over a whole screen array.
inline Canvas screen_canvas(uint8_t *screen, const core::Rect &clip) noexcept {
    Canvas c;
    c.cells = screen;
    c.cols = physical_columns;
    c.clip = intersect(clip, screen_rect());
    return c;
}

}  // namespace ts::render
