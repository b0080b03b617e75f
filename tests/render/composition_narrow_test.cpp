// Drawing on screens narrower than a window (one or two columns): a window's cells beyond the
// screen's right edge are shown nowhere, by the direct drawing of a window, tile or cell as by
// a full recomposition, instead of running on into the next screen row of the composed
// screen. After each case the display is the full recomposition.
#include <functional>
#include <string>

#include "support/fixture.h"
#include "support/invariants.h"
#include "support/records.h"
#include "support/oracle_checks.h"
#include "tessella_platform.h"

namespace {

using ts::test::screen_char;
using ts::test::screen_matches_oracle;

class NarrowScreen : public ts::test::LibraryTest {
  protected:
    static void start_on(int16_t cols, int16_t rows) { ts::test::start_on_screen(cols, rows); }

    // A window over a 20 x 20 virtual screen filled with `letter`, made and opened.
    static int16_t open_filled(int16_t x, int16_t y, int16_t height, int16_t border, char letter) {
        int16_t h = wn_createw(20, 20, x, y, 1, 1, height, 10, 0, border, nullptr, nullptr);
        EXPECT_GE(h, 0);
        vs_fillchar(h, 0, 1, 1, 20, 20, static_cast<uint8_t>(letter), 14, 1);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }
};

struct NarrowCase {
    const char *calls;
    int16_t cols, rows;
    std::function<void()> run;
};

TEST_F(NarrowScreen, CallsLeaveTheFullRecompositionOnTheScreen) {
    const NarrowCase cases[] = {
        {"a framed window opened on a 1-column screen", 1, 25,
         [] { open_filled(1, 1, 10, 5, 'a'); }},
        {"a frameless window opened on a 2-column screen", 2, 12,
         [] { open_filled(1, 1, 6, 0, 'a'); }},
        {"a framed window activated over a frameless one on a 1-column screen", 1, 25,
         [] {
             int16_t a = open_filled(1, 1, 10, 5, 'a');
             open_filled(1, 3, 8, 0, 'b');
             wn_actw(a);
         }},
        {"wn_redraw of a frameless window on a 1-column screen", 1, 25,
         [] {
             open_filled(1, 2, 8, 0, 'a');
             wn_redraw();
         }},
        {"vs_puts along a row of the active window on a 1-column screen", 1, 25,
         [] {
             int16_t a = open_filled(1, 1, 10, 0, 'a');
             vs_puts(a, 0, 1, 3, 0, 14, 2, "written");
         }},
        {"vs_puts along a row of the active window, then a full recomposition, on a 1-column "
         "screen", 1, 25,
         [] {
             int16_t a = open_filled(1, 1, 10, 0, 'a');
             vs_puts(a, 0, 1, 3, 0, 14, 2, "written");
             wn_freeze();
             wn_redraw();
             wn_defrost(1, 1, physical_columns, physical_rows);
         }},
        {"vs_puts along a row of a window below the active one on a 1-column screen", 1, 25,
         [] {
             int16_t a = open_filled(1, 1, 10, 0, 'a');
             open_filled(1, 14, 5, 5, 'b');
             vs_puts(a, 0, 1, 3, 0, 14, 2, "written");
         }},
        {"vs_putc into a frameless window below the active one on a 2-column screen", 2, 12,
         [] {
             int16_t a = open_filled(1, 1, 4, 0, 'a');
             open_filled(1, 8, 2, 5, 'b');
             for (int16_t c = 1; c <= 4; ++c) vs_putc(a, 0, c, 2, 14, 2, 'w');
         }},
    };
    for (const NarrowCase &k : cases) {
        SCOPED_TRACE(std::string(k.calls) + ", " + std::to_string(k.cols) + " x " +
                     std::to_string(k.rows));
        start_on(k.cols, k.rows);
        k.run();
        EXPECT_EQ("", ts::check::all(0));
        EXPECT_TRUE(screen_matches_oracle());
    }
    ts_reset();
}

// What a framed window shows on a 1-column screen: its left frame column alone, the corners
// and the line between, however wide its interior is.
TEST_F(NarrowScreen, AFramedWindowShowsOnlyItsLeftFrameColumn) {
    start_on(1, 25);
    open_filled(1, 1, 10, 5, 'a');
    const auto box = [](int i) { return static_cast<uint8_t>(default_box[i]); };
    EXPECT_EQ(box(0), screen_char(1, 1)) << ts::test::screen_dump();
    for (int row = 2; row <= 11; ++row) EXPECT_EQ(box(5), screen_char(1, row)) << "row " << row;
    EXPECT_EQ(box(3), screen_char(1, 12));
    ts_reset();
}

}  // namespace
