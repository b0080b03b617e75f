// Tiles activating, closing and being deleted: which tile is active afterwards, which tile
// takes a closed tile's rows, what the screen shows, the reports of bad handles and what is
// freed.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/framed_windows.h"
#include "support/window_checks.h"
#include "tile_state_fixture.h"

namespace {

using ts::test::display_attrs;
using ts::test::display_text;
using ts::test::lines;
using ts::test::records_consistent;
using ts::test::StdinFeed;
using ts::test::StdoutCapture;
using namespace ts::test::tile_states;

// ---- wn_actt ----

TEST_F(TileState, ActivatingTheActiveTileOfTheActiveWindowDoesNothing) {
    open_window(10);
    // The poke changes the screen alone, so a repaint of the tile would put its 'x' back. Finding
    // '#' afterwards shows that the early return draws nothing.
    v_putchar(4, 3, '#', kPoke);
    EXPECT_EQ(0, wn_actt(w, 0));
    EXPECT_EQ('#', ts::test::screen_char(4, 3));
}

// wn_actt opens a closed tile by splitting the active one in half, then moves the activation. Tile
// 0 has 9 rows after the first split of 20: it gives 9 / 2 = 4 to tile 2, loses one to the
// separator and keeps 4. Tile 1 stays at row 10.
TEST_F(TileState, ActivatingAClosedTileOpensItBelowTheActiveTile) {
    open_window(20, "P");
    t1 = tile('y', "Q");
    t2 = tile('z', "R");
    ASSERT_EQ(0, wn_opent(w, t1));
    ASSERT_EQ(0, wn_actt(w, t2));
    EXPECT_EQ((std::vector<int>{0, 2, 1}), chain(w));
    EXPECT_EQ((Bands{{0, {4, 0}}, {2, {4, 5}}, {1, {10, 10}}}), bands(w));
    EXPECT_EQ(t2, wdw[w]->active_tile);
    EXPECT_EQ(active_tile_attr, wdw[w]->tiles[t2]->attr);
    EXPECT_EQ(inactive_tile_attr, wdw[w]->tiles[0]->attr);
    EXPECT_EQ(inactive_tile_attr, wdw[w]->tiles[t1]->attr);
    EXPECT_TRUE(records_consistent());
    // Tile names are drawn in the row below each tile, centred, in the tile's attribute.
    EXPECT_EQ(lines({" a[W]eeeeeeeb",
                     " fxxxxxxxxxxf",
                     " fxxxxxxxxxxf",
                     " fxxxxxxxxxxf",
                     " fxxxxxxxxxxf",
                     " L---<P>----R",
                     " fzzzzzzzzzzf",
                     " fzzzzzzzzzzf",
                     " fzzzzzzzzzzf",
                     " fzzzzzzzzzzf",
                     " L---<R>----R"}),
              display_text(1, 11));
    // Arguments are column, then row. The frame's top is screen row 1, so a tile's name row is
    // row_off + height + 2: 0 + 4 + 2 = 6 for tile 0, 5 + 4 + 2 = 11 for tile 2 and 10 + 10 + 2 =
    // 22 for tile 1, on the bottom frame.
    EXPECT_EQ(0x0C, ts::test::screen_attr(7, 6));
    EXPECT_EQ(0x0A, ts::test::screen_attr(7, 11));
    EXPECT_EQ(0x0C, ts::test::screen_attr(7, 22));
    EXPECT_EQ('Q', ts::test::screen_char(7, 22));
}

// Both tiles are already open, so the order stays and the two tile attributes trade places. The
// name rows show it: row 11 for tile 0 (9 rows) and row 22 for tile 1.
TEST_F(TileState, ActivatingAnOpenTileMovesTheTileAttributes) {
    open_window(20, "P");
    t1 = tile('y', "Q");
    ASSERT_EQ(0, wn_opent(w, t1));
    ASSERT_EQ(0x0A, ts::test::screen_attr(7, 11));
    ASSERT_EQ(0x0C, ts::test::screen_attr(7, 22));
    ASSERT_EQ(0, wn_actt(w, t1));
    EXPECT_EQ(t1, wdw[w]->active_tile);
    EXPECT_EQ((std::vector<int>{0, 1}), chain(w));
    EXPECT_EQ(0x0C, ts::test::screen_attr(7, 11));
    EXPECT_EQ(0x0A, ts::test::screen_attr(7, 22));
}

// Opening a second window makes that one active. Activating a tile of w must then change the
// records and name rows of w, but leave active_wdw and the attribute of w's frame alone.
TEST_F(TileState, ActivatingATileOfAnInactiveWindowDoesNotActivateTheWindow) {
    open_window(20, "P");
    t1 = tile('y', "Q");
    ASSERT_EQ(0, wn_opent(w, t1));
    int16_t other = wn_createw(3, 10, 40, 10, 1, 1, 3, 10, 0, 5, "O", nullptr);
    ASSERT_EQ(0, wn_openw(other));
    ASSERT_EQ(0, wn_actt(w, t1));
    EXPECT_EQ(other, active_wdw);
    EXPECT_EQ(inactive_attr, wdw[w]->attr);
    EXPECT_EQ(t1, wdw[w]->active_tile);
    EXPECT_EQ(active_tile_attr, wdw[w]->tiles[t1]->attr);
    EXPECT_EQ(inactive_tile_attr, wdw[w]->tiles[0]->attr);
    EXPECT_EQ(0x0A, ts::test::screen_attr(7, 22));
    EXPECT_EQ(0x0C, ts::test::screen_attr(7, 11));
    EXPECT_EQ(0x17, ts::test::screen_attr(2, 1));
    // The active tile of a window that is not active is activated (and repainted) again.
    v_putchar(7, 22, '#', kPoke);
    ASSERT_EQ(0, wn_actt(w, t1));
    EXPECT_EQ('Q', ts::test::screen_char(7, 22));
    EXPECT_EQ(0x0A, ts::test::screen_attr(7, 22));
}

// A split needs three rows: one for the opened tile, one for the separator and one that stays.
// With 2 rows the opening inside wn_actt fails under wn_openabst's name, and wn_actt returns its
// code before it touches active_tile or the attributes.
TEST_F(TileState, ActivatingAClosedTileThatCannotBeOpenedFails) {
    open_window(2);
    t1 = tile('y');
    int16_t result = 0;
    EXPECT_EQ("Not enough space in active tile to split in wn_openabst\n" + kPrompt,
              report_of([&] { return wn_actt(w, t1); }, result));
    EXPECT_EQ(-12, result);
    EXPECT_EQ(1, wdw[w]->tiles[t1]->closed);
    EXPECT_EQ(0, wdw[w]->active_tile);
    EXPECT_EQ(inactive_tile_attr, wdw[w]->tiles[t1]->attr);
    EXPECT_EQ(active_tile_attr, wdw[w]->tiles[0]->attr);
    EXPECT_TRUE(records_consistent());
}

// ---- Bad handles of wn_actt, wn_closet, wn_delt ----

TEST_F(TileState, BadHandlesAreReportedUnderTheOperationsName) {
    struct Op {
        // The name expected in the report differs from the label for wn_delt, which closes the
        // tile first and so fails inside wn_closet.
        const char *label, *reported;
        int16_t (*fn)(int16_t, int16_t);
    };
    const Op ops[] = {{"wn_actt", "wn_actt", wn_actt},
                      {"wn_closet", "wn_closet", wn_closet},
                      {"wn_delt", "wn_closet", wn_delt}};
    struct Handles {
        int16_t window, tile;  // window -2: the test window
        int16_t code;
        const char *message;
    };
    // 256 and 300 have the low bytes 0 and 44; a window handle must be refused whole, not cut down
    // to its low byte. The last two rows pair a good window with tiles that it doesn't have.
    const Handles rows[] = {
        {5, 0, -1, "Passed bad window handle to"},
        {-1, 0, -1, "Passed bad window handle to"},
        {256, 0, -1, "Passed bad window handle to"},
        {300, 0, -1, "Passed bad window handle to"},
        {-2, 4, -2, "Passed bad tile handle to"},
        {-2, 10, -2, "Passed bad tile handle to"},
    };
    open_window(10);
    t1 = tile('y');
    // With two tiles open, the rule against closing the last one can't be the cause of the
    // refusals below.
    ASSERT_EQ(0, wn_opent(w, t1));
    const Bands before = bands(w);
    const int balance = balance1;
    for (const Op &op : ops) {
        for (const Handles &row : rows) {
            SCOPED_TRACE(std::string(op.label) + " of " + std::to_string(row.window) + ", " +
                         std::to_string(row.tile));
            int16_t result = 0;
            int16_t h = row.window == -2 ? w : row.window;
            EXPECT_EQ(std::string(row.message) + " " + op.reported + "\n" + kPrompt,
                      report_of([&] { return op.fn(h, row.tile); }, result));
            EXPECT_EQ(row.code, result);
            // A refused call must leave the layout, the active tile and the allocation balance
            // untouched. The following rows depend on it, because the loop shares one window.
            EXPECT_EQ(before, bands(w));
            EXPECT_EQ(0, wdw[w]->active_tile);
            EXPECT_EQ(balance, balance1);
        }
    }
}

// ---- wn_closet ----

TEST_F(TileState, ClosingWithOneOpenTileFailsWhateverTileIsNamed) {
    open_window(10);
    t1 = tile('y');
    const std::string screen = display_text(1, 25);
    // Tile 1 is closed already, yet closing it gives -9 and not 0: the test for a single open tile
    // comes before the test for a closed one.
    for (int16_t t : {int16_t(0), t1}) {
        SCOPED_TRACE("tile " + std::to_string(t));
        int16_t result = 0;
        EXPECT_EQ("Can't close last tile in a window in wn_closet\n" + kPrompt,
                  report_of([&] { return wn_closet(w, t); }, result));
        EXPECT_EQ(-9, result);
        EXPECT_EQ((Bands{{0, {10, 0}}}), bands(w));
        EXPECT_EQ(screen, display_text(1, 25));
    }
}

// The closed tile's rows and one separator row go to the tile above, or to the tile below if the
// top tile closes. From 9, 4 and 5 rows, closing tile 2 gives tile 1 4 + 1 + 5 = 10; closing tile
// 0 gives it 9 + 1 + 4 = 14, from row 0. If the closed tile was active, the bottom tile of the
// remaining chain takes over, even when another tile got the rows.
TEST_F(TileState, ClosingGivesTheRowsToANeighbour) {
    struct Row {
        const char *label;
        int activate;  // -1: keep tile 1 active
        int close;
        std::vector<int> order;
        Bands heights;
        int active_after;
    };
    const Row rows[] = {
        {"bottom tile: to the tile above", -1, 2, {0, 1}, {{0, {9, 0}}, {1, {10, 10}}}, 1},
        {"top tile: to the tile below, which moves up", -1, 0, {1, 2},
         {{1, {14, 0}}, {2, {5, 15}}}, 1},
        {"middle tile: to the tile above", 0, 1, {0, 2}, {{0, {14, 0}}, {2, {5, 15}}}, 0},
        {"active middle tile: the bottom tile becomes active", -1, 1, {0, 2},
         {{0, {14, 0}}, {2, {5, 15}}}, 2},
        {"active bottom tile: the new bottom tile becomes active", 2, 2, {0, 1},
         {{0, {9, 0}}, {1, {10, 10}}}, 1},
        {"active top tile: the bottom tile becomes active", 0, 0, {1, 2},
         {{1, {14, 0}}, {2, {5, 15}}}, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // A fresh library state for each row makes the tile handles start again at 0, which the
        // literal handles in the table rely on.
        ts_reset();
        SetUp();
        three_tiles();
        if (row.activate >= 0) {
            ASSERT_EQ(0, wn_actt(w, static_cast<int16_t>(row.activate)));
        }
        ASSERT_EQ(0, wn_closet(w, static_cast<int16_t>(row.close)));
        // Closing unlinks the record but doesn't free it, so it can still be read here.
        const tile_rec &closed = *wdw[w]->tiles[row.close];
        EXPECT_EQ(1, closed.closed);
        EXPECT_EQ(TS_NO_TILE, closed.next_tile);
        EXPECT_EQ(TS_NO_TILE, closed.prev_tile);
        EXPECT_EQ(row.order, chain(w));
        EXPECT_EQ(row.heights, bands(w));
        EXPECT_EQ(row.active_after, wdw[w]->active_tile);
        EXPECT_EQ(active_tile_attr, wdw[w]->tiles[row.active_after]->attr);
        // The virtual screens have 40 rows, enough for a tile of 14, so the window keeps its
        // height.
        EXPECT_EQ(20, wdw[w]->height);
        EXPECT_TRUE(records_consistent());
    }
}

// Closing tile 1 passes the activation to tile 0, so the attribute of tile 1 must be reset too.
// Otherwise the reopened tile would be drawn as active next to the one that really is.
TEST_F(TileState, AClosedActiveTileIsNoLongerMarkedActive) {
    open_window(20, "P");
    t1 = tile('y', "Q");
    ASSERT_EQ(0, wn_opent(w, t1));
    ASSERT_EQ(0, wn_actt(w, t1));
    ASSERT_EQ(0, wn_closet(w, t1));
    EXPECT_EQ(inactive_tile_attr, wdw[w]->tiles[t1]->attr);
    // Opened again without activating it, it shows as an inactive tile.
    ASSERT_EQ(0, wn_opent(w, t1));
    EXPECT_EQ(0, wdw[w]->active_tile);
    EXPECT_EQ(inactive_tile_attr, wdw[w]->tiles[t1]->attr);
    EXPECT_EQ('Q', ts::test::screen_char(7, 22));
    EXPECT_EQ(0x0C, ts::test::screen_attr(7, 22));
    EXPECT_EQ(0x0A, ts::test::screen_attr(7, 11));
}

// Seven rows split into 3, a separator and 3. Closing tile 0 gives tile 1 all 3 + 1 + 3 = 7 from
// row 0, so the old separator row must be painted over with tile content as well.
TEST_F(TileState, ClosingTheTopTileShowsTheTileBelowFromTheFirstRow) {
    open_window(7);
    t1 = tile('y');
    ASSERT_EQ(0, wn_opent(w, t1));
    ASSERT_EQ(0, wn_closet(w, 0));
    EXPECT_EQ(lines({" a[W]eeeeeeeb",
                     " fyyyyyyyyyyf",
                     " fyyyyyyyyyyf",
                     " fyyyyyyyyyyf",
                     " fyyyyyyyyyyf",
                     " fyyyyyyyyyyf",
                     " fyyyyyyyyyyf",
                     " fyyyyyyyyyyf",
                     " deeeeeeeeeec",
                     ""}),
              display_text(1, 10));
}

TEST_F(TileState, AClosedTileKeepsItsViewportAndCursorAndReopensBelowTheActiveTile) {
    open_window(20);
    // Created directly, because the tile helper puts the viewport at 1, 1, and a wrong reset to
    // that position would go unnoticed.
    t1 = wn_createt(w, nullptr, 30, 40, 3, 5);
    ASSERT_GE(t1, 0);
    ASSERT_EQ(0, wn_opent(w, t1));
    tile_rec &t = *wdw[w]->tiles[t1];
    t.cur_col = 7;
    t.cur_row = 9;
    ASSERT_EQ(0, wn_closet(w, t1));
    EXPECT_EQ(3, t.view_col);
    EXPECT_EQ(5, t.view_row);
    EXPECT_EQ(7, t.cur_col);
    EXPECT_EQ(9, t.cur_row);
    t2 = tile('z');
    ASSERT_EQ(0, wn_opent(w, t2));
    ASSERT_EQ(0, wn_actt(w, t2));
    // Active tile 2 has 10 rows at 10. It gives 3 to tile 1 and one to the separator and keeps 6,
    // so tile 1 lands at 10 + 6 + 1 = 17, no longer directly below tile 0.
    ASSERT_EQ(0, wn_openabst(w, t1, 3));
    EXPECT_EQ((std::vector<int>{0, 2, 1}), chain(w));
    EXPECT_EQ((Bands{{0, {9, 0}}, {2, {6, 10}}, {1, {3, 17}}}), bands(w));
    EXPECT_EQ(3, t.view_col);
    EXPECT_EQ(5, t.view_row);
    EXPECT_EQ(7, t.cur_col);
    EXPECT_EQ(9, t.cur_row);
    EXPECT_TRUE(records_consistent());
}

TEST_F(TileState, ClosingAClosedTileDoesNothing) {
    open_window(20);
    t1 = tile('y');
    t2 = tile('z');
    ASSERT_EQ(0, wn_opent(w, t1));
    v_putchar(4, 3, '#', kPoke);
    // Two tiles are open, so the rule about the last tile doesn't apply and the call succeeds
    // without drawing over the '#'.
    EXPECT_EQ(0, wn_closet(w, t2));
    EXPECT_EQ('#', ts::test::screen_char(4, 3));
    EXPECT_EQ((Bands{{0, {9, 0}}, {1, {10, 10}}}), bands(w));
}

TEST_F(TileState, ClosingIntoATooShortVirtualScreenShrinksTheWindowAndRepaintsTheRowsLost) {
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active window" : "inactive window");
        ts_reset();
        SetUp();
        w = wn_createw(20, 10, 2, 1, 1, 1, 20, 10, 0, 5, "W", nullptr);
        ts::test::fill_tile(w, 0, 'x', kContent);
        ASSERT_EQ(0, wn_openw(w));
        // Tile 1 shows at most 5 rows: opened with 10, it takes 5 and the window 15.
        t1 = tile('y', nullptr, 5);
        ASSERT_EQ(0, wn_opent(w, t1));
        ASSERT_EQ((Bands{{0, {9, 0}}, {1, {5, 10}}}), bands(w));
        ASSERT_EQ(15, wdw[w]->height);
        if (!active) {
            // This window takes the activation from w. It starts at row 20, below the 18 rows
            // compared, so one picture serves both passes.
            int16_t other = wn_createw(3, 10, 40, 20, 1, 1, 3, 10, 0, 5, "O", nullptr);
            ASSERT_EQ(0, wn_openw(other));
        }
        // Tile 1 would get 15 rows: it keeps 5, and the window loses 10.
        ASSERT_EQ(0, wn_closet(w, 0));
        EXPECT_EQ(5, wdw[w]->height);
        EXPECT_EQ((Bands{{1, {5, 0}}}), bands(w));
        EXPECT_TRUE(records_consistent());
        // With its frame the window shrinks from 17 screen rows to 7, so rows 8 to 17 must be
        // blank again.
        EXPECT_EQ(lines({" a[W]eeeeeeeb",
                         " fyyyyyyyyyyf",
                         " fyyyyyyyyyyf",
                         " fyyyyyyyyyyf",
                         " fyyyyyyyyyyf",
                         " fyyyyyyyyyyf",
                         " deeeeeeeeeec",
                         "", "", "", "", "", "", "", "", "", "", ""}),
                  display_text(1, 18));
        if (active) {
            ASSERT_NE(nullptr, overlay);
            // The overlay must follow the new size: 5 inner rows and 2 of frame.
            EXPECT_EQ(7, overlay->rows);
        }
    }
}

// ---- wn_delt ----

TEST_F(TileState, DeletingATileFreesIt) {
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "open tile" : "closed tile");
        ts_reset();
        SetUp();
        open_window(20);
        t1 = tile('y');
        t2 = tile('z');
        ASSERT_EQ(0, wn_opent(w, t1));
        if (open) {
            ASSERT_EQ(0, wn_opent(w, t2));
        }
        // Poked before the snapshot, so that a needless repaint in the closed case would show as a
        // difference even if it drew the same tile contents.
        v_putchar(4, 3, '#', kPoke);
        const std::string text = display_text(1, 25);
        const std::string attrs = display_attrs(1, 25, kLegend);
        const int balance = balance1;
        ASSERT_EQ(0, wn_delt(w, t2));
        EXPECT_EQ(nullptr, wdw[w]->tiles[t2]);
        EXPECT_EQ(balance - 2, balance1);
        EXPECT_EQ((std::vector<int>{0, 1}), chain(w));
        EXPECT_TRUE(records_consistent());
        // Row 8 is row_off 6, inside the rows 5 to 8 that tile 2 had. Tile 0 has 4 + 1 + 4 = 9
        // rows again and must be repainted there.
        if (open) {
            // Tile 0 has its rows back.
            EXPECT_EQ('x', ts::test::screen_char(4, 8));
        } else {
            // Nothing of the screen changes.
            EXPECT_EQ(text, display_text(1, 25));
            EXPECT_EQ(attrs, display_attrs(1, 25, kLegend));
        }
        // The freed slot is open for use: the next tile created gets the same handle.
        EXPECT_EQ(t2, wn_createt(w, nullptr, 10, 10, 1, 1));
    }
}

TEST_F(TileState, DeletingWithOneOpenTileFreesNothing) {
    open_window(10);
    t1 = tile('y');
    const int balance = balance1;
    for (int16_t t : {int16_t(0), t1}) {
        SCOPED_TRACE("tile " + std::to_string(t));
        // wn_delt closes before it frees and stops if the closing fails. With one open tile this
        // holds even for tile 1, which is closed, so both records stay.
        EXPECT_EQ(-9, wn_delt(w, t));
        ASSERT_NE(nullptr, wdw[w]->tiles[t]);
        EXPECT_EQ(balance, balance1);
        EXPECT_EQ((Bands{{0, {10, 0}}}), bands(w));
    }
}

}  // namespace
