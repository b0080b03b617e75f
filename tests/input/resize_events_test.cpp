// Hearing of a resize: ts_resize_events(1) makes each resize that the display reports arrive
// as TS_KEY_RESIZE, once, at the program's next key read (kb_getxc, ts_key_waiting, and
// kb_mouseclicks, which then returns at once); with ts_terminal_fit_screen(1) the screen has
// already followed the display by then. Programs that do not opt in never see the code.
#include <cstdlib>
#include <string>

#include "support/fixture.h"
#include "support/invariants.h"
#include "support/repaint_checks.h"

namespace {

constexpr uint16_t kKeyA = 0x1E61;
constexpr uint16_t kEnter = 0x1C0D;

uint16_t next_key() { return static_cast<uint16_t>(kb_getxc()); }

class ResizeEvents : public ts::test::LibraryTest {
  protected:
    void start(bool fit, bool events) {
        ASSERT_EQ(0, ts_terminal_fit_screen(fit ? 1 : 0));
        ASSERT_EQ(0, wn_init());
        EXPECT_EQ(0, ts_resize_events(events ? 1 : 0)) << "off at load";
        int16_t w = wn_createw(10, 30, 40, 5, 1, 1, 10, 30, 0, 5, " Right ", nullptr);
        ASSERT_GE(w, 0);
        ASSERT_EQ(0, wn_openw(w));
    }
};

// Every combination: the keys the program reads after a resize to 120 x 40 followed by 'a',
// and the screen's size once it has read them.
TEST_F(ResizeEvents, WhatTheProgramReadsAfterAResize) {
    const struct {
        bool fit, events;
        int16_t cols, rows;  // the screen once the keys are read
    } cases[] = {
        {false, false, 80, 25},
        {true, false, 120, 40},
        {false, true, 80, 25},
        {true, true, 120, 40},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("fit ") + (c.fit ? "on" : "off") + ", events " + (c.events ? "on" : "off"));
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        start(c.fit, c.events);
        ASSERT_EQ(0, ts_mem_resize(120, 40));
        ts_mem_key(kKeyA, 0);
        EXPECT_EQ(1, ts_key_waiting());
        if (c.events) {
            EXPECT_EQ(c.cols, physical_columns) << "fitted before the key is reported";
            EXPECT_EQ(TS_KEY_RESIZE, next_key());
            EXPECT_EQ(c.cols, physical_columns);
            EXPECT_EQ(c.rows, physical_rows);
        }
        EXPECT_EQ(kKeyA, next_key()) << "once per resize, then the keys typed";
        EXPECT_EQ(c.cols, physical_columns);
        EXPECT_EQ(c.rows, physical_rows);
        EXPECT_EQ(0, ts_key_waiting());
        EXPECT_EQ("", ts::check::all(0));
        EXPECT_TRUE(ts::test::display_matches_records());
    }
}

// The screen follows the display even when no key follows the resize: a peek finds it.
TEST_F(ResizeEvents, APeekFitsTheScreenWithoutAnyKey) {
    start(true, false);
    ASSERT_EQ(0, ts_mem_resize(60, 20));
    EXPECT_EQ(0, ts_key_waiting());
    EXPECT_EQ(60, physical_columns);
    EXPECT_EQ(20, physical_rows);
    EXPECT_EQ(57, wdw[0]->x + wdw[0]->width - 2) << "the window moved in to the right edge";
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(ResizeEvents, ResizesBeforeTheProgramReadsAreToldOnce) {
    start(true, true);
    ASSERT_EQ(0, ts_mem_resize(120, 40));
    ASSERT_EQ(0, ts_mem_resize(100, 30));
    ts_mem_key(kKeyA, 0);
    EXPECT_EQ(TS_KEY_RESIZE, next_key());
    EXPECT_EQ(100, physical_columns) << "the latest size";
    EXPECT_EQ(30, physical_rows);
    EXPECT_EQ(kKeyA, next_key());
    ASSERT_EQ(0, ts_mem_resize(80, 25));
    EXPECT_EQ(TS_KEY_RESIZE, next_key()) << "a later resize is told again";
}

// A program waiting for a key far ahead is woken by the resize at once.
TEST_F(ResizeEvents, AResizeWakesAWaitForAKey) {
    start(false, true);
    ts_mem_key(kKeyA, 10000);
    ASSERT_EQ(0, ts_mem_resize(100, 30));
    EXPECT_EQ(TS_KEY_RESIZE, next_key());
    EXPECT_LT(ts_mem_clock(), 10000u);
    EXPECT_EQ(kKeyA, next_key());
    EXPECT_GE(ts_mem_clock(), 10000u);
}

TEST_F(ResizeEvents, TheClickDetectorReturnsWhenAResizeIsOwed) {
    start(true, true);
    ASSERT_EQ(1, mouse_installed);
    ASSERT_EQ(0, ts_mem_resize(100, 30));
    int16_t col = -1, row = -1;
    uint32_t before = ts_mem_clock();
    EXPECT_EQ(0, kb_mouseclicks(1, 5000, &col, &row));
    EXPECT_LT(ts_mem_clock() - before, 100u) << "it did not wait out its time";
    EXPECT_EQ(100, physical_columns);
    EXPECT_EQ(TS_KEY_RESIZE, next_key());
}

TEST_F(ResizeEvents, WithoutOptInTheClickDetectorWaitsOn) {
    start(true, false);
    ASSERT_EQ(0, ts_mem_resize(100, 30));
    int16_t col = -1, row = -1;
    uint32_t before = ts_mem_clock();
    EXPECT_EQ(0, kb_mouseclicks(1, 560, &col, &row));
    EXPECT_GE(ts_mem_clock() - before, 560u);
    EXPECT_EQ(100, physical_columns) << "fitted while it waited";
}

TEST_F(ResizeEvents, TurningDeliveryOffDropsTheOwedKey) {
    start(false, true);
    ASSERT_EQ(0, ts_mem_resize(100, 30));
    EXPECT_EQ(1, ts_key_waiting());
    EXPECT_EQ(1, ts_resize_events(0));
    EXPECT_EQ(0, ts_key_waiting());
    ts_mem_key(kKeyA, 0);
    EXPECT_EQ(kKeyA, next_key());
}

// The key code itself, queued as if typed, is never handed out: only a resize the display
// reported makes TS_KEY_RESIZE.
TEST_F(ResizeEvents, TheCodeTypedIsNotAResize) {
    for (bool events : {false, true}) {
        SCOPED_TRACE(events ? "events on" : "events off");
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        start(false, events);
        ts_mem_key(TS_KEY_RESIZE, 0);
        ts_mem_key(kKeyA, 0);
        EXPECT_EQ(kKeyA, next_key());
    }
}

// A read inside another library function (the line editor) leaves the key owed to the
// program's own next read; the screen is fitted all the same.
TEST_F(ResizeEvents, TheLineEditorDoesNotSeeTheKey) {
    start(true, true);
    ASSERT_EQ(0, ts_mem_resize(100, 30));
    ts_mem_key(kKeyA, 0);
    ts_mem_key(kEnter, 0);
    char *text = nullptr;
    EXPECT_EQ(2, wn_edlin(0, 0, &text, 0, 10, 20, 0, 2, 2, 15, 1, nullptr));
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("a", text);
    std::free(text);
    EXPECT_EQ(100, physical_columns);
    EXPECT_EQ(TS_KEY_RESIZE, next_key());
    EXPECT_EQ(0, ts_mem_underflows());
}

TEST_F(ResizeEvents, TheSettingIsKeptUntilReset) {
    EXPECT_EQ(0, ts_resize_events(1)) << "may be set before wn_init";
    ASSERT_EQ(0, wn_init());
    EXPECT_EQ(1, ts_resize_events(1));
    ts_reset();
    EXPECT_EQ(0, ts_resize_events(0));
}

// The memory screen's own resize: what fits stays, the rest is blank, sizes out of range and
// a memory screen not in use are refused.
TEST_F(ResizeEvents, TheMemoryScreenKeepsWhatFits) {
    ASSERT_EQ(0, wn_init());
    v_putchar(1, 1, 'A', 0x1E);
    v_putchar(40, 10, 'B', 0x1E);
    const uint8_t *at_start = ts_mem_cells();
    ASSERT_EQ(0, ts_mem_resize(50, 12));
    const uint8_t *cells = ts_mem_cells();
    EXPECT_EQ(at_start, cells) << "the cells stay where the library took them";
    EXPECT_EQ('A', cells[0]);
    EXPECT_EQ(0x1E, cells[1]);
    EXPECT_EQ('B', cells[(9 * 50 + 39) * 2]);
    ASSERT_EQ(0, ts_mem_resize(120, 40));
    cells = ts_mem_cells();
    EXPECT_EQ('B', cells[(9 * 120 + 39) * 2]);
    EXPECT_EQ(0x20, cells[(39 * 120 + 119) * 2]);
    EXPECT_EQ(0x07, cells[(39 * 120 + 119) * 2 + 1]);
    EXPECT_EQ(80, physical_columns) << "the library did not follow: nothing asked it to";
    EXPECT_EQ(at_start, cells);
    // Frozen, the library copies out of the screen it took directly: still good memory.
    wn_freeze();
    uint8_t copy[160];
    k_scrmemcpyout(primary_scr, 1, 25, copy, sizeof copy);
    wn_defrost(1, 1, 80, 25);
    for (auto [cols, rows] : {std::pair{0, 10}, {10, 0}, {-1, 10}, {1025, 10}, {10, 1025}})
        EXPECT_EQ(-3, ts_mem_resize(static_cast<int16_t>(cols), static_cast<int16_t>(rows)));
    ts_reset();
    EXPECT_EQ(-3, ts_mem_resize(100, 30)) << "no memory screen in use";
}

}  // namespace
