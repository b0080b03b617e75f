// The fixture of the block editing tests: a tile of 24 x 6 cells filled behind the library's
// back with patterns that show where each cell came from, and its virtual screen shown as
// lines of text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "support/fixture.h"
#include "support/output_checks.h"
#include "support/records.h"

namespace ts::test::block_editing {

inline constexpr int16_t kCols = 24, kRows = 6;
inline constexpr uint8_t kOld = 0x1F;    // attribute of the cells put in before each case
inline constexpr uint8_t kGiven = 0x34;  // attribute of colours 4 on 3, given to every operation

// Puts name(c, r) in kOld into every cell, behind the library's back.
template <typename Name>
inline void fill(tile_rec &tile, Name name) {
    for (int r = 1; r <= tile.vs_rows; ++r)
        for (int c = 1; c <= tile.vs_cols; ++c) {
            size_t at = (static_cast<size_t>(r - 1) * tile.vs_cols + (c - 1)) * 2;
            tile.vs[at] = static_cast<uint8_t>(name(c, r));
            tile.vs[at + 1] = kOld;
        }
}

// The row picture: row r holds its letter in every column.
inline void fill_rows(tile_rec &tile) {
    fill(tile, [](int, int r) { return 'A' + r - 1; });
}

// The column picture: column c holds "0123456789abcdefghijklmn"[c - 1] in every row.
inline void fill_columns(tile_rec &tile) {
    fill(tile, [](int c, int) { return "0123456789abcdefghijklmn"[c - 1]; });
}

// Lines joined with a newline after each, blanks kept.
inline std::string lines(std::initializer_list<const char *> rows) {
    std::string text;
    for (const char *row : rows) text += std::string(row) + "\n";
    return text;
}

// The whole virtual screen as lines, character 0 shown as '.'.
inline std::string picture(const tile_rec &tile, int cols = kCols) {
    std::string text;
    for (int r = 1; r <= tile.vs_rows; ++r) text += vs_text(tile, r, 1, cols) + "\n";
    return text;
}

class BlockEdit : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        error_flag = 0;
        // The whole 24 x 6 virtual screen shows: cell (c, r) at screen column 10 + c, row 5 + r.
        w_ = wn_createw(kRows, kCols, 10, 5, 1, 1, kRows, kCols, 0, 5, nullptr, nullptr);
        ASSERT_EQ(0, w_);
        ASSERT_EQ(0, wn_openw(w_));
    }

    tile_rec &tile() { return tile_of(w_, 0); }

    // Whether the screen shows every cell of the virtual screen, as a redraw leaves it.
    ::testing::AssertionResult shown_on_screen() {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                if (screen_char(10 + c, 5 + r) != vs_ch(tile(), c, r) ||
                    screen_attr(10 + c, 5 + r) != vs_attr(tile(), c, r))
                    return ::testing::AssertionFailure()
                           << "cell " << c << "," << r << " is not on the screen\n"
                           << ts::test::screen_dump();
        return ::testing::AssertionSuccess();
    }

    // Whether each cell holds its old attribute, or the given one where it shows `mark`.
    ::testing::AssertionResult attributes_follow(char mark) {
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c) {
                char ch = static_cast<char>(vs_ch(tile(), c, r));
                uint8_t expected = ch == mark ? kGiven : kOld;
                if (vs_attr(tile(), c, r) != expected)
                    return ::testing::AssertionFailure() << "cell " << c << "," << r
                                                         << " has attribute "
                                                         << int{vs_attr(tile(), c, r)};
            }
        return ::testing::AssertionSuccess();
    }

    int16_t w_ = -1;
};

}  // namespace ts::test::block_editing
