// The freeze depth at its 16-bit limit: nested freezes beyond 32767 leave it at 32767 instead
// of turning it negative, and the defrosts count down from there, the last one sending its
// rectangle to the display.
#include <cstdint>

#include "support/fixture.h"
#include "support/records.h"
#include "tessella_platform.h"

namespace {

class FreezeDepth : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        error_flag = 0;
    }
};

TEST_F(FreezeDepth, StopsAt32767AndCountsDownFromThere) {
    int16_t h = wn_createw(3, 10, 10, 5, 1, 1, 3, 10, 0, 5, nullptr, nullptr);
    ASSERT_GE(h, 0);
    ASSERT_EQ(0, wn_openw(h));
    for (int i = 0; i < INT16_MAX; ++i) wn_freeze();
    EXPECT_EQ(INT16_MAX, frozen);
    // One past the limit, and a few more: the depth stays where it is.
    for (int i = 0; i < 3; ++i) {
        wn_freeze();
        EXPECT_EQ(INT16_MAX, frozen);
        EXPECT_EQ(alt_scr, curr_scr);
    }
    // Output while frozen goes off screen; every defrost but the last keeps it there.
    ASSERT_EQ(0, vs_putc(h, 0, 1, 1, 7, 0, 'q'));
    for (int i = 0; i < INT16_MAX - 1; ++i) wn_defrost(1, 1, physical_columns, physical_rows);
    EXPECT_EQ(1, frozen);
    EXPECT_EQ(alt_scr, curr_scr);
    EXPECT_NE('q', ts::test::screen_char(11, 6));
    wn_defrost(1, 1, physical_columns, physical_rows);
    EXPECT_EQ(0, frozen);
    EXPECT_EQ(primary_scr, curr_scr);
    EXPECT_EQ('q', ts::test::screen_char(11, 6));
}

}  // namespace
