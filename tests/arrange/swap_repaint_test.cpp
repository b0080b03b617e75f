// What the exchanges of tiles leave on the screen: the frame drawn for each tile's band (its
// name, thumbwheel and arrows) belongs to the tile that now has the band, so that the display
// equals a full recomposition and a click on a name or thumb acts on the tile it shows.
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "support/fixture.h"
#include "support/repaint_checks.h"
#include "support/tile_view.h"
#include "support/window_checks.h"

namespace {

using ts::test::display_matches_records;
using Cell = std::pair<int, int>;

constexpr uint8_t kContent = 0x1F;
const char kTopName[] = "AAAA";
const char kLowerName[] = "BBBBBBBB";

// The where-on code of a click at (col, row), with the window and tile it reports.
struct Click {
    int16_t code = 0, window = TS_NO_WINDOW;
    uint8_t tile = TS_NO_TILE;
};

Click click_at(int col, int row) {
    Click click;
    int16_t x = static_cast<int16_t>(col), y = static_cast<int16_t>(row);
    click.code = wn_whereon(&click.window, &click.tile, &x, &y);
    return click;
}

// Calls `each(col, row)` for every cell of window h's frame rectangle.
void for_each_frame_cell(int16_t h, const std::function<void(int, int)> &each) {
    const wdw_rec &w = *wdw[h];
    for (int row = w.y; row <= w.y + w.height + 1; ++row)
        for (int col = w.x; col <= w.x + w.width + 1; ++col) each(col, row);
}

// The characters shown at the cells where a click reports the name of tile t.
std::string name_shown_where_clicks_name(int16_t h, uint8_t t) {
    std::string shown;
    for_each_frame_cell(h, [&](int col, int row) {
        Click click = click_at(col, row);
        if (click.code == 7 && click.window == h && click.tile == t)
            shown += static_cast<char>(ts::test::screen_char(col, row));
    });
    return shown;
}

// The cells of the right frame column that show a thumb, and those where a click reports a
// vertical thumbwheel: the same cells when every band shows its own tile's thumb.
std::set<Cell> thumbs_shown(int16_t h) {
    std::set<Cell> cells;
    const int right = wdw[h]->x + wdw[h]->width + 1;
    for_each_frame_cell(h, [&](int col, int row) {
        if (col == right && ts::test::screen_char(col, row) == thumbwheels_char)
            cells.insert({col, row});
    });
    return cells;
}

std::set<Cell> thumbs_clicked(int16_t h) {
    std::set<Cell> cells;
    for_each_frame_cell(h, [&](int col, int row) {
        Click click = click_at(col, row);
        if (click.code == 18 && click.window == h) cells.insert({col, row});
    });
    return cells;
}

class SwapRepaint : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_EQ(0, wn_init());
        error_flag = 0;
        scroll_bars_on = 3;
        thumbwheels_on = 3;
    }

    // A window at (10, 3), 30 x 12 inside: tile 0 "AAAA" of 5 rows with its thumb at the end
    // of its travel, over tile 1 "BBBBBBBB" of 6 rows with its thumb at the start.
    static int16_t named_tiles(int16_t border) {
        int16_t h = wn_createw(40, 60, 10, 3, 1, 1, 12, 30, 0, border, "W", kTopName);
        EXPECT_GE(h, 0);
        EXPECT_EQ(1, wn_createt(h, kLowerName, 60, 40, 1, 1));
        EXPECT_EQ(0, wn_openw(h));
        EXPECT_EQ(0, wn_openabst(h, 1, 6));
        EXPECT_EQ(5, wdw[h]->tiles[0]->height);
        ts::test::fill_tile(h, 0, 'a', kContent);
        ts::test::fill_tile(h, 1, 'b', kContent);
        EXPECT_EQ(0, wn_locatetwrel(h, 0, -1.0, 1.0));
        EXPECT_EQ(0, wn_locatetwrel(h, 1, -1.0, 0.0));
        // Start from a full recomposition: a corner-piece frame leaves the last cell of its
        // separator to nobody, which only the recomposition paints.
        wn_freeze();
        wn_redraw();
        wn_defrost(1, 1, physical_columns, physical_rows);
        return h;
    }
};

TEST_F(SwapRepaint, EachBandShowsTheFrameOfTheTileThatNowHasIt) {
    struct Row {
        const char *label;
        int16_t border;
        bool covered;  // another window lies over part of the frame
        std::function<int16_t(int16_t)> exchange;
    };
    const Row rows[] = {
        {"swapt2, top tile named first", 5, false, [](int16_t w) { return wn_swapt2(w, 0, 1); }},
        {"swapt2, lower tile named first", 5, false, [](int16_t w) { return wn_swapt2(w, 1, 0); }},
        {"swapt2, partly covered", 5, true, [](int16_t w) { return wn_swapt2(w, 0, 1); }},
        // A bottom corner piece: the last tile's name is drawn in a line one cell short.
        {"swapt2, corner piece", 3, false, [](int16_t w) { return wn_swapt2(w, 0, 1); }},
        {"swapt2, no lines", 7, false, [](int16_t w) { return wn_swapt2(w, 0, 1); }},
        {"swapt2, frameless", 0, false, [](int16_t w) { return wn_swapt2(w, 0, 1); }},
        {"swapt2 there and back", 5, false,
         [](int16_t w) { return static_cast<int16_t>(wn_swapt2(w, 0, 1) | wn_swapt2(w, 0, 1)); }},
        {"swapt", 5, false, [](int16_t w) { return wn_swapt(w, 0, w, 1); }},
        {"swapt, frameless", 0, false, [](int16_t w) { return wn_swapt(w, 0, w, 1); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w = named_tiles(row.border);
        if (row.covered) {
            // Over the right part of tile 0's band and its separator, below the window name.
            int16_t v = wn_createw(3, 10, 36, 6, 1, 1, 3, 10, 0, 5, "V", nullptr);
            ASSERT_GE(v, 0);
            ASSERT_EQ(0, wn_openw(v));
        }
        ASSERT_EQ(0, row.exchange(w));
        EXPECT_TRUE(display_matches_records());
        if (row.border == 0) continue;  // a frameless window has no names or thumbs
        // Whatever each tile's name now is, a click on it shows it.
        for (uint8_t t = 0; t < 2; ++t) {
            SCOPED_TRACE(t);
            EXPECT_EQ(std::string(wdw[w]->tiles[t]->name), name_shown_where_clicks_name(w, t));
        }
        if (row.border == 5) {
            EXPECT_EQ(2u, thumbs_shown(w).size());
            EXPECT_EQ(thumbs_shown(w), thumbs_clicked(w));
        }
    }
}

// The reported case itself, cell by cell: tile 1 takes the top band and shows its name and
// thumb there; tile 0's name and thumb go to the lower band.
TEST_F(SwapRepaint, TheLowerTileBroughtToTheTopShowsItsNameAndThumbThere) {
    int16_t w = named_tiles(5);
    ASSERT_EQ(0, wn_swapt2(w, 0, 1));
    ASSERT_EQ(1, wdw[w]->first_tile);
    // Tile 1: rows 4 to 8, name row 9, centred from column 22; thumb at the top of its track.
    EXPECT_EQ(kLowerName, ts::test::screen_row(9).substr(21, 8));
    Click on_name = click_at(22, 9);
    EXPECT_EQ(7, on_name.code);
    EXPECT_EQ(w, on_name.window);
    EXPECT_EQ(1, on_name.tile);
    EXPECT_EQ(thumbwheels_char, ts::test::screen_char(41, 5));
    EXPECT_NE(thumbwheels_char, ts::test::screen_char(41, 7)) << "tile 0's thumb left behind";
    Click on_thumb = click_at(41, 5);
    EXPECT_EQ(18, on_thumb.code);
    EXPECT_EQ(1, on_thumb.tile);
    // Tile 0: rows 10 to 15, name in the bottom frame row 16, thumb at the end of its track.
    EXPECT_EQ(std::string(" ") + kTopName + " ", ts::test::screen_row(16).substr(22, 6));
    EXPECT_EQ(thumbwheels_char, ts::test::screen_char(41, 14));
    Click on_lower_thumb = click_at(41, 14);
    EXPECT_EQ(18, on_lower_thumb.code);
    EXPECT_EQ(0, on_lower_thumb.tile);
}

// A closed tile that comes into a band shows its own frame there; a copy that shows the same
// frame as the tile it replaces (tile suspension) repaints only the tile.
TEST_F(SwapRepaint, AClosedTileBroughtInRepaintsTheFrameOnlyWhenItsFrameDiffers) {
    struct Row {
        const char *label;
        const char *copy_name;  // null: the copy keeps the original's name
        double copy_vthumb;     // below 0: the copy keeps the original's thumb
        bool frame_repainted;
    };
    const char kOtherName[] = "CC";
    const Row rows[] = {
        {"an exact copy", nullptr, -1.0, false},
        {"a renamed copy", kOtherName, -1.0, true},
        {"a copy with its thumb moved", nullptr, 0.5, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w = named_tiles(5);
        ASSERT_EQ(2, wn_copyt(w, 0, w));
        tile_rec &copy = *wdw[w]->tiles[2];
        if (row.copy_name) copy.name = row.copy_name;
        if (row.copy_vthumb >= 0.0) copy.vthumb = row.copy_vthumb;
        // The window's top-left corner, outside both tiles, poked and put back afterwards.
        const uint8_t corner = ts::test::screen_char(10, 3), attr = ts::test::screen_attr(10, 3);
        ts::test::poke(10, 3);
        ASSERT_EQ(0, wn_swapt2(w, 0, 2));
        EXPECT_EQ(row.frame_repainted, !ts::test::poked(10, 3));
        v_putchar(10, 3, corner, attr);
        EXPECT_EQ(std::string(copy.name), name_shown_where_clicks_name(w, 2));
        EXPECT_EQ(thumbs_shown(w), thumbs_clicked(w));
        EXPECT_TRUE(display_matches_records());
    }
}

// Suspending a tile swaps it with its copy and repaints only the tile.
TEST_F(SwapRepaint, SuspendingATileRepaintsOnlyTheTile) {
    int16_t w = named_tiles(5);
    ts::test::poke(10, 3);
    ASSERT_EQ(0, wn_suspendt(w, 1));
    EXPECT_TRUE(ts::test::poked(10, 3));
    EXPECT_EQ(kLowerName, name_shown_where_clicks_name(w, wdw[w]->last_tile));
    ASSERT_EQ(0, wn_suspendt(w, 1));
    EXPECT_TRUE(ts::test::poked(10, 3));
    EXPECT_EQ(kLowerName, name_shown_where_clicks_name(w, 1));
}

}  // namespace
