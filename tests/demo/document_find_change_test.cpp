// The demo's file model (examples/demo/document.c): searching, a file changed under an open
// document, and random files read against a reference model.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tessella_platform.h"

#include "document_fixture.h"

namespace {

using namespace ts::test::documents;

// ---- Searching -----------------------------------------------------------------------------

TEST(DemoDocumentFind, ForwardFromAfterTheCursorWithOneWrap) {
    const std::string text =
        "alpha\n"              // 0
        "beta\n"               // 1
        "gamma alpha\r\n"      // 2
        "\tdelta \xC3\xA9t\xC3\xA9\n"  // 3
        "alphabet";            // 4
    struct Case {
        const char *name, *text;
        long line, col;
        // The cell that holds the first matching byte, or -1 for both. A match that begins on the
        // second byte of the letter at column 14 reports 14, and one that begins at the dropped CR
        // reports the line's width, 11.
        long found_line, found_col;
    } cases[] = {
        {"from_the_top", "alpha", 0, -1, 0, 0},
        {"moves_on", "alpha", 0, 0, 2, 6},
        {"same_line_later", "alpha", 2, 0, 2, 6},
        {"next_line", "alpha", 2, 6, 4, 0},
        {"wraps", "alpha", 4, 0, 0, 0},
        {"after_a_tab", "delta", 0, -1, 3, 8},
        {"after_utf8", "t\xC3\xA9", 0, -1, 3, 15},
        {"inside_a_sequence", "\xA9t", 0, -1, 3, 14},
        {"across_a_newline", "beta\ngamma", 0, -1, 1, 0},
        {"the_dropped_cr", "\r\n", 0, -1, 2, 11},
        {"only_match_is_the_start", "gamma", 2, 0, 2, 0},
        {"start_past_the_line", "beta", 1, 50, 1, 0},
        {"line_past_the_end", "beta", 99, 0, 1, 0},
        {"later_in_the_last_line", "bet", 4, 0, 4, 5},
        {"last_bytes_of_the_file", "abet", 3, 0, 4, 4},
        {"not_found", "omega", 0, -1, -1, -1},
        {"case_sensitive", "Alpha", 0, -1, -1, -1},
        {"empty_text", "", 0, -1, -1, -1},
        {"longer_than_the_file", "alpha beta gamma delta alphabet alpha beta gamma delta alphabet alpha beta", 0, -1, -1, -1},
    };
    TempDir dir;
    std::string path = dir.write("find", text);
    for (const Case &c : cases) {
        Doc d = open_doc(path);
        ASSERT_TRUE(d);
        // A value that no case expects, so a search that fails has to store -1 here and not leave
        // the column as it was.
        long col = 1234;
        EXPECT_EQ(c.found_line, doc_find(d.get(), c.line, c.col, c.text, &col)) << c.name;
        EXPECT_EQ(c.found_col, col) << c.name;
    }
    Doc d = open_doc(path);
    EXPECT_EQ(0, doc_find(d.get(), 0, -1, "alpha", nullptr));
    EXPECT_EQ(-1, doc_find(d.get(), 0, -1, nullptr, nullptr));
}

// ---- A file that changes while open --------------------------------------------------------------

TEST(DemoDocumentChange, ShrunkFileReadsAsMissingPastItsEnd) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\n";
    TempDir dir;
    std::string path = dir.write("shrinks", text);
    size_t half = text.find("line 10000\n");

    // indexed whole, then cut
    Doc d = open_doc(path);
    ASSERT_TRUE(d);
    EXPECT_EQ(20000, doc_reach(d.get(), 30000));
    ASSERT_EQ(0, truncate(path.c_str(), static_cast<off_t>(half)));
    EXPECT_EQ("line 9999 ", cells(d.get(), 9999, 0, 10));
    for (long line : {10000L, 15000L, 19999L}) EXPECT_EQ(-1, doc_line_cells(d.get(), line, 0, nullptr, 0)) << line;
    long col = 0;
    EXPECT_EQ(10, doc_find(d.get(), 9999, 0, "line 10\n", &col));
    EXPECT_EQ(-1, doc_find(d.get(), 9999, 0, "line 19999", &col));

    // cut before indexing: the index stops at the new end
    Doc e = open_doc(dir.write("shrinks2", text));
    ASSERT_TRUE(e);
    ASSERT_EQ(0, truncate((dir.path() + "/shrinks2").c_str(), static_cast<off_t>(half + 3)));
    EXPECT_EQ(10001, doc_reach(e.get(), 30000));
    EXPECT_EQ(static_cast<long long>(half + 3), doc_size(e.get()));
    EXPECT_EQ("lin ", cells(e.get(), 10000, 0, 4));
    EXPECT_EQ(-1, doc_line_cells(e.get(), 10001, 0, nullptr, 0));

    // the last line, without a newline, cut away
    std::string open_last = dir.write("open_last", "a\nbcd");
    Doc f = open_doc(open_last);
    ASSERT_TRUE(f);
    EXPECT_EQ(2, doc_reach(f.get(), 5));
    ASSERT_EQ(0, truncate(open_last.c_str(), 2));
    EXPECT_EQ("a ", cells(f.get(), 0, 0, 2));
    EXPECT_EQ(-1, doc_line_cells(f.get(), 1, 0, nullptr, 0));

    // cut to nothing, and then written again with other lines
    ASSERT_EQ(0, truncate(path.c_str(), 0));
    for (long line : {0L, 5L, 9999L}) EXPECT_EQ(-1, doc_line_cells(d.get(), line, 0, nullptr, 0));
    EXPECT_EQ(-1, doc_find(d.get(), 0, 0, "line", &col));
    // The unnamed stream is destroyed at the end of the statement, which flushes the bytes before
    // the reads below. Lines no longer start where they did when indexed, so no particular width
    // is expected, only a result not below -1.
    std::ofstream(path, std::ios::binary) << std::string(300000, '\n');
    for (long line : {0L, 5000L, 19999L}) EXPECT_GE(doc_line_cells(d.get(), line, 0, nullptr, 0), -1);
}

// ---- Random files against the reference model --------------------------------------------------

// Random mixtures of text, tabs, CRs, NULs, valid and broken UTF-8, and lines long enough to
// get checkpoints: every line's width and cells at random columns, and searches for pieces of
// the file, agree with the reference model.
TEST(DemoDocumentRandom, AgreesWithTheReferenceModel) {
    // Incomplete pieces may join into a valid sequence: \xE2\x82 followed by \x80 is one
    // character, and so is \xC3 followed by \x80. The NUL needs the counted constructor, since a
    // string made from a plain literal would end before it.
    const std::vector<std::string> pieces = {
        "a", "word ", "\t", "\n", "\r\n", "\r", std::string(1, '\0'), "\x01", "\x7F",
        "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x98\xBA", "\xC3", "\xE2\x82",
        "\xFF", "\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF"};
    std::mt19937 random(1234);
    TempDir dir;
    int long_lines_seen = 0;
    for (int round = 0; round < 40; ++round) {
        std::string text;
        size_t target = random() % (round % 8 == 0 ? 400000 : 3000);
        bool long_lines = round % 4 == 0;
        while (text.size() < target) {
            const std::string &p = pieces[random() % pieces.size()];
            // In every fourth round a piece with a newline is kept about once in 4000 draws, which
            // lets lines grow past 64 KiB.
            if (long_lines && p.find('\n') != std::string::npos && random() % 4000) continue;
            text += p;
        }
        RefFile ref = ref_file(text);
        std::string name = "random" + std::to_string(round);
        Doc d = open_doc(dir.write(name, text));
        ASSERT_TRUE(d);
        doc_index_more(d.get(), static_cast<long>(random() % 200000));
        long widest = 0;
        for (size_t i = 0; i < ref.lines.size(); ++i) {
            RefLine line = ref_line(ref.lines[i]);
            long width = static_cast<long>(line.cells.size());
            long_lines_seen += ref.lines[i].size() >= 65536;
            widest = std::max(widest, width);
            // Columns run from -5 to width + 4, so the 30 cells can begin before the line or past
            // its end, where blanks are expected.
            long col = width ? static_cast<long>(random() % static_cast<size_t>(width + 10)) - 5 : 0;
            std::string expected;
            for (long c = col; c < col + 30; ++c)
                expected += c >= 0 && c < width ? line.cells[static_cast<size_t>(c)] : ' ';
            long got_width = 0;
            ASSERT_EQ(printable(expected), printable(cells(d.get(), static_cast<long>(i), col, 30, &got_width)))
                << name << " line " << i << " col " << col;
            ASSERT_EQ(width, got_width) << name << " line " << i;
        }
        EXPECT_EQ(static_cast<long>(ref.lines.size()), doc_reach(d.get(), LONG_MAX)) << name;
        EXPECT_EQ(widest, doc_width(d.get())) << name;

        for (int s = 0; s < 10 && !text.empty(); ++s) {
            size_t at = random() % text.size();
            std::string needle = text.substr(at, 1 + random() % 6);
            // doc_find takes the text as a C string, which a NUL would cut short.
            if (needle.find('\0') != std::string::npos) continue;
            size_t from_line = random() % ref.lines.size();
            RefLine start = ref_line(ref.lines[from_line]);
            long from_col = static_cast<long>(random() % (start.cells.size() + 2)) - 1;
            // the reference: the first byte whose cell is at or past from_col + 1
            size_t offset = ref.starts[from_line] + ref.lines[from_line].size();
            for (size_t b = 0; b < start.col_of_byte.size(); ++b) {
                // Only the first byte of a cell can be the start. With a tab and then x, from_col
                // 0 rules out the tab in column 0 and picks the x in column 8.
                if (start.col_of_byte[b] >= from_col + 1 &&
                    (b == 0 || start.col_of_byte[b - 1] != start.col_of_byte[b])) {
                    offset = ref.starts[from_line] + b;
                    break;
                }
            }
            size_t found = text.find(needle, offset);
            if (found == std::string::npos) found = text.find(needle);
            ASSERT_NE(std::string::npos, found);
            size_t found_line = 0;
            while (found_line + 1 < ref.starts.size() && ref.starts[found_line + 1] <= found) ++found_line;
            RefLine hit = ref_line(ref.lines[found_line]);
            size_t in_line = found - ref.starts[found_line];
            // A match that begins at the CR or newline has no cell of its own and takes the column
            // just past the last cell.
            long expected_col = in_line < hit.col_of_byte.size() ? hit.col_of_byte[in_line]
                                                                 : static_cast<long>(hit.cells.size());
            long col = -2;
            ASSERT_EQ(static_cast<long>(found_line),
                      doc_find(d.get(), static_cast<long>(from_line), from_col, needle.c_str(), &col))
                << name << " needle " << printable(needle) << " from " << from_line << ":" << from_col;
            ASSERT_EQ(expected_col, col) << name << " needle " << printable(needle);
        }
    }
    // The agreement above says little about checkpoints unless the random files held at least four
    // lines of 64 KiB or more.
    EXPECT_GT(long_lines_seen, 3) << "lines long enough for checkpoints";
}

}  // namespace
