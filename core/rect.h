// An inclusive screen rectangle in 1-based coordinates, with the two tests the visibility
// code is built on. Comparisons are signed.
#pragma once

#include <cstdint>

#include "tessella.h"

namespace ts::core {

struct Rect {
    int16_t left, top, right, bottom;

    // Whether this rectangle lies wholly inside `outer`.
    constexpr bool inside(const Rect &outer) const noexcept {
        return left >= outer.left && right <= outer.right && top >= outer.top &&
               bottom <= outer.bottom;
    }

    // Whether this rectangle and `other` share no cell.
    constexpr bool apart(const Rect &other) const noexcept {
        return other.bottom < top || other.top > bottom || other.left > right ||
               other.right < left;
    }
};

// The cells two rectangles share (empty when right < left or bottom < top).
constexpr Rect intersect(const Rect &a, const Rect &b) noexcept {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

// The smallest rectangle holding both (signed comparisons).
constexpr Rect bounding(const Rect &a, const Rect &b) noexcept {
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

constexpr bool empty(const Rect &r) noexcept { return r.right < r.left || r.bottom < r.top; }

// 16-bit wrap-around addition, as the library's arithmetic on coordinates works.
constexpr int16_t add16(int a, int b) noexcept { return static_cast<int16_t>(a + b); }

// The frame rectangle of a window: columns x to x + width + 1, rows y to y + height + 1.
constexpr Rect frame_rect(const wdw_rec &w) noexcept {
    return {w.x, w.y, add16(w.x, w.width + 1), add16(w.y, w.height + 1)};
}

// The band of a tile: the full frame width, from the row above the tile to the row below it.
constexpr Rect tile_band(const wdw_rec &w, const tile_rec &t) noexcept {
    return {w.x, add16(w.y, t.row_off), add16(w.x, w.width + 1),
            add16(w.y, t.row_off + t.height + 1)};
}

}  // namespace ts::core
