// The fixture of the range operation tests: four standard windows P, Q, R (opened bottom to
// top) and S (never opened), their places and rectangles compared and printed, and checks of
// the one transfer a range operation sends and of the cells it repaints.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/output_checks.h"
#include "support/records.h"
#include "support/screens.h"
#include "support/tile_view.h"
#include "support/window_checks.h"

namespace ts::test::ranges {

// Handles of the standard windows: P, Q, R opened bottom to top, S created and never opened.
inline constexpr int16_t P = 0, Q = 1, R = 2, S = 3;

struct Place {
    int16_t x, y, width, height;
};

// Only R and Q overlap: R's top-left corner lies over Q's bottom frame row. Each virtual
// screen is 20 x 40 unless a case says otherwise.
inline constexpr Place kP{5, 3, 10, 4}, kQ{20, 8, 30, 5}, kR{45, 14, 20, 6}, kS{68, 2, 8, 3};

inline Place place_of(int16_t h) { return {wdw[h]->x, wdw[h]->y, wdw[h]->width, wdw[h]->height}; }

inline bool operator==(const Place &a, const Place &b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

inline std::ostream &operator<<(std::ostream &out, const Place &p) {
    return out << "x " << p.x << " y " << p.y << " width " << p.width << " height " << p.height;
}

struct Box {
    int16_t left, top, right, bottom;
};

inline bool operator==(const Box &a, const Box &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream &operator<<(std::ostream &out, const Box &b) {
    return out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

inline Box range_box(int16_t first, int16_t last) {
    Box b{-7, -7, -7, -7};
    EXPECT_EQ(0, k_getcoordsrng(first, last, &b.left, &b.top, &b.right, &b.bottom));
    return b;
}

// Whether method-3 output is one transfer of `box`: one run per row, top to bottom, each
// starting in the box's left column and as wide as the box, and nothing else printed.
inline ::testing::AssertionResult one_batch(const std::string &output, const Box &box) {
    std::vector<ts::test::AnsiRun> runs = ts::test::text_runs(output);
    size_t rows = static_cast<size_t>(box.bottom - box.top + 1);
    auto width = static_cast<size_t>(box.right - box.left + 1);
    if (runs.size() != rows)
        return ::testing::AssertionFailure() << runs.size() << " runs printed, expected " << rows;
    for (size_t i = 0; i < rows; ++i)
        if (runs[i].row != box.top + static_cast<int>(i) || runs[i].col != box.left ||
            runs[i].text.size() != width)
            return ::testing::AssertionFailure()
                   << "run " << i << " at row " << runs[i].row << " column " << runs[i].col
                   << " with " << runs[i].text.size() << " characters";
    return ::testing::AssertionSuccess();
}

// Whether the cells of `box` on the display are what a full recomposition from the records
// gives there (the recomposed picture stays on the display).
inline ::testing::AssertionResult matches_records_inside(const Box &box) {
    const Picture shown = Picture::of_display();
    wn_freeze();
    wn_redraw();
    wn_defrost(1, 1, physical_columns, physical_rows);
    const Picture recomposed = Picture::of_display();
    for (int row = box.top; row <= box.bottom; ++row)
        for (int col = box.left; col <= box.right; ++col)
            if (shown.ch(col, row) != recomposed.ch(col, row) ||
                shown.attr(col, row) != recomposed.attr(col, row))
                return ::testing::AssertionFailure()
                       << "cell (" << col << ", " << row << ") differs; the display was\n"
                       << shown.text() << "a full recomposition gives\n"
                       << recomposed.text();
    return ::testing::AssertionSuccess();
}

class RangeOps : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
    }

    // A fresh library, for tables whose rows each need the standard windows anew.
    void restart() {
        LibraryTest::SetUp();
        ts::test::start_library();
    }

    static int16_t make(const Place &p, int16_t vs_rows = 20, int16_t vs_cols = 40) {
        int16_t h = wn_createw(vs_rows, vs_cols, p.x, p.y, 1, 1, p.height, p.width, 0, 5,
                               nullptr, nullptr);
        EXPECT_GE(h, 0);
        return h;
    }

    static int16_t open(const Place &p, int16_t vs_rows = 20, int16_t vs_cols = 40) {
        int16_t h = make(p, vs_rows, vs_cols);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }

    // P, Q, R opened in that order (R on top, active), S created; each tile filled with its
    // own letter so that the screen tells the windows apart.
    static void standard() {
        ASSERT_EQ(P, open(kP));
        ASSERT_EQ(Q, open(kQ));
        ASSERT_EQ(R, open(kR));
        ASSERT_EQ(S, make(kS));
        ts::test::fill_tile(P, 0, 'p', 0x1F);
        ts::test::fill_tile(Q, 0, 'q', 0x2F);
        ts::test::fill_tile(R, 0, 'r', 0x3F);
        ts::test::fill_tile(S, 0, 's', 0x4F);
        redraw_all();
    }

    static void redraw_all() {
        wn_freeze();
        wn_redraw();
        wn_defrost(1, 1, physical_columns, physical_rows);
    }

    static tile_rec &tile(int16_t h, int16_t t) { return ts::test::tile_of(h, t); }
};

}  // namespace ts::test::ranges
