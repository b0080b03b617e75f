// Screen transfer: frozen copies into the off-screen array, the video service under method 1,
// nothing under other methods, and the exact ANSI text of a run under method 3.
#include <cstring>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/records.h"

namespace {

using ts::test::StdoutCapture;
using Bytes = std::vector<uint8_t>;

// Each cell takes two bytes, the character and then its attribute, so 80 columns by 25 rows make
// 4000 bytes.
constexpr long kScreenBytes = 80 * 25 * 2;

// Returns a copy, so a snapshot taken before a transfer can be compared with the display after it.
Bytes displayed() { return Bytes(ts_mem_cells(), ts_mem_cells() + kScreenBytes); }

Bytes alt_copy() { return Bytes(alt_scr, alt_scr + kScreenBytes); }

// A run of `n` cells with characters 'a', 'b', ... and attributes 0x21, 0x22, ...
Bytes run_of(int n) {
    // The letters repeat after 26 cells but the attributes keep rising, so cell 26 is 'a' again
    // with 0x3B instead of 0x21. A run shifted by whole cells therefore still differs. The longest
    // run here, 82 cells, ends at attribute 0x72, well within a byte.
    Bytes cells;
    for (int i = 0; i < n; ++i) {
        cells.push_back(static_cast<uint8_t>('a' + i % 26));
        cells.push_back(static_cast<uint8_t>(0x21 + i));
    }
    return cells;
}

class Transfer : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        // This must follow start_library, which sets up the buffer. No byte from run_of equals
        // 0xEE for the lengths used here, so whatever a copy writes into alt_scr stands out from
        // what it left alone.
        std::memset(alt_scr, 0xEE, kScreenBytes);
    }

    // Freezes as wn_freeze does and undoes it without sending anything to the display.
    static void freeze() { wn_freeze(); }
    static void thaw() {
        // The depth and curr_scr have to be put back together: wn_freeze points curr_scr at
        // alt_scr, and clearing the depth alone would leave output aimed off screen.
        frozen = 0;
        curr_scr = primary_scr;
    }
};

// ---- Frozen ----

TEST_F(Transfer, FrozenCopiesGoToTheRightByteOfAltScrWhateverTheMethod) {
    // The offset is ((row - 1) x 80 + (col - 1)) x 2. For (80, 1) that is 79 x 2 = 158, and the
    // second cell of the run continues at 160, the start of row 2.
    struct Row {
        int16_t col, row;
        uint16_t nbytes;
        long offset;
    };
    const Row rows[] = {
        {1, 2, 4, 160},     // two cells at the start of row 2
        {1, 1, 2, 0},       // the first cell
        {80, 1, 4, 158},    // across the end of row 1 into row 2
        {5, 4, 6, 488},     // ((4 - 1) x 80 + (5 - 1)) x 2
        {80, 25, 2, 3998},  // the last cell
    };
    for (uint8_t m : {1, 2, 3}) {
        for (const Row &row : rows) {
            SCOPED_TRACE("method " + std::to_string(m) + " at (" + std::to_string(row.col) +
                         ", " + std::to_string(row.row) + ")");
            method = m;
            // The array is filled again for every case, since the copy of the case before has left
            // its run in it.
            std::memset(alt_scr, 0xEE, kScreenBytes);
            Bytes screen_before = displayed();
            Bytes src = run_of(row.nbytes / 2);
            freeze();
            StdoutCapture out;
            EXPECT_EQ(0, k_scrmemcpy(src.data(), curr_scr, row.col, row.row, row.nbytes));
            Bytes back(row.nbytes, 0);
            EXPECT_EQ(0, k_scrmemcpyout(curr_scr, row.col, row.row, back.data(), row.nbytes));
            std::string text = out.finish();
            thaw();

            // Comparing the whole array, not just the run, also catches bytes written anywhere
            // else.
            Bytes expected(kScreenBytes, 0xEE);
            std::copy(src.begin(), src.end(), expected.begin() + row.offset);
            EXPECT_EQ(expected, alt_copy());
            EXPECT_EQ(src, back) << "read back from the same bytes";
            EXPECT_EQ(screen_before, displayed()) << "nothing reaches the display";
            EXPECT_EQ("", text);
        }
    }
}

TEST_F(Transfer, FrozenCopiesPastTheScreenAreClippedToIt) {
    struct Row {
        const char *name;
        int16_t col, row;
        uint16_t nbytes;
        long first_byte;  // of the screen array that the run's first byte would land on
    };
    // A start row of 0 gives (0 - 1) x 160 = -160, so of 164 bytes only the last four land on the
    // screen, at offsets 0 to 3. At (80, 25) only the first two of ten bytes fit, and row 30
    // starts at 29 x 160 = 4640, beyond the 4000 bytes, so nothing is copied.
    const Row rows[] = {
        {"past the end", 80, 25, 10, 3998},
        {"before the start", 1, 0, 164, -160},
        {"far past the end", 1, 30, 20, 4640},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::memset(alt_scr, 0xEE, kScreenBytes);
        Bytes src = run_of(row.nbytes / 2);
        Bytes back(row.nbytes, 0x55);
        freeze();
        k_scrmemcpy(src.data(), curr_scr, row.col, row.row, row.nbytes);
        k_scrmemcpyout(curr_scr, row.col, row.row, back.data(), row.nbytes);
        thaw();

        Bytes expected_alt(kScreenBytes, 0xEE);
        Bytes expected_back(row.nbytes, 0x55);
        for (long i = 0; i < row.nbytes; ++i) {
            long at = row.first_byte + i;
            // A byte that falls outside the screen is expected neither in alt_scr, which keeps its
            // 0xEE there, nor in the read-back buffer, which keeps 0x55. The bytes inside keep
            // their place in the run, so clipping at the start must not shift them.
            if (at < 0 || at >= kScreenBytes) continue;
            expected_alt[static_cast<size_t>(at)] = src[static_cast<size_t>(i)];
            expected_back[static_cast<size_t>(i)] = src[static_cast<size_t>(i)];
        }
        EXPECT_EQ(expected_alt, alt_copy());
        EXPECT_EQ(expected_back, back) << "bytes outside the screen are left alone";
    }
}

TEST_F(Transfer, FrozenCopiesUseTheNamedBufferNotAltScr) {
    Bytes src = run_of(2);
    Bytes background(screen_buffer, screen_buffer + kScreenBytes);
    freeze();
    k_scrmemcpy(src.data(), screen_buffer, 3, 2, 4);
    // Cell (3, 2) is at (80 + 2) x 2 = 164 in either array. Different bytes go to that offset of
    // alt_scr, so a read that used it instead of screen_buffer would return 1, 2, 3, 4 and not the
    // run.
    std::memcpy(alt_scr + 164, "\x01\x02\x03\x04", 4);
    Bytes back(4, 0);
    k_scrmemcpyout(screen_buffer, 3, 2, back.data(), 4);
    thaw();

    std::copy(src.begin(), src.end(), background.begin() + 164);
    EXPECT_EQ(background, Bytes(screen_buffer, screen_buffer + kScreenBytes));
    EXPECT_EQ(src, back);
    Bytes expected_alt(kScreenBytes, 0xEE);
    std::memcpy(expected_alt.data() + 164, "\x01\x02\x03\x04", 4);
    EXPECT_EQ(expected_alt, alt_copy());
}

// ---- Unfrozen, by method ----

TEST_F(Transfer, MethodOneUsesTheVideoServiceAndLeavesTheBufferAlone) {
    method = 1;
    Bytes src = run_of(4);
    StdoutCapture out;
    // alt_scr is named on purpose: it holds only 0xEE, so a copy that used the buffer instead of
    // the display would show up both there and in the bytes read back.
    k_scrmemcpy(src.data(), alt_scr, 79, 1, 8);  // a run across the end of row 1
    Bytes back(8, 0);
    k_scrmemcpyout(alt_scr, 79, 1, back.data(), 8);
    std::string text = out.finish();

    EXPECT_EQ(alt_copy(), Bytes(kScreenBytes, 0xEE)) << "the named buffer is not touched";
    // The run starts two cells before the end of row 1, so its third and fourth cells fall on
    // columns 1 and 2 of row 2.
    const int cells[][2] = {{79, 1}, {80, 1}, {1, 2}, {2, 2}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("cell " + std::to_string(i));
        EXPECT_EQ(src[i * 2], ts::test::screen_char(cells[i][0], cells[i][1]));
        EXPECT_EQ(src[i * 2 + 1], ts::test::screen_attr(cells[i][0], cells[i][1]));
    }
    // The cells just before and just after the run must still be blank.
    EXPECT_EQ(0x20, ts::test::screen_char(78, 1));
    EXPECT_EQ(0x20, ts::test::screen_char(3, 2));
    EXPECT_EQ(src, back) << "read back from the display";
    EXPECT_EQ("", text);
}

TEST_F(Transfer, OtherMethodsNeitherWriteNorRead) {
    // Both buffers are tried, so neither the screen's own nor the off-screen one may be written
    // under this method while unfrozen.
    method = 2;
    Bytes screen_before = displayed();
    Bytes src = run_of(3);
    Bytes back(6, 0x55);
    StdoutCapture out;
    k_scrmemcpy(src.data(), primary_scr, 1, 1, 6);
    k_scrmemcpy(src.data(), alt_scr, 1, 1, 6);
    k_scrmemcpyout(primary_scr, 1, 1, back.data(), 6);
    std::string text = out.finish();

    EXPECT_EQ(screen_before, displayed());
    EXPECT_EQ(Bytes(kScreenBytes, 0xEE), alt_copy());
    EXPECT_EQ(Bytes(6, 0x55), back);
    EXPECT_EQ("", text);
}

TEST_F(Transfer, AnsiRunsPrintPositionColoursAndCharacters) {
    const std::string e = "\x1b[";
    struct Row {
        const char *name;
        Bytes cells;
        int16_t col, row;
        std::string expected;
    };
    // A colour sequence is printed only when the attribute changes, with the low nibble's string
    // first and the high nibble's after it: 0x1F gives 0;1;37 and then 44. Every call starts out
    // as if pair 1, 1 were set, so a first cell of 0x11 prints no colour even though the row
    // before ended in another one. Output stops at cell (80, 25), which is never printed.
    const Row rows[] = {
        {"two colours", {'a', 0x07, 'b', 0x07, 'c', 0x1F}, 1, 1,
         e + "1;1H" + e + "0;37;40mab" + e + "0;1;37;44mc"},
        {"position takes the row first", {'x', 0x07}, 3, 5, e + "5;3H" + e + "0;37;40mx"},
        {"starting pair 1, 1 needs no colour", {'x', 0x11, 'y', 0x12}, 5, 3,
         e + "3;5Hx" + e + "0;1;32;44my"},
        {"pair 1, 1 later in the run is an ordinary change", {'a', 0x07, 'b', 0x11}, 1, 1,
         e + "1;1H" + e + "0;37;40ma" + e + "0;1;34;44mb"},
        {"background change only", {'a', 0x07, 'b', 0x17}, 1, 1,
         e + "1;1H" + e + "0;37;40ma" + e + "0;37;44mb"},
        {"foreground change only", {'a', 0x07, 'b', 0x0F}, 1, 1,
         e + "1;1H" + e + "0;37;40ma" + e + "0;1;37;40mb"},
        {"high nibbles", {'a', 0x9C}, 1, 1, e + "1;1H" + e + "0;31;5;44ma"},
        {"character 0 prints a space", {0, 0x07, 'z', 0x07}, 2, 2,
         e + "2;2H" + e + "0;37;40m z"},
        {"wrap without a position sequence", {'a', 0x07, 'b', 0x07, 'c', 0x07}, 79, 1,
         e + "1;79H" + e + "0;37;40mabc"},
        {"bottom-right cell skipped", {'a', 0x07, 'b', 0x07}, 79, 25,
         e + "25;79H" + e + "0;37;40ma"},
        {"everything after the bottom-right cell skipped", {'a', 0x07, 'b', 0x1F, 'c', 0x2F},
         79, 25, e + "25;79H" + e + "0;37;40ma"},
        {"run at the bottom-right cell prints only its position", {'a', 0x07}, 80, 25,
         e + "25;80H"},
    };
    method = 3;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Bytes screen_before = displayed();
        StdoutCapture out;
        EXPECT_EQ(0, k_scrmemcpy(row.cells.data(), primary_scr, row.col, row.row,
                                 static_cast<uint16_t>(row.cells.size())));
        EXPECT_EQ(row.expected, out.finish()) << "no active window: no cursor sequence";
        EXPECT_EQ(screen_before, displayed());
    }
}

TEST_F(Transfer, AnsiRunIsFollowedByTheActiveTilesCursor) {
    // With a window active, the run is followed by the position of its tile's cursor. The first
    // interior cell is row 6, column 11 counted from 1, hence the closing 6;11H.
    ts::test::put_window(0, 10, 5, 20, 6);
    tile_rec *tile = ts::test::put_tile(0, 0, ts::test::TileSpec{.height = 6});
    ts::test::stack_windows({0});
    method = 3;
    const Bytes cells{'a', 0x07, 'b', 0x07, 'c', 0x1F};
    const std::string e = "\x1b[";
    {
        StdoutCapture out;
        k_scrmemcpy(cells.data(), primary_scr, 1, 1, 6);
        EXPECT_EQ(e + "1;1H" + e + "0;37;40mab" + e + "0;1;37;44mc" + e + "6;11H", out.finish());
    }
    tile->cur_row = 7;  // below the tile's rows: parked beyond the bottom-right cell
    {
        StdoutCapture out;
        k_scrmemcpy(cells.data(), primary_scr, 1, 1, 2);
        EXPECT_EQ(e + "1;1H" + e + "0;37;40ma" + e + "26;81H", out.finish());
    }
}

TEST_F(Transfer, AnsiUsesTheApplicationsStrings) {
    // The position string receives the row before the column, so column 4, row 2 prints as <2,4>.
    // The colour string receives the foreground text and then the background text; only foreground
    // 7 is replaced here, so attribute 0x01 still prints the default 0;1;34.
    position_cursor = "<%d,%d>";
    change_color = "{%s|%s}";
    ansi_fcolor_table[7] = "white";
    method = 3;
    const Bytes cells{'a', 0x07, 'b', 0x01};
    StdoutCapture out;
    k_scrmemcpy(cells.data(), primary_scr, 4, 2, 4);
    EXPECT_EQ("<2,4>{white|40}a{0;1;34|40}b", out.finish());
}

TEST_F(Transfer, AnsiMethodReadsNothingBack) {
    method = 3;
    // An active tile is set up so that a cursor sequence, which a write would print after its run,
    // would be caught here. The read returns 0 although it leaves the buffer as it was, so a
    // caller cannot tell from the result that nothing was read.
    ts::test::put_window(0, 10, 5, 20, 6);
    ts::test::put_tile(0, 0, ts::test::TileSpec{.height = 6});
    ts::test::stack_windows({0});
    Bytes back(6, 0x55);
    StdoutCapture out;
    EXPECT_EQ(0, k_scrmemcpyout(primary_scr, 1, 1, back.data(), 6));
    EXPECT_EQ("", out.finish());
    EXPECT_EQ(Bytes(6, 0x55), back);
}

}  // namespace
