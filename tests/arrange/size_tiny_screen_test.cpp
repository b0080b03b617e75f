// wn_sizet and wn_sizerng on screens too small for a frame (one column, one row, 1 x 1, 2 x 2):
// a size pulled back to the screen never goes below one column or one row, the result says
// when it was pulled back, and the display is the full recomposition.
#include <string>

#include "support/fixture.h"
#include "support/invariants.h"
#include "support/records.h"
#include "support/oracle_checks.h"
#include "tessella_platform.h"

namespace {

struct SizeCase {
    int16_t cols, rows;
    int16_t dw, dh;
    int16_t width, height;  // afterwards
    int16_t result;
};

// A window of 10 x 5 asked for is 1 wide on a 1-column screen, 1 high on a 1-row one.
constexpr SizeCase kCases[] = {
    {1, 25, 5, 0, 1, 5, TS_ADJUSTED},    {1, 25, 0, 3, 1, 8, 0},
    {1, 25, -5, -10, 1, 1, TS_ADJUSTED}, {80, 1, 5, 0, 15, 1, 0},
    {80, 1, 0, 4, 10, 1, TS_ADJUSTED},   {1, 1, 3, 3, 1, 1, TS_ADJUSTED},
    {2, 2, 1, 1, 1, 1, TS_ADJUSTED},
};

class SizeOnATinyScreen : public ts::test::LibraryTest {
  protected:
    static int16_t start_with_a_window(int16_t cols, int16_t rows) {
        ts::test::start_on_screen(cols, rows);
        int16_t h = wn_createw(30, 100, 1, 1, 1, 1, 5, 10, 0, 5, nullptr, nullptr);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }
};

TEST_F(SizeOnATinyScreen, KeepsAtLeastOneColumnAndOneRow) {
    for (bool range : {false, true})
        for (const SizeCase &k : kCases) {
            SCOPED_TRACE(std::string(range ? "wn_sizerng" : "wn_sizet") + " on " +
                         std::to_string(k.cols) + " x " + std::to_string(k.rows) + " by " +
                         std::to_string(k.dw) + ", " + std::to_string(k.dh));
            int16_t h = start_with_a_window(k.cols, k.rows);
            ASSERT_EQ(0, h);
            int16_t result = range ? wn_sizerng(h, h, k.dw, k.dh) : wn_sizet(h, 0, k.dw, k.dh);
            EXPECT_EQ(k.result, result);
            EXPECT_EQ(k.width, wdw[h]->width);
            EXPECT_EQ(k.height, wdw[h]->height);
            EXPECT_EQ(k.height, wdw[h]->tiles[0]->height);
            EXPECT_EQ("", ts::check::all(0));
            EXPECT_TRUE(ts::test::screen_matches_oracle());
        }
    ts_reset();
}

}  // namespace
