// The demo's file model (examples/demo/document.c): small files written to a temporary
// directory, opened, and read back as lines of code page 437 cells.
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

// ---- Opening ----------------------------------------------------------------------------------

TEST(DemoDocumentOpen, ErrorsNameTheFileAndTheReason) {
    TempDir dir;
    ASSERT_EQ(0, mkdir((dir.path() + "/sub").c_str(), 0755));
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so doc_open has
    // to refuse it without waiting or the test would hang.
    ASSERT_EQ(0, mkfifo((dir.path() + "/fifo").c_str(), 0644));
    struct Case {
        std::string path, message;
    } cases[] = {
        {dir.path() + "/missing.txt", dir.path() + "/missing.txt: No such file or directory"},
        {dir.path() + "/sub", dir.path() + "/sub: is a directory"},
        {dir.path() + "/fifo", dir.path() + "/fifo: is not a regular file"},
        {dir.path() + "/missing/inner", dir.path() + "/missing/inner: No such file or directory"},
        {"", ": No such file or directory"},
    };
    for (const Case &c : cases) {
        char err[512] = "unchanged";
        EXPECT_EQ(nullptr, doc_open(c.path.c_str(), err, sizeof err)) << c.path;
        EXPECT_EQ(c.message, err);
    }
}

TEST(DemoDocumentOpen, MessagesFitTheirBufferOrAreLeftOut) {
    TempDir dir;
    std::string path = dir.path() + "/missing.txt";
    char err[8];
    // The fill holds no NUL, so the terminator after the seven characters that fit must come from
    // doc_open.
    std::memset(err, 'X', sizeof err);
    EXPECT_EQ(nullptr, doc_open(path.c_str(), err, sizeof err));
    EXPECT_EQ(path.substr(0, 7), std::string(err));
    EXPECT_EQ(nullptr, doc_open(path.c_str(), nullptr, 0));
    char untouched = 'U';
    // A size of 0 forbids writing even the terminator, although the pointer is valid.
    EXPECT_EQ(nullptr, doc_open(path.c_str(), &untouched, 0));
    EXPECT_EQ('U', untouched);
}

// A file without read permission: as root, which may read anything, the check runs in a
// child process that gives up root first.
TEST(DemoDocumentOpen, UnreadableFileIsPermissionDenied) {
    TempDir dir;
    // mkdtemp makes the directory private to its owner. Once the child has another user id, that
    // alone would give Permission denied, and the mode of the file would not be what is tested.
    ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
    std::string path = dir.write("secret", "hidden\n");
    ASSERT_EQ(0, chmod(path.c_str(), 0));
    std::string expected = path + ": Permission denied";
    if (geteuid() != 0) {
        char err[512] = "";
        EXPECT_EQ(nullptr, doc_open(path.c_str(), err, sizeof err));
        EXPECT_EQ(expected, err);
        return;
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        char err[512] = "";
        document *d = doc_open(path.c_str(), err, sizeof err);
        // _exit skips destructors, so the child does not delete the directory that the parent
        // still uses, and the exit status carries the outcome to the parent.
        _exit(d ? 1 : expected == err ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: opened, 2: another message, 3: could not drop root";
}

// ---- Lines and cells --------------------------------------------------------------------------

TEST(DemoDocumentLines, CountsAndWidths) {
    struct Case {
        const char *name;
        std::string bytes;
        // An unfinished last line counts, but a final newline opens no further line: abc, newline,
        // de gives 2 lines, and the width is 3, that of the widest. A tab at column 7 ends at 8,
        // one at column 8 ends at 16.
        long lines, width;
    } cases[] = {
        {"empty", "", 0, 0},
        {"one_newline", "\n", 1, 0},
        {"no_final_newline", "abc", 1, 3},
        {"final_newline", "abc\n", 1, 3},
        {"last_line_open", "abc\nde", 2, 3},
        {"blank_lines", "\n\n\nx\n", 4, 1},
        {"crlf", "abcd\r\nx\r\n", 2, 4},
        {"lone_cr_counts", "ab\rcd\n", 1, 5},
        {"tab_alone", "\t\n", 1, 8},
        {"tab_after_seven", "1234567\t\n", 1, 8},
        {"tab_after_eight", "12345678\t\n", 1, 16},
        {"utf8_one_cell_each", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n", 1, 3},
        {"invalid_bytes_one_cell_each", "\xFF\xC3(\xE2\x82\n", 1, 5},
        {"widest_in_the_middle", "a\nabcdefghij\nabc", 3, 10},
    };
    TempDir dir;
    for (const Case &c : cases) {
        Doc d = open_doc(dir.write(c.name, c.bytes));
        ASSERT_TRUE(d);
        // doc_index_more returns 0 once nothing is left, so the empty loop runs until the whole
        // file is indexed. Only then are the line count and the width final.
        while (doc_index_more(d.get(), 1 << 20)) {
        }
        EXPECT_TRUE(doc_indexed(d.get())) << c.name;
        EXPECT_EQ(c.lines, doc_lines(d.get())) << c.name;
        EXPECT_EQ(c.width, doc_width(d.get())) << c.name;
        EXPECT_EQ(static_cast<long long>(c.bytes.size()), doc_size(d.get())) << c.name;
        EXPECT_EQ(-1, doc_line_cells(d.get(), c.lines, 0, nullptr, 0)) << c.name;
    }
}

TEST(DemoDocumentCells, ShowTheBytesAsCodePage437) {
    struct Case {
        const char *name;
        // A std::string can hold the NUL of one case. Some literals below are split before a
        // letter, as in "\x80\xBF" "b", because a hexadecimal escape would take the b as another
        // digit.
        std::string bytes;
        // The window of count cells starts here and may begin inside a tab or before column 0. For
        // a, tab, b read from column 3, the tab covers columns 1 to 7, so five blanks come before
        // the b in column 8.
        long line, col;
        int count;
        // A valid sequence takes one cell, with ? where code page 437 lacks the character. Bytes
        // of an invalid sequence keep one cell each with their own value, so the two bytes of an
        // overlong slash give two cells and not one.
        std::string cells;
        long width;
    } cases[] = {
        {"plain", "hello\n", 0, 0, 8, "hello   ", 5},
        {"from_a_column", "hello\n", 0, 2, 2, "ll", 5},
        {"past_the_end", "hello\n", 0, 10, 3, "   ", 5},
        {"before_column_0", "hello\n", 0, -2, 4, "  he", 5},
        {"second_line", "one\ntwo\n", 1, 0, 4, "two ", 3},
        {"no_final_newline", "one\ntwo", 1, 0, 4, "two ", 3},
        {"tab_at_0", "\tx\n", 0, 0, 10, "        x ", 9},
        {"tab_at_3", "abc\tx\n", 0, 0, 10, "abc     x ", 9},
        {"tab_at_7", "abcdefg\tx\n", 0, 0, 10, "abcdefg x ", 9},
        {"tab_at_8", "abcdefgh\tx\n", 0, 0, 18, "abcdefgh        x ", 17},
        {"two_tabs", "\t\tx\n", 0, 14, 4, "  x ", 17},
        {"inside_a_tab", "a\tb\n", 0, 3, 6, "     b", 9},
        {"tab_after_utf8", "\xC3\xA9\tx\n", 0, 0, 9, "\x82       x", 9},
        {"crlf_drops_the_cr", "ab\r\ncd\r\n", 0, 0, 4, "ab  ", 2},
        {"crlf_second_line", "ab\r\ncd\r\n", 1, 0, 4, "cd  ", 2},
        {"empty_crlf_line", "\r\n", 0, 0, 2, "  ", 0},
        {"cr_inside_is_a_glyph", "a\rb\n", 0, 0, 3, "a\x0D" "b", 3},
        {"cr_at_the_end_without_newline", "ab\r", 0, 0, 4, "ab\x0D ", 3},
        {"two_crs_keep_one", "ab\r\r\n", 0, 0, 4, "ab\x0D ", 3},
        {"nul_is_blank", std::string("a\0b\n", 4), 0, 0, 3, "a b", 3},
        {"controls_are_glyphs", "\x01\x02\x1B\x7F\x0C\n", 0, 0, 5, "\x01\x02\x1B\x7F\x0C", 5},
        {"utf8_in_code_page_437", "\xC3\xA9\xE2\x98\xBA\xE2\x96\x91\xCE\xB1\n", 0, 0, 4,
         "\x82\x01\xB0\xE0", 4},
        {"utf8_missing_from_it", "\xE2\x82\xAC\xE6\x97\xA5\xF0\x9F\x98\x80\n", 0, 0, 3, "???", 3},
        {"stray_continuation", "a\x80\xBF" "b\n", 0, 0, 4, "a\x80\xBF" "b", 4},
        {"lead_without_continuation", "\xC3(\n", 0, 0, 2, "\xC3(", 2},
        {"cut_three_byte", "\xE2\x82" "A\n", 0, 0, 3, "\xE2\x82" "A", 3},
        {"cut_at_line_end", "x\xE2\x82\n", 0, 0, 3, "x\xE2\x82", 3},
        {"cut_at_file_end", "x\xF0\x9F\x98", 0, 0, 4, "x\xF0\x9F\x98", 4},
        {"overlong", "\xC0\xAF\xE0\x80\x80\n", 0, 0, 5, "\xC0\xAF\xE0\x80\x80", 5},
        {"surrogate", "\xED\xA0\x80\n", 0, 0, 3, "\xED\xA0\x80", 3},
        {"beyond_10FFFF", "\xF4\x90\x80\x80\n", 0, 0, 4, "\xF4\x90\x80\x80", 4},
        {"highest_bytes", "\xF8\xFE\xFF\n", 0, 0, 3, "\xF8\xFE\xFF", 3},
        {"newline_cuts_a_sequence", "\xC3\n\xA9\n", 1, 0, 2, "\xA9 ", 1},
    };
    TempDir dir;
    for (const Case &c : cases) {
        Doc d = open_doc(dir.write(c.name, c.bytes));
        ASSERT_TRUE(d);
        long width = 0;
        std::string got = cells(d.get(), c.line, c.col, c.count, &width);
        EXPECT_EQ(printable(c.cells), printable(got)) << c.name;
        EXPECT_EQ(c.width, width) << c.name;
    }
}

TEST(DemoDocumentCells, MissingLinesAreBlank) {
    TempDir dir;
    Doc d = open_doc(dir.write("two", "one\ntwo\n"));
    ASSERT_TRUE(d);
    for (long line : {-1L, 2L, 3L, 1000000L, LONG_MAX}) {
        // The width has to be overwritten with -1; 0 would mean an empty line that exists.
        long width = 0;
        EXPECT_EQ("    ", cells(d.get(), line, 0, 4, &width)) << line;
        EXPECT_EQ(-1, width) << line;
    }
    EXPECT_EQ(2, doc_lines(d.get()));
    EXPECT_EQ(3, doc_line_cells(d.get(), 0, LONG_MAX, nullptr, 0));
    std::string wide(4, 'X');
    // Four cells from LONG_MAX - 2 reach past the largest long, so simply adding the count to the
    // column would overflow.
    EXPECT_EQ(3, doc_line_cells(d.get(), 0, LONG_MAX - 2, reinterpret_cast<uint8_t *>(wide.data()), 4));
    EXPECT_EQ("    ", wide);
    EXPECT_EQ(3, doc_line_cells(d.get(), 0, LONG_MIN, reinterpret_cast<uint8_t *>(wide.data()), 4));
    EXPECT_EQ("    ", wide);
}

// 200,000 lines: indexed in steps, every line found where it is.
TEST(DemoDocumentLines, TwoHundredThousandLines) {
    const long count = 200000;
    std::string text;
    char line[64];
    for (long i = 0; i < count; ++i) {
        int n = std::snprintf(line, sizeof line, "line %ld%s\n", i, i % 1000 == 999 ? "\tend" : "");
        text.append(line, static_cast<size_t>(n));
    }
    TempDir dir;
    Doc d = open_doc(dir.write("many", text));
    ASSERT_TRUE(d);
    EXPECT_FALSE(doc_indexed(d.get()));
    EXPECT_LT(doc_lines(d.get()), count);
    EXPECT_EQ(1, doc_index_more(d.get(), 100000));
    long part = doc_lines(d.get());
    EXPECT_GT(part, 0);
    EXPECT_LT(part, count);
    EXPECT_GE(doc_reach(d.get(), 150000), 150001);
    EXPECT_FALSE(doc_indexed(d.get()));
    // Asking for a line past the end indexes the whole file and returns the number of lines there
    // are.
    EXPECT_EQ(count, doc_reach(d.get(), count + 10));
    EXPECT_TRUE(doc_indexed(d.get()));
    EXPECT_EQ(0, doc_index_more(d.get(), 100000));
    EXPECT_EQ(19, doc_width(d.get()));  // "line 199999", a tab to 16, "end"
    // The text has 2289690 bytes, so the index must stay below 8944 bytes. That is far less than
    // one byte per line, so it cannot hold a position for each of the 200000 lines.
    EXPECT_LT(doc_index_bytes(d.get()), static_cast<size_t>(text.size() / 256));

    for (long i = 0; i < count; ++i) {
        int n = std::snprintf(line, sizeof line, "line %ld", i);
        long width = 0;
        std::string got = cells(d.get(), i, 0, n + 1, &width);
        ASSERT_EQ(std::string(line, static_cast<size_t>(n)) + " ", got) << "line " << i;
        ASSERT_EQ(i % 1000 == 999 ? ((n + 8) / 8 * 8 + 3) : n, width) << "line " << i;
    }
    // out of order, as a jump with the thumb does
    for (long i : {199999L, 0L, 123456L, 65536L, 65535L, 1L, 199998L}) {
        int n = std::snprintf(line, sizeof line, "line %ld", i);
        EXPECT_EQ(std::string(line, static_cast<size_t>(n)), cells(d.get(), i, 0, n)) << i;
    }
    long col = -1;
    EXPECT_EQ(199999, doc_find(d.get(), 150000, 0, "line 199999", &col));
    EXPECT_EQ(0, col);
}

// A line of more than 1 MB, its cells read at any column without reading it all.
TEST(DemoDocumentCells, MegabyteLine) {
    // 11 bytes, 16 columns: the checkpoints every 64 KiB fall inside each kind of sequence
    const std::string unit = "ab\t\xC3\xA9\xE2\x82\xACx\xFF\t";
    // The cells of one unit: a and b, the tab up to column 8, one cell for each of the two
    // multibyte characters, x, the invalid byte, and the tab up to 16. As 16 is a multiple of 8,
    // the tabs are equally wide in every unit.
    const std::string unit_cells = "ab      \x82?x\xFF    ";
    const long units = 100000;
    std::string text;
    for (long i = 0; i < units; ++i) text += unit;
    text += "NEEDLE\r\nend\n";
    text += std::string(70000, 'x') + "Q\n";
    TempDir dir;
    Doc d = open_doc(dir.write("long", text));
    ASSERT_TRUE(d);
    // 100000 units of 16 columns and the six letters of NEEDLE make 1600006; the CR before the
    // newline adds nothing.
    const long width = units * 16 + 6;
    EXPECT_EQ(3, doc_reach(d.get(), 5));
    EXPECT_EQ(width, doc_width(d.get()));
    for (long col : {0L, 1L, 7L, 8L, 9L, 15L, 16L, 65535L, 65536L, 95321L, 95327L, 500001L,
                     1048576L, width - 20}) {
        std::string expected;
        for (long c = col; c < col + 20; ++c)
            expected += c < units * 16 ? unit_cells[static_cast<size_t>(c % 16)]
                                       : "NEEDLE"[c - units * 16];
        long got_width = 0;
        EXPECT_EQ(printable(expected), printable(cells(d.get(), 0, col, 20, &got_width))) << col;
        EXPECT_EQ(width, got_width);
    }
    // at the columns of the bytes 64 KiB apart, where a read may start inside a sequence
    const long col_in_unit[11] = {0, 1, 2, 8, 8, 9, 9, 9, 10, 11, 12};
    // 65536 is 5957 units and 9 bytes, so that byte is the \xFF at column 5957 * 16 + 11 = 95323.
    // Since 9 and 11 have no common factor, the first eleven multiples fall on each byte of the
    // unit once, and the sixteenth, 1048576, is still inside the 1100000 bytes of units.
    for (long k = 1; k <= 16; ++k) {
        long byte = k * 65536;
        long at = byte / 11 * 16 + col_in_unit[byte % 11];
        for (long col : {at - 1, at, at + 1}) {
            std::string expected;
            for (long c = col; c < col + 12; ++c) expected += unit_cells[static_cast<size_t>(c % 16)];
            EXPECT_EQ(printable(expected), printable(cells(d.get(), 0, col, 12))) << "byte " << byte;
        }
    }
    EXPECT_EQ("NEEDLE  ", cells(d.get(), 0, width - 6, 8));
    EXPECT_EQ("end ", cells(d.get(), 1, 0, 4));
    EXPECT_EQ("xxQ ", cells(d.get(), 2, 69998, 4));
    EXPECT_EQ(70001, doc_line_cells(d.get(), 2, 0, nullptr, 0));

    long col = -1;
    EXPECT_EQ(0, doc_find(d.get(), 0, -1, "NEEDLE", &col));
    EXPECT_EQ(units * 16, col);
    col = -1;
    EXPECT_EQ(0, doc_find(d.get(), 0, units * 16, "NEEDLE", &col)) << "wraps back to itself";
    EXPECT_EQ(units * 16, col);
    EXPECT_EQ(0, doc_find(d.get(), 0, 600000, "x\xFF", &col));
    EXPECT_EQ(600010, col);
    EXPECT_EQ(2, doc_find(d.get(), 0, width, "xQ", &col));
    EXPECT_EQ(69999, col);
}

// A sparse file: the holes read as NULs (one blank cell each, no line ends), also where a
// sequence was cut by one, and searches pass over them.
TEST(DemoDocumentCells, SparseFileHolesAreNuls) {
    TempDir dir;
    std::string path = dir.path() + "/sparse";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const off_t tail = 300000;
    // The NUL that follows the lead byte comes from the hole and cannot continue the sequence, so
    // the byte keeps a cell of its own.
    ASSERT_EQ(3, pwrite(fd, "ab\xC3", 3, 0));
    ASSERT_EQ(5, pwrite(fd, "\nend\n", 5, tail));
    ASSERT_EQ(0, close(fd));
    Doc d = open_doc(path);
    ASSERT_TRUE(d);
    EXPECT_EQ(2, doc_reach(d.get(), 10));
    long width = 0;
    EXPECT_EQ(printable("ab\xC3    "), printable(cells(d.get(), 0, 0, 7, &width)));
    EXPECT_EQ(tail, width);
    EXPECT_EQ(tail, doc_width(d.get()));
    EXPECT_EQ("     ", cells(d.get(), 0, tail - 5, 5));
    EXPECT_EQ("end ", cells(d.get(), 1, 0, 4));
    long col = -1;
    EXPECT_EQ(1, doc_find(d.get(), 0, 0, "end", &col));
    EXPECT_EQ(0, col);
    EXPECT_EQ(0, doc_find(d.get(), 1, 0, "b", &col));
    EXPECT_EQ(1, col);
}

}  // namespace
