// Regressions found by the call-sequence fuzzer in the arrangement and update code: each
// sequence left the records inconsistent, a tile showing more than its virtual screen, or a
// block leaked.
#include "support/fixture.h"
#include "support/invariants.h"
#include "support/window_checks.h"

namespace {

class ArrangeRegressions : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        error_flag = 0;
        ASSERT_EQ(0, wn_init());
    }
};

// Swapping two open tiles of different heights keeps the chain in row order.
TEST_F(ArrangeRegressions, SwappingTilesOfDifferentHeightsKeepsTheLayout) {
    int16_t w = wn_createw(71, 1, 12, 1, 1, 1, 23, 1, 0, 5, "A", nullptr);
    ASSERT_EQ(0, wn_openw(w));
    int16_t t = wn_createt(w, nullptr, 1, 71, 1, 1);
    ASSERT_EQ(0, wn_opent(w, t));
    EXPECT_EQ(0, wn_swapt2(w, 0, t));
    EXPECT_EQ(0, wdw[w]->tiles[wdw[w]->first_tile]->row_off);
    EXPECT_TRUE(ts::test::records_consistent());
}

// A tile created and never opened brings rows of its own when swapped into the chain.
TEST_F(ArrangeRegressions, SwappingInANeverOpenedTileGivesItRows) {
    int16_t w = wn_createw(30, 30, 5, 2, 1, 1, 10, 20, 0, 5, "A", nullptr);
    ASSERT_EQ(0, wn_openw(w));
    int16_t t = wn_createt(w, nullptr, 30, 30, 1, 1);
    EXPECT_EQ(0, wn_swapt2(w, 0, t));
    EXPECT_EQ(10, wdw[w]->tiles[t]->height);
    EXPECT_TRUE(ts::test::records_consistent());
}

// Widening a window through its lower tile does not let the tile above show columns its
// virtual screen does not have.
TEST_F(ArrangeRegressions, WideningThroughALowerTileFitsTheTilesAbove) {
    int16_t w = wn_createw(40, 70, 1, 1, 20, 1, 20, 40, 0, 5, "A", nullptr);
    ASSERT_EQ(0, wn_openw(w));
    int16_t t = wn_createt(w, nullptr, 70, 40, 1, 1);
    ASSERT_EQ(0, wn_opent(w, t));
    wn_sizet(w, t, 20, 0);
    const tile_rec &top = *wdw[w]->tiles[0];
    EXPECT_LE(top.view_col + wdw[w]->width - 1, top.vs_cols);
    EXPECT_TRUE(ts::test::records_consistent());
}

// Huge changes of a range's sizes stop at the screen edge instead of wrapping.
TEST_F(ArrangeRegressions, HugeRangeSizeChangesStopAtTheScreenEdge) {
    int16_t w = wn_createw(40, 70, 1, 1, 1, 1, 10, 20, 0, 5, "A", nullptr);
    ASSERT_EQ(0, wn_openw(w));
    EXPECT_EQ(TS_ADJUSTED, wn_sizerng(w, w, 32767, 32767));
    EXPECT_GE(wdw[w]->width, 1);
    EXPECT_GE(wdw[w]->height, 1);
    EXPECT_LE(wdw[w]->x + wdw[w]->width + 1, physical_columns);
    EXPECT_LE(wdw[w]->y + wdw[w]->height + 1, physical_rows);
    EXPECT_TRUE(ts::test::records_consistent());
}

}  // namespace

namespace {

// Taking the frame off a window keeps the viewport of a lower tile inside its virtual screen.
TEST_F(ArrangeRegressions, FrameChangeKeepsLowerViewportsInRange) {
    int16_t w = wn_createw(40, 70, 10, 5, 1, 1, 10, 20, 0, 5, "A", nullptr);
    ASSERT_EQ(0, wn_openw(w));
    int16_t t = wn_createt(w, nullptr, 70, 40, 1, 1);
    ASSERT_EQ(0, wn_opent(w, t));
    wn_locatevs(w, t, 51, 1);
    EXPECT_EQ(0, wn_togborder(w, 0));
    const tile_rec &lower = *wdw[w]->tiles[t];
    EXPECT_LE(lower.view_col + wdw[w]->width + 2 - 1, lower.vs_cols);
    EXPECT_TRUE(ts::test::records_consistent());
}

// The zoom keeps copies of the window and its bottom tile. wn_swapt2 changed the chain while
// zoomed, and undoing the zoom later wrote the old bottom tile's rows and virtual-screen size
// into the tile now at the bottom: a chain that no longer filled the window, and a tile
// drawing from past the end of its smaller virtual screen.
TEST_F(ArrangeRegressions, SwappingTilesWhileZoomedUndoesTheZoomFirst) {
    int16_t w = wn_createw(20, 40, 5, 3, 1, 1, 10, 30, 0, 5, "A", nullptr);
    ASSERT_EQ(0, wn_openw(w));
    int16_t big = wn_createt(w, nullptr, 40, 20, 1, 1);
    ASSERT_EQ(0, wn_opent(w, big));
    int16_t small = wn_createt(w, nullptr, 10, 3, 1, 1);
    ASSERT_EQ(big, wdw[w]->last_tile);
    ASSERT_EQ(0, wn_zoomw());
    ASSERT_EQ(1, zoomed);

    EXPECT_EQ(0, wn_swapt2(w, big, small));
    EXPECT_EQ(0, zoomed);
    EXPECT_EQ(small, wdw[w]->last_tile);
    EXPECT_EQ("", ts::check::all(0));
    // Operations that undo a zoom find none left to undo.
    EXPECT_EQ(0, wn_togborder(w, 1));
    EXPECT_EQ(10, wdw[w]->tiles[small]->vs_cols);
    EXPECT_EQ(3, wdw[w]->tiles[small]->vs_rows);
    EXPECT_EQ("", ts::check::all(0));
    EXPECT_TRUE(ts::test::records_consistent());
}

}  // namespace
