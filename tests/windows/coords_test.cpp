// The coordinate checks: k_checklocw keeps a window on the screen (unsigned against the
// screen size, signed against 1), k_checkvcoord fits tiles and the window to their virtual
// screens, passes surplus rows downward and brings the given tile's viewport origin into
// range, keeping at least one row, one column and an origin of 1 over tiny virtual screens.
#include <iterator>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/records.h"

namespace {

using ts::test::put_tile;
using ts::test::put_window;
using ts::test::TileSpec;

class CoordinateChecks : public ts::test::LibraryTest {
  protected:
    // The base fixture is set up first, and the library is started on top of it.
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
    }
};

// ---- k_checklocw --------------------------------------------------------------------------

struct LocRow {
    const char *what;
    int16_t x, y, width, height;
    // The result is 1 when x or y was changed and 0 when the window could stay where it was.
    int16_t want_x, want_y, want_result;
};

// Runs each row on a window in slot 0 and frees the slot afterwards for the next row. Width and
// height are compared with the input because the check may move a window but not resize it.
void check_locations(const LocRow *rows, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const LocRow &row = rows[i];
        SCOPED_TRACE(row.what);
        wdw_rec *w = put_window(0, row.x, row.y, row.width, row.height);
        EXPECT_EQ(row.want_result, k_checklocw(0));
        EXPECT_EQ(row.want_x, w->x);
        EXPECT_EQ(row.want_y, w->y);
        EXPECT_EQ(row.width, w->width);
        EXPECT_EQ(row.height, w->height);
        ts::test::drop_window(0);
    }
}

TEST_F(CoordinateChecks, LocationKeepsTheWindowOnTheScreen) {
    // The frame's far edge is at x + width + 1, and past column 80 the window moves to x = 80 -
    // width - 1: x 70 with width 20 reaches 91 and becomes 59. After that an x below 1 becomes 1.
    // The order matters for width 100, where the first step gives -21 and the second repairs it.
    // Rows work the same way against 25.
    const LocRow rows[] = {
        {"width 20 at x 70 moves to x 59", 70, 5, 20, 5, 59, 5, 1},
        {"a window on the screen stays", 10, 5, 20, 8, 10, 5, 0},
        {"right frame on the last column stays", 59, 5, 20, 5, 59, 5, 0},
        {"one column past the right edge", 60, 5, 20, 5, 59, 5, 1},
        {"bottom frame on the last row stays", 10, 14, 20, 10, 10, 14, 0},
        {"height 10 at y 20 moves to y 14", 10, 20, 20, 10, 10, 14, 1},
        {"x 0 becomes 1", 0, 5, 20, 5, 1, 5, 1},
        {"y 0 becomes 1", 10, 0, 20, 5, 10, 1, 1},
        {"x 1 and y 1 stay", 1, 1, 20, 5, 1, 1, 0},
        {"both moved", 75, 22, 10, 5, 69, 19, 1},
        {"negative x with x+width+1 >= 0 moves to the left edge", -2, 5, 1, 5, 1, 5, 1},
        {"negative y with y+height+1 >= 0 moves to the top edge", 10, -2, 20, 1, 10, 1, 1},
        // x + width + 1 = -9: taken unsigned it is past the right edge.
        {"negative x+width+1 moves against the right edge", -30, 5, 20, 5, 59, 5, 1},
        {"negative y+height+1 moves against the bottom edge", 10, -20, 20, 10, 10, 14, 1},
        // x + width + 1 wraps past 32767 to a negative number.
        {"x near 32767 wraps and moves against the right edge", 32767, 5, 20, 5, 59, 5, 1},
        // Wider than the screen: the right-edge step makes x negative, the signed step fixes it.
        {"wider than the screen ends at x 1", 5, 5, 100, 5, 1, 5, 1},
        {"taller than the screen ends at y 1", 10, 5, 20, 30, 10, 1, 1},
    };
    check_locations(rows, std::size(rows));
}

TEST_F(CoordinateChecks, LocationFollowsTheScreenSize) {
    // The limits come from these globals, so they are set before the check runs. With 40 columns,
    // width 20 fits up to x = 40 - 20 - 1 = 19; with 43 rows, height 10 fits up to y = 32.
    physical_columns = 40;
    physical_rows = 43;
    const LocRow rows[] = {
        {"40 columns: width 20 at x 30", 30, 5, 20, 5, 19, 5, 1},
        {"40 columns: right frame on column 40 stays", 19, 5, 20, 5, 19, 5, 0},
        {"43 rows: bottom frame on row 43 stays", 5, 32, 20, 10, 5, 32, 0},
        {"43 rows: height 10 at y 40", 5, 40, 20, 10, 5, 32, 1},
    };
    check_locations(rows, std::size(rows));
}

TEST_F(CoordinateChecks, LocationOfAFreeHandleChangesNothing) {
    // No window has been put in any slot here. A free or out-of-range handle gives 0, the same
    // result as a window that needs no move, so a caller cannot tell the two apart.
    EXPECT_EQ(0, k_checklocw(7));
    EXPECT_EQ(0, k_checklocw(TS_NO_WINDOW));
    EXPECT_EQ(0, k_checklocw(-1));
}

// ---- k_checkvcoord ------------------------------------------------------------------------

struct TileIn {
    // The order suits short initialisers: {10, 30, 6} is a tile 10 rows high over a virtual screen
    // of 30 columns and 6 rows, with its viewport at the origin (1, 1).
    int16_t height, vs_cols, vs_rows, view_col = 1, view_row = 1;
};

struct TileOut {
    // row_off counts the window rows above the tile, separators included: below a tile of 6 rows
    // the next one starts at 7.
    int16_t height, row_off, view_col = 1, view_row = 1;
};

struct FitRow {
    const char *what;
    int16_t border, width;
    std::vector<TileIn> tiles;  // open, top to bottom, in slots 0, 1, 2...
    // Tiles above this slot are left out of the walk, and only the tile in this slot has its
    // viewport origin corrected.
    uint8_t start;              // where the walk starts
    int16_t want_width, want_height;
    std::vector<TileOut> want;
    int16_t want_result;
};

// The window's height is made from its tiles: heights plus one separator row between each.
wdw_rec *build(const FitRow &row) {
    // Each tile adds its height and one separator, but the last tile has none, and the -1 cancels
    // that surplus. Tiles of 10 and 5 rows give -1 + 11 + 6 = 16.
    int16_t height = -1;
    for (const TileIn &t : row.tiles) height = static_cast<int16_t>(height + t.height + 1);
    wdw_rec *w = put_window(0, 5, 1, row.width, height, row.border);
    for (size_t i = 0; i < row.tiles.size(); ++i) {
        // A new spec for each tile keeps the values of one from carrying over into the next.
        TileSpec shape;
        shape.height = row.tiles[i].height;
        shape.vs_cols = row.tiles[i].vs_cols;
        shape.vs_rows = row.tiles[i].vs_rows;
        shape.view_col = row.tiles[i].view_col;
        shape.view_row = row.tiles[i].view_row;
        put_tile(0, static_cast<uint8_t>(i), shape);
    }
    return w;
}

// Builds each row's window in slot 0, runs the fit from the given tile and compares the window and
// its tiles. A row's want list must not be longer than its tiles list, since both are read with
// the same index; tiles beyond the end of want are not compared.
void check_fits(const std::vector<FitRow> &rows) {
    for (const FitRow &row : rows) {
        SCOPED_TRACE(row.what);
        wdw_rec *w = build(row);
        EXPECT_EQ(row.want_result, k_checkvcoord(0, row.start));
        EXPECT_EQ(row.want_width, w->width);
        EXPECT_EQ(row.want_height, w->height);
        // Fitting changes sizes only, so the window's top left corner stays where build put it.
        EXPECT_EQ(5, w->x);
        EXPECT_EQ(1, w->y);
        for (size_t i = 0; i < row.want.size(); ++i) {
            SCOPED_TRACE("tile " + std::to_string(i));
            const tile_rec *t = w->tiles[i];
            EXPECT_EQ(row.want[i].height, t->height);
            EXPECT_EQ(row.want[i].row_off, t->row_off);
            EXPECT_EQ(row.want[i].view_col, t->view_col);
            EXPECT_EQ(row.want[i].view_row, t->view_row);
            // The virtual screen's size is the limit that the tile is fitted to, so it must come
            // out as it went in.
            EXPECT_EQ(row.tiles[i].vs_rows, t->vs_rows);
            EXPECT_EQ(row.tiles[i].vs_cols, t->vs_cols);
        }
        ts::test::drop_window(0);
    }
}

TEST_F(CoordinateChecks, TilesTallerThanTheirVirtualScreensPassRowsDown) {
    // A framed tile may be as tall as its virtual screen. A frameless one also shows the frame's
    // rows, so the topmost tile is limited to two rows less and a lower one to one less. In the
    // last row, 6 over 3 hands down 3; the next tile becomes 5 over 4 and hands down 1; the last
    // becomes 3 over 2, and its surplus of 1 shortens the window from 12 to 11.
    check_fits({
        {"framed tile of 10 over 6 rows, tile below: it grows by 4 and starts 4 higher", 5, 30,
         {{10, 30, 6}, {5, 30, 20}}, 0, 30, 16, {{6, 0}, {9, 7}}, 1},
        {"framed bottom tile of 10 over 6 rows: the window loses 4", 5, 30,
         {{10, 30, 6}}, 0, 30, 6, {{6, 0}}, 1},
        {"the tile below, grown, passes its own surplus to the window", 5, 30,
         {{10, 30, 6}, {5, 30, 7}}, 0, 30, 14, {{6, 0}, {7, 7}}, 1},
        {"a tile exactly as tall as its virtual screen stays", 5, 30,
         {{6, 30, 6}, {5, 30, 5}}, 0, 30, 12, {{6, 0}, {5, 7}}, 0},
        {"frameless topmost tile over 12 rows keeps height 10", 0, 30,
         {{15, 32, 12}}, 0, 30, 10, {{10, 0}}, 1},
        {"frameless topmost tile of 10 over 12 rows stays", 0, 30,
         {{10, 32, 12}}, 0, 30, 10, {{10, 0}}, 0},
        {"frameless topmost tile of 11 over 12 rows loses one", 0, 30,
         {{11, 32, 12}}, 0, 30, 10, {{10, 0}}, 1},
        // Started at the lower tile, which is not the topmost: one extra row, not two.
        {"frameless lower tile shows one extra row", 0, 30,
         {{5, 32, 20}, {8, 32, 8}}, 1, 30, 13, {{5, 0}, {7, 6}}, 1},
        {"frameless lower tile of 7 over 8 rows stays", 0, 30,
         {{5, 32, 20}, {7, 32, 8}}, 1, 30, 13, {{5, 0}, {7, 6}}, 0},
        {"a surplus walks through three tiles to the window", 5, 30,
         {{6, 30, 3}, {2, 30, 4}, {2, 30, 2}}, 0, 30, 11, {{3, 0}, {4, 4}, {2, 9}}, 1},
    });
}

TEST_F(CoordinateChecks, WindowsWiderThanTheirVirtualScreensAreNarrowed) {
    // The limit is the number of columns when framed and two fewer when frameless, because the
    // frame's columns then show contents too. The frameless rows use 7 virtual rows for a tile of
    // 5, exactly enough, so that only the width can change.
    check_fits({
        {"framed width 40 over 20 columns becomes 20", 5, 40, {{5, 20, 5}}, 0, 20, 5, {{5, 0}}, 1},
        {"frameless width 40 over 20 columns becomes 18", 0, 40, {{5, 20, 7}}, 0, 18, 5, {{5, 0}}, 1},
        {"framed width equal to the columns stays", 5, 20, {{5, 20, 5}}, 0, 20, 5, {{5, 0}}, 0},
        {"frameless width of columns - 2 stays", 0, 18, {{5, 20, 7}}, 0, 18, 5, {{5, 0}}, 0},
        {"frameless width of columns - 1 loses one", 0, 19, {{5, 20, 7}}, 0, 18, 5, {{5, 0}}, 1},
        {"the narrowest tile of the walk decides", 5, 40,
         {{5, 30, 5}, {5, 12, 5}}, 0, 12, 11, {{5, 0}, {5, 6}}, 1},
        {"a wider virtual screen never widens the window", 5, 20, {{5, 60, 5}}, 0, 20, 5, {{5, 0}}, 0},
    });
}

TEST_F(CoordinateChecks, TheGivenTilesOriginIsBroughtIntoRange) {
    // The last allowed origin is the virtual size less the visible size plus 1. Framed, 30 columns
    // at width 20 give 11, and 10 rows at height 6 give 5. Frameless, the topmost tile shows two
    // more of each, which gives 9 and 3, while a lower tile shows only one more row, which gives 9
    // and 4.
    check_fits({
        {"origin (0, 0) becomes (1, 1)", 5, 20, {{6, 30, 10, 0, 0}}, 0, 20, 6, {{6, 0, 1, 1}}, 1},
        {"negative origin becomes (1, 1)", 5, 20, {{6, 30, 10, -4, -9}}, 0, 20, 6, {{6, 0, 1, 1}}, 1},
        {"framed origin beyond the last view is pulled back", 5, 20,
         {{6, 30, 10, 25, 9}}, 0, 20, 6, {{6, 0, 11, 5}}, 1},
        {"framed origin on the last full view stays", 5, 20,
         {{6, 30, 10, 11, 5}}, 0, 20, 6, {{6, 0, 11, 5}}, 0},
        {"frameless topmost origin pulled back by 2 more columns, 2 more rows", 0, 20,
         {{6, 30, 10, 25, 9}}, 0, 20, 6, {{6, 0, 9, 3}}, 1},
        {"frameless lower tile: 2 more columns, 1 more row", 0, 20,
         {{3, 30, 10}, {6, 30, 10, 25, 9}}, 1, 20, 10, {{3, 0}, {6, 4, 9, 4}}, 1},
        {"a fit that shortened the tile moves the origin with it", 5, 20,
         {{10, 30, 6, 1, 3}}, 0, 20, 6, {{6, 0, 1, 1}}, 1},
        {"only the given tile's origin is looked at", 5, 20,
         {{4, 30, 10, 0, 0}, {4, 30, 10, 40, 40}}, 0, 20, 9, {{4, 0, 1, 1}, {4, 5, 40, 40}}, 1},
    });
}

TEST_F(CoordinateChecks, TilesAboveTheGivenOneAreNotExamined) {
    // Tile 0 would force a width of 5 in both rows and must not. In the second, the walk from tile
    // 1 narrows the window to that tile's 10 columns and shortens the tile from 4 rows to 2, so
    // the height drops from 15 to 13.
    check_fits({
        {"tile 0 too tall and too narrow, walk from tile 1", 5, 20,
         {{10, 5, 3, 0, 0}, {4, 20, 4}, {3, 20, 3}}, 1, 20, 19,
         {{10, 0, 0, 0}, {4, 11}, {3, 16}}, 0},
        {"walk from the bottom tile fits only it", 5, 20,
         {{10, 5, 3}, {4, 10, 2}}, 1, 10, 13, {{10, 0}, {2, 11}}, 1},
    });
}

// A closed tile is outside the chain: started at it, the check takes no rows for it (no open
// tile would give them up), but still keeps the window no wider than its virtual screen, and
// brings its origin into range against the window's width as it is then. The window: 40
// wide, one open tile of 6 rows over 42 x 20 in slot 0; the closed tile in slot 1.
TEST_F(CoordinateChecks, AClosedTileTakesNoRowsButNarrowsTheWindow) {
    struct Row {
        const char *what;
        int16_t border;
        TileIn closed;
        int16_t want_width, want_view_col, want_view_row, want_result;
    };
    // The column limit uses the width after narrowing: 20 columns at width 20 leave only origin 1,
    // so 4 is pulled back. At width 40, 100 columns allow 61, and 10 rows at height 5 allow 6. A
    // tile of 8 rows over 3 gives a negative limit, which is raised to 1; the origin is there
    // already, so the result is 0.
    const Row rows[] = {
        {"framed, the closed tile narrower than the window", 5, {5, 20, 10}, 20, 1, 1, 1},
        {"frameless, the closed tile narrower than the window", 0, {5, 20, 10}, 18, 1, 1, 1},
        {"the closed tile taller than its virtual screen", 5, {8, 40, 3}, 40, 1, 1, 0},
        {"frameless, the closed tile taller than its virtual screen", 0, {8, 42, 3}, 40, 1, 1, 0},
        {"narrower, with an origin to the right: pulled back to 1", 5, {5, 20, 10, 4, 2}, 20, 1,
         2, 1},
        {"origin (0, 0) becomes (1, 1)", 5, {5, 100, 10, 0, 0}, 40, 1, 1, 1},
        {"origin beyond the last view against the window's width", 5, {5, 100, 10, 70, 9}, 40,
         61, 6, 1},
        {"origin on the last view stays", 5, {5, 100, 10, 61, 6}, 40, 61, 6, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        wdw_rec *w = put_window(0, 5, 1, 40, 6, row.border);
        TileSpec open;
        open.height = 6;
        // With 42 columns the open tile also fits a frameless window of width 40, so any narrowing
        // is due to the closed tile.
        open.vs_cols = 42;
        open.vs_rows = 20;
        put_tile(0, 0, open);
        TileSpec closed;
        closed.closed = true;
        closed.height = row.closed.height;
        closed.vs_cols = row.closed.vs_cols;
        closed.vs_rows = row.closed.vs_rows;
        closed.view_col = row.closed.view_col;
        closed.view_row = row.closed.view_row;
        tile_rec *t = put_tile(0, 1, closed);
        EXPECT_EQ(row.want_result, k_checkvcoord(0, 1));
        EXPECT_EQ(row.want_width, w->width);
        // The window and the open tile keep their 6 rows, and the closed tile keeps even a height
        // beyond its virtual screen.
        EXPECT_EQ(6, w->height);
        EXPECT_EQ(6, w->tiles[0]->height);
        EXPECT_EQ(row.closed.height, t->height);
        EXPECT_EQ(row.want_view_col, t->view_col);
        EXPECT_EQ(row.want_view_row, t->view_row);
        // Slot 0 must still be both ends of the chain: the check must not link the closed tile in.
        EXPECT_EQ(0, w->first_tile);
        EXPECT_EQ(0, w->last_tile);
        ts::test::drop_window(0);
    }
}

TEST_F(CoordinateChecks, TinyVirtualScreensKeepARowAColumnAndAnOriginOfOne) {
    // The frameless limits would drop to 0 or below here: 2 rows less 2 is 0, and 1 row less 2 is
    // -1. Both are raised to 1 before the surplus is worked out. That is why the 1-row tile in the
    // last row hands nothing down; against the raw -1 it would have passed on 2 rows.
    check_fits({
        {"frameless topmost tile over 2 rows keeps 1 row", 0, 20,
         {{3, 22, 2, 1, 2}}, 0, 20, 1, {{1, 0, 1, 1}}, 1},
        {"frameless topmost tile over 1 row keeps 1 row", 0, 20,
         {{3, 22, 1}}, 0, 20, 1, {{1, 0}}, 1},
        {"frameless topmost 1-row tile over 1 row: nothing to change", 0, 20,
         {{1, 22, 1}}, 0, 20, 1, {{1, 0}}, 0},
        {"frameless lower tile over 1 row keeps 1 row", 0, 20,
         {{3, 22, 10}, {4, 22, 1}}, 1, 20, 5, {{3, 0}, {1, 4}}, 1},
        {"frameless window over 2 columns keeps 1 column", 0, 20,
         {{3, 2, 5, 2, 1}}, 0, 1, 3, {{3, 0, 1, 1}}, 1},
        {"frameless window over 1 column keeps 1 column", 0, 20,
         {{3, 1, 5}}, 0, 1, 3, {{3, 0}}, 1},
        {"frameless 1-column window over 1 column: nothing to change", 0, 1,
         {{3, 1, 5}}, 0, 1, 3, {{3, 0}}, 0},
        {"framed tile over 1 row becomes 1 row", 5, 20, {{5, 20, 1}}, 0, 20, 1, {{1, 0}}, 1},
        {"a 1-row tile hands nothing down", 0, 20,
         {{1, 22, 1}, {3, 22, 4}}, 0, 20, 5, {{1, 0}, {3, 2}}, 0},
    });
}

TEST_F(CoordinateChecks, FitOfAFreeSlotChangesNothing) {
    // A real window with a real tile in slot 0 is present, so the zeros below come from the free
    // tile slot, the no-tile value and the free window handle, not from an empty library.
    put_window(0, 5, 1, 20, 5);
    TileSpec shape;
    shape.height = 5;
    put_tile(0, 0, shape);
    EXPECT_EQ(0, k_checkvcoord(0, 3));
    EXPECT_EQ(0, k_checkvcoord(0, TS_NO_TILE));
    EXPECT_EQ(0, k_checkvcoord(9, 0));
    EXPECT_EQ(5, wdw[0]->height);
}

}  // namespace
