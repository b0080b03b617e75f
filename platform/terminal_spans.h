// The changed columns of the terminal backend's screen model: per row one span [lo, hi) of
// columns that holds every cell changed since the last present, and the band of rows that
// have a span, so that present looks at those rows and columns only and a present after a
// one-cell change costs the same on any size of screen. Owns nothing but the spans.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ts::platform::terminal {

class DirtySpans {
  public:
    // `rows` rows, every one clean.
    void reset(uint16_t rows) noexcept {
        lo_.assign(rows, 0);
        hi_.assign(rows, 0);
        count_ = top_ = bottom_ = 0;
    }

    // Columns [lo, hi) of `row` changed; an empty span marks nothing.
    void mark(uint16_t row, uint16_t lo, uint16_t hi) noexcept {
        if (lo >= hi) return;
        uint16_t &l = lo_[row], &h = hi_[row];
        if (l < h) {
            l = std::min(l, lo);
            h = std::max(h, hi);
            return;
        }
        l = lo;
        h = hi;
        if (count_++ == 0) {
            top_ = row;
            bottom_ = static_cast<uint16_t>(row + 1);
        } else {
            top_ = std::min(top_, row);
            bottom_ = std::max(bottom_, static_cast<uint16_t>(row + 1));
        }
    }

    // Every column [0, cols) of rows [top, bottom) changed.
    void mark_rows(uint16_t top, uint16_t bottom, uint16_t cols) noexcept {
        for (uint16_t r = top; r < bottom; ++r) mark(r, 0, cols);
    }

    bool any() const noexcept { return count_ > 0; }
    // How many rows have a span.
    uint16_t rows() const noexcept { return count_; }
    // The band of rows [top, bottom) outside which no row has a span; empty when none has.
    uint16_t top() const noexcept { return top_; }
    uint16_t bottom() const noexcept { return bottom_; }
    bool changed(uint16_t row) const noexcept { return lo_[row] < hi_[row]; }
    uint16_t lo(uint16_t row) const noexcept { return lo_[row]; }
    uint16_t hi(uint16_t row) const noexcept { return hi_[row]; }

    // Every row clean again; touches only the rows of the band.
    void clear() noexcept {
        for (uint16_t r = top_; r < bottom_; ++r) lo_[r] = hi_[r] = 0;
        count_ = top_ = bottom_ = 0;
    }

  private:
    std::vector<uint16_t> lo_, hi_;
    uint16_t count_ = 0, top_ = 0, bottom_ = 0;
};

}  // namespace ts::platform::terminal
