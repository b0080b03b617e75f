// The fixture of the character output tests: the library started on the memory screen with
// error messages off, windows opened with no names, and the display read back as text.
#pragma once

#include <cstdint>
#include <string>

#include "support/fixture.h"
#include "support/output_checks.h"
#include "support/records.h"
#include "support/screens.h"
#include "tessella_platform.h"

namespace ts::test::char_output {

// The shared helpers the three files use, brought in with the fixture's namespace.
using ts::test::display_cells;
using ts::test::printed;
using ts::test::report_text;
using ts::test::screen_attr;
using ts::test::screen_char;
using ts::test::tile_of;
using ts::test::vs_attr;
using ts::test::vs_cells;
using ts::test::vs_ch;
using ts::test::vs_text;

// Characters of display row `row`, columns from..to; character 0 shows as '.'.
inline std::string shown(int row, int from, int to) {
    std::string text;
    for (int c = from; c <= to; ++c) {
        uint8_t ch = screen_char(c, row);
        text += ch == 0 ? '.' : static_cast<char>(ch);
    }
    return text;
}

// Recomposes the whole screen from the records, as any later repaint would.
inline void repaint_all() {
    wn_freeze();
    wn_redraw();
    wn_defrost(1, 1, physical_columns, physical_rows);
}

class CharOutput : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        error_flag = 0;
    }

    // Creates and opens a window with no names.
    static int16_t open_window(int16_t vs_rows, int16_t vs_cols, int16_t x, int16_t y,
                               int16_t view_col, int16_t view_row, int16_t height, int16_t width,
                               int16_t border = 5) {
        int16_t h = wn_createw(vs_rows, vs_cols, x, y, view_col, view_row, height, width, 0,
                               border, nullptr, nullptr);
        EXPECT_GE(h, 0);
        EXPECT_EQ(0, wn_openw(h));
        return h;
    }
};

}  // namespace ts::test::char_output
