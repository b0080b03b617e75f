// The picture export of the memory platform: the code page 437 table, the file it writes
// (structure, characters as UTF-8, escapes, colours, cursor) and its refusals.
#include <gtest/gtest.h>

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "tessella.h"
#include "tessella_platform.h"

namespace {

// Checks the character table by calling it directly, then checks the SVG export by reading back
// what it wrote. The export tests share a fixture that gives each of them a temporary directory:
// cells are put on the screen, the picture is saved there and its text is loaded again. Small
// string-search helpers, not an XML parser, then pick out elements and attributes to compare. The
// expected positions rest on cells 9 units wide and 16 high, so an 80 by 25 screen measures 720 by
// 400.
TEST(Cp437, SpotChecksOfTheTable) {
    struct Case {
        uint8_t ch;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x00, u' '}, {0x01, u'☺'}, {0x02, u'☻'}, {0x0F, u'☼'}, {0x1F, u'▼'},
        {0x20, u' '}, {'A', u'A'},  {'~', u'~'},  {0x7F, u'⌂'}, {0x80, u'Ç'},
        {0xB0, u'░'}, {0xB3, u'│'}, {0xC4, u'─'}, {0xC9, u'╔'}, {0xCD, u'═'},
        {0xDB, u'█'}, {0xDF, u'▀'}, {0xE0, u'α'}, {0xE1, u'ß'}, {0xFB, u'√'},
        {0xFE, u'■'}, {0xFF, u'\u00A0'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ch));
        EXPECT_EQ(static_cast<int>(c.unicode),
                  static_cast<int>(ts::platform::cp437_to_unicode(c.ch)));
    }
}

// Code 0x00 is left out because it maps to a space, as 0x20 does, and would count as a repeat.
// 0xFF can stay in, since its no-break space is a different code point.
TEST(Cp437, PrintableAsciiIsItselfAndNoGlyphRepeats) {
    std::set<char16_t> seen;
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would never
    // end.
    for (int ch = 0x01; ch <= 0xFF; ++ch) {
        char16_t unicode = ts::platform::cp437_to_unicode(static_cast<uint8_t>(ch));
        if (ch >= 0x20 && ch <= 0x7E) {
            EXPECT_EQ(ch, static_cast<int>(unicode)) << ch;
        }
        EXPECT_TRUE(seen.insert(unicode).second) << "repeated at " << ch;
    }
}

// Removes one entry of a directory tree being deleted.
int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    // A nonzero result, which remove gives on failure, makes nftw stop the walk.
    return std::remove(path);
}

class MemorySvg : public ts::test::LibraryTest {
  protected:
    // A fresh library, and a temporary directory for the pictures.
    void SetUp() override {
        LibraryTest::SetUp();
        // This must be a writable array, because mkdtemp replaces the X characters in place.
        char name[] = "/tmp/tessella-svg-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(name));
        dir_ = name;
    }

    // Removes the directory with whatever was saved in it.
    void TearDown() override {
        // FTW_DEPTH visits the contents before their directory, which remove can delete only once
        // it is empty; FTW_PHYS keeps the walk from following symbolic links. dir_ is still empty
        // if SetUp failed before setting it.
        if (!dir_.empty()) nftw(dir_.c_str(), remove_entry, 8, FTW_DEPTH | FTW_PHYS);
        LibraryTest::TearDown();
    }

    // Saves the picture to a file of the temporary directory and gives its text.
    std::string save() {
        std::string path = dir_ + "/screen.svg";
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        // After a failed save the text may therefore be empty, or that of an earlier save, since
        // the path is the same on each call.
        EXPECT_EQ(0, ts_mem_save_svg(path.c_str()));
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Writes `text` from 1-based column `col` of row `row` in attribute `attr`.
    static void put(int col, int row, const std::string &text, uint8_t attr) {
        // Each byte fills one cell, so text holds code page 437 codes, not UTF-8. The cast to
        // uint8_t keeps codes from 0x80 up from turning negative where char is signed.
        for (size_t i = 0; i < text.size(); ++i)
            v_putchar(static_cast<int16_t>(col + static_cast<int>(i)),
                      static_cast<int16_t>(row), static_cast<uint8_t>(text[i]), attr);
    }

    std::string dir_;
};

// One element of the picture: its opening tag and its text content.
struct Element {
    std::string tag, content;
};

// Every element named `name` in document order.
std::vector<Element> elements(const std::string &svg, const std::string &name) {
    std::vector<Element> found;
    // The trailing space keeps a search for one name from matching a longer name that starts with
    // it; it also means that a tag without attributes is not found.
    const std::string open = "<" + name + " ", close = "</" + name + ">";
    for (size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
        size_t end = svg.find('>', at);
        if (end == std::string::npos) break;
        Element e{svg.substr(at, end + 1 - at), ""};
        // A self-closing tag keeps its empty content; looking for a closing tag would run on into
        // later elements.
        if (svg[end - 1] != '/') {
            size_t stop = svg.find(close, end);
            // For <text x="0">Hi</text>, end is 11 and stop is 14, so 14 - 11 - 1 = 2 characters
            // are taken. Entities stay as written.
            e.content = svg.substr(end + 1, stop == std::string::npos ? 0 : stop - end - 1);
        }
        found.push_back(e);
    }
    return found;
}

// The value of attribute `name` of an opening tag, or "" when it has none.
std::string attribute(const std::string &tag, const std::string &name) {
    // The leading space makes the whole name match, so that asking for width does not find
    // stroke-width.
    const std::string key = " " + name + "=\"";
    size_t at = tag.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    return tag.substr(at, tag.find('"', at) - at);
}

// The first element of `list` whose attributes x and y are those given, or null.
const Element *element_at(const std::vector<Element> &list, int x, int y) {
    // The result points into the list, so the vector must outlive it. Coordinates are compared as
    // text: 18 does not match 18.0.
    for (const Element &e : list) {
        bool here = attribute(e.tag, "x") == std::to_string(x) &&
                    attribute(e.tag, "y") == std::to_string(y);
        if (here) return &e;
    }
    return nullptr;
}

// How many times `needle` occurs in `text`.
size_t count(const std::string &text, const std::string &needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

TEST_F(MemorySvg, WritesAWholeDocumentWithEscapedText) {
    put(1, 1, "A<&B>\"'", 0x07);
    std::string svg = save();
    ASSERT_FALSE(svg.empty());
    // With position 0, rfind tests only whether the text starts with the declaration.
    EXPECT_EQ(0u, svg.rfind("<?xml", 0));
    std::vector<Element> root = elements(svg, "svg");
    ASSERT_EQ(1u, root.size());
    EXPECT_EQ("720", attribute(root[0].tag, "width"));
    EXPECT_EQ("400", attribute(root[0].tag, "height"));
    // The closing tag and its newline are 7 characters, so nothing may follow them.
    EXPECT_EQ(svg.size() - 7, svg.rfind("</svg>\n"));
    EXPECT_EQ(count(svg, "<text"), count(svg, "</text>"));
    std::vector<Element> text = elements(svg, "text");
    ASSERT_EQ(1u, text.size()) << svg;
    EXPECT_EQ("A&lt;&amp;B&gt;&quot;&apos;", text[0].content);
    const char *entities[] = {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;"};
    for (size_t at = svg.find('&'); at != std::string::npos; at = svg.find('&', at + 1)) {
        bool known = false;
        for (const char *e : entities) known = known || svg.compare(at, strlen(e), e) == 0;
        EXPECT_TRUE(known) << "stray & at " << at;
    }
}

TEST_F(MemorySvg, CharactersAreWrittenAsTheirUtf8Forms) {
    struct Case {
        uint8_t ch;
        const char *utf8;
    };
    const Case cases[] = {
        {0xC9, "╔"}, {0xCD, "═"}, {0x01, "☺"}, {0xB1, "▒"}, {0x82, "é"}, {0xE3, "π"},
        {'z', "z"},  {0xFF, "\u00A0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.utf8);
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        put(10, 5, std::string("[") + static_cast<char>(c.ch) + "]", 0x1F);
        std::vector<Element> text = elements(save(), "text");
        ASSERT_EQ(1u, text.size());
        EXPECT_EQ(std::string("[") + c.utf8 + "]", text[0].content);
    }
}

TEST_F(MemorySvg, CellsTakeTheColoursOfTheirAttribute) {
    put(3, 2, "Hi", 0x1E);  // yellow on blue
    std::string svg = save();
    std::vector<Element> rects = elements(svg, "rect");
    // Column 3 and row 2 are 1-based, which gives x = (3 - 1) * 9 = 18 and y = (2 - 1) * 16 = 16.
    const Element *blue = element_at(rects, 18, 16);
    ASSERT_NE(nullptr, blue) << svg;
    EXPECT_EQ("#0000aa", attribute(blue->tag, "fill"));
    EXPECT_EQ("18", attribute(blue->tag, "width")) << "the two cells make one run";
    // The next run starts after two cells, at 18 + 2 * 9 = 36.
    const Element *after = element_at(rects, 36, 16);
    ASSERT_NE(nullptr, after);
    EXPECT_EQ("#000000", attribute(after->tag, "fill"));
    const Element *top = element_at(rects, 0, 0);
    ASSERT_NE(nullptr, top);
    EXPECT_EQ("720", attribute(top->tag, "width")) << "an untouched row is one run";
    EXPECT_EQ("#000000", attribute(top->tag, "fill"));

    std::vector<Element> text = elements(svg, "text");
    ASSERT_EQ(1u, text.size());
    EXPECT_EQ("Hi", text[0].content);
    EXPECT_EQ("18", attribute(text[0].tag, "x"));
    EXPECT_EQ("#ffff55", attribute(text[0].tag, "fill"));

    ASSERT_EQ(0, ts_use_memory(80, 25, 5));
    std::string blank = save();
    EXPECT_EQ(std::string::npos, blank.find("#0000aa"));
    EXPECT_TRUE(elements(blank, "text").empty()) << "blanks draw no text";
}

TEST_F(MemorySvg, TheCursorIsDrawnOnlyWhenShownAndOnTheScreen) {
    struct Case {
        const char *name;
        uint16_t row, col;
        int16_t attr;
        bool drawn;
    };
    // Positions here are 0-based with the row first, unlike those of put, so 24, 79 is the last
    // cell. 0xFFFF is -1 when read as a signed 16-bit number.
    const Case cases[] = {
        {"shown", 3, 2, 0, true},
        {"last cell", 24, 79, 0, true},
        {"hidden", 3, 2, -1, false},
        {"parked beyond the last cell", 25, 80, 0, false},
        {"right of the last column", 3, 80, 0, false},
        {"below the last row", 25, 3, 0, false},
        {"negative position", 0xFFFF, 0xFFFF, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ts::platform::vio_set_cur_pos(c.row, c.col);
        const ts::platform::CursorInfo shape{6, 7, 1, c.attr};
        ts::platform::vio_set_cur_type(&shape);
        const Element *cursor = nullptr;
        // The list is kept in a variable because cursor points into it after the loop.
        std::vector<Element> rects = elements(save(), "rect");
        for (const Element &e : rects)
            if (attribute(e.tag, "id") == "cursor") cursor = &e;
        ASSERT_EQ(c.drawn, cursor != nullptr);
        if (!cursor) continue;
        EXPECT_EQ(std::to_string(c.col * 9), attribute(cursor->tag, "x"));
        int y = std::stoi(attribute(cursor->tag, "y"));
        // For row 3 the accepted range of y is 56 to 63.
        EXPECT_GE(y, c.row * 16 + 8) << "in the lower half of its cell";
        EXPECT_LT(y, (c.row + 1) * 16);
    }
}

TEST_F(MemorySvg, RefusesNoPathAnUnwritableOneAndAnotherPlatform) {
    EXPECT_EQ(-3, ts_mem_save_svg(nullptr));
    EXPECT_EQ(-3, ts_mem_save_svg("/nonexistent-dir/x.svg"));
    EXPECT_EQ(-3, ts_mem_save_svg(dir_.c_str())) << "a directory cannot be written as a file";
    // Opening /dev/full succeeds but writing to it fails for lack of space, so this covers errors
    // that come after the open. Systems without the device skip it.
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(-3, ts_mem_save_svg("/dev/full")) << "a file that cannot take the text";
    }
    // The directory is still writable, so the refusal below comes from the missing platform and
    // not from the path.
    ts_reset();
    std::string path = dir_ + "/none.svg";
    EXPECT_EQ(-3, ts_mem_save_svg(path.c_str()));
    EXPECT_NE(0, access(path.c_str(), F_OK)) << "no file without the memory platform";
}

}  // namespace
