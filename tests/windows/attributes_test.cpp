// How a window or tile looks: its name (wn_namew), a tile's name (wn_namet), the box set of
// the frame (wn_chgbord), the frame type (wn_togborder) and the frame colour (wn_chgcolor).
#include <functional>
#include <string>

#include "support/fixture.h"
#include "support/framed_windows.h"
#include "support/record_compare.h"
#include "support/repaint_checks.h"
#include "support/screens.h"
#include "support/tile_view.h"
#include "support/window_checks.h"

namespace {

using ts::test::display_matches_records;
using ts::test::display_text;
using ts::test::lines;
using ts::test::Picture;
using ts::test::records_consistent;

// In the picture expected by ANewBoxSetRedrawsTheFrame, A, B, C and D are the corners clockwise
// from the top left, E is the horizontal edge, F the vertical edge, and the parentheses enclose
// the window name. The array has static storage because that test expects the window to hold this
// very address.
char kOtherBox[14] = "ABCDEF()|!=+*";
using ts::test::framed::kContent;

class Attributes : public ts::test::FramedWindowsTest {
  protected:
    static std::string shown() { return Picture::of_display().text(); }
};

// ---- Bad handles and arguments ----

TEST_F(Attributes, BadArgumentsAreReportedAndChangeNothing) {
    // The frame adds one cell on each side, so this window covers columns 2 to 13 and rows 2 to 6.
    int16_t w = window(2, 2, 10, 3, "W", 'x');
    ASSERT_EQ(0, wn_openw(w));
    struct Row {
        const char *label;
        std::function<int16_t()> call;
        int16_t code;
        const char *message, *name;
    };
    const char *bad_window = "Passed bad window handle to";
    // Two rows pin details that are easy to break. Window 256 is rejected, so a window handle is
    // not cut to its low byte as tile numbers and frame types are. Window 9 with a null box set
    // reports the window, so the handle must be checked before the pointer. The wn_namet rows
    // expect the name vs_puts in the report.
    const Row rows[] = {
        {"namew", [] { return wn_namew(9, "N"); }, TS_BAD_WINDOW, bad_window, "wn_namew"},
        {"namet, window", [] { return wn_namet(-1, 0, "N"); }, TS_BAD_WINDOW, bad_window,
         "vs_puts"},
        {"namet, tile", [&] { return wn_namet(w, 1, "N"); }, TS_BAD_TILE,
         "Passed bad tile handle to", "vs_puts"},
        {"chgbord, window", [] { return wn_chgbord(256, kOtherBox); }, TS_BAD_WINDOW, bad_window,
         "wn_chgbord"},
        {"chgbord, window before box set", [] { return wn_chgbord(9, nullptr); }, TS_BAD_WINDOW,
         bad_window, "wn_chgbord"},
        {"chgbord, null box set", [&] { return wn_chgbord(w, nullptr); }, TS_NULL_POINTER,
         "Passed NULL pointer to", "wn_chgbord"},
        {"togborder", [] { return wn_togborder(9, 0); }, TS_BAD_WINDOW, bad_window,
         "wn_togborder"},
        {"chgcolor", [] { return wn_chgcolor(9, 1, 2); }, TS_BAD_WINDOW, bad_window,
         "wn_chgcolor"},
    };
    // These are copies by value, not pointers, so a call that altered the live records would show
    // up in the comparisons below.
    const wdw_rec before = *wdw[w];
    const tile_rec tile = *wdw[w]->tiles[0];
    const std::string screen = shown();
    error_flag = 1;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        int16_t result = 0;
        // The call runs inside output_of so that its report can be compared as text, and its
        // return code comes out through the captured variable.
        EXPECT_EQ(ts::test::report_text(row.message, row.name),
                  ts::test::output_of([&] { result = row.call(); }));
        EXPECT_EQ(row.code, result);
        // One window serves all rows without a reset, so it is compared after each call. Damage is
        // then reported under the label of the call that did it.
        EXPECT_TRUE(ts::test::same_window(before, *wdw[w]));
        EXPECT_TRUE(ts::test::same_tile(tile, *wdw[w]->tiles[0]));
        EXPECT_EQ(screen, shown());
    }
}

// ---- Names ----

TEST_F(Attributes, NamingAHiddenWindowChangesNothingOnTheScreen) {
    struct Row {
        const char *label;
        bool opened_then_hidden;
    };
    const Row rows[] = {{"never opened", false}, {"hidden", true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        // GoogleTest runs SetUp once per test, not once per table row, so the loop resets and sets
        // up again by hand to give each row a fresh start.
        ts_reset();
        SetUp();
        int16_t shown_w = window(2, 2, 10, 3, "A", 'x');
        // It has the same position and size as the shown window. If naming it drew anything, the
        // text would land on cells of the visible frame and change the picture.
        int16_t hidden_w = window(2, 2, 10, 3, "B", 'y');
        ASSERT_EQ(0, wn_openw(shown_w));
        if (row.opened_then_hidden) {
            ASSERT_EQ(0, wn_openw(hidden_w));
            ASSERT_EQ(0, wn_hidew(hidden_w));
        }
        // Taken after the opening and hiding, so that only wn_namew can account for a difference.
        const std::string screen = shown();
        const char *name = "Hidden";
        EXPECT_EQ(0, wn_namew(hidden_w, name));
        // Both sides are character pointers, so this compares addresses: the window must hold the
        // caller's pointer. The text therefore has to live as long as the window uses it.
        EXPECT_EQ(name, wdw[hidden_w]->name);
        EXPECT_EQ(screen, shown());
    }
}

TEST_F(Attributes, TheWindowNameIsDrawnInTheTopFrameRow) {
    struct Row {
        const char *label;
        const char *before, *after;
        bool active;
        const char *top_row;
    };
    // Each frame row is 12 cells wide from column 2, after one blank. A shorter name must give its
    // old cells back to the edge: a[N] takes 4 cells, seven e and the corner fill the other 8, and
    // nothing of LongName remains.
    const Row rows[] = {
        {"a new name", "A", "New", true, " a[New]eeeeeb"},
        {"a shorter name", "LongName", "N", true, " a[N]eeeeeeeb"},
        {"no name", "A", nullptr, true, " aeeeeeeeeeeb"},
        {"an inactive window partly covered", "A", "New", false, " a[New]eeeeeb"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w = window(2, 2, 10, 3, row.before, 'x');
        ASSERT_EQ(0, wn_openw(w));
        if (!row.active) {
            // This window becomes the active one and covers columns 8 to 19 from row 4 down. It
            // overlaps the lower right of the first window but leaves row 2 free, so the whole top
            // row can still be compared.
            ASSERT_EQ(0, wn_openw(window(8, 4, 10, 3, "B", 'y')));
        }
        EXPECT_EQ(0, wn_namew(w, row.after));
        EXPECT_EQ(row.after, wdw[w]->name);
        EXPECT_EQ(lines({row.top_row}), display_text(2, 2));
        // Column 4 is the first letter of the name, after the corner and the bracket. The new text
        // must take the colour of the window's state, 0x0F when active and 0x17 when inactive.
        EXPECT_EQ(row.active ? 0x0F : 0x17, ts::test::screen_attr(4, 2));
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(Attributes, ATileNameIsDrawnInTheRowBelowTheTile) {
    int16_t w = wn_createw(12, 20, 10, 2, 1, 1, 12, 20, 0, 5, "W", "old");
    ASSERT_GE(w, 0);
    ASSERT_EQ(1, wn_createt(w, "t1", 20, 6, 1, 1));
    ASSERT_EQ(0, wn_openw(w));
    // The 12 content rows, 3 to 14, are now split: tile 0 keeps 5, the separator takes 1 and tile
    // 1 has 6.
    ASSERT_EQ(0, wn_openabst(w, 1, 6));
    // Tile 0 ends on row 7 (its separator is row 8), tile 1 on row 14 (the bottom frame 15).
    EXPECT_EQ(lines({"         L-------<old>--------R"}), display_text(8, 8));
    EXPECT_EQ(0, wn_namet(w, 0, "Top"));
    // The name is centred with its brackets, and an odd cell goes to the right: 20 - 5 = 15 leaves
    // 7 dashes before and 8 after.
    EXPECT_EQ(lines({"         L-------<Top>--------R"}), display_text(8, 8));
    EXPECT_EQ(0, wn_namet(w, 1, "Bottom"));
    // The lowest tile has no separator beneath it, so its name goes into the bottom frame row and
    // is surrounded by frame characters.
    EXPECT_EQ(lines({"         deeeeee<Bottom>eeeeeec"}), display_text(15, 15));
    EXPECT_EQ(0, wn_namet(w, 0x100, nullptr));  // only the low byte of the tile counts
    EXPECT_EQ(nullptr, wdw[w]->tiles[0]->name);
    EXPECT_EQ(lines({"         L--------------------R"}), display_text(8, 8));
    EXPECT_TRUE(display_matches_records());
}

// ---- Box sets ----

TEST_F(Attributes, ANewBoxSetRedrawsTheFrame) {
    int16_t w = window(2, 2, 10, 2, "W", 'x');
    ASSERT_EQ(0, wn_openw(w));
    EXPECT_EQ(0, wn_chgbord(w, kOtherBox));
    EXPECT_EQ(kOtherBox, wdw[w]->box);
    EXPECT_EQ(lines({" A(W)EEEEEEEB", " FxxxxxxxxxxF", " FxxxxxxxxxxF", " DEEEEEEEEEEC"}),
              display_text(2, 5));
    // A null set keeps the one in use.
    EXPECT_EQ(TS_NULL_POINTER, wn_chgbord(w, nullptr));
    EXPECT_EQ(kOtherBox, wdw[w]->box);
}

// ---- Frame types ----

TEST_F(Attributes, DroppingTheFrameFitsTheTilesToTheirVirtualScreens) {
    struct Row {
        const char *label;
        int16_t vs_cols, vs_rows;
        int16_t width, height;  // afterwards
    };
    // A frameless window shows two more columns and rows than its width and height say, so both
    // must stay at least two below the virtual screen: 20 columns allow a width of 18, and 5 rows
    // allow a height of 3.
    const Row rows[] = {
        // The frame columns are shown from the virtual screen too: two columns fewer.
        {"exactly as wide as the window", 20, 10, 18, 5},
        // The top tile shows the frame rows too: two rows fewer.
        {"exactly as high as the window", 30, 5, 20, 3},
        {"room to spare", 30, 10, 20, 5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        // It lies under the whole of the second window, so each cell given up has to turn back
        // into this window's contents. In the first row those are columns 30 and 31.
        int16_t below = window(2, 1, 60, 20, "B", 'x');
        ASSERT_EQ(0, wn_openw(below));
        int16_t w = window(10, 4, 20, 5, "W", 'w', row.vs_cols, row.vs_rows);
        ASSERT_EQ(0, wn_openw(w));
        EXPECT_EQ(0, wn_togborder(w, 0));
        EXPECT_EQ(0, wdw[w]->border);
        EXPECT_EQ(row.width, wdw[w]->width);
        EXPECT_EQ(row.height, wdw[w]->height);
        EXPECT_EQ(10, wdw[w]->x);
        EXPECT_EQ(4, wdw[w]->y);
        EXPECT_TRUE(records_consistent());
        EXPECT_TRUE(ts::test::shows_viewport(w, 0));
        // What the window gave up shows the window below it again.
        EXPECT_TRUE(display_matches_records());
    }
}

TEST_F(Attributes, AFrameAgainstTheBottomRightCornerIsRepaintedToTheLastCell) {
    // Frame columns 61 to 80, rows 20 to 25; frameless, its tile covers them all.
    int16_t w = window(61, 20, 18, 4, "W", 'w', 20, 6, 0);
    ASSERT_EQ(0, wn_openw(w));
    ASSERT_EQ('w', ts::test::screen_char(80, 25));
    // These cells lie inside the window's area, at its corners and edges. The marks must be gone
    // after the frame is drawn, which shows that the repaint reaches each of them.
    for (auto [col, row] : {std::pair{80, 25}, {80, 20}, {61, 25}, {70, 25}, {80, 22}})
        ts::test::poke(col, row);
    // These cells lie just outside the area. Their # marks must survive, so a repaint that spills
    // over by one column or row is caught.
    for (auto [col, row] : {std::pair{60, 25}, {60, 19}, {80, 19}, {61, 19}})
        ts::test::poke(col, row);
    EXPECT_EQ(0, wn_togborder(w, 5));
    // Display text from 1-based column `col` of one row.
    auto from = [](int col, const std::string &text) {
        return std::string(static_cast<size_t>(col - 1), ' ') + text + '\n';
    };
    const std::string side = "f" + std::string(18, 'w') + "f";
    // The last row starts at column 60, not 61, because the mark left of the corner is still
    // there.
    EXPECT_EQ(from(61, "a[W]" + std::string(15, 'e') + "b") + from(61, side) + from(61, side) +
                  from(61, side) + from(61, side) + from(60, "#d" + std::string(18, 'e') + "c"),
              display_text(20, 25));
    EXPECT_EQ(from(60, "##" + std::string(18, ' ') + "#"), display_text(19, 19));
    EXPECT_EQ(0x0F, ts::test::screen_attr(80, 25));
}

TEST_F(Attributes, OnlyTheLowByteOfTheFrameTypeCounts) {
    struct Row {
        int16_t type;
        int16_t border;
    };
    // The value is taken as an unsigned byte: 0x203 gives 3, and -1 gives 255 rather than a
    // negative type. The rows run on one window in this order, so the frame is also dropped and
    // brought back on the way.
    const Row rows[] = {{5, 5}, {0x105, 5}, {0x100, 0}, {0x203, 3}, {0xFF, 255}, {-1, 255}};
    // The 40 by 10 virtual screen leaves room for the two extra columns and rows of a frameless
    // window, so no row of the table shrinks it.
    int16_t w = window(10, 4, 20, 5, "W", 'w', 40, 10);
    ASSERT_EQ(0, wn_openw(w));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(0, wn_togborder(w, row.type));
        EXPECT_EQ(row.border, wdw[w]->border);
        EXPECT_TRUE(display_matches_records());
    }
}

// ---- Colours ----

TEST_F(Attributes, ColourNumbersGoThroughTheColourTables) {
    struct Row {
        const char *label;
        int16_t fg, bg;
        uint8_t attr;
    };
    // The attribute holds the background in the high four bits and the foreground in the low four:
    // 14 on 1 gives 0x1E. For 0x10E the low byte is 0x0E, which is 14 again.
    const Row rows[] = {
        {"yellow on blue", 14, 1, 0x1E},
        {"white on white", 15, 15, 0xFF},
        {"black on black", 0, 0, 0x00},
        {"numbers above 15 use their low four bits", 0x1E, 0x11, 0x1E},
        {"only the low byte counts", 0x10E, 0x201, 0x1E},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        int16_t w = window(2, 2, 10, 3, "W", 'x');
        ASSERT_EQ(0, wn_openw(w));
        EXPECT_EQ(0, wn_chgcolor(w, row.fg, row.bg));
        EXPECT_EQ(row.attr, wdw[w]->attr);
        // The top left and bottom right corners stand for the whole frame, and the first content
        // cell checks that the new colour stays out of the tile.
        EXPECT_EQ(row.attr, ts::test::screen_attr(2, 2));
        EXPECT_EQ(row.attr, ts::test::screen_attr(13, 6));
        EXPECT_EQ(kContent, ts::test::screen_attr(3, 3));
    }
}

TEST_F(Attributes, ARemappedColourShowsInTheFrame) {
    int16_t w = window(2, 2, 10, 3, "W", 'x');
    ASSERT_EQ(0, wn_openw(w));
    // The tables are indexed by the requested number, and they are changed before the call that
    // looks them up. Foreground 14 becomes 2 and background 1 becomes 4, which makes 0x42.
    ibm_fcolor_table[14] = 2;
    ibm_bcolor_table[1] = 4;
    EXPECT_EQ(0, wn_chgcolor(w, 14, 1));
    EXPECT_EQ(0x42, wdw[w]->attr);
    EXPECT_EQ(0x42, ts::test::screen_attr(2, 2));
}

TEST_F(Attributes, TheColourLastsUntilTheWindowsActivityChanges) {
    int16_t a = window(2, 2, 10, 3, "A", 'x');
    ASSERT_EQ(0, wn_openw(a));
    ASSERT_EQ(0, wn_chgcolor(a, 14, 1));
    ASSERT_EQ(0x1E, ts::test::screen_attr(2, 2));
    // The new window lies clear of the first one, so the colour change at column 2 comes from the
    // loss of activity and not from overlap.
    ASSERT_EQ(0, wn_openw(window(30, 10, 10, 3, "B", 'y')));
    EXPECT_EQ(inactive_attr, wdw[a]->attr);
    EXPECT_EQ(inactive_attr, ts::test::screen_attr(2, 2));
}

// ---- Zoom ----

TEST_F(Attributes, FrameTypeAndColourChangesUndoAZoomFirst) {
    struct Row {
        const char *label;
        std::function<int16_t(int16_t)> call;
    };
    const Row rows[] = {
        {"wn_togborder", [](int16_t h) { return wn_togborder(h, 1); }},
        {"wn_chgcolor", [](int16_t h) { return wn_chgcolor(h, 14, 1); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts_reset();
        SetUp();
        // The virtual screen is larger than the physical one, so the zoomed window is not narrowed
        // to fit it and reaches a width of 78, the 80 columns less two for the frame.
        int16_t w = window(10, 4, 20, 5, "W", 'w', 100, 40);
        ASSERT_EQ(0, wn_openw(w));
        ASSERT_EQ(0, wn_zoomw());
        ASSERT_EQ(78, wdw[w]->width);
        EXPECT_EQ(0, row.call(w));
        EXPECT_EQ(0, zoomed);
        // The position and size from before the zoom must be back, not merely the flag cleared.
        EXPECT_EQ(10, wdw[w]->x);
        EXPECT_EQ(4, wdw[w]->y);
        EXPECT_EQ(20, wdw[w]->width);
        EXPECT_EQ(5, wdw[w]->height);
        EXPECT_TRUE(display_matches_records());
    }
}

}  // namespace
