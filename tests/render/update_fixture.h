// The fixture of the screen update tests: a background picture whose letters change along
// every row and column, a sentinel that shows which cells of the display were repainted, and
// windows built as records.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>

#include "support/fixture.h"
#include "support/records.h"
#include "support/screens.h"
#include "tessella_platform.h"

namespace ts::test::update_checks {

inline constexpr uint8_t kSentinel = '!';
inline constexpr uint8_t kSentinelAttr = 0x5A;
inline constexpr uint8_t kBackAttr = 0x70;

// The background picture: a letter that changes along every row and column.
inline uint8_t back_char(int col, int row) {
    return static_cast<uint8_t>('a' + (col + row) % 26);
}

inline Picture background() {
    Picture p(0, kBackAttr);
    for (int row = 1; row <= physical_rows; ++row)
        for (int col = 1; col <= physical_columns; ++col)
            p.put(col, row, back_char(col, row), kBackAttr);
    return p;
}

// The cells of a picture that differ from the sentinel, as their bounding rectangle and count.
struct Area {
    int left = 0, top = 0, right = -1, bottom = -1, cells = 0;
    std::string text() const {
        return "(" + std::to_string(left) + "," + std::to_string(top) + ")-(" +
               std::to_string(right) + "," + std::to_string(bottom) + ") " +
               std::to_string(cells) + " cells";
    }
};

inline Area repainted(const Picture &p) {
    Area a;
    for (int row = 1; row <= physical_rows; ++row)
        for (int col = 1; col <= physical_columns; ++col) {
            if (p.ch(col, row) == kSentinel && p.attr(col, row) == kSentinelAttr) continue;
            if (a.cells++ == 0) {
                a = Area{col, row, col, row, 1};
                continue;
            }
            a.left = std::min(a.left, col);
            a.top = std::min(a.top, row);
            a.right = std::max(a.right, col);
            a.bottom = std::max(a.bottom, row);
        }
    return a;
}

// A whole rectangle of cells, as repainted() reports it.
inline Area rect(int left, int top, int right, int bottom) {
    return Area{left, top, right, bottom, (right - left + 1) * (bottom - top + 1)};
}

// Writes `rows` into the picture in `attr`, the first at column `left` of row `top` and each
// next one a row lower.
inline void put_rows(Picture &p, int left, int top, std::initializer_list<const char *> rows,
                     uint8_t attr) {
    int row = top;
    for (const char *text : rows) {
        for (int i = 0; text[i] != 0; ++i)
            p.put(left + i, row, static_cast<uint8_t>(text[i]), attr);
        ++row;
    }
}

class Update : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        background().copy_to(screen_buffer);
    }

    // A window with one tile as tall as the window, its cells in `fill`.
    static wdw_rec *framed(int16_t h, int16_t x, int16_t y, int16_t width, int16_t height,
                           uint8_t fill = 0x1F, int16_t border = 5) {
        wdw_rec *w = put_window(h, x, y, width, height, border);
        put_tile(h, 0, TileSpec{.height = height, .fill_attr = fill});
        return w;
    }

    static void sentinel_display() { ts::test::paint(primary_scr, kSentinel, kSentinelAttr); }

    // Window 1 at columns 20..31, rows 5..12, not active; window 2, active, far from it.
    static void two_windows() {
        framed(1, 20, 5, 10, 6);
        framed(2, 60, 15, 5, 3, 0x2E);
        ts::test::stack_windows({1, 2});
    }

    // The cells of `shown` in rectangle `r` match `composed`; outside it the sentinel stays.
    static void expect_sent(const Picture &composed, const Area &r, const Picture &shown) {
        Picture expected(kSentinel, kSentinelAttr);
        for (int row = r.top; row <= r.bottom; ++row)
            for (int col = r.left; col <= r.right; ++col)
                expected.put(col, row, composed.ch(col, row), composed.attr(col, row));
        EXPECT_EQ(expected.text(), shown.text());
    }
};

}  // namespace ts::test::update_checks
