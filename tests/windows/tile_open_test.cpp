// Tiles opening: how a split shares the active tile's rows, where the opened tile joins the
// chain, the separator row shown between tiles, the splits that cannot be made, the checks of
// the handles, and a virtual screen too short for the rows the window keeps.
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

// ---- Opening ----

// The three ways to open a tile: half of the active tile, a share of it, a number of rows.
enum class Open { Half, Share, Rows };

// Serves the trace labels. The report of a refused split names wn_openabst whichever way was used,
// so this name must not be expected there.
const char *name_of(Open how) {
    return how == Open::Half ? "wn_opent" : how == Open::Share ? "wn_openrelt" : "wn_openabst";
}

// Lets one table drive the three calls. Half ignores the amount, Share passes it on as a fraction,
// and Rows cuts it to int16_t, so row counts in the tables must be whole numbers that fit.
int16_t open_tile(Open how, int16_t h, int16_t t, double amount) {
    switch (how) {
        case Open::Half: return wn_opent(h, t);
        case Open::Share: return wn_openrelt(h, t, amount);
        case Open::Rows: return wn_openabst(h, t, static_cast<int16_t>(amount));
    }
    // Reached only by a value outside the three enumerators; without it such a call would run off
    // the end of a function that returns a value.
    return 0;
}

// The opened tile gets its share cut to whole rows, the separator takes one, and the active tile
// keeps the rest: 0.25 of 10 is 2.5, so 2 rows are opened and 10 - 2 - 1 = 7 kept. One row must
// stay, so the most that can be given is the height less 2, as with 8 of 10 or 2 of 4.
TEST_F(TileState, OpeningSplitsTheActiveTileBelowItsRows) {
    struct Row {
        const char *label;
        int16_t active_height;
        Open how;
        double amount;
        int16_t opened, kept;  // heights of the opened tile and of the active tile
    };
    const Row rows[] = {
        {"half of 20", 20, Open::Half, 0, 10, 9},
        {"half of 3", 3, Open::Half, 0, 1, 1},
        {"half of 7", 7, Open::Half, 0, 3, 3},
        {"half of 10", 10, Open::Half, 0, 5, 4},
        {"a quarter of 10", 10, Open::Share, 0.25, 2, 7},
        {"0.8 of 10, the most rows", 10, Open::Share, 0.8, 8, 1},
        {"0.19 of 10 truncated", 10, Open::Share, 0.19, 1, 8},
        {"1 row of 3", 3, Open::Rows, 1, 1, 1},
        {"2 rows of 4, the most rows", 4, Open::Rows, 2, 2, 1},
        {"1 row of 20", 20, Open::Rows, 1, 1, 18},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        open_window(row.active_height);
        t1 = tile('y');
        ASSERT_EQ(0, open_tile(row.how, w, t1, row.amount));
        EXPECT_EQ((Bands{{0, {row.kept, 0}}, {1, {row.opened, row.kept + 1}}}), bands(w));
        EXPECT_EQ(0, wdw[w]->tiles[t1]->closed);
        EXPECT_EQ(t1, wdw[w]->last_tile);
        // Opening doesn't activate: tile 0 stays active although tile 1 is now the end of the
        // chain. The window's height doesn't change either, since the rows are only shared out
        // anew.
        EXPECT_EQ(0, wdw[w]->active_tile);
        EXPECT_EQ(row.active_height, wdw[w]->height);
        EXPECT_TRUE(records_consistent());
    }
}

// A new tile is linked directly below the active one, not at the end. Tile 0 splits its 9 rows
// into 4 and 4, so tile 3 starts at row 5 while tiles 1 and 2 keep their bands. last_tile must
// still be tile 2, because the bottom of the chain hasn't moved.
TEST_F(TileState, OpeningBelowAnInnerActiveTileLinksIntoTheMiddleOfTheChain) {
    three_tiles();
    EXPECT_EQ((std::vector<int>{0, 1, 2}), chain(w));
    EXPECT_EQ(t2, wdw[w]->last_tile);
    // Splitting the top tile puts the new one between tiles 0 and 1.
    int16_t t3 = tile('w');
    ASSERT_EQ(0, wn_actt(w, 0));
    ASSERT_EQ(0, wn_opent(w, t3));
    EXPECT_EQ((std::vector<int>{0, 3, 1, 2}), chain(w));
    EXPECT_EQ((Bands{{0, {4, 0}}, {3, {4, 5}}, {1, {4, 10}}, {2, {5, 15}}}), bands(w));
    EXPECT_EQ(t2, wdw[w]->last_tile);
    EXPECT_TRUE(records_consistent());
}

TEST_F(TileState, OpeningShowsTheSeparatorRowBetweenTheTiles) {
    open_window(7);
    t1 = tile('y');
    ASSERT_EQ(0, wn_opent(w, t1));
    EXPECT_EQ(lines({" a[W]eeeeeeeb",
                     " fxxxxxxxxxxf",
                     " fxxxxxxxxxxf",
                     " fxxxxxxxxxxf",
                     " L----------R",
                     " fyyyyyyyyyyf",
                     " fyyyyyyyyyyf",
                     " fyyyyyyyyyyf",
                     " deeeeeeeeeec",
                     ""}),
              display_text(1, 10));
    // Neither tile has a name, so the whole separator has the attribute of the active frame, and
    // the tile attributes T and t don't appear.
    EXPECT_EQ(lines({" AAAAAAAAAAAA",
                     " AccccccccccA",
                     " AccccccccccA",
                     " AccccccccccA",
                     " AAAAAAAAAAAA",
                     " AccccccccccA",
                     " AccccccccccA",
                     " AccccccccccA",
                     " AAAAAAAAAAAA",
                     ""}),
              display_attrs(1, 10, kLegend));
}

TEST_F(TileState, OnlyTheLowByteOfTheTileHandleCounts) {
    open_window(20);
    t1 = tile('y');
    // 0x0100 | 1 is 257, whose low byte is 1, so tile 1 opens. Window handles aren't cut this way:
    // 256 is refused as a bad window.
    ASSERT_EQ(0, wn_opent(w, static_cast<int16_t>(0x0100 | t1)));
    EXPECT_EQ((std::vector<int>{0, 1}), chain(w));
}

TEST_F(TileState, OpeningThatCannotSplitLeavesTheTileClosed) {
    struct Row {
        const char *label;
        int16_t active_height;
        Open how;
        double amount;
        int16_t code;
        const char *message;
    };
    // NaN compares false with any bound, so a range check that looks only for values too small or
    // too large would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The share 6554.1 of 10 is 65541 rows, which is 65536 + 5. It must be checked before it is
    // narrowed to 16 bits, or it would pass as a valid 5.
    const Row rows[] = {
        {"half of 2", 2, Open::Half, 0, -12, "Not enough space in active tile to split in"},
        {"1 row of 2", 2, Open::Rows, 1, -12, "Not enough space in active tile to split in"},
        {"3 rows of 4", 4, Open::Rows, 3, -3, "Passed bad parameters to"},
        {"0 rows", 10, Open::Rows, 0, -3, "Passed bad parameters to"},
        {"-1 rows", 10, Open::Rows, -1, -3, "Passed bad parameters to"},
        {"0.9 of 10", 10, Open::Share, 0.9, -3, "Passed bad parameters to"},
        {"0.05 of 10", 10, Open::Share, 0.05, -3, "Passed bad parameters to"},
        {"-0.5 of 10", 10, Open::Share, -0.5, -3, "Passed bad parameters to"},
        {"NaN", 10, Open::Share, nan, -3, "Passed bad parameters to"},
        {"a huge share", 10, Open::Share, 1e12, -3, "Passed bad parameters to"},
        {"a share whose low 16 bits are 5 rows", 10, Open::Share, 6554.1, -3,
         "Passed bad parameters to"},
        {"an infinite share", 10, Open::Share, -std::numeric_limits<double>::infinity(), -3,
         "Passed bad parameters to"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        open_window(row.active_height);
        t1 = tile('y');
        const std::string screen = display_text(1, 25);
        int16_t result = 0;
        EXPECT_EQ(std::string(row.message) + " wn_openabst\n" + kPrompt,
                  report_of([&] { return open_tile(row.how, w, t1, row.amount); }, result));
        EXPECT_EQ(row.code, result);
        // The refusal has to come before the first change to the records or the screen, so the
        // tile is still closed and tile 0 still has its full height.
        EXPECT_EQ(1, wdw[w]->tiles[t1]->closed);
        EXPECT_EQ((Bands{{0, {row.active_height, 0}}}), bands(w));
        EXPECT_EQ(screen, display_text(1, 25));
        EXPECT_TRUE(records_consistent());
    }
}

TEST_F(TileState, ReopeningAnOpenTileThatCannotSplitLeavesItClosed) {
    struct Row {
        const char *label;
        int16_t rows;
        int16_t code;
        Bands heights;
        int active_after;
    };
    // Tile 1 is open below tile 0 and active; reopening it closes it first, which gives its
    // rows to tile 0. With 7 rows: tiles 0 (3 rows), 1 (1) and 2 (1); tile 2, the bottom
    // tile, becomes active and is too short to split. With 6 rows: tiles 0 (2 rows) and 1
    // (3); tile 0 becomes active with all 6 rows, too few to give 5 away.
    const Row rows[] = {
        {"no room in the new active tile", 1, -12, {{0, {5, 0}}, {2, {1, 6}}}, 2},
        {"too many rows for the new active tile", 5, -3, {{0, {6, 0}}}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        // The expected code also selects the window height, which the table doesn't hold: 7 rows
        // for -12, 6 for -3.
        open_window(row.code == -12 ? 7 : 6);
        t1 = tile('y');
        ASSERT_EQ(0, wn_openabst(w, t1, 3));
        ASSERT_EQ(0, wn_actt(w, t1));
        if (row.code == -12) {
            t2 = tile('z');
            // Tile 1 has 3 rows, gives one to tile 2 and one to the separator, and keeps 1.
            // Closing it later gives tile 0 3 + 1 + 1 = 5 rows.
            ASSERT_EQ(0, wn_openabst(w, t2, 1));
        }
        // The closing isn't undone when the split fails, so after an error the tile is no longer
        // open. Screen row 6 is row_off 4, which belonged to tile 1 in both cases; an 'x' there at
        // the end shows that tile 0 was painted over it.
        EXPECT_EQ(row.code, wn_openabst(w, t1, row.rows));
        EXPECT_EQ(1, wdw[w]->tiles[t1]->closed);
        EXPECT_EQ(row.heights, bands(w));
        EXPECT_EQ(row.active_after, wdw[w]->active_tile);
        EXPECT_TRUE(records_consistent());
        // The screen shows the window as the closing left it.
        EXPECT_EQ('x', ts::test::screen_char(4, 6));
    }
}

// The tile that is split is the one active after the closing. In the first case tile 1 has 4 + 1 +
// 5 = 10 rows and keeps 10 - 3 - 1 = 6. In the second, tile 2 takes over with its 5 rows and keeps
// 5 - 3 - 1 = 1, so tile 1 comes back below it and the order changes.
TEST_F(TileState, OpeningAnOpenTileClosesItFirst) {
    struct Row {
        const char *label;
        bool activate_it;  // whether the reopened tile is the active one
        std::vector<int> order;
        Bands heights;
        int active_after;
    };
    const Row rows[] = {
        // Closing tile 2 gives its rows to tile 1 (4 + 6), which, still active, splits.
        {"inactive: splits the active tile", false, {0, 1, 2},
         {{0, {9, 0}}, {1, {6, 10}}, {2, {3, 17}}}, 1},
        // Closing the active tile 1 gives its rows to tile 0 and makes tile 2, the bottom
        // tile, active; tile 2 is split.
        {"active: splits the new active tile", true, {0, 2, 1},
         {{0, {14, 0}}, {2, {1, 15}}, {1, {3, 17}}}, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        three_tiles();
        int16_t reopened = row.activate_it ? t1 : t2;
        ASSERT_EQ(0, wn_openabst(w, reopened, 3));
        EXPECT_EQ(row.order, chain(w));
        EXPECT_EQ(row.heights, bands(w));
        EXPECT_EQ(row.active_after, wdw[w]->active_tile);
        EXPECT_TRUE(records_consistent());
    }
}

// An open tile is closed before it is opened again, and here it is the last open one, so the call
// ends with wn_closet's code and name. The amounts would suit a tile of 10 rows and aren't the
// cause.
TEST_F(TileState, OpeningTheOnlyOpenTileAgainFailsInClosing) {
    open_window(10);
    t1 = tile('y');
    for (Open how : {Open::Half, Open::Share, Open::Rows}) {
        SCOPED_TRACE(name_of(how));
        int16_t result = 0;
        EXPECT_EQ("Can't close last tile in a window in wn_closet\n" + kPrompt,
                  report_of([&] { return open_tile(how, w, 0, how == Open::Rows ? 2 : 0.5); },
                            result));
        EXPECT_EQ(-9, result);
        EXPECT_EQ((Bands{{0, {10, 0}}}), bands(w));
        EXPECT_EQ(1, wdw[w]->tiles[t1]->closed);
    }
}

// The tile handle is checked before the active tile: the last row has both faults, an empty tile
// slot and no active tile, and expects -2 rather than -7.
TEST_F(TileState, OpeningValidatesWindowTileAndActiveTile) {
    struct Row {
        const char *label;
        int16_t window;  // -2: the test window
        int16_t tile;
        bool no_active_tile;
        int16_t code;
        const char *message;
    };
    const Row rows[] = {
        {"empty window slot", 5, 1, false, -1, "Passed bad window handle to"},
        {"window -1", -1, 1, false, -1, "Passed bad window handle to"},
        {"window 256", 256, 1, false, -1, "Passed bad window handle to"},
        {"empty tile slot", -2, 4, false, -2, "Passed bad tile handle to"},
        {"tile 10", -2, 10, false, -2, "Passed bad tile handle to"},
        {"tile 255", -2, 255, false, -2, "Passed bad tile handle to"},
        {"active tile slot empty", -2, 1, true, -7, "No active tile to operate on in"},
        {"bad tile before no active tile", -2, 4, true, -2, "Passed bad tile handle to"},
    };
    for (Open how : {Open::Half, Open::Share, Open::Rows}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(name_of(how)) + ": " + row.label);
            // Some rows overwrite active_tile, so each pass needs a newly built window.
            ts_reset();
            SetUp();
            open_window(10);
            t1 = tile('y');
            // The window has tiles 0 and 1, so slot 3 is empty and active_tile points at no tile.
            if (row.no_active_tile) wdw[w]->active_tile = 3;
            const int balance = balance1;
            const std::string screen = display_text(1, 25);
            int16_t result = 0;
            int16_t h = row.window == -2 ? w : row.window;
            // Either amount could split 10 rows, which leaves the handles and the active tile as
            // the only reasons to refuse.
            double amount = how == Open::Rows ? 2 : 0.5;
            EXPECT_EQ(std::string(row.message) + " wn_openabst\n" + kPrompt,
                      report_of([&] { return open_tile(how, h, row.tile, amount); }, result));
            EXPECT_EQ(row.code, result);
            EXPECT_EQ(1, wdw[w]->tiles[t1]->closed);
            EXPECT_EQ((Bands{{0, {10, 0}}}), bands(w));
            EXPECT_EQ(balance, balance1);
            EXPECT_EQ(screen, display_text(1, 25));
        }
    }
}

// Half of 10 is 5, so tile 0 keeps 4, but tile 1 can show only the 2 rows of its virtual screen.
// The 3 rows it can't fill don't go back to tile 0; the window shrinks to 4 + 1 + 2 = 7.
TEST_F(TileState, OpeningOverATooShortVirtualScreenShrinksTheWindowAndRepaintsTheRowsLost) {
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active window" : "inactive window");
        ts_reset();
        SetUp();
        open_window(10);
        t1 = tile('y', nullptr, 2);  // half of 10 would be 5 rows; its screen has 2
        if (!active) {
            // Opening this window makes w inactive. It starts at row 18, clear of the 14 rows
            // compared below.
            int16_t other = wn_createw(3, 10, 40, 18, 1, 1, 3, 10, 0, 5, "O", nullptr);
            ASSERT_EQ(0, wn_openw(other));
        }
        ASSERT_EQ(0, wn_opent(w, t1));
        EXPECT_EQ(7, wdw[w]->height);
        EXPECT_EQ((Bands{{0, {4, 0}}, {1, {2, 5}}}), bands(w));
        EXPECT_TRUE(records_consistent());
        // With its frame the window covered screen rows 1 to 12 and now ends at row 9, so rows 10
        // to 12 must be blank again whether or not it is active.
        EXPECT_EQ(lines({" a[W]eeeeeeeb",
                         " fxxxxxxxxxxf",
                         " fxxxxxxxxxxf",
                         " fxxxxxxxxxxf",
                         " fxxxxxxxxxxf",
                         " L----------R",
                         " fyyyyyyyyyyf",
                         " fyyyyyyyyyyf",
                         " deeeeeeeeeec",
                         "",
                         "",
                         "",
                         "",
                         ""}),
                  display_text(1, 14));
        if (active) {
            ASSERT_NE(nullptr, overlay);
            // The overlay shrinks with the active window: 7 inner rows and 2 of frame.
            EXPECT_EQ(9, overlay->rows);
        }
    }
}

}  // namespace
