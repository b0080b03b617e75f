// Visibility on demand: the rectangle tests, whole windows and tile bands against the windows
// above them and the active window, the viewport of a tile and where one cell must be written.
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/records.h"

namespace {

using ts::test::put_tile;
using ts::test::put_window;
using ts::test::TileSpec;

// A window record as the tables below describe it: interior place and size, hidden flag.
struct Win {
    // The frame adds one cell on every side, so the outer rectangle runs from x to x + width + 1
    // and from y to y + height + 1. A height of 0 therefore still leaves two rows.
    int16_t x, y, width, height;
    int16_t hidden = 0;
};

// The window the stack tables test against: frame rectangle columns 10..31, rows 5..12.
constexpr Win kA{10, 5, 20, 6};

// Puts `windows` at handles 0, 1, ... and links them into the display list in `order`
// (bottom to top; empty: by handle); then sets the hidden flags and the active window.
void build_stack(const std::vector<Win> &windows, int16_t active,
                 std::vector<int16_t> order = {}) {
    // An empty `order` grows by one handle per pass and ends up in handle order, while a full one
    // is left alone. Pass one or the other: {0} for three windows would become {0, 0, 1}, linking
    // window 0 twice and leaving window 2 out.
    for (size_t i = 0; i < windows.size(); ++i) {
        const Win &w = windows[i];
        put_window(static_cast<int16_t>(i), w.x, w.y, w.width, w.height);
        if (order.size() < windows.size()) order.push_back(static_cast<int16_t>(i));
    }
    // `below` trails one window behind `h`, so each pass closes the link in both directions. The
    // first window has nothing below it and becomes `first_wdw`; whatever `below` holds after the
    // loop is the top of the stack.
    int16_t below = TS_NO_WINDOW;
    for (int16_t h : order) {
        wdw[h]->prev_wdw = below;
        wdw[h]->next_wdw = TS_NO_WINDOW;
        if (below == TS_NO_WINDOW) first_wdw = h;
        else wdw[below]->next_wdw = h;
        below = h;
    }
    last_wdw = below;
    for (size_t i = 0; i < windows.size(); ++i) wdw[i]->hidden = windows[i].hidden;
    // The active window is set by handle alone and is not moved to the top of the list. The tables
    // rely on this to test an active window that lies lower in the list than the tested one.
    active_wdw = active;
}

class Visibility : public ts::test::LibraryTest {};

// ---- Rectangles ----

TEST_F(Visibility, InAndOutCompareSignedAndCountTouchingCells) {
    struct Row {
        const char *name;
        // All four edges are inclusive cells, so two rectangles that share a single cell overlap,
        // and they lie apart only from a distance of one column or row.
        int16_t a[4], b[4];  // left, top, right, bottom
        int16_t in, out;
    };
    // `in` and `out` are both 0 for a partial overlap, so one is not the negation of the other.
    // The negative rows pin the signed comparison: a left edge of -1 read as unsigned 16-bit would
    // be 65535, beyond B's right edge 10, and would turn `out` from 0 into 1.
    const Row rows[] = {
        {"equal", {1, 1, 5, 5}, {1, 1, 5, 5}, 1, 0},
        {"strictly inside", {3, 3, 4, 4}, {1, 1, 5, 5}, 1, 0},
        {"one column left of B", {0, 1, 5, 5}, {1, 1, 5, 5}, 0, 0},
        {"one column right of B", {1, 1, 6, 5}, {1, 1, 5, 5}, 0, 0},
        {"one row above B", {1, 0, 5, 5}, {1, 1, 5, 5}, 0, 0},
        {"one row below B", {1, 1, 5, 6}, {1, 1, 5, 5}, 0, 0},
        {"B contains A, all negative", {-5, -5, -1, -1}, {-10, -10, 0, 0}, 1, 0},
        {"A starts at a negative column", {-1, 1, 2, 2}, {1, 1, 10, 10}, 0, 0},
        {"A reaches from negative into B", {-3, -3, 2, 2}, {1, 1, 5, 5}, 0, 0},
        {"B wholly left of a negative A", {-3, 1, -1, 2}, {-9, 1, -4, 2}, 0, 1},
        {"corner cell shared", {1, 1, 5, 5}, {5, 5, 9, 9}, 0, 0},
        {"B just right", {1, 1, 5, 5}, {6, 1, 9, 5}, 0, 1},
        {"B just left", {6, 1, 9, 5}, {1, 1, 5, 5}, 0, 1},
        {"B just above", {1, 5, 5, 9}, {1, 1, 5, 4}, 0, 1},
        {"B just below", {1, 1, 5, 4}, {1, 5, 5, 9}, 0, 1},
        {"B shares the top row", {1, 5, 5, 9}, {1, 1, 5, 5}, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int16_t *a = row.a, *b = row.b;
        // A is the first rectangle and B the second. The order matters for k_in, which asks
        // whether A lies within B; the row with A at 3..4 and B at 1..5 would give 0 if they were
        // exchanged.
        EXPECT_EQ(row.in, k_in(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]));
        EXPECT_EQ(row.out, k_out(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]));
    }
}

TEST_F(Visibility, SetCoordGivesTheFrameRectangleInOrder) {
    put_window(3, 10, 5, 20, 6, 0);  // frameless windows keep the same rectangle
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    // The far edges come from the near ones plus the interior size plus one: 10 + 20 + 1 = 31 and
    // 5 + 6 + 1 = 12.
    EXPECT_EQ(0, k_setcoordw(3, &left, &top, &right, &bottom));
    EXPECT_EQ(10, left);
    EXPECT_EQ(5, top);
    EXPECT_EQ(31, right);
    EXPECT_EQ(12, bottom);
}

TEST_F(Visibility, HandlesOutsideTheTableFindNoRecord) {
    put_window(0, 10, 5, 20, 6);
    put_tile(0, 0, TileSpec{.height = 6});
    ts::test::stack_windows({0});
    active_wdw = TS_NO_WINDOW;
    // Preloaded with a value that is not window 0's left edge, so that any store by the call below
    // would show.
    int16_t left = -7;
    k_setcoordw(-1, &left, nullptr, nullptr, nullptr);
    EXPECT_EQ(-7, left) << "nothing stored for a handle without a window";
    EXPECT_EQ(0, k_coveredw(-1));
    // The low byte of 256 is 0, and window 0 exists and has nothing above it. Expecting 0 here
    // pins that a window handle is taken whole, unlike the tile handle in the last check.
    EXPECT_EQ(0, k_showsw(256));
    EXPECT_EQ(0, k_showsw(300));
    EXPECT_EQ(0, k_coveredt(0, 10));
    EXPECT_EQ(0, k_showst(0, 3)) << "free tile slot";
    EXPECT_EQ(0, k_showst(-5, 0));
    EXPECT_EQ(0, k_invport(0, 10, 1, 1));
    EXPECT_EQ(0, k_showslp(1000, 0, 1, 1));
    EXPECT_EQ(1, k_invport(0, 0x100, 1, 1)) << "only the low byte of a tile handle counts";
}

// ---- Whole windows ----

TEST_F(Visibility, CoveredAndShownWindowOnSmallStacks) {
    struct Row {
        const char *name;
        std::vector<Win> windows;  // handles 0, 1, ... from bottom to top
        int16_t active, tested, zoomed;
        // `covered` is 0 when no single window hides the tested one, 1 when a window above it or
        // another window's zoom does, and 2 when the active window does. `shows` is 1 only if no
        // cell is touched, so 0 in both columns means partly hidden.
        int16_t covered, shows;
    };
    const Win big{5, 2, 40, 15};  // columns 5..46, rows 2..18
    // Columns 60..66 share nothing with kA, so in the zoomed rows only the zoom flag can make the
    // result 1.
    const Win far{60, 1, 5, 5};
    const Win hidden_a{10, 5, 20, 6, 1};
    // Covering is judged one window at a time. In the row with two partial covers, columns 5..18
    // and 17..38 together hide all of kA's 10..31, yet `covered` stays 0 because neither does so
    // alone. The list is searched before the active window is considered, which is why three equal
    // windows give 1 and not 2. The hidden flag takes a window out of the list search but does not
    // stop it from counting as the active window.
    const Row rows[] = {
        {"only window, active", {kA}, 0, 0, 0, 0, 1},
        {"only window, no active window", {kA}, TS_NO_WINDOW, 0, 0, 0, 1},
        {"corner touch at the bottom right", {kA, {31, 12, 5, 3}}, TS_NO_WINDOW, 0, 0, 0, 0},
        {"corner touch at the top left", {kA, {6, 2, 3, 2}}, TS_NO_WINDOW, 0, 0, 0, 0},
        {"window beside, no shared cell", {kA, {32, 5, 5, 3}}, TS_NO_WINDOW, 0, 0, 0, 1},
        {"equal rectangle above", {kA, kA}, TS_NO_WINDOW, 0, 0, 1, 0},
        {"equal rectangle above is the active window", {kA, kA}, 1, 0, 0, 2, 0},
        {"inside a larger window above", {kA, big}, TS_NO_WINDOW, 0, 0, 1, 0},
        {"larger window below never matters", {big, kA}, TS_NO_WINDOW, 1, 0, 0, 1},
        {"hidden window above never matters", {kA, hidden_a}, TS_NO_WINDOW, 0, 0, 0, 1},
        {"two windows each cover a part", {kA, {5, 2, 12, 15}, {17, 2, 20, 15}}, TS_NO_WINDOW,
         0, 0, 0, 0},
        {"active window below in the list still lies on top", {big, kA, far}, 0, 1, 0, 2, 0},
        {"a window above is found before the active one", {kA, kA, kA}, 2, 0, 0, 1, 0},
        {"hidden active window still counts", {kA, hidden_a}, 1, 0, 0, 2, 0},
        {"active window over a part", {kA, {25, 8, 20, 10}}, 1, 0, 0, 0, 0},
        {"zoomed, not the active window", {kA, far}, 1, 0, 1, 1, 0},
        {"zoomed, the active window", {kA, far}, 1, 1, 1, 0, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row reuses handles from 0 with a different number of windows, so it starts from a
        // reset library. A failed ASSERT leaves the whole test, since the later rows could not be
        // built without the memory either.
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        build_stack(row.windows, row.active);
        // Set after the reset and after the stack is built, so that it is the last state to change
        // before the two calls.
        zoomed = row.zoomed;
        EXPECT_EQ(row.covered, k_coveredw(row.tested));
        EXPECT_EQ(row.shows, k_showsw(row.tested));
    }
}

// ---- Tile bands ----

// Window 0 is kA with tile 0 (2 rows, band rows 5..8), tile 1 (3 rows, band rows 8..12: the
// separator row 8 belongs to both bands) and a closed tile 2; windows above it follow.
TEST_F(Visibility, CoveredAndShownTileBands) {
    struct Row {
        const char *name;
        std::vector<Win> above;  // handles 1, 2, ... above window 0
        int16_t active, zoomed;
        uint8_t tile;
        // The codes are those of the whole-window table, applied to one tile's band, with a closed
        // tile counting as hidden.
        int16_t covered, shows;
    };
    const Win far{60, 1, 5, 5};
    // A band takes in the frame columns and both bounding rows. The window {10, 8, 20, 3} spans
    // columns 10..31 and rows 8..12, exactly the lower band, and still touches the upper band in
    // row 8. Moved down to rows 9..12 it misses the separator, so it no longer covers the lower
    // band and leaves the upper one free. {11, 5, 18, 2} spans columns 11..30 and leaves the frame
    // columns 10 and 31 visible, so it does not cover either.
    const Row rows[] = {
        {"active window, open tile", {}, 0, 0, 0, 0, 1},
        {"active window, closed tile lies in its own window", {}, 0, 0, 2, 2, 0},
        {"active window, closed tile, zoom not looked at", {}, 0, 1, 2, 2, 0},
        {"active window, closed tile under a window above", {{5, 2, 40, 15}}, 0, 0, 2, 1, 0},
        {"nothing above", {}, TS_NO_WINDOW, 0, 0, 0, 1},
        {"window over the lower band", {{10, 8, 20, 3}}, TS_NO_WINDOW, 0, 1, 1, 0},
        {"window over the lower band meets the upper one's separator", {{10, 8, 20, 3}},
         TS_NO_WINDOW, 0, 0, 0, 0},
        {"window over the lower tile's rows only", {{10, 9, 20, 2}}, TS_NO_WINDOW, 0, 1, 0, 0},
        {"window over the lower tile's rows leaves the upper band", {{10, 9, 20, 2}},
         TS_NO_WINDOW, 0, 0, 0, 1},
        {"window over the interior columns only", {{11, 5, 18, 2}}, TS_NO_WINDOW, 0, 0, 0, 0},
        {"equal to the active window above", {kA}, 1, 0, 0, 2, 0},
        {"zoomed, not the active window", {far}, 1, 1, 0, 1, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        // kA goes in first to get handle 0, the window whose tiles are tested; the row's own
        // windows then follow from handle 1 upwards, each lying above the one before.
        std::vector<Win> windows{kA};
        windows.insert(windows.end(), row.above.begin(), row.above.end());
        build_stack(windows, row.active);
        // The window records must exist by now, as the tiles are attached to window 0. The two
        // open tiles and their separator fill the interior: 2 + 1 + 3 = 6 rows.
        put_tile(0, 0, TileSpec{.height = 2});
        put_tile(0, 1, TileSpec{.height = 3});
        put_tile(0, 2, TileSpec{.height = 2, .closed = true});
        // Guards the premise of the table: tile 1 starts after 2 rows and one separator, at offset
        // 3. With another offset the band rows assumed above would be wrong, and the failures
        // would point at the wrong function.
        ASSERT_EQ(3, wdw[0]->tiles[1]->row_off);
        zoomed = row.zoomed;
        EXPECT_EQ(row.covered, k_coveredt(0, row.tile));
        EXPECT_EQ(row.shows, k_showst(0, row.tile));
    }
}

// ---- Viewports and the tile cell mapping ----

// Window 0: framed, interior 20 x 6 at (10, 5); tile 0 has 2 rows and its view at (3, 2),
// tile 1 has 3 rows, tile 2 is closed. Window 1: the same without a frame, at (45, 5).
// Window 2: one framed tile whose view origin lies left of column 1.
class Viewports : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first, because the windows and tiles below are put into the
        // library it prepares.
        LibraryTest::SetUp();
        put_window(0, 10, 5, 20, 6, 5);
        // The view shows columns 3..22 and rows 2..3 of the 40 x 10 virtual screen: 20 columns
        // from the interior width and 2 rows from the tile height. An origin other than (1, 1)
        // makes a mapping that forgets to subtract it fail.
        put_tile(0, 0, TileSpec{.height = 2, .vs_cols = 40, .vs_rows = 10, .view_col = 3,
                                .view_row = 2});
        put_tile(0, 1, TileSpec{.height = 3});
        put_tile(0, 2, TileSpec{.height = 2, .closed = true});
        put_window(1, 45, 5, 20, 6, 0);
        put_tile(1, 0, TileSpec{.height = 2});
        put_tile(1, 1, TileSpec{.height = 3});
        put_window(2, 40, 15, 10, 2, 5);
        // As an unsigned 16-bit number the origin -3 is 65533, which is what the last two rows of
        // the viewport table test.
        put_tile(2, 0, TileSpec{.height = 2, .vs_cols = 20, .view_col = -3});
    }
};

TEST_F(Viewports, InvportBoundsAreUnsignedAndEndOnePastTheView) {
    struct Row {
        const char *name;
        int16_t w;
        uint8_t t;
        int16_t c, r;
        int16_t expected;
    };
    // A frameless window gains the two frame columns, 1..22 instead of 1..20. Its topmost tile
    // gains the top frame row and the separator, 2 + 2 = 4 rows, and its lower tile only the
    // bottom frame row, 3 + 1 = 4. For window 2 the view starts at 65533, and adding its 10
    // columns wraps to 7 in 16 bits; no column is both at least 65533 and below 7, so neither -1
    // nor 5 is inside.
    const Row rows[] = {
        {"framed, view origin", 0, 0, 3, 2, 1},
        {"framed, column left of the view", 0, 0, 2, 2, 0},
        {"framed, last cell", 0, 0, 22, 3, 1},
        {"framed, one column past the interior", 0, 0, 23, 2, 0},
        {"framed, row above the view", 0, 0, 3, 1, 0},
        {"framed, one row past the tile", 0, 0, 3, 4, 0},
        {"framed, negative column", 0, 0, -1, 2, 0},
        {"framed, negative row", 0, 0, 3, -1, 0},
        {"framed lower tile, last row", 0, 1, 1, 3, 1},
        {"framed lower tile, one row past", 0, 1, 1, 4, 0},
        {"framed lower tile, last column", 0, 1, 20, 1, 1},
        {"framed lower tile, one column past", 0, 1, 21, 1, 0},
        {"closed tile has no viewport", 0, 2, 1, 1, 0},
        {"frameless, second extra column", 1, 0, 22, 1, 1},
        {"frameless, one past the extra columns", 1, 0, 23, 1, 0},
        {"frameless topmost, top frame row and separator", 1, 0, 1, 4, 1},
        {"frameless topmost, one row past", 1, 0, 1, 5, 0},
        {"frameless lower, bottom frame row", 1, 1, 22, 4, 1},
        {"frameless lower, one row past", 1, 1, 1, 5, 0},
        {"origin left of column 1 is a huge unsigned number", 2, 0, -1, 1, 0},
        {"origin left of column 1 shows no column at all", 2, 0, 5, 1, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, k_invport(row.w, row.t, row.c, row.r));
    }
}

TEST_F(Viewports, ShowsLpTestsTheMappedScreenCell) {
    // The 1-based screen cell of each virtual-screen cell, pinned by a 3 x 3 window above it
    // placed once with its top-left and once with its bottom-right corner on that cell.
    struct Row {
        const char *name;
        int16_t w;
        uint8_t t;
        int16_t c, r;
        // The expected screen cell. Framed: column x + 1 + (c - view column), row y + 1 + tile
        // offset + (r - view row), so cell (22, 3) of tile 0 gives 10 + 1 + 19 = 30 and 5 + 1 + 0
        // + 1 = 7. Without a frame the columns start at x itself, and the topmost tile's rows
        // start at y.
        int16_t col, row;
    };
    const Row rows[] = {
        {"framed, view origin is the first interior cell", 0, 0, 3, 2, 11, 6},
        {"framed, last cell", 0, 0, 22, 3, 30, 7},
        {"framed lower tile starts below the separator", 0, 1, 1, 1, 11, 9},
        {"framed lower tile, last cell", 0, 1, 20, 3, 30, 11},
        {"frameless topmost, top-left frame cell", 1, 0, 1, 1, 45, 5},
        {"frameless topmost, first interior row", 1, 0, 1, 2, 45, 6},
        {"frameless topmost, right end of the separator", 1, 0, 22, 4, 66, 8},
        {"frameless lower, first row below the separator", 1, 1, 1, 1, 45, 9},
        {"frameless lower, bottom-right frame cell", 1, 1, 22, 4, 66, 12},
    };
    // An interior of 1 x 1 gives a 3 x 3 frame rectangle, x..x + 2 by y..y + 2. The one window
    // serves all rows and is only moved.
    put_window(5, 1, 1, 1, 1);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The list holds just the tested window and the cover above it. The other fixture windows
        // stay unlinked and there is no active window, so a 0 can come only from the cover or from
        // the viewport.
        first_wdw = row.w;
        wdw[row.w]->next_wdw = 5;
        wdw[5]->prev_wdw = row.w;
        last_wdw = 5;
        active_wdw = TS_NO_WINDOW;
        // Moves the cover by writing its record directly, then asks again about the same cell.
        auto cover_at = [&](int16_t x, int16_t y) {
            wdw[5]->x = x;
            wdw[5]->y = y;
            return k_showslp(row.w, row.t, row.c, row.r);
        };
        // Columns 1..3 and rows 20..22 are clear of every cell in the table. The 1 proves that the
        // cell is inside the viewport, so the zeros that follow are the cover's doing.
        EXPECT_EQ(1, cover_at(1, 20)) << "nothing over the cell";
        EXPECT_EQ(0, cover_at(row.col, row.row)) << "cover's top-left on the cell";
        // The two placements have only one cell in common, (col, row). Two zeros therefore leave
        // no other cell the mapping could have hit; a single placement would accept any of nine.
        EXPECT_EQ(0, cover_at(static_cast<int16_t>(row.col - 2), static_cast<int16_t>(row.row - 2)))
            << "cover's bottom-right on the cell";
        // Takes the cover off again, so the tested window keeps no link to it when the next row
        // starts its list from another window.
        wdw[row.w]->next_wdw = TS_NO_WINDOW;
    }
}

TEST_F(Viewports, SeparatorOfAFramelessWindowBelongsToTheUpperTileOnly) {
    // Screen row 8 is window 1's separator: the upper tile's row 4 lands on it, and no row of
    // the lower tile does.
    put_window(5, 44, 7, 22, 0);  // frame rectangle columns 44..67, rows 7..8
    first_wdw = 1;
    wdw[1]->next_wdw = 5;
    wdw[5]->prev_wdw = 1;
    last_wdw = 5;
    active_wdw = TS_NO_WINDOW;
    EXPECT_EQ(0, k_showslp(1, 0, 1, 4)) << "upper tile's separator row";
    // Row 3 lands on screen row 7, the cover's top row, so both covered rows of the upper tile are
    // checked.
    EXPECT_EQ(0, k_showslp(1, 0, 1, 3));
    // The lower tile's rows 1..4 land on screen rows 9..12. An offset one too small would put row
    // 1 on the separator and under the cover.
    for (int16_t r = 1; r <= 4; ++r) {
        SCOPED_TRACE("lower tile row " + std::to_string(r));
        EXPECT_EQ(1, k_showslp(1, 1, 1, r));
    }
}

// ---- One cell ----

// Window 0 is framed, interior 20 x 6 at (10, 5), one tile; its cell (1, 1) is screen cell
// (11, 6). The window {11, 6, 1, 1} has that cell as its top-left corner.
TEST_F(Visibility, ShowsLpAndCoveredLpForOneCell) {
    struct Row {
        const char *name;
        std::vector<Win> others;  // handles 1, 2, ...
        bool others_below;        // stacked below window 0 instead of above it
        int16_t active, zoomed;
        int16_t c, r;
        // 0 means the cell is not to be written, 1 that it is visible, and 2 that only the active
        // window lies over it.
        int16_t shows;
    };
    const Win over{11, 6, 1, 1};
    const Win beside{12, 6, 1, 1};
    const Win far{60, 1, 5, 5};
    // The active window's own cells give 1 even under a window above, but not outside the
    // viewport: column 21 is past the 20 interior columns. A window above that is not active
    // outranks the active one, so a cell under both gives 0, not 2. `over` spans columns 11..13
    // and `beside` 12..14, one column past the tested cell.
    const Row rows[] = {
        {"nothing above", {}, false, TS_NO_WINDOW, 0, 1, 1, 1},
        {"outside the viewport", {}, false, 0, 0, 21, 1, 0},
        {"active window, under a window above", {over}, false, 0, 0, 1, 1, 1},
        {"under a window above", {over}, false, TS_NO_WINDOW, 0, 1, 1, 0},
        {"under a hidden window above", {{11, 6, 1, 1, 1}}, false, TS_NO_WINDOW, 0, 1, 1, 1},
        {"beside a window above", {beside}, false, TS_NO_WINDOW, 0, 1, 1, 1},
        {"under a window below", {over}, true, TS_NO_WINDOW, 0, 1, 1, 1},
        {"under the active window above", {over}, false, 1, 0, 1, 1, 2},
        {"under the active window below in the list", {over}, true, 1, 0, 1, 1, 2},
        {"under a window above and the active window", {over, over}, false, 2, 0, 1, 1, 0},
        {"beside the active window", {beside}, false, 1, 0, 1, 1, 1},
        {"zoomed, not the active window", {far}, false, 1, 1, 1, 1, 0},
        {"zoomed, the active window", {far}, false, 0, 1, 1, 1, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        std::vector<Win> windows{kA};
        windows.insert(windows.end(), row.others.begin(), row.others.end());
        std::vector<int16_t> order;
        // The list is always given in full, so build_stack adds nothing to it. Window 0 is
        // inserted last, at the end to lie on top or at the front to lie at the bottom: one other
        // window gives {1, 0} or {0, 1}.
        for (size_t i = 1; i < windows.size(); ++i) order.push_back(static_cast<int16_t>(i));
        order.insert(row.others_below ? order.end() : order.begin(), 0);
        build_stack(windows, row.active, order);
        put_tile(0, 0, TileSpec{.height = 6});
        zoomed = row.zoomed;
        EXPECT_EQ(row.shows, k_showslp(0, 0, row.c, row.r));
        // k_coveredlp is the yes or no form of the same answer. Only 0 counts as covered; 2, a
        // cell under nothing but the active window, does not.
        EXPECT_EQ(row.shows == 0 ? 1 : 0, k_coveredlp(0, 0, row.c, row.r));
    }
}

}  // namespace
