// The fixture of the window state tests: the attribute legend of their pictures, the two
// overlapping windows of most pictures and three windows apart, on the framed-windows
// fixture.
#pragma once

#include <cstdint>
#include <string>

#include "support/fixture.h"
#include "support/framed_windows.h"
#include "support/window_checks.h"

namespace ts::test::window_states {

using ts::test::framed::kContent;
inline constexpr uint8_t kPoke = 0x70;
inline const std::string kPrompt = "Press Ctrl-C to exit, Enter to continue?";

// Attributes in the pictures: blank background, active and inactive frames, contents, pokes.
inline const ts::test::AttrLegend kLegend = {
    {0x07, ' '}, {0x0F, 'A'}, {0x17, 'i'}, {kContent, 'c'}, {kPoke, 'p'}};

class WindowState : public ts::test::FramedWindowsTest {
  protected:
    // The two overlapping windows of most pictures: A at (2, 2) and B over its lower right
    // part at (8, 4), both 10 x 3 inside.
    static int16_t window_a() { return window(2, 2, 10, 3, "A", 'x'); }
    static int16_t window_b() { return window(8, 4, 10, 3, "B", 'y'); }

    // Three windows apart from each other, opened in order: C ends on top and active.
    void open_three_apart() {
        a = window(2, 2, 6, 2, "A", 'x');
        b = window(20, 2, 6, 2, "B", 'y');
        c = window(40, 2, 6, 2, "C", 'z');
        for (int16_t h : {a, b, c}) ASSERT_EQ(0, wn_openw(h));
    }

    // What the library holds on the heap besides the saved block under the active window.
    static int held() { return balance1 - (overlay ? 2 : 0); }

    static uint8_t corner_attr(int16_t h) { return ts::test::screen_attr(wdw[h]->x, wdw[h]->y); }
    static uint8_t corner_char(int16_t h) { return ts::test::screen_char(wdw[h]->x, wdw[h]->y); }

    int16_t a = -1, b = -1, c = -1;
};

}  // namespace ts::test::window_states
