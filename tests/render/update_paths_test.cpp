// The paths k_updatescr picks: the widened rectangle after a move or a size change, the fast
// path of the active window, direct redraws of what is wholly shown, and recomposition
// clipped to the window's rectangle.
#include <algorithm>
#include <string>
#include <vector>

#include "render/ownership.h"
#include "support/fixture.h"
#include "support/records.h"
#include "support/screens.h"
#include "tessella_platform.h"
#include "update_fixture.h"

namespace {

using ts::test::Picture;
using ts::test::put_tile;
using ts::test::put_window;
using ts::test::StdinFeed;
using ts::test::StdoutCapture;
using ts::test::TileSpec;
using ts::test::vs_char;
using namespace ts::test::update_checks;

// ---- k_updatescr after a move or a size change ----

TEST_F(Update, ChangedPlaceRepaintsTheWidenedRectangle) {
    // Window 1 now stands at columns 20..31, rows 5..12; it is not active, so the screen is
    // recomposed and the rectangle tells what reaches the display.
    struct Row {
        int16_t dx, dy, dw, dh;
        Area sent;
    };
    const Row rows[] = {
        {1, 0, 0, 0, rect(19, 5, 31, 12)},   // moved right: the old left column too
        {-2, 0, 0, 0, rect(20, 5, 33, 12)},  // moved left
        {0, 1, 0, 0, rect(20, 4, 31, 12)},   // moved down
        {0, -3, 0, 0, rect(20, 5, 31, 15)},  // moved up
        {0, 0, 2, 0, rect(20, 5, 33, 12)},   // narrower by 2
        {0, 0, 0, 2, rect(20, 5, 31, 14)},   // shorter by 2
        {0, 0, -2, 0, rect(20, 5, 31, 12)},  // wider: the new rectangle holds the old one
        {0, 0, 0, -1, rect(20, 5, 31, 12)},  // taller
        {1, 1, 0, 0, rect(19, 4, 31, 12)},
        {-1, 0, 0, 3, rect(20, 5, 32, 15)},
    };
    two_windows();
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.dx) + " " + std::to_string(row.dy) + " " +
                     std::to_string(row.dw) + " " + std::to_string(row.dh));
        sentinel_display();
        k_updatescr(1, 0, row.dx, row.dy, row.dw, row.dh, 0);
        EXPECT_EQ(0, frozen);
        Picture shown = Picture::of_display();
        EXPECT_EQ(row.sent.text(), repainted(shown).text());
        expect_sent(Picture::of(alt_scr), row.sent, shown);
        EXPECT_EQ(0xC9, shown.ch(20, 5));
        for (int r = row.sent.top; r <= row.sent.bottom; ++r)
            for (int c = row.sent.left; c <= row.sent.right; ++c) {
                if (c >= 20 && c <= 31 && r >= 5 && r <= 12) continue;
                EXPECT_EQ(back_char(c, r), shown.ch(c, r)) << c << "," << r;
            }
    }
}

TEST_F(Update, APlaceLeftIsRecomposedWhateverTheSavedBlockHolds) {
    // A mark put into the saved block does not show where the window was: the place it left
    // is recomposed from the background picture, whatever the method, frozen or not.
    struct Row {
        const char *label;
        int16_t active;
        uint8_t method;
        bool frozen;
    };
    const Row rows[] = {
        {"active, method 1", 1, 1, false},
        {"not active", 2, 1, false},
        {"method 3", 1, 3, false},
        {"frozen", 1, 1, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        framed(1, 20, 5, 10, 6);
        framed(2, 60, 15, 5, 3, 0x2E);
        ts::test::stack_windows({1, 2});
        active_wdw = row.active;
        method = 1;
        wn_redraw();
        if (row.active == 1) overlay->cells[0] = 'Z';  // saved cell under (20, 5)
        method = row.method;
        if (row.frozen) wn_freeze();
        wdw[1]->x = 21;
        {
            StdoutCapture out;
            k_updatescr(1, 0, 1, 0, 0, 0, 0);
        }
        EXPECT_EQ(row.frozen ? 1 : 0, frozen);
        Picture composed = Picture::of(alt_scr);
        EXPECT_EQ(back_char(20, 5), composed.ch(20, 5));
        if (!row.frozen && row.method == 1) {
            EXPECT_EQ(back_char(20, 5), Picture::of_display().ch(20, 5));
        }
        EXPECT_EQ(back_char(20, 6), composed.ch(20, 6));
        EXPECT_EQ(0xC9, composed.ch(21, 5));
        if (row.frozen) wn_defrost(1, 1, 0, 0);
        method = 1;
        k_restorew();
        ts::test::drop_window(1);
        ts::test::drop_window(2);
    }
}

TEST_F(Update, ActiveWindowLeavesTheSavedPictureBehind) {
    struct Row {
        const char *label;
        int16_t x, height;          // new place and size; it was at column 20 with height 8
        int16_t dx, dy, dw, dh;
        std::vector<Area> behind;   // cells it left, showing the background again
    };
    const Row rows[] = {
        {"moved right by one", 21, 8, 1, 0, 0, 0, {rect(20, 5, 20, 14)}},
        {"shorter by two", 20, 6, 0, 0, 0, 2, {rect(20, 13, 31, 14)}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        framed(1, 20, 5, 10, 8);
        ts::test::stack_windows({1});
        wn_redraw();
        ts::test::paint(alt_scr, 0, 0);  // the fast path starts from the display, not from this
        wdw[1]->x = row.x;
        wdw[1]->height = wdw[1]->tiles[0]->height = row.height;
        k_updatescr(1, 0, row.dx, row.dy, row.dw, row.dh, 0);
        Picture shown = Picture::of_display();
        for (const Area &a : row.behind)
            for (int r = a.top; r <= a.bottom; ++r)
                for (int c = a.left; c <= a.right; ++c) {
                    EXPECT_EQ(back_char(c, r), shown.ch(c, r)) << c << "," << r;
                    EXPECT_EQ(kBackAttr, shown.attr(c, r)) << c << "," << r;
                }
        EXPECT_EQ(0xC9, shown.ch(row.x, 5));
        EXPECT_EQ(0xBC, shown.ch(row.x + 11, 5 + row.height + 1));
        // The saved block now lies under the new frame rectangle.
        ASSERT_NE(nullptr, overlay);
        EXPECT_EQ(row.x, overlay->left);
        EXPECT_EQ(static_cast<uint16_t>(row.height + 2), overlay->rows);
        EXPECT_EQ(back_char(row.x, 5), overlay->cells[0]);
        EXPECT_EQ(back_char(row.x + 11, 5), overlay->cells[(overlay->cols - 1) * 2]);
        k_restorew();
        ts::test::drop_window(1);
    }
}

// ---- k_updatescr in place ----

TEST_F(Update, WhollyCoveredWindowDrawsNothing) {
    struct Row {
        const char *label;
        bool cover_active;
        uint8_t tile_only;
    };
    const Row rows[] = {
        {"covered by a window above", false, 0},
        {"covered by a window above, tile only", false, 1},
        {"covered by the active window", true, 0},
        {"covered by the active window, tile only", true, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        framed(1, 20, 5, 10, 6);
        framed(3, 18, 4, 16, 10, 0x3D);
        framed(2, 60, 15, 5, 3, 0x2E);
        if (row.cover_active) ts::test::stack_windows({1, 2, 3});
        else ts::test::stack_windows({1, 3, 2});
        sentinel_display();
        k_hidecur();
        k_updatescr(1, 0, 0, 0, 0, 0, row.tile_only);
        EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
        int16_t shown = -1;
        ts_mem_cursor(nullptr, nullptr, nullptr, nullptr, &shown);
        EXPECT_EQ(0, shown);
        for (int16_t h : {1, 2, 3}) ts::test::drop_window(h);
    }
}

TEST_F(Update, WhollyShownTileIsWrittenDirectly) {
    put_window(1, 20, 5, 10, 6);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 3, .fill_attr = 0x2E});
    framed(2, 60, 15, 5, 3, 0x2E);
    ts::test::stack_windows({1, 2});
    sentinel_display();
    k_updatescr(1, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(rect(21, 9, 30, 11).text(), repainted(Picture::of_display()).text());
    EXPECT_EQ('A', ts::test::screen_char(21, 9));
    EXPECT_EQ(0x2E, ts::test::screen_attr(21, 9));
    // Under the ANSI method too: one run per tile row, nothing composed.
    method = 3;
    StdoutCapture out;
    k_updatescr(1, 1, 0, 0, 0, 0, 1);
    auto runs = ts::test::text_runs(out.finish());
    ASSERT_EQ(3u, runs.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(9 + i, runs[i].row);
        EXPECT_EQ(21, runs[i].col);
        EXPECT_EQ(10u, runs[i].text.size());
    }
}

TEST_F(Update, ShownTileOfAPartlyCoveredWindowIsWrittenDirectly) {
    put_window(1, 20, 5, 10, 6);
    put_tile(1, 0, TileSpec{.height = 2});
    put_tile(1, 1, TileSpec{.height = 3, .fill_attr = 0x2E});
    framed(3, 28, 2, 10, 3, 0x3D);  // rows 2..6: over the first tile's band only
    framed(2, 60, 15, 5, 3, 0x2E);
    ts::test::stack_windows({1, 3, 2});
    sentinel_display();
    k_updatescr(1, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(rect(21, 9, 30, 11).text(), repainted(Picture::of_display()).text());
}

TEST_F(Update, TileOnlyOfAClosedTileOfTheActiveWindowDrawsNothing) {
    framed(1, 20, 5, 10, 6);
    put_tile(1, 1, TileSpec{.height = 2, .closed = true});
    ts::test::stack_windows({1});
    sentinel_display();
    k_updatescr(1, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
}

TEST_F(Update, WhollyShownWindowUnderMethod1IsDrawnDirectlyOnlyWhenItCoversItsFrame) {
    // A full box is drawn straight to the display and touches nothing outside its frame; a
    // corner-piece frame leaves frame cells to what lies below, so its rectangle is
    // recomposed and those cells show the background, not what the display held.
    for (int16_t border : {5, 1}) {
        SCOPED_TRACE(border);
        framed(1, 20, 5, 10, 6, 0x1F, border);
        framed(2, 60, 15, 5, 3, 0x2E);
        ts::test::stack_windows({1, 2});
        sentinel_display();
        k_updatescr(1, 0, 0, 0, 0, 0, 0);
        Picture shown = Picture::of_display();
        EXPECT_EQ(0xC9, shown.ch(20, 5));
        EXPECT_EQ('A', shown.ch(21, 6));
        uint8_t left_to_below = border == 5 ? 0xBC : back_char(31, 12);
        EXPECT_EQ(left_to_below, shown.ch(31, 12));  // no bottom-right corner in a type 1 frame
        EXPECT_EQ(kSentinel, shown.ch(19, 5));       // outside the frame: untouched
        EXPECT_EQ(0, frozen);
        ts::test::drop_window(1);
        ts::test::drop_window(2);
    }
}

TEST_F(Update, WhollyShownWindowUnderOtherMethodsIsComposedOffScreen) {
    two_windows();
    method = 3;
    StdoutCapture out;
    k_updatescr(1, 0, 0, 0, 0, 0, 0);
    auto runs = ts::test::text_runs(out.finish());
    ASSERT_EQ(8u, runs.size());  // one per row of the frame rectangle
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(5 + i, runs[i].row);
        EXPECT_EQ(20, runs[i].col);
        EXPECT_EQ(12u, runs[i].text.size());
    }
    EXPECT_EQ(0, frozen);
    EXPECT_EQ(primary_scr, curr_scr);
    // A method that writes nothing leaves the display alone; the window is in alt_scr.
    method = 2;
    sentinel_display();
    ts::test::paint(alt_scr, 0, 0);
    k_updatescr(1, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Picture(kSentinel, kSentinelAttr).text(), Picture::of_display().text());
    EXPECT_EQ(0xC9, alt_scr[((5 - 1) * 80 + (20 - 1)) * 2]);
    EXPECT_EQ(0, frozen);
}

TEST_F(Update, PartlyShownOrHiddenWindowIsRecomposedWithinItsRectangle) {
    struct Row {
        const char *label;
        bool overlapped, hidden;
        uint8_t tile_only;
    };
    const Row rows[] = {
        {"overlapped", true, false, 0},
        {"hidden", false, true, 0},
        {"hidden, tile only", false, true, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        framed(1, 20, 5, 10, 6);
        framed(3, 28, 3, 10, 4, 0x3D);  // columns 28..39, rows 3..8: over window 1's corner
        framed(2, 60, 15, 5, 3, 0x2E);
        ts::test::stack_windows({1, 3, 2});
        wdw[3]->hidden = row.overlapped ? 0 : 1;
        wdw[1]->hidden = row.hidden ? 1 : 0;
        ts::render::ownership::invalidate();  // the records were changed by hand
        sentinel_display();
        k_updatescr(1, 0, 0, 0, 0, 0, row.tile_only);
        Picture shown = Picture::of_display();
        EXPECT_EQ(rect(20, 5, 31, 12).text(), repainted(shown).text());
        expect_sent(Picture::of(alt_scr), rect(20, 5, 31, 12), shown);
        if (row.overlapped) {
            EXPECT_EQ('A', shown.ch(21, 6));           // window 1
            EXPECT_EQ(vs_char(2, 2), shown.ch(30, 5));  // window 3 over it
            EXPECT_EQ(0x3D, shown.attr(30, 5));
        } else {
            EXPECT_EQ(back_char(21, 6), shown.ch(21, 6));
        }
        EXPECT_EQ(0, frozen);
        for (int16_t h : {1, 2, 3}) ts::test::drop_window(h);
    }
}

TEST_F(Update, NewContentsOfAPartlyCoveredTileRepaintOnlyTheCellsItsWindowOwns) {
    // Window 1's tile shows at columns 21..30, rows 6..11; window 3 above it holds columns
    // 28..39 of rows 3..8. Only the tile's own cells outside window 3 are sent, and they
    // show the tile's contents; the frame and window 3's cells are not touched.
    framed(1, 20, 5, 10, 6);
    framed(3, 28, 3, 10, 4, 0x3D);
    framed(2, 60, 15, 5, 3, 0x2E);
    ts::test::stack_windows({1, 3, 2});
    ts::render::ownership::invalidate();  // the records were made by hand
    sentinel_display();
    k_updatescr(1, 0, 0, 0, 0, 0, 1);
    Picture shown = Picture::of_display();
    Area owned = rect(21, 6, 30, 11);
    owned.cells -= 3 * 3;
    EXPECT_EQ(owned.text(), repainted(shown).text());
    EXPECT_EQ('A', shown.ch(21, 6));
    EXPECT_EQ(kSentinel, shown.ch(28, 6));  // window 3's
    EXPECT_EQ(kSentinel, shown.ch(20, 5));  // the frame is not the tile's
    EXPECT_EQ(0, frozen);
}

TEST_F(Update, CursorIsHiddenDuringAnUpdateAndShownAfter) {
    struct Row {
        const char *label;
        int16_t dx;
        uint8_t tile_only;
        bool covered;
    };
    const Row rows[] = {
        {"moved", 1, 0, false},
        {"window in place", 0, 0, false},
        {"tile in place", 0, 1, false},
        {"covered", 0, 0, true},
    };
    for (uint8_t on : {1, 0}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.label) + (on ? ", cursor on" : ", cursor off"));
            two_windows();
            if (row.covered) {  // the active window over it
                ts::test::drop_window(2);
                framed(2, 18, 4, 16, 10, 0x3D);
                ts::test::stack_windows({1, 2});
            }
            wn_showcur();
            cursor_on = on;
            k_updatescr(1, 0, row.dx, 0, 0, 0, row.tile_only);
            int16_t attr = 1;
            ts_mem_cursor(nullptr, nullptr, nullptr, nullptr, &attr);
            EXPECT_EQ(on ? 0 : -1, attr);
            k_restorew();
            ts::test::drop_window(1);
            ts::test::drop_window(2);
        }
    }
}

}  // namespace
