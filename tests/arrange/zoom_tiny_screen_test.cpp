// wn_zoomw on screens too small for a frame (1 x 1, 2 x 2, one column, one row) and just big
// enough for one (3 x 3): the zoomed window is never smaller than the smallest window
// wn_createw makes on the same screen (1 x 1 at column 1, row 1), the display still shows the
// full recomposition, and undoing the zoom gives the window back exactly.
#include <string>

#include "support/fixture.h"
#include "support/invariants.h"
#include "support/oracle_checks.h"
#include "support/record_compare.h"
#include "support/records.h"
#include "tessella_platform.h"

namespace {

struct TinyScreen {
    int16_t cols, rows;
    int16_t zoomed_width, zoomed_height;  // the zoomed window's interior
};

constexpr TinyScreen kScreens[] = {
    {1, 1, 1, 1},  {2, 2, 1, 1},   {3, 3, 1, 1},   {1, 25, 1, 23}, {80, 1, 78, 1},
    {2, 12, 1, 10}, {12, 2, 10, 1}, {4, 3, 2, 1},  {3, 4, 1, 2},
};

class ZoomOnATinyScreen : public ts::test::LibraryTest {
  protected:
    static void start_on(int16_t cols, int16_t rows) { ts::test::start_on_screen(cols, rows); }
};

TEST_F(ZoomOnATinyScreen, GivesAtLeastTheSmallestWindowAndUndoesExactly) {
    for (const TinyScreen &s : kScreens)
        for (int16_t border : {int16_t{5}, int16_t{0}}) {
            SCOPED_TRACE(std::to_string(s.cols) + " x " + std::to_string(s.rows) + ", border " +
                         std::to_string(border));
            start_on(s.cols, s.rows);
            int16_t h = wn_createw(30, 100, 10, 5, 1, 1, 8, 30, 0, border, nullptr, nullptr);
            ASSERT_EQ(0, h);
            ASSERT_EQ(0, wn_openw(h));
            const wdw_rec window = *wdw[h];
            const tile_rec tile = *wdw[h]->tiles[0];

            ASSERT_EQ(0, wn_zoomw());
            EXPECT_EQ(1, zoomed);
            const wdw_rec &w = *wdw[h];
            EXPECT_EQ(1, w.x);
            EXPECT_EQ(1, w.y);
            EXPECT_EQ(s.zoomed_width, w.width);
            EXPECT_EQ(s.zoomed_height, w.height);
            EXPECT_EQ(s.zoomed_height, w.tiles[0]->height);
            EXPECT_EQ("", ts::check::all(0));
            EXPECT_TRUE(ts::test::screen_matches_oracle());

            ASSERT_EQ(0, wn_zoomw());
            EXPECT_EQ(0, zoomed);
            EXPECT_TRUE(ts::test::same_window(window, *wdw[h]));
            EXPECT_TRUE(ts::test::same_tile(tile, *wdw[h]->tiles[0]));
            EXPECT_EQ("", ts::check::all(0));
            EXPECT_TRUE(ts::test::screen_matches_oracle());
        }
    ts_reset();
}

}  // namespace
