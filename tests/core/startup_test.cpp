// wn_init and RetClrSem: the start-up steps on the memory platform in each machine mode,
// video mode and update method, the second call, the out-of-memory paths, the semaphore.
#include <malloc.h>

#include <string>
#include <vector>

#include "core/heap.h"
#include "core/state.h"
#include "support/fixture.h"

namespace {

using ts::test::StdoutCapture;
using Bytes = std::vector<uint8_t>;

// Prepares a memory screen and the globals that wn_init reads, such as ega_mlines, method and
// mouse_installed, then calls it and compares the tables, screen arrays, semaphore counts and
// captured terminal text with what that setup should give. The settings have to be in place before
// wn_init, because a second call returns 0 without reading them again. Tests that loop over rows
// go through use_screen, which puts the library back to its state before start-up for the next
// row.
class Startup : public ts::test::LibraryTest {
  protected:
    // The allocation failure is cancelled before the base class cleans up, so one still pending
    // after a test that stopped early cannot hit that cleanup or the next test.
    void TearDown() override {
        ts::core::heap_fail_after(-1);
        LibraryTest::TearDown();
    }

    // A fresh memory screen of the given shape.
    static void use_screen(int16_t cols, int16_t rows, uint8_t type_bits) {
        // The reset has to come first: after a row has run wn_init, ts_use_memory would return -3.
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(cols, rows, type_bits));
    }
};

TEST_F(Startup, MachineModeDecidesSemaphoreAndMouse) {
    struct Row {
        const char *name;
        bool protected_mode, mouse_present;
        int16_t mouse_before;
        int16_t created, mouse_after;
        bool handle_set;
    };
    // The 5 is a marker that start-up does not write itself: protected mode replaces it with what
    // the platform reports, while real mode leaves it alone and creates no semaphore.
    const Row rows[] = {
        {"protected, mouse present", true, true, 0, 1, 1, true},
        {"protected, no mouse", true, false, 5, 1, 0, true},
        {"real mode keeps mouse_installed", false, true, 5, 0, 5, false},
        {"real mode, nothing set", false, false, 0, 0, 0, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        use_screen(80, 25, 5);
        ts_mem_set_protected(row.protected_mode);
        ts_mem_set_mouse(row.mouse_present);
        mouse_installed = row.mouse_before;
        EXPECT_EQ(0, wn_init());
        EXPECT_EQ(row.created, ts_mem_sem_created());
        EXPECT_EQ(row.handle_set, tssemsys != 0);
        EXPECT_EQ(row.mouse_after, mouse_installed);
        EXPECT_EQ(row.protected_mode ? 1 : 0, ts::core::machine_mode);
        EXPECT_TRUE(ts::core::started);
    }
}

TEST_F(Startup, SetsTheTablesAndTakesTheCursorFoundOnTheScreen) {
    // The record is static, not from k_malloc, so wn_init may only overwrite the pointers to it.
    // Slot 256 is planted as well because the table is cleared up to and including that index.
    static wdw_rec stray{};
    wdw[7] = &stray;  // not the library's: start-up forgets it without freeing it
    wdw[256] = &stray;
    // Position 12, 7 and shape 3, 9 differ from the platform's initial 0, 0 and 6, 7, so the
    // values checked below must have been read from the screen.
    v_gotoxy(12, 7);
    v_curshape(3, 9);
    ASSERT_EQ(0, wn_init());
    EXPECT_EQ(box0, default_box);
    for (int h = 0; h <= 256; ++h) EXPECT_EQ(nullptr, wdw[h]) << "handle " << h;
    EXPECT_EQ(0, vpage);
    EXPECT_EQ(12, oldx);
    EXPECT_EQ(7, oldy);
    EXPECT_EQ(3, oldb);
    EXPECT_EQ(9, olde);
    EXPECT_EQ(3, cursor_b);
    EXPECT_EQ(9, cursor_e);
    // The primary screen is the platform's own cell memory, not a copy.
    EXPECT_EQ(ts_mem_cells(), primary_scr);
    EXPECT_EQ(primary_scr, curr_scr);
}

TEST_F(Startup, TakesTheMemoryPlatformsInitialCursor) {
    ASSERT_EQ(0, wn_init());
    EXPECT_EQ(0, oldx);
    EXPECT_EQ(0, oldy);
    EXPECT_EQ(6, oldb);
    EXPECT_EQ(7, olde);
    EXPECT_EQ(6, cursor_b);
    EXPECT_EQ(7, cursor_e);
}

TEST_F(Startup, ScreenSizeFollowsTheVideoMode) {
    struct Row {
        const char *name;
        int16_t cols;
        uint8_t type_bits;
        int16_t set_mode;  // v_setmode before wn_init, or -1
        uint8_t ega;
        int16_t mode;      // as v_getmode reports it
        int16_t columns, rows;
    };
    // Width and type bits together select the mode: 40 columns with bits 1 give mode 0, 80 columns
    // with bits 5 give mode 3, and bits 0 give mode 7. A nonzero ega_mlines replaces the 25 rows
    // in modes 2 and 3 only.
    const Row rows[] = {
        {"mode 0", 40, 1, -1, 0, 0, 40, 25},
        {"mode 1", 40, 5, -1, 0, 1, 40, 25},
        {"mode 0 ignores ega_mlines", 40, 1, -1, 43, 0, 40, 25},
        {"mode 2", 80, 1, -1, 0, 2, 80, 25},
        {"mode 3", 80, 5, -1, 0, 3, 80, 25},
        {"mode 2 with ega_mlines", 80, 1, -1, 43, 2, 80, 43},
        {"mode 3 with ega_mlines", 80, 5, -1, 43, 3, 80, 43},
        {"mode 7", 80, 0, -1, 0, 7, 80, 25},
        {"mode 7 ignores ega_mlines", 80, 0, -1, 43, 7, 80, 25},
        {"v_setmode(3) from mode 7 before start-up", 80, 0, 3, 50, 3, 80, 50},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        use_screen(row.cols, 25, row.type_bits);
        if (row.set_mode >= 0) {
            ASSERT_EQ(0, v_setmode(row.set_mode));
        }
        ASSERT_EQ(row.mode, v_getmode());
        ega_mlines = row.ega;
        EXPECT_EQ(0, wn_init());
        EXPECT_EQ(row.columns, physical_columns);
        EXPECT_EQ(row.rows, physical_rows);
        EXPECT_EQ(2, balance1) << "alt_scr and screen_buffer";
        // Two bytes a cell, so 80 x 43 needs 6880. The arrays carry no length, so the allocator is
        // asked for the block's size; the upper limit of 32 spare bytes catches an array made for
        // the wrong number of rows.
        size_t bytes = static_cast<size_t>(row.columns) * static_cast<size_t>(row.rows) * 2;
        // The allocator may round a block up a little, never down.
        for (uint8_t *screen : {alt_scr, screen_buffer}) {
            ASSERT_NE(nullptr, screen);
            EXPECT_GE(malloc_usable_size(screen), bytes);
            EXPECT_LT(malloc_usable_size(screen), bytes + 32);
        }
    }
}

TEST_F(Startup, VideoMethodTakesTheScreenAsItWasAsBackground) {
    v_putchar(1, 1, 'H', 0x1E);
    v_putchar(80, 25, 'Z', 0x4F);
    // 80 x 25 cells of two bytes make 4000. The character of column 1, row 1 is byte 0, and the
    // attribute of column 80, row 25 is byte (24 * 80 + 79) * 2 + 1 = 3999.
    const Bytes before(ts_mem_cells(), ts_mem_cells() + 4000);
    StdoutCapture out;
    ASSERT_EQ(0, wn_init());
    EXPECT_EQ("", out.finish());
    EXPECT_EQ(before, Bytes(screen_buffer, screen_buffer + 4000));
    EXPECT_EQ('H', screen_buffer[0]);
    EXPECT_EQ(0x4F, screen_buffer[3999]);
    EXPECT_EQ(before, Bytes(ts_mem_cells(), ts_mem_cells() + 4000)) << "the display is kept";
}

TEST_F(Startup, AnsiMethodBlanksTheTerminalAndSetsTheColour) {
    struct Row {
        const char *name;
        int16_t cols;
        uint8_t ega;
        long cells;
    };
    const Row rows[] = {
        {"80 x 25", 80, 0, 80 * 25},
        {"40 x 25", 40, 0, 40 * 25},
        {"80 x 43", 80, 43, 80 * 43},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        use_screen(row.cols, 25, 5);
        ega_mlines = row.ega;
        method = 3;
        v_putchar(1, 1, 'H', 0x1E);
        // Uses 25 rows, not row.cells: the memory screen keeps the size it was created with, even
        // where ega_mlines makes the library work with 43.
        const Bytes before(ts_mem_cells(), ts_mem_cells() + row.cols * 25 * 2);
        StdoutCapture out;
        ASSERT_EQ(0, wn_init());
        std::string text = out.finish();

        // The whole blank screen but its bottom-right cell, then the colour of plain text.
        std::string expected = "\x1b[1;1H\x1b[0;1;37;40m" +
                               std::string(static_cast<size_t>(row.cells - 1), ' ') +
                               "\x1b[0;37;40m";
        // For 80 x 43 that is 3439 spaces for 3440 cells. Writing the last cell could make a
        // terminal scroll.
        EXPECT_EQ(expected, text);
        Bytes blank;
        // The background holds character 0 with attribute 15, bright white on black like the
        // colour sent first, although the terminal itself receives spaces.
        for (long i = 0; i < row.cells; ++i) {
            blank.push_back(0);
            blank.push_back(15);
        }
        EXPECT_EQ(blank, Bytes(screen_buffer, screen_buffer + row.cells * 2));
        EXPECT_EQ(before, Bytes(ts_mem_cells(), ts_mem_cells() + row.cols * 25 * 2))
            << "the video service is not used";
    }
}

TEST_F(Startup, SecondCallReturnsZeroAndChangesNothing) {
    ASSERT_EQ(0, wn_init());
    uint8_t *alt = alt_scr, *background = screen_buffer;
    const Bytes picture(screen_buffer, screen_buffer + 4000);
    // From here to default_box, things the first start-up read or set are changed. A start-up that
    // ran again would give itself away by 43 rows, cursor 20, 20, box0 or text on stdout.
    v_putchar(3, 3, 'Q', 0x70);
    v_gotoxy(20, 20);
    ega_mlines = 43;
    method = 3;
    default_box = box2;
    StdoutCapture out;
    EXPECT_EQ(0, wn_init());
    EXPECT_EQ("", out.finish());
    EXPECT_EQ(1, ts_mem_sem_created()) << "the semaphore is created once";
    EXPECT_EQ(2, balance1);
    EXPECT_EQ(alt, alt_scr);
    EXPECT_EQ(background, screen_buffer);
    EXPECT_EQ(picture, Bytes(screen_buffer, screen_buffer + 4000));
    EXPECT_EQ(25, physical_rows);
    EXPECT_EQ(0, oldx);
    EXPECT_EQ(box2, default_box);
}

TEST_F(Startup, ScreenArrayOutOfMemoryFailsWithoutStartingOrLeaking) {
    struct Row {
        const char *name;
        int32_t fail_after;
    };
    // With 0 the first allocation fails. With 1 alt_scr is obtained and screen_buffer fails, so
    // alt_scr has to be given back.
    const Row rows[] = {{"alt_scr", 0}, {"screen_buffer", 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        use_screen(80, 25, 5);
        screen_buffer = buf;  // stale: start-up forgets it before allocating
        ts::core::heap_fail_after(row.fail_after);
        StdoutCapture out;
        EXPECT_EQ(-8, wn_init());
        EXPECT_EQ("Out of memory", out.finish()) << "the allocator's message, no report";
        EXPECT_FALSE(ts::core::started);
        EXPECT_EQ(nullptr, alt_scr);
        EXPECT_EQ(nullptr, screen_buffer);
        // In the second row alt_scr adds one, the failed call adds one and freeing alt_scr takes
        // one away, which leaves 1 as in the first row.
        EXPECT_EQ(1, balance1) << "the failed call counted, anything taken given back";
        EXPECT_EQ(0, mouse_installed) << "start-up stopped before the mouse";

        // The failure strikes once, so this call needs no heap_fail_after(-1) before it.
        EXPECT_EQ(0, wn_init()) << "the next call repeats the whole start-up";
        EXPECT_TRUE(ts::core::started);
        // The failed attempt had already created the semaphore before it reached the arrays, so
        // the repeat makes it two.
        EXPECT_EQ(2, ts_mem_sem_created());
        // The 1 left over from the failed call plus the two arrays now held.
        EXPECT_EQ(3, balance1);
        EXPECT_NE(nullptr, alt_scr);
        EXPECT_NE(nullptr, screen_buffer);
        EXPECT_EQ(1, mouse_installed);
    }
}

TEST_F(Startup, RetClrSemReturnsItsValueAndClearsTheSemaphoreOnce) {
    ASSERT_EQ(0, wn_init());
    // Covers both ends of int16_t and -8, the code wn_init returns when memory runs out, so error
    // results must pass through unchanged too.
    const int16_t values[] = {0, 1, -8, 32767, -32768};
    // Counting from 0 also shows that wn_init did not clear the semaphore itself.
    int16_t cleared = 0;
    for (int16_t v : values) {
        SCOPED_TRACE("value " + std::to_string(v));
        EXPECT_EQ(v, RetClrSem(v));
        EXPECT_EQ(++cleared, ts_mem_sem_cleared());
    }
    EXPECT_EQ(1, ts_mem_sem_created()) << "clearing creates nothing";
}

}  // namespace
