/*
 * Starts the library in a fixed order, memory screen, wn_init and then the plain settings, and
 * opens windows filled with one character.
 */
#include "framed_windows.h"

#include "support/window_checks.h"
#include "tessella.h"

namespace ts::test {

namespace framed {
// Thirteen letters and the closing zero fill the 14 bytes, one letter for each part of the box.
const char kBox[14] = "abcdef[]<>-LR";
}  // namespace framed

void FramedWindowsTest::SetUp() {
    LibraryTest::SetUp();
    ASSERT_EQ(0, wn_init());
    default_box = framed::kBox;
    scroll_bars_on = 0;
    thumbwheels_on = 0;
    error_flag = 0;
}

int16_t FramedWindowsTest::window(int16_t x, int16_t y, int16_t width, int16_t height,
                                  const char *name, char fill, int16_t vs_cols, int16_t vs_rows,
                                  int16_t border) {
    int16_t h = wn_createw(vs_rows ? vs_rows : height, vs_cols ? vs_cols : width, x, y, 1, 1,
                           height, width, 0, border, name, nullptr);
    EXPECT_GE(h, 0);
    fill_tile(h, 0, static_cast<uint8_t>(fill), framed::kContent);
    return h;
}

}  // namespace ts::test
