// Saved screen blocks: what k_saveblk takes from the current screen, what k_restoreblk puts
// back, the frees, the out-of-memory paths and rectangles that reach past the screen.
#include <cstring>
#include <string>
#include <vector>

#include "core/heap.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "support/records.h"

namespace {

using ts::test::StdoutCapture;
using Bytes = std::vector<uint8_t>;

constexpr int kCols = 80, kRows = 25;
// Two bytes for each cell, character then attribute: 80 * 25 * 2 = 4000.
constexpr long kScreenBytes = kCols * kRows * 2;

// Every cell tells where it is: character byte = column, attribute = row (+ `salt`).
Bytes pattern(uint8_t salt = 0) {
    // The salt changes the attributes only. Rows run from 1 to 25, so the salts used here give
    // separate ranges: 0x20 gives 33 to 57, 0x40 gives 65 to 89 and 0x80 gives 129 to 153. An
    // attribute thus tells which picture its cell came from, while the characters are the same in
    // all of them.
    Bytes cells;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            cells.push_back(static_cast<uint8_t>(c));
            cells.push_back(static_cast<uint8_t>(r + salt));
        }
    return cells;
}

// The cells of a rectangle of `cells`, row by row.
Bytes rect_of(const Bytes &cells, int left, int top, int rows, int cols) {
    Bytes out;
    for (int r = top; r < top + rows; ++r)
        for (int c = left; c < left + cols; ++c) {
            // Rows and columns count from 1 and offsets from 0: column 5 of row 4 is at (3 * 80 +
            // 4) * 2 = 488. Nothing is checked here, so the rectangle must lie on the screen.
            size_t at = (static_cast<size_t>(r - 1) * kCols + static_cast<size_t>(c - 1)) * 2;
            out.push_back(cells[at]);
            out.push_back(cells[at + 1]);
        }
    return out;
}

Bytes displayed() { return Bytes(ts_mem_cells(), ts_mem_cells() + kScreenBytes); }

void show(const Bytes &cells) {
    // Writes all 4000 bytes from row 0, column 0 through the platform service, without a saved
    // block or an allocation of the library taking part.
    ts::platform::vio_wrt_cell_str(cells.data(), static_cast<uint16_t>(cells.size()), 0, 0);
}

Bytes block_cells(const blk_rec *b) {
    // The copy has to be made before the block is restored or freed, since both release its cells.
    // With no rows or no columns the range is empty.
    return Bytes(b->cells, b->cells + static_cast<size_t>(b->rows) * b->cols * 2);
}

class Blocks : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        // Painted after the library has started, so each test begins with exactly this picture
        // whatever the start drew.
        show(pattern());
    }
    void TearDown() override {
        // Ends a forced allocation failure before the base class tears down, even if a test
        // stopped while one was still set.
        ts::core::heap_fail_after(-1);
        LibraryTest::TearDown();
    }
};

TEST_F(Blocks, SaveHoldsTheRectangleRowByRowAndRestorePutsItBack) {
    // balance1 counts allocations not yet given back, so tests compare it with its value at their
    // own start and not with a fixed number.
    int16_t balance = balance1;
    blk_rec *block = k_saveblk(5, 4, 2, 3);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(5, block->left);
    EXPECT_EQ(4, block->top);
    EXPECT_EQ(2, block->rows);
    EXPECT_EQ(3, block->cols);
    EXPECT_EQ((Bytes{5, 4, 6, 4, 7, 4, 5, 5, 6, 5, 7, 5}), block_cells(block));
    EXPECT_EQ(balance + 2, balance1) << "the record and its cells";

    // Another picture goes up between save and restore; otherwise a restore that wrote nothing
    // would pass.
    show(pattern(0x80));
    StdoutCapture out;
    EXPECT_EQ(0, k_restoreblk(block));
    EXPECT_EQ("", out.finish()) << "both allocations freed, none of them null";
    EXPECT_EQ(balance, balance1);

    // Both pictures have the same characters, so the saved rectangle differs from the new picture
    // only in its attribute bytes. That is why the loop sets just the second byte of the six
    // cells.
    Bytes expected = pattern(0x80);
    for (int r = 4; r <= 5; ++r)
        for (int c = 5; c <= 7; ++c)
            expected[(static_cast<size_t>(r - 1) * kCols + static_cast<size_t>(c - 1)) * 2 + 1] =
                static_cast<uint8_t>(r);
    EXPECT_EQ(expected, displayed()) << ts::test::screen_dump();
}

TEST_F(Blocks, FreeReleasesTheBlockWithoutWritingIt) {
    int16_t balance = balance1;
    blk_rec *block = k_saveblk(1, 1, 3, 3);
    ASSERT_NE(nullptr, block);
    // If k_freeblk wrote the block, its attributes 1 to 3 would show up among the 65 to 89 of this
    // picture.
    show(pattern(0x40));
    StdoutCapture out;
    k_freeblk(block);
    EXPECT_EQ("", out.finish());
    EXPECT_EQ(balance, balance1);
    EXPECT_EQ(pattern(0x40), displayed());
}

TEST_F(Blocks, NullBlockIsNothingToDo) {
    int16_t balance = balance1;
    StdoutCapture out;
    // A null block gives -100, which a caller can tell from the 0 of a restore that was done.
    EXPECT_EQ(-100, k_restoreblk(nullptr));
    k_freeblk(nullptr);
    EXPECT_EQ("", out.finish()) << "nothing handed to k_free";
    EXPECT_EQ(balance, balance1);
    EXPECT_EQ(pattern(), displayed());
}

TEST_F(Blocks, OutOfMemoryGivesNullAndKeepsTheBalance) {
    struct Row {
        const char *name;
        int32_t fail_after;
    };
    // The number is how many allocations still succeed. With 1 the record is taken, the cells fail
    // and the record is freed again, so the balance goes +1, +1, -1 and ends one higher, the same
    // as when the record itself fails.
    const Row rows[] = {{"the record", 0}, {"the cells", 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Read anew in each round, because every failed save leaves the balance one higher.
        int16_t balance = balance1;
        ts::core::heap_fail_after(row.fail_after);
        StdoutCapture out;
        EXPECT_EQ(nullptr, k_saveblk(5, 4, 2, 3));
        EXPECT_EQ("Out of memory", out.finish());
        // The failed call is counted like any other; a record already taken is freed again.
        EXPECT_EQ(balance + 1, balance1);
        ts::core::heap_fail_after(-1);
    }
}

TEST_F(Blocks, RectanglesPastTheScreenAreClippedToIt) {
    struct Row {
        const char *name;
        int16_t left, top, rows, cols;   // asked for
        int16_t cleft, ctop, crows, ccols;  // kept
    };
    // The part on the screen is kept. Columns -1 to 2 and rows 0 to 2 become columns 1 to 2 and
    // rows 1 to 2; columns 79 to 83 and rows 24 to 27 become 79 to 80 and 24 to 25. A rectangle
    // with nothing on the screen, or with a negative size, is left with no rows and no columns.
    const Row rows[] = {
        {"past the bottom-right corner", 79, 24, 4, 5, 79, 24, 2, 2},
        {"before the top-left corner", -1, 0, 3, 4, 1, 1, 2, 2},
        {"past the right edge", 78, 1, 1, 10, 78, 1, 1, 3},
        {"past the bottom edge", 3, 24, 5, 2, 3, 24, 2, 2},
        {"wholly right of the screen", 100, 5, 2, 2, 0, 0, 0, 0},
        {"wholly below the screen", 5, 26, 2, 2, 0, 0, 0, 0},
        {"negative rows", 5, 4, -2, 3, 0, 0, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The round before left the salted picture on the screen, so the unsalted one is put back
        // before anything is saved.
        show(pattern());
        int16_t balance = balance1;
        blk_rec *block = k_saveblk(row.left, row.top, row.rows, row.cols);
        // A rectangle that is clipped to nothing still gives a block, so null keeps its one
        // meaning, out of memory.
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(row.crows, block->rows);
        EXPECT_EQ(row.ccols, block->cols);
        // For a block clipped to nothing the test leaves the corner open; the zeros in the table
        // only stop the loop below from running.
        if (row.crows) {
            EXPECT_EQ(row.cleft, block->left);
            EXPECT_EQ(row.ctop, block->top);
            EXPECT_EQ(rect_of(pattern(), row.cleft, row.ctop, row.crows, row.ccols),
                      block_cells(block));
        }
        show(pattern(0x40));
        EXPECT_EQ(0, k_restoreblk(block));
        EXPECT_EQ(balance, balance1);
        Bytes expected = pattern(0x40);
        for (int r = row.ctop; r < row.ctop + row.crows; ++r)
            for (int c = row.cleft; c < row.cleft + row.ccols; ++c)
                expected[(static_cast<size_t>(r - 1) * kCols + static_cast<size_t>(c - 1)) * 2 +
                         1] = static_cast<uint8_t>(r);
        EXPECT_EQ(expected, displayed());
    }
}

// An empty rectangle keeps the four numbers it was asked with, wherever it lies: it reaches
// past nothing. Restoring it writes nothing; freeing it gives back both allocations.
TEST_F(Blocks, EmptyRectanglesKeepTheirFourNumbers) {
    struct Row {
        const char *name;
        int16_t left, top, rows, cols;
    };
    // Here -3 and 200 survive as they are, unlike in the clipping test, where a rectangle with
    // cells in it has its corner moved onto the screen.
    const Row rows[] = {
        {"no rows", 5, 4, 0, 3},
        {"no columns", 7, 9, 2, 0},
        {"neither", 1, 1, 0, 0},
        {"no rows, off the screen", 200, -3, 0, 40},
        {"no columns, past the bottom", 80, 25, 30, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        show(pattern());
        int16_t balance = balance1;
        blk_rec *block = k_saveblk(row.left, row.top, row.rows, row.cols);
        ASSERT_NE(nullptr, block);
        // Even a block without cells makes two allocations, so restore and free treat it like any
        // other.
        EXPECT_EQ(balance + 2, balance1);
        EXPECT_EQ(row.left, block->left);
        EXPECT_EQ(row.top, block->top);
        EXPECT_EQ(static_cast<uint16_t>(row.rows), block->rows);
        EXPECT_EQ(static_cast<uint16_t>(row.cols), block->cols);
        show(pattern(0x40));
        EXPECT_EQ(0, k_restoreblk(block));
        EXPECT_EQ(balance, balance1);
        EXPECT_EQ(pattern(0x40), displayed());
        // The same rectangle once more through k_freeblk, since the restore above has already
        // released the first block.
        k_freeblk(k_saveblk(row.left, row.top, row.rows, row.cols));
        EXPECT_EQ(balance, balance1);
    }
}

TEST_F(Blocks, RestoreOfABlockReachingPastTheScreenWritesOnlyItsPartOnTheScreen) {
    // A block built by hand, as an application may: 2 rows x 4 columns from column -1 of the
    // last row, so only its cells (3, 0) and (4, 0) lie on the screen, at columns 1 and 2.
    auto *block = static_cast<blk_rec *>(k_malloc(sizeof(blk_rec)));
    // Both pieces come from k_malloc because k_restoreblk frees the cells and the record itself;
    // memory from elsewhere or a block on the stack would not do.
    auto *cells = static_cast<uint8_t *>(k_malloc(2 * 4 * 2));
    // The cells hold a to h. Row 25 gets a to d in columns -1 to 2, so only c and d are visible,
    // and e to h belong to row 26, below the screen.
    for (int i = 0; i < 16; i += 2) {
        cells[i] = static_cast<uint8_t>('a' + i / 2);
        cells[i + 1] = 0x5A;
    }
    *block = blk_rec{-1, 25, 2, 4, cells};
    // Read after the two allocations, so the restore must bring it down by two.
    int16_t balance = balance1;
    EXPECT_EQ(0, k_restoreblk(block));
    EXPECT_EQ(balance - 2, balance1);
    Bytes expected = pattern();
    // The last row starts at 24 * 80 * 2 = 3840.
    size_t last_row = static_cast<size_t>(kRows - 1) * kCols * 2;
    expected[last_row + 0] = 'c';
    expected[last_row + 1] = 0x5A;
    expected[last_row + 2] = 'd';
    expected[last_row + 3] = 0x5A;
    EXPECT_EQ(expected, displayed()) << ts::test::screen_dump();
}

TEST_F(Blocks, WhileFrozenBlocksUseTheOffScreenArray) {
    Bytes off = pattern(0x20);
    // The off-screen array gets attributes of its own, 33 to 57, so cells taken from the display
    // by mistake would be recognised.
    std::memcpy(alt_scr, off.data(), kScreenBytes);
    wn_freeze();
    blk_rec *block = k_saveblk(5, 4, 2, 3);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(rect_of(off, 5, 4, 2, 3), block_cells(block)) << "taken from alt_scr";

    // Wiped after the save, so whatever is found here later was put there by the restore.
    std::memset(alt_scr, 0, kScreenBytes);
    EXPECT_EQ(0, k_restoreblk(block));
    // The freeze is ended by setting its two variables directly, so no drawing call runs between
    // the restore and the checks of both screens.
    frozen = 0;
    curr_scr = primary_scr;

    Bytes expected(kScreenBytes, 0);
    for (int r = 4; r <= 5; ++r)
        for (int c = 5; c <= 7; ++c) {
            size_t at = (static_cast<size_t>(r - 1) * kCols + static_cast<size_t>(c - 1)) * 2;
            expected[at] = off[at];
            expected[at + 1] = off[at + 1];
        }
    EXPECT_EQ(expected, Bytes(alt_scr, alt_scr + kScreenBytes)) << "put back into alt_scr";
    EXPECT_EQ(pattern(), displayed()) << "the display is not touched";
}

}  // namespace
