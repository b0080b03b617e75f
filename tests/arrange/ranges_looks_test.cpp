// Range operations on how windows look: the box set, the colours, the frame type and the
// scroll bars of every member, and the scroll-bar settings of one tile and of all tiles of a
// window.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ranges_fixture.h"
#include "support/fixture.h"
#include "support/output_checks.h"
#include "support/record_compare.h"
#include "support/records.h"
#include "support/repaint_checks.h"
#include "support/screens.h"
#include "support/tile_view.h"
#include "support/window_checks.h"

namespace {

using ts::test::Picture;
using ts::test::screen_attr;
using ts::test::screen_char;
using namespace ts::test::ranges;

// ---- wn_chgbordrng ----

TEST_F(RangeOps, BoxSetOfEveryMemberIsReplaced) {
    // R stays outside the range P to Q and serves as the control: its box pointer and frame must
    // not change.
    standard();
    EXPECT_EQ(0, wn_chgbordrng(P, Q, box2));
    EXPECT_EQ(box2, wdw[P]->box);  // the pointer itself is kept
    EXPECT_EQ(box2, wdw[Q]->box);
    EXPECT_EQ(box0, wdw[R]->box);
    // A window's x and y are the corner of its frame and the contents start one cell further in,
    // so the right frame column is x + width + 1: for Q, 20 + 30 + 1 = 51.
    EXPECT_EQ(static_cast<uint8_t>(box2[0]), screen_char(kP.x, kP.y));
    EXPECT_EQ(static_cast<uint8_t>(box2[1]), screen_char(kQ.x + kQ.width + 1, kQ.y));
    // R's corner at (45, 14) covers Q's bottom frame row, 8 + 5 + 1 = 14, so this also shows that
    // redrawing Q's frame did not paint over R.
    EXPECT_EQ(static_cast<uint8_t>(box0[0]), screen_char(kR.x, kR.y));
    EXPECT_EQ(static_cast<uint8_t>(box0[1]), screen_char(kR.x + kR.width + 1, kR.y));
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(RangeOps, NullBoxSetIsReportedAndChangesNothing) {
    standard();
    int16_t result = 0;
    std::string text = ts::test::printed([&] { result = wn_chgbordrng(P, R, nullptr); });
    EXPECT_EQ(TS_NULL_POINTER, result);
    EXPECT_EQ(ts::test::report_text(TS_NULL_POINTER, "wn_chgbordrng"), text);
    for (int16_t h : {P, Q, R}) EXPECT_EQ(box0, wdw[h]->box) << h;
}

// ---- wn_chgcolorrng ----

TEST_F(RangeOps, ColourNumbersAreUsedAsTheyAre) {
    standard();
    // The expected attribute is the low byte of bg * 16 + fg, with neither number cut to four bits
    // first. So 0x12 on 1 gives 0x10 + 0x12 = 0x22, the foreground carrying into the background,
    // and 7 on 0x13 gives 0x137, stored as 0x37.
    const struct {
        int16_t fg, bg;
        uint8_t attr;
    } cases[] = {
        {14, 1, 0x1E}, {0, 15, 0xF0}, {0x10E, 0x201, 0x1E}, {0x12, 1, 0x22}, {7, 0x13, 0x37},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.fg) + " on " + std::to_string(c.bg));
        EXPECT_EQ(0, wn_chgcolorrng(P, Q, c.fg, c.bg));
        EXPECT_EQ(c.attr, wdw[P]->attr);
        EXPECT_EQ(c.attr, wdw[Q]->attr);
        EXPECT_EQ(active_attr, wdw[R]->attr);
        EXPECT_EQ(c.attr, screen_attr(kP.x, kP.y));
        // Q's bottom left corner, (20, 14), is on the same row as R's top edge but left of R, so
        // it stays visible.
        EXPECT_EQ(c.attr, screen_attr(kQ.x, kQ.y + kQ.height + 1));
        EXPECT_TRUE(ts::test::display_matches_records());
    }
    // Remapped colour tables change what the frames look like (their drawing maps the
    // attribute's nibbles), but not the attribute a range is given.
    for (int i = 0; i < 16; ++i) {
        // Through these tables 14 on 1 would become 1 on 4, or 0x41; the 0x1E expected below shows
        // that the stored attribute bypasses them.
        ibm_fcolor_table[i] = static_cast<uint8_t>(15 - i);
        ibm_bcolor_table[i] = static_cast<uint8_t>((i + 3) % 16);
    }
    // The last table row left 0x37 in both windows, so finding 0x1E afterwards proves that this
    // call stored it.
    EXPECT_EQ(0, wn_chgcolorrng(P, Q, 14, 1));
    EXPECT_EQ(0x1E, wdw[P]->attr);
    EXPECT_EQ(0x1E, wdw[Q]->attr);
}

// ---- wn_togbordrng ----

TEST_F(RangeOps, FrameTypeTakesTheLowByte) {
    const struct {
        int16_t value, border;
    } cases[] = {{0x105, 5}, {0x100, 0}, {3, 3}, {0xFF, 255}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // standard() expects the handles 0 to 3, which are handed out only while the window table
        // is empty, so the library starts anew for each value.
        restart();
        standard();
        EXPECT_EQ(0, wn_togbordrng(P, Q, c.value));
        EXPECT_EQ(c.border, wdw[P]->border);
        EXPECT_EQ(c.border, wdw[Q]->border);
        EXPECT_EQ(5, wdw[R]->border);
        // Holds for the frameless case too: P then shows 10 + 2 = 12 columns, and its virtual
        // screen has 40.
        EXPECT_EQ(kP, place_of(P));
        EXPECT_TRUE(ts::test::display_matches_records());
    }
}

// Without a frame the contents also take the two frame columns, so a window of width 10 would show
// 12 columns of a virtual screen that has 10. The width drops to 8, since 8 + 2 = 10. The height
// stays 4, because 4 + 2 = 6 rows fit into 20.
TEST_F(RangeOps, FramelessOverAnExactlyWideVirtualScreenNarrowsByTwo) {
    int16_t h = open({5, 3, 10, 4}, 20, 10);
    ts::test::fill_tile(h, 0, 'x', 0x1F);
    redraw_all();
    EXPECT_EQ(0, wn_togbordrng(h, h, 0));  // the fitting is no correction here
    EXPECT_EQ(0, wdw[h]->border);
    EXPECT_EQ(8, wdw[h]->width);
    EXPECT_EQ(4, wdw[h]->height);
    // The two columns the window gave up, its old right frame among them, are repainted.
    EXPECT_TRUE(ts::test::display_matches_records());

    EXPECT_EQ(0, wn_togbordrng(h, h, 5));
    // Brings the width back from 8 to 10, so that the frame again ends at column 16 before the
    // output is captured.
    EXPECT_EQ(0, wn_sizerng(h, h, 2, 0));
    method = 3;
    ts::test::StdoutCapture out;
    EXPECT_EQ(0, wn_togbordrng(h, h, 0));  // the old frame: (5, 3)-(16, 8)
    EXPECT_EQ(8, wdw[h]->width);
    EXPECT_TRUE(one_batch(out.finish(), {5, 3, 16, 8}));
}

TEST_F(RangeOps, FrameTypeBringsTheViewportsOfLowerTilesIntoRange) {
    int16_t h = open({5, 2, 30, 11}, 30, 40);
    ASSERT_EQ(1, wn_createt(h, nullptr, 40, 10, 1, 1));
    ASSERT_EQ(0, wn_opent(h, 1));
    ts::test::mark_columns_and_rows(h, 0);
    ts::test::mark_columns_and_rows(h, 1);
    // The last positions in range while framed: 30 columns from 11 end at 40 and 5 rows from 6 end
    // at 10, the edges of the tile's 40 x 10 virtual screen.
    tile(h, 1).view_col = 11;
    tile(h, 1).view_row = 6;
    redraw_all();

    // Frameless, the lower tile shows 32 columns and 6 rows.
    EXPECT_EQ(0, wn_togbordrng(h, h, 0));
    EXPECT_EQ(30, wdw[h]->width);
    // 32 visible columns must start at 40 - 32 + 1 = 9, and 6 visible rows at 10 - 6 + 1 = 5, or
    // the view would run past the virtual screen.
    EXPECT_EQ(9, tile(h, 1).view_col);
    EXPECT_EQ(5, tile(h, 1).view_row);
    EXPECT_TRUE(ts::test::shows_viewport(h, 0));
    EXPECT_TRUE(ts::test::shows_viewport(h, 1));
}

// ---- wn_togscrollrng, wn_togscroll, wn_togscrollallt ----

class RangeScrollBars : public RangeOps {
  protected:
    // A window of two open tiles of 4 rows and a closed third tile, and a second window above.
    void SetUp() override {
        RangeOps::SetUp();
        ASSERT_EQ(P, open({5, 3, 20, 9}, 30, 40));
        ASSERT_EQ(1, wn_createt(P, nullptr, 40, 30, 1, 1));
        ASSERT_EQ(0, wn_opent(P, 1));
        ASSERT_EQ(2, wn_createt(P, nullptr, 40, 30, 1, 1));
        // The three windows do not overlap: P's frame ends at column 26, and Q's at row 13, above
        // R's first row 15. The frame cells read by beside() are therefore visible for all of
        // them.
        ASSERT_EQ(Q, open({40, 3, 20, 9}, 30, 40));
        // Opened last, so R is the active window, which the zoom test relies on.
        ASSERT_EQ(R, open({40, 15, 20, 4}, 30, 40));
    }

    // The character beside the first row of tile t, in the right frame column.
    static uint8_t beside(int16_t h, int16_t t) {
        const wdw_rec &w = *wdw[h];
        // For the second tile of P, row_off is 5, four rows and a separator, so the cell is at
        // column 5 + 20 + 1 = 26, row 3 + 5 + 1 = 9.
        return screen_char(w.x + w.width + 1, w.y + w.tiles[t]->row_off + 1);
    }
};

TEST_F(RangeScrollBars, RangeSetsEveryOpenTileAndLeavesClosedOnes) {
    // The bars must be visible beforehand, or their absence after the call would prove nothing.
    ASSERT_EQ(sbu, beside(P, 0));
    ASSERT_EQ(sbu, beside(P, 1));
    EXPECT_EQ(0, wn_togscrollrng(P, Q, 0));
    EXPECT_EQ(0, tile(P, 0).scroll_bars);
    EXPECT_EQ(0, tile(P, 1).scroll_bars);
    EXPECT_EQ(scroll_bars_on, tile(P, 2).scroll_bars);
    EXPECT_EQ(0, tile(Q, 0).scroll_bars);
    EXPECT_EQ(scroll_bars_on, tile(R, 0).scroll_bars);
    EXPECT_EQ(thumbwheels_on, tile(P, 0).thumbwheels);
    // With the bar off, the frame's own side character from the box set returns to the cell.
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(P, 0));
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(P, 1));
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(Q, 0));
    EXPECT_EQ(sbu, beside(R, 0));
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(RangeScrollBars, OneTileOrAllTilesOfAWindow) {
    EXPECT_EQ(0, wn_togscroll(P, 1, 0));
    EXPECT_EQ(scroll_bars_on, tile(P, 0).scroll_bars);
    EXPECT_EQ(0, tile(P, 1).scroll_bars);
    EXPECT_EQ(sbu, beside(P, 0));
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(P, 1));

    EXPECT_EQ(0, wn_togscroll(P, 0x100, 7));  // the low byte names the tile; 7 is stored as given
    EXPECT_EQ(7, tile(P, 0).scroll_bars);
    EXPECT_EQ(0, wn_togscroll(P, 2, 1));  // a closed tile can be set too
    EXPECT_EQ(1, tile(P, 2).scroll_bars);

    EXPECT_EQ(0, wn_togscrollallt(P, 2));
    EXPECT_EQ(2, tile(P, 0).scroll_bars);
    EXPECT_EQ(2, tile(P, 1).scroll_bars);
    // The 1 stored by the single-tile call above survives, which shows that the call for all tiles
    // skips closed ones.
    EXPECT_EQ(1, tile(P, 2).scroll_bars);
    EXPECT_EQ(scroll_bars_on, tile(Q, 0).scroll_bars);
    EXPECT_EQ(0, wn_togscrollallt(P, 0));
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(P, 0));
    EXPECT_EQ(static_cast<uint8_t>(box0[5]), beside(P, 1));
    EXPECT_TRUE(ts::test::display_matches_records());
}

TEST_F(RangeScrollBars, BadHandlesAreReported) {
    // The row with window -1 and tile 12 fixes the order of the checks: the window is judged
    // before the tile.
    const struct {
        const char *what;
        std::function<int16_t()> call;
        int16_t code;
    } cases[] = {
        {"bad window", [] { return wn_togscroll(7, 0, 0); }, TS_BAD_WINDOW},
        {"no window", [] { return wn_togscroll(TS_NO_WINDOW, 0, 0); }, TS_BAD_WINDOW},
        {"bad window and tile", [] { return wn_togscroll(-1, 12, 0); }, TS_BAD_WINDOW},
        {"empty tile slot", [] { return wn_togscroll(P, 3, 0); }, TS_BAD_TILE},
        {"no tile", [] { return wn_togscroll(P, TS_NO_TILE, 0); }, TS_BAD_TILE},
        {"all tiles, bad window", [] { return wn_togscrollallt(7, 0); }, TS_BAD_WINDOW},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> shown = ts::test::display_cells();
        int16_t result = 0;
        std::string text = ts::test::printed([&] { result = c.call(); });
        EXPECT_EQ(c.code, result);
        // The last row calls wn_togscrollallt, yet the report is expected under the name
        // wn_togscroll as well.
        EXPECT_EQ(ts::test::report_text(c.code, "wn_togscroll"), text);
        for (int16_t t : {0, 1, 2}) EXPECT_EQ(scroll_bars_on, tile(P, t).scroll_bars);
        EXPECT_EQ(shown, ts::test::display_cells());
    }
}

TEST_F(RangeScrollBars, ZoomIsUndoneFirst) {
    const struct {
        const char *what;
        std::function<int16_t()> call;
    } ops[] = {
        {"wn_togscroll", [] { return wn_togscroll(R, 0, 0); }},
        {"wn_togscrollallt", [] { return wn_togscrollallt(R, 0); }},
        {"wn_togscrollrng", [] { return wn_togscrollrng(R, R, 0); }},
        {"wn_chgbordrng", [] { return wn_chgbordrng(R, R, box1); }},
        {"wn_chgcolorrng", [] { return wn_chgcolorrng(R, R, 1, 2); }},
        {"wn_togbordrng", [] { return wn_togbordrng(R, R, 5); }},
        {"wn_closerng", [] { return wn_closerng(P, R); }},
    };
    // The rows share one set of windows, so their order counts: wn_closerng closes R and has to
    // come last, or the next row would not find R active.
    for (const auto &op : ops) {
        SCOPED_TRACE(op.what);
        ASSERT_EQ(R, active_wdw);
        ASSERT_EQ(0, wn_zoomw());
        EXPECT_EQ(0, op.call());
        EXPECT_EQ(0, zoomed);
        // The record outlives closing, so the place can be read after wn_closerng too. The
        // parentheses keep the macro from splitting its argument at the commas in the braces.
        EXPECT_EQ((Place{40, 15, 20, 4}), place_of(R));
        EXPECT_TRUE(ts::test::display_matches_records());
    }
}

}  // namespace
