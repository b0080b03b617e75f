// Frames, window and tile names, separators and scroll bars: which cells each frame type and
// each flag draws, in which attribute, and where the thumbs stand.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/records.h"
#include "support/screens.h"

namespace {

using ts::test::Picture;
using ts::test::put_tile;
using ts::test::put_window;
using ts::test::TileSpec;

// A box set whose every position reads as a different letter:
// corners a b c d (top-left, top-right, bottom-right, bottom-left), lines e (horizontal)
// and f (vertical), window-name brackets [ ], tile-name brackets < >, separator -, junctions
// L and R.
char kBox[14] = "abcdef[]<>-LR";

// This character is neither in kBox nor among the arrow and thumb characters set below, so a ~ in
// an expected string means a cell that nothing drew.
constexpr uint8_t kBackChar = '~';
constexpr uint8_t kBackAttr = 0x70;

class Borders : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
        // The start of the library comes before this and the lines below, so neither the painted
        // background nor the test characters can be replaced by it.
        ts::test::paint(primary_scr, kBackChar, kBackAttr);
        // Each part of a scroll bar has its own character, so an expected string shows at once
        // which arrow, track or thumb cell is wrong.
        sbu = '^';
        sbd = 'v';
        sbr = '}';
        sbl = '{';
        thumbwheels_area = ':';
        thumbwheels_char = '#';
    }

    // A window of one tile as tall as the window, drawn with kBox.
    wdw_rec *window(int16_t x, int16_t y, int16_t width, int16_t height, int16_t border,
                    const char *name = nullptr) {
        // The window is always number 1, so a test that loops has to drop it before the next
        // round. Width and height are those of the interior: with its frame the window covers
        // columns x to x + width + 1 and rows y to y + height + 1.
        wdw_rec *w = put_window(1, x, y, width, height, border, name);
        w->box = kBox;
        return w;
    }

    static std::string shown(int row, int from, int to) {
        // Takes a new picture of the display at each call, so it has to follow the drawing. Both
        // columns are included: 10 to 21 gives 12 characters.
        return Picture::of_display().row_chars(row, from, to);
    }
};

// ---- k_drawbox ----

struct Segment {
    char ch;
    // Both ends are included, so a corner is a segment with left equal to right and top equal to
    // bottom.
    int left, top, right, bottom;
};

TEST_F(Borders, BoxPartsDrawTheirCornerAndLinesOneCellShort) {
    struct Row {
        const char *label;
        uint8_t part;
        int16_t h, w;
        std::vector<Segment> cells;
    };
    // With h 4 and w 6 at column 10, row 5, the corners stand in columns 10 and 17 and rows 5 and
    // 10. Part 1 runs its lines over rows 6 to 8 and columns 11 to 15, leaving out the last
    // interior cell of each; part 5 fills rows 6 to 9 and columns 11 to 16. With one interior cell
    // the lines of a single part have no length, and numbers outside 1 to 5 draw nothing.
    const Row rows[] = {
        {"part 1", 1, 4, 6, {{'a', 10, 5, 10, 5}, {'f', 10, 6, 10, 8}, {'e', 11, 5, 15, 5}}},
        {"part 2", 2, 4, 6, {{'b', 17, 5, 17, 5}, {'f', 17, 6, 17, 8}, {'e', 12, 5, 16, 5}}},
        {"part 3", 3, 4, 6, {{'d', 10, 10, 10, 10}, {'f', 10, 7, 10, 9}, {'e', 11, 10, 15, 10}}},
        {"part 4", 4, 4, 6, {{'c', 17, 10, 17, 10}, {'f', 17, 7, 17, 9}, {'e', 12, 10, 16, 10}}},
        {"part 5", 5, 4, 6,
         {{'a', 10, 5, 10, 5}, {'b', 17, 5, 17, 5}, {'d', 10, 10, 10, 10}, {'c', 17, 10, 17, 10},
          {'f', 10, 6, 10, 9}, {'f', 17, 6, 17, 9}, {'e', 11, 5, 16, 5}, {'e', 11, 10, 16, 10}}},
        {"part 5 of no interior", 5, 0, 0,
         {{'a', 10, 5, 10, 5}, {'b', 11, 5, 11, 5}, {'d', 10, 6, 10, 6}, {'c', 11, 6, 11, 6}}},
        {"part 1 of one cell", 1, 1, 1, {{'a', 10, 5, 10, 5}}},
        {"part 4 of one cell", 4, 1, 1, {{'c', 12, 7, 12, 7}}},
        {"part 0", 0, 4, 6, {}},
        {"part 6", 6, 4, 6, {}},
        {"part 255", 255, 4, 6, {}},
    };
    // Colour numbers are looked up before use: foreground 3 becomes 14 and background 1 becomes 4,
    // together 0x4E. Without the lookup the attribute would be 0x13.
    ibm_fcolor_table[3] = 14;
    ibm_bcolor_table[1] = 4;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts::test::paint(primary_scr, kBackChar, kBackAttr);
        Picture expected(kBackChar, kBackAttr);
        for (const Segment &s : row.cells)
            for (int r = s.top; r <= s.bottom; ++r)
                for (int c = s.left; c <= s.right; ++c) expected.put(c, r, s.ch, 0x4E);
        k_drawbox(10, 5, row.h, row.w, row.part, kBox, 3, 1);
        // The whole screen is compared, so a line that runs too far fails as surely as a missing
        // one.
        EXPECT_EQ(expected.text(), Picture::of_display().text());
    }
}

TEST_F(Borders, BoxColourNumbersUseTheirLowFourBits) {
    ibm_fcolor_table[3] = 14;
    ibm_bcolor_table[1] = 4;
    // The high digits are ignored: 0x13 counts as 3 and 0xF1 as 1, which gives the same 0x4E as
    // the plain numbers.
    k_drawbox(10, 5, 1, 1, 5, kBox, 0x13, 0xF1);
    EXPECT_EQ('a', ts::test::screen_char(10, 5));
    EXPECT_EQ(0x4E, ts::test::screen_attr(10, 5));
}

TEST_F(Borders, BoxWithoutASetDrawsNothing) {
    k_drawbox(10, 5, 4, 6, 5, nullptr, 3, 1);
    EXPECT_EQ(Picture(kBackChar, kBackAttr).text(), Picture::of_display().text());
}

TEST_F(Borders, BoxCellsOffTheScreenAreDropped) {
    // Frozen, a cell one column past the right edge would land on the next row of alt_scr.
    wn_freeze();
    ts::test::paint(alt_scr, kBackChar, kBackAttr);
    // The box would cover columns 79 to 81 and rows 24 to 26. Only its top-left corner and the
    // first cell of the top and left lines are on the screen, so three of the eight cells remain.
    k_drawbox(79, 24, 1, 1, 5, kBox, 7, 0);
    Picture expected(kBackChar, kBackAttr);
    expected.put(79, 24, 'a', 0x07);
    expected.put(80, 24, 'e', 0x07);
    expected.put(79, 25, 'f', 0x07);
    EXPECT_EQ(expected.text(), Picture::of(alt_scr).text());
    wn_defrost(1, 1, 0, 0);
}

// ---- k_drawbordw: frame and window name ----

TEST_F(Borders, FramelessWindowDrawsNothing) {
    window(10, 3, 10, 2, 0, "NAME");
    // The tile asks for a name, both scroll bars and both thumbwheels, so it is frame type 0 alone
    // that keeps all of them away.
    put_tile(1, 0, TileSpec{.height = 2, .name = "TILE", .scroll_bars = 3, .thumbwheels = 3});
    // A window without a frame answers TS_NOTHING_TO_DO, while a framed one without a box set,
    // tested further down, answers 0 although it draws nothing either.
    EXPECT_EQ(TS_NOTHING_TO_DO, k_drawbordw(1));
    EXPECT_EQ(Picture(kBackChar, kBackAttr).text(), Picture::of_display().text());
}

TEST_F(Borders, WindowNamePlacement) {
    struct Row {
        int16_t border, width;
        const char *name;
        uint8_t name_pos;
        const char *top_row;  // columns x .. x + width + 1
    };
    // The name and its two brackets share the width with the lines. ABCDEF in width 10 leaves 10 -
    // 6 - 2 = 2 cells over, and name_pos puts none, half or all of them before the bracket. Frame
    // types 1 and 2 have only one top corner and show the name; types 3 and 4 have no top row and
    // so no window name.
    const Row rows[] = {
        {5, 10, "ABCDEF", 0, "a[ABCDEF]eeb"},
        {5, 10, "ABCDEF", 1, "ae[ABCDEF]eb"},
        {5, 10, "ABCDEF", 2, "aee[ABCDEF]b"},
        {5, 10, "ABCDE", 1, "ae[ABCDE]eeb"},       // (10 - 5 - 2) / 2 rounds down
        {5, 10, "ABCDEFGHIJ", 1, "a[ABCDEFGH]b"},  // cut to width - 2
        {5, 5, "ABCDEF", 2, "a[ABC]b"},
        {5, 4, "ABCDEF", 1, "a[AB]b"},
        {5, 3, "ABCDEF", 0, "aeeeb"},              // too narrow for a name
        {5, 10, "", 0, "a[]eeeeeeeeb"},
        {5, 10, nullptr, 0, "aeeeeeeeeeeb"},
        {1, 10, "ABCDEF", 0, "a[ABCDEF]e~~"},
        {2, 10, "ABCDEF", 0, "~[ABCDEF]eeb"},
        {3, 10, "ABCDEF", 0, "~~~~~~~~~~~~"},
        {4, 10, "ABCDEF", 0, "~~~~~~~~~~~~"},
        {6, 10, "ABCDEF", 0, "~[ABCDEF]~~~"},      // no lines, but the name and its brackets
        {6, 10, "ABCDEF", 2, "~~~[ABCDEF]~"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("border " + std::to_string(row.border) + " width " +
                     std::to_string(row.width) + " name " + (row.name ? row.name : "(null)") +
                     " pos " + std::to_string(row.name_pos));
        ts::test::paint(primary_scr, kBackChar, kBackAttr);
        wdw_rec *w = window(10, 3, row.width, 2, row.border, row.name);
        // The tile is added and the window drawn after this, so the position is in place when
        // k_drawbordw reads it.
        w->name_pos = row.name_pos;
        put_tile(1, 0, TileSpec{.height = 2});
        EXPECT_EQ(0, k_drawbordw(1));
        int right = 10 + row.width + 1;
        EXPECT_EQ(row.top_row, shown(3, 10, right));
        for (int col = 10; col <= right; ++col) {
            // Cells that nothing drew still have the background's attribute, so only the others
            // are compared.
            if (ts::test::screen_char(col, 3) != kBackChar) {
                EXPECT_EQ(inactive_attr, ts::test::screen_attr(col, 3)) << "column " << col;
            }
        }
        // Frees number 1 for the next round, which makes its window under the same number.
        ts::test::drop_window(1);
    }
}

TEST_F(Borders, NameBracketsOfAFrameWithoutLinesComeFromItsOwnSet) {
    // Another window drawn just before leaves its own set and attribute in the scratch cells.
    put_window(2, 40, 3, 10, 2, 5, "OTHER")->attr = 0x4E;
    put_tile(2, 0, TileSpec{.height = 2});
    // The order matters: window 2 has to be drawn first, so that its brackets and 0x4E would turn
    // up in window 1 if those were not set again.
    k_drawbordw(2);
    wdw_rec *w = window(10, 3, 10, 2, 6, "ABCDEF");
    w->attr = 0x1B;
    put_tile(1, 0, TileSpec{.height = 2});
    EXPECT_EQ(0, k_drawbordw(1));
    EXPECT_EQ("~[ABCDEF]~~~", shown(3, 10, 21));
    // The brackets are at x + 1 = 11 and, after six letters, at 11 + 6 + 1 = 18.
    EXPECT_EQ(0x1B, ts::test::screen_attr(11, 3));
    EXPECT_EQ(0x1B, ts::test::screen_attr(18, 3));
}

TEST_F(Borders, WindowWithoutABoxSetDrawsNothing) {
    wdw_rec *w = window(10, 3, 10, 2, 5, "NAME");
    // Taken away after the helper has set it. Frame type 5 would otherwise draw every line, the
    // names and the scroll bars.
    w->box = nullptr;
    put_tile(1, 0, TileSpec{.height = 2, .name = "TILE", .scroll_bars = 3, .thumbwheels = 3});
    EXPECT_EQ(0, k_drawbordw(1));
    EXPECT_EQ(Picture(kBackChar, kBackAttr).text(), Picture::of_display().text());
}

// ---- k_drawbordt: separators, junctions and tile names ----

TEST_F(Borders, SeparatorsJunctionsAndTileNamesByFrameType) {
    struct Row {
        int16_t border;
        const char *first_foot;   // separator under the named first tile
        const char *second_foot;  // separator under the unnamed middle tile
        const char *last_foot;    // bottom frame row under the named last tile
    };
    // Left-hand types 1 and 3 end a separator with the left junction and stop two columns short on
    // the right; 2 and 4 do the reverse; 5 and 6 have both junctions. The name stays in the same
    // columns throughout: 10 - 3 - 2 = 5 cells are over, and half of that, rounded down, puts the
    // bracket two cells into the interior. Types 1 and 2 have no bottom row, so the last tile's
    // name is not drawn.
    const Row rows[] = {
        {1, "L--<ONE>--~~", "L---------~~", "~~~~~~~~~~~~"},
        {2, "~~-<ONE>---R", "~~---------R", "~~~~~~~~~~~~"},
        {3, "L--<ONE>--~~", "L---------~~", "dee<TWO>ee~~"},
        {4, "~~-<ONE>---R", "~~---------R", "~~e<TWO>eeec"},
        {5, "L--<ONE>---R", "L----------R", "dee<TWO>eeec"},
        {6, "L--<ONE>---R", "L----------R", "~~~<TWO>~~~~"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("border " + std::to_string(row.border));
        ts::test::paint(primary_scr, kBackChar, kBackAttr);
        // Height 5 is three tiles of one row and two separators, so the feet fall on rows 5 and 7
        // and, for the last tile, on the frame's bottom row 9.
        window(10, 3, 10, 5, row.border);
        put_tile(1, 0, TileSpec{.height = 1, .name = "ONE"});
        put_tile(1, 1, TileSpec{.height = 1});
        put_tile(1, 2, TileSpec{.height = 1, .name = "TWO"});
        EXPECT_EQ(0, k_drawbordw(1));
        EXPECT_EQ(row.first_foot, shown(5, 10, 21));
        EXPECT_EQ(row.second_foot, shown(7, 10, 21));
        EXPECT_EQ(row.last_foot, shown(9, 10, 21));
        ts::test::drop_window(1);
    }
}

TEST_F(Borders, TileNamePlacementAndCut) {
    struct Row {
        int16_t width;
        const char *name;
        uint8_t name_pos;
        const char *foot;  // bottom frame row, columns x .. x + width + 1
    };
    // ONE in width 10 leaves 10 - 3 - 2 = 5 cells, so the bracket comes after 0, 2 or 5 of them. A
    // longer name is cut to width - 2 letters. One letter is enough for a tile, so width 3 still
    // shows a name, where a window's name needs width 4.
    const Row rows[] = {
        {10, "ONE", 0, "d<ONE>eeeeec"},
        {10, "ONE", 1, "dee<ONE>eeec"},
        {10, "ONE", 2, "deeeee<ONE>c"},
        {10, "ABCDEFGHIJK", 1, "d<ABCDEFGH>c"},
        {3, "ABCDEF", 1, "d<A>c"},
        {2, "ABCDEF", 1, "deec"},  // too narrow for a tile name
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.name) + " in width " + std::to_string(row.width) + " pos " +
                     std::to_string(row.name_pos));
        ts::test::paint(primary_scr, kBackChar, kBackAttr);
        window(10, 3, row.width, 2, 5);
        put_tile(1, 0, TileSpec{.height = 2, .name = row.name})->name_pos = row.name_pos;
        EXPECT_EQ(0, k_drawbordw(1));
        EXPECT_EQ(row.foot, shown(6, 10, 10 + row.width + 1));
        ts::test::drop_window(1);
    }
}

TEST_F(Borders, FrameAndTileAttributesGoThroughTheColourTables) {
    // Foreground and background are looked up separately, and each change here gives a different
    // digit, so a table that was left out or applied to the wrong half shows in the result.
    ibm_fcolor_table[7] = 2;   // frame 0x17 -> 0x12
    ibm_bcolor_table[1] = 3;   //            -> 0x32
    ibm_fcolor_table[10] = 5;  // tile 0x2A -> 0x25
    window(10, 3, 10, 5, 5, "WIN");
    // With height 2 the separator falls on row 3 + 2 + 1 = 6, where the junction, the line and the
    // name are all checked.
    put_tile(1, 0, TileSpec{.height = 2, .name = "ONE", .attr = 0x2A});
    put_tile(1, 1, TileSpec{.height = 2});
    k_drawbordw(1);
    const uint8_t frame = 0x32, tile = 0x25;
    EXPECT_EQ(frame, ts::test::screen_attr(10, 3));   // corner
    EXPECT_EQ(frame, ts::test::screen_attr(11, 3));   // window-name bracket
    EXPECT_EQ(frame, ts::test::screen_attr(12, 3));   // window-name letter
    EXPECT_EQ(frame, ts::test::screen_attr(10, 6));   // junction
    EXPECT_EQ(frame, ts::test::screen_attr(11, 6));   // separator
    EXPECT_EQ(frame, ts::test::screen_attr(13, 6));   // tile-name bracket
    // Only the letters of a tile's name take the tile's attribute; the brackets around them belong
    // to the frame. In a window's name letters and brackets are alike.
    EXPECT_EQ(tile, ts::test::screen_attr(14, 6));    // tile-name letter
    EXPECT_EQ(frame, ts::test::screen_attr(17, 6));   // tile-name bracket
    EXPECT_EQ("L--<ONE>---R", shown(6, 10, 21));
}

// ---- k_drawscrollbars ----

TEST_F(Borders, ScrollBarsArrowsTracksAndThumbs) {
    // Thumbs are plain doubles that an application can set to anything. In C++ converting NaN, an
    // infinity or a value too large to an integer is undefined, so such values must be sorted out
    // before a cell is worked out from them.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        const char *label;
        int16_t border;
        // In both fields 1 stands for the horizontal and 2 for the vertical direction, and higher
        // bits are ignored. The two work separately: with scroll_bars 1 and thumbwheels 3 the
        // right column has a thumb and track but no arrows. Only scroll_bars 0 turns off the
        // thumbwheels too.
        uint8_t scroll_bars, thumbwheels;
        int16_t above;  // height of an open tile above the one drawn; 0: it is the first
        int16_t height, width;
        const char *name;
        double vthumb, hthumb;
        const char *right;  // right frame column beside the tile's rows, top to bottom
        const char *foot;   // foot row, columns x + 1 .. x + width
    };
    // A height of 10 leaves 8 cells between the arrows, offsets 0 to 7. Thumb 0.5 is 0.5 * 7 =
    // 3.5, cut to 3, and thumb 1 is 7. A length of 1 has no room for arrows and a length of 2 none
    // for a track. The name of a tile takes the place of the track in the foot but not of the
    // arrows. Thumbs that are not usable numbers leave the track without a thumb.
    const Row rows[] = {
        {"both", 5, 3, 3, 0, 5, 10, nullptr, 0, 0, "^#::v", "{#:::::::}"},
        {"frame type 4", 4, 3, 3, 0, 5, 10, nullptr, 0, 0, "~~~~~", "~~~~~~~~~~"},
        {"frame type 6", 6, 3, 3, 0, 5, 10, nullptr, 0, 0, "~~~~~", "~~~~~~~~~~"},
        {"no scroll bars", 5, 0, 3, 0, 5, 10, nullptr, 0, 0, "~~~~~", "~~~~~~~~~~"},
        {"horizontal bar only", 5, 1, 3, 0, 5, 10, nullptr, 0, 0, "~#::~", "{#:::::::}"},
        {"vertical bar only", 5, 2, 3, 0, 5, 10, nullptr, 0, 0, "^#::v", "~#:::::::~"},
        {"bars 7 count as both", 5, 7, 7, 0, 5, 10, nullptr, 0, 0, "^#::v", "{#:::::::}"},
        {"no thumbwheels", 5, 3, 0, 0, 5, 10, nullptr, 0, 0, "^~~~v", "{~~~~~~~~}"},
        {"horizontal thumbwheel only", 5, 3, 1, 0, 5, 10, nullptr, 0, 0, "^~~~v", "{#:::::::}"},
        {"vertical thumbwheel only", 5, 3, 2, 0, 5, 10, nullptr, 0, 0, "^#::v", "{~~~~~~~~}"},
        {"height 1", 5, 3, 3, 0, 1, 10, nullptr, 0, 0, "~", "{#:::::::}"},
        {"height 2", 5, 3, 3, 0, 2, 10, nullptr, 0, 0, "^v", "{#:::::::}"},
        {"height 3, thumb at 1", 5, 3, 3, 0, 3, 10, nullptr, 1.0, 0, "^#v", "{#:::::::}"},
        {"vthumb 0.5 of height 10", 5, 3, 2, 0, 10, 10, nullptr, 0.5, 0, "^:::#::::v", "{~~~~~~~~}"},
        {"vthumb 1 of height 10", 5, 3, 2, 0, 10, 10, nullptr, 1.0, 0, "^:::::::#v", "{~~~~~~~~}"},
        {"second tile, vthumb 0.5", 5, 3, 2, 3, 10, 10, nullptr, 0.5, 0, "^:::#::::v", "{~~~~~~~~}"},
        {"hthumb 1", 5, 3, 1, 0, 5, 10, nullptr, 0, 1.0, "^~~~v", "{:::::::#}"},
        {"hthumb 0.5", 5, 3, 1, 0, 5, 10, nullptr, 0, 0.5, "^~~~v", "{:::#::::}"},
        {"width 1", 5, 3, 3, 0, 5, 1, nullptr, 0, 0, "^#::v", "~"},
        {"width 2", 5, 3, 3, 0, 5, 2, nullptr, 0, 0, "^#::v", "{}"},
        {"width 3", 5, 3, 3, 0, 5, 3, nullptr, 0, 1.0, "^#::v", "{#}"},
        {"named tile", 5, 3, 3, 0, 5, 10, "N", 0, 0, "^#::v", "{~~~~~~~~}"},
        {"NaN thumbs", 5, 3, 3, 0, 5, 10, nullptr, nan, nan, "^:::v", "{::::::::}"},
        {"infinite thumbs", 5, 3, 3, 0, 5, 10, nullptr, inf, -inf, "^:::v", "{::::::::}"},
        {"huge thumbs", 5, 3, 3, 0, 5, 10, nullptr, 1e300, 1e300, "^:::v", "{::::::::}"},
    };
    const int16_t x = 10, y = 3;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        ts::test::paint(primary_scr, kBackChar, kBackAttr);
        // An open tile above adds its own rows and one for the separator: 3 + 1 + 10 = 14.
        int16_t height = row.above ? static_cast<int16_t>(row.above + 1 + row.height) : row.height;
        window(x, y, row.width, height, row.border);
        uint8_t t = 0;
        if (row.above) {
            put_tile(1, 0, TileSpec{.height = row.above});
            // The tile under test is then the second, so its rows no longer start at the top of
            // the window and row_off has to be taken into account.
            t = 1;
        }
        tile_rec *tile = put_tile(1, t, TileSpec{.height = row.height, .name = row.name,
                                                 .scroll_bars = row.scroll_bars,
                                                 .thumbwheels = row.thumbwheels});
        // The helper's specification carries no thumb positions, so they are set on the tile
        // before it is drawn.
        tile->vthumb = row.vthumb;
        tile->hthumb = row.hthumb;
        // Called directly, without k_drawbordw, so no frame or name is on the screen and every
        // changed cell comes from the scroll bars.
        EXPECT_EQ(0, k_drawscrollbars(1, t));
        Picture shown = Picture::of_display();
        // Rows count from the one below the frame's top: with three rows and a separator above,
        // the second tile starts at 3 + 4 + 1 = 8. The bar stands in the frame's own right column.
        int first = y + tile->row_off + 1, right = x + row.width + 1;
        std::string column;
        for (int r = first; r < first + row.height; ++r) column += static_cast<char>(shown.ch(right, r));
        EXPECT_EQ(row.right, column);
        // The foot is the row just below the tile, either a separator or the bottom of the frame.
        // The corners at x and x + width + 1 are left out.
        EXPECT_EQ(row.foot, shown.row_chars(first + row.height, x + 1, x + row.width));
        // Nothing beyond the right column and the foot row of this tile.
        Picture elsewhere = shown;
        // Paints the background over the cells already checked. If the rest of the picture then
        // equals an untouched screen, nothing was drawn elsewhere.
        for (int r = first; r < first + row.height; ++r) elsewhere.put(right, r, kBackChar, kBackAttr);
        for (int c = x + 1; c <= x + row.width; ++c)
            elsewhere.put(c, first + row.height, kBackChar, kBackAttr);
        EXPECT_EQ(Picture(kBackChar, kBackAttr).text(), elsewhere.text());
        ts::test::drop_window(1);
    }
}

TEST_F(Borders, ArrowsInTheFrameAttributeThumbwheelsInTheTiles) {
    ibm_fcolor_table[7] = 2;   // frame 0x17 -> 0x32
    ibm_bcolor_table[1] = 3;
    ibm_fcolor_table[10] = 5;  // tile 0x2A -> 0x25
    window(10, 3, 10, 5, 5);
    put_tile(1, 0, TileSpec{.height = 5, .scroll_bars = 3, .thumbwheels = 3, .attr = 0x2A});
    // Neither thumb has been moved, so each stands right behind its first arrow: at row 5 in
    // column 21, and at column 12 in the foot, row 9.
    k_drawscrollbars(1, 0);
    const uint8_t frame = 0x32, tile = 0x25;
    EXPECT_EQ(frame, ts::test::screen_attr(21, 4));  // up
    EXPECT_EQ(tile, ts::test::screen_attr(21, 5));   // thumb
    EXPECT_EQ(tile, ts::test::screen_attr(21, 6));   // track
    EXPECT_EQ(frame, ts::test::screen_attr(21, 8));  // down
    EXPECT_EQ(frame, ts::test::screen_attr(11, 9));  // left
    EXPECT_EQ(tile, ts::test::screen_attr(12, 9));   // thumb
    EXPECT_EQ(tile, ts::test::screen_attr(13, 9));   // track
    EXPECT_EQ(frame, ts::test::screen_attr(20, 9));  // right
}

TEST_F(Borders, ArrowsOverwriteTheBracketsOfAFullWidthTileName) {
    window(10, 3, 10, 2, 5);
    // Eight letters and two brackets fill the width of 10, so the brackets fall on columns 11 and
    // 20, the cells of the left and right arrows.
    put_tile(1, 0, TileSpec{.height = 2, .name = "ABCDEFGH", .scroll_bars = 3, .thumbwheels = 3});
    k_drawbordw(1);
    // k_drawbordw draws the scroll bars after the name. In the opposite order the foot would read
    // d<ABCDEFGH>c and the arrows would be lost.
    EXPECT_EQ("d{ABCDEFGH}c", shown(6, 10, 21));
}

TEST_F(Borders, RedrawingScrollBarsMovesTheThumb) {
    window(10, 3, 10, 10, 5);
    tile_rec *tile = put_tile(1, 0, TileSpec{.height = 10, .scroll_bars = 2, .thumbwheels = 2});
    k_drawscrollbars(1, 0);
    tile->vthumb = 1.0;
    // The screen is not repainted in between, so this second call must itself put a track cell
    // where the old thumb stood.
    k_drawscrollbars(1, 0);
    std::string column;
    for (int r = 4; r <= 13; ++r) column += static_cast<char>(ts::test::screen_char(21, r));
    // The thumb has gone from offset 0 to offset 7 of the track, and the ':' in row 5 shows that
    // the old one was overwritten.
    EXPECT_EQ("^:::::::#v", column);
}

}  // namespace
