// The demo's file model (examples/demo/document.c): small files written to a temporary
// directory, read back as lines of code page 437 cells, searched, and changed under it.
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

extern "C" {
#include "document.h"
}

namespace {

// ---- Files and documents ------------------------------------------------------------------

class TempDir {
public:
    // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated buffer; the
    // pattern is copied into a vector for that. If it fails, path_ stays empty, and the destructor
    // then has nothing to remove.
    TempDir() {
        std::string pattern = testing::TempDir() + "/document_XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) path_ = name.data();
    }
    // The removal is recursive because tests also put subdirectories and a FIFO in here. The check
    // for an empty path keeps the command from running when no directory was made.
    ~TempDir() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    // Copying is ruled out because each copy's destructor would remove the same directory, the
    // first one while the other is still in use.
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the path is returned and a test opens the file. Binary mode keeps the bytes as given, and an
    // existing file of that name is replaced.
    std::string write(const std::string &name, const std::string &bytes) const {
        std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::string path_;
};

// unique_ptr calls this only for a non-null pointer, so a failed doc_open never leads to
// doc_close.
struct DocCloser {
    void operator()(document *d) const { doc_close(d); }
};
using Doc = std::unique_ptr<document, DocCloser>;

// Uses EXPECT because the ASSERT macros return without a value and so can't stand in a function
// that returns one. A failed open therefore yields an empty Doc, and callers check it with
// ASSERT_TRUE before they use it.
Doc open_doc(const std::string &path) {
    char err[256] = "";
    Doc d(doc_open(path.c_str(), err, sizeof err));
    EXPECT_TRUE(d) << err;
    return d;
}

// Returns exactly `count` cells. The buffer starts out filled with 'X', so a cell that
// doc_line_cells leaves unwritten shows up as a difference instead of passing for a blank. `width`
// receives the call's return value: the width of the whole line, or -1 for a missing line.
std::string cells(document *d, long line, long col, int count, long *width = nullptr) {
    std::string out(static_cast<size_t>(count), 'X');
    long w = doc_line_cells(d, line, col, reinterpret_cast<uint8_t *>(out.data()), count);
    if (width) *width = w;
    return out;
}

// Turns bytes outside printable ASCII into \xNN, so that a failed comparison can be read in the
// log. The loop variable is unsigned: as a signed char, 0xC3 would be negative and print with its
// sign extended.
std::string printable(const std::string &s) {
    std::string out;
    char hex[8];
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// ---- A reference model: the whole file in memory, decoded the simple way --------------------

// The length of the valid UTF-8 sequence at s[i], or 0: the code point is decoded and judged
// by its value (not overlong, not a surrogate, at most U+10FFFF).
size_t utf8_length(const std::string &s, size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte alone gives the length. A continuation byte, 0x80 to 0xBF, gives 0 and so
    // can't start a sequence. The next line also rejects 0xF8 and up, and a sequence that runs
    // past the end of the string.
    size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (n == 0 || b >= 0xF8 || i + n > s.size()) return 0;
    // The shift keeps just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. For C3 A9, 0xC3 gives 3, and 3 << 6 | 0x29 is 0xE9.
    uint32_t cp = b & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (c & 0x3Fu);
    }
    // The smallest code point that needs n bytes, indexed by n; entries 0 and 1 only fill the
    // places below 2. C0 AF decodes to 0x2F, below 0x80, and is refused as overlong. ED A0 80
    // gives 0xD800, a surrogate, and F4 90 80 80 gives 0x110000, past the last code point.
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// One line as it should be displayed. The size of `cells` is the line's width, and `col_of_byte`
// has one entry for each byte, so the bytes of one UTF-8 sequence share a column and the columns
// never decrease along the line.
struct RefLine {
    std::string cells;
    std::vector<long> col_of_byte;  // the column of the cell holding each byte
};

// Expects a line without its line end, as ref_file cuts it. Each pass consumes one byte or one
// whole valid sequence and records the column at which its cell starts.
RefLine ref_line(const std::string &bytes) {
    RefLine r;
    for (size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i]);
        size_t n = b < 0x80 ? 1 : utf8_length(bytes, i);
        long col = static_cast<long>(r.cells.size());
        if (b == '\t') {
            // Blanks up to the next multiple of 8, and at least one: at width 7 a single blank is
            // added, at width 8 eight.
            r.cells.append(8 - r.cells.size() % 8, ' ');
        } else if (b == 0) {
            r.cells += ' ';
        } else if (n > 1) {
            uint8_t glyph[2];
            ts_utf8_to_cp437(glyph, bytes.substr(i, n).c_str(), 2);
            r.cells += static_cast<char>(glyph[0]);
        } else {
            r.cells += static_cast<char>(b);
            // utf8_length returned 0 for a broken sequence. Setting n to 1 shows just this byte as
            // a cell and lets the loop go on with the next one; with 0 it would never advance.
            n = 1;
        }
        r.col_of_byte.insert(r.col_of_byte.end(), n, col);
        i += n;
    }
    return r;
}

struct RefFile {
    std::vector<std::string> lines;    // the bytes of each line's cells
    std::vector<size_t> starts;        // where each line starts in the file
};

// A newline ends a line and does not begin another, so "abc\n" has one line and empty text has
// none. Text after the last newline counts as a line of its own.
RefFile ref_file(const std::string &text) {
    RefFile f;
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        size_t end = newline == std::string::npos ? text.size() : newline;
        size_t content = end;
        // Only the one CR directly before a newline is dropped: "ab\r\r\n" keeps "ab\r", and a CR
        // at the end of the file without a newline stays. The test against `start` keeps the look
        // back inside this line, which matters for a file that begins with a newline.
        if (newline != std::string::npos && content > start && text[content - 1] == '\r') --content;
        f.lines.push_back(text.substr(start, content - start));
        f.starts.push_back(start);
        start = newline == std::string::npos ? text.size() : newline + 1;
    }
    return f;
}

// ---- Opening ----------------------------------------------------------------------------------

TEST(DemoDocumentOpen, ErrorsNameTheFileAndTheReason) {
    TempDir dir;
    ASSERT_EQ(0, mkdir((dir.path() + "/sub").c_str(), 0755));
    // Opening a FIFO for reading normally blocks until a writer comes. No writer exists here, so a
    // doc_open that waited for one would hang the test.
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
        // The buffer starts with other text, so a failure that writes no message is noticed too.
        char err[512] = "unchanged";
        EXPECT_EQ(nullptr, doc_open(c.path.c_str(), err, sizeof err)) << c.path;
        EXPECT_EQ(c.message, err);
    }
}

TEST(DemoDocumentOpen, MessagesFitTheirBufferOrAreLeftOut) {
    TempDir dir;
    std::string path = dir.path() + "/missing.txt";
    char err[8];
    // With no zero byte in the buffer beforehand, the terminator must come from doc_open. Eight
    // bytes hold the first 7 characters of the message and the NUL, and those 7 are still part of
    // the path.
    std::memset(err, 'X', sizeof err);
    EXPECT_EQ(nullptr, doc_open(path.c_str(), err, sizeof err));
    EXPECT_EQ(path.substr(0, 7), std::string(err));
    EXPECT_EQ(nullptr, doc_open(path.c_str(), nullptr, 0));
    // A size of 0 must leave even a valid buffer alone, since there is no room for a terminator.
    char untouched = 'U';
    EXPECT_EQ(nullptr, doc_open(path.c_str(), &untouched, 0));
    EXPECT_EQ('U', untouched);
}

// A file without read permission: as root, which may read anything, the check runs in a
// child process that gives up root first.
TEST(DemoDocumentOpen, UnreadableFileIsPermissionDenied) {
    TempDir dir;
    // mkdtemp creates the directory for its owner only. Without this the child, under another
    // user, would be denied at the directory, and the test would pass without ever trying the
    // file's own permissions.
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
        // The group has to go first: after setuid the process is no longer root and may not change
        // its group.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        char err[512] = "";
        document *d = doc_open(path.c_str(), err, sizeof err);
        // _exit skips destructors and exit handlers. The child has its own copy of `dir`, and
        // running its destructor would delete the directory that belongs to the parent.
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
        // Indexes in steps until the call returns 0, because the line count and width below are
        // final only for a fully indexed file.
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
        std::string bytes;
        long line, col;
        int count;
        std::string cells;
        // The width of the whole line, whatever window of columns is asked for: "hello" gives 5
        // also when only its columns 2 and 3 are read.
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
        long width = 0;
        EXPECT_EQ("    ", cells(d.get(), line, 0, 4, &width)) << line;
        EXPECT_EQ(-1, width) << line;
    }
    EXPECT_EQ(2, doc_lines(d.get()));
    EXPECT_EQ(3, doc_line_cells(d.get(), 0, LONG_MAX, nullptr, 0));
    std::string wide(4, 'X');
    // The window's fourth cell would lie at LONG_MAX + 1, so adding the offset to the column in a
    // long would overflow. The cells must still come out blank and the width must still be 3.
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
    EXPECT_EQ(count, doc_reach(d.get(), count + 10));
    EXPECT_TRUE(doc_indexed(d.get()));
    EXPECT_EQ(0, doc_index_more(d.get(), 100000));
    EXPECT_EQ(19, doc_width(d.get()));  // "line 199999", a tab to 16, "end"
    // The text is about 2.3 MB, so the limit is near 9 KB for 200,000 lines. An index that stored
    // even one byte per line would fail.
    EXPECT_LT(doc_index_bytes(d.get()), static_cast<size_t>(text.size() / 256));

    for (long i = 0; i < count; ++i) {
        int n = std::snprintf(line, sizeof line, "line %ld", i);
        long width = 0;
        // One cell more than the text is read, to see that a blank follows. It lies past the end
        // of the line or, in each thousandth line, is the first cell of the tab.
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
    // The closing tab ends each unit at column 16, itself a tab stop, so every repetition starts
    // aligned and shows the same 16 cells. The cell at any column below units * 16 is therefore
    // unit_cells[column % 16].
    const std::string unit_cells = "ab      \x82?x\xFF    ";
    const long units = 100000;
    std::string text;
    for (long i = 0; i < units; ++i) text += unit;
    text += "NEEDLE\r\nend\n";
    text += std::string(70000, 'x') + "Q\n";
    TempDir dir;
    Doc d = open_doc(dir.write("long", text));
    ASSERT_TRUE(d);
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
    for (long k = 1; k <= 16; ++k) {
        long byte = k * 65536;
        // Whole units before the byte, times 16, plus the column inside the unit. Byte 65536 is
        // 5957 * 11 + 9, so it lies at column 5957 * 16 + 11 = 95323. As 65536 leaves 9 on
        // division by 11, the sixteen steps meet all eleven byte positions of a unit.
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
    // A search begins one column after the one given, so -1 is what lets a match at column 0 of
    // the line be found.
    EXPECT_EQ(0, doc_find(d.get(), 0, -1, "NEEDLE", &col));
    EXPECT_EQ(units * 16, col);
    col = -1;
    EXPECT_EQ(0, doc_find(d.get(), 0, units * 16, "NEEDLE", &col)) << "wraps back to itself";
    EXPECT_EQ(units * 16, col);
    // Column 600000 is the start of a unit, and x stands at column 10 of it.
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
    // The file ends up with a lead byte at offset 2 whose continuation would lie in the hole. It
    // must be shown as a single cell, so the first line has 300000 cells, one for each byte before
    // the newline.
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
        // A value that no case expects, so the test sees whether a failed search really sets the
        // column to -1.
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
    // The 10000 whole lines and the three bytes "lin" left of the next, which count as a line
    // without a newline.
    EXPECT_EQ(10001, doc_reach(e.get(), 30000));
    EXPECT_EQ(static_cast<long long>(half + 3), doc_size(e.get()));
    EXPECT_EQ("lin ", cells(e.get(), 10000, 0, 4));
    EXPECT_EQ(-1, doc_line_cells(e.get(), 10001, 0, nullptr, 0));

    // the last line, without a newline, cut away
    std::string open_last = dir.write("open_last", "a\nbcd");
    Doc f = open_doc(open_last);
    ASSERT_TRUE(f);
    EXPECT_EQ(2, doc_reach(f.get(), 5));
    // Leaves "a\n". The last line started at offset 2, which is now the end of the file, so it
    // must read as missing, not as an empty line.
    ASSERT_EQ(0, truncate(open_last.c_str(), 2));
    EXPECT_EQ("a ", cells(f.get(), 0, 0, 2));
    EXPECT_EQ(-1, doc_line_cells(f.get(), 1, 0, nullptr, 0));

    // cut to nothing, and then written again with other lines
    ASSERT_EQ(0, truncate(path.c_str(), 0));
    for (long line : {0L, 5L, 9999L}) EXPECT_EQ(-1, doc_line_cells(d.get(), line, 0, nullptr, 0));
    EXPECT_EQ(-1, doc_find(d.get(), 0, 0, "line", &col));
    std::ofstream(path, std::ios::binary) << std::string(300000, '\n');
    // The index was built for the old text, so no exact widths are expected; the call only has to
    // return with a width or -1.
    for (long line : {0L, 5000L, 19999L}) EXPECT_GE(doc_line_cells(d.get(), line, 0, nullptr, 0), -1);
}

// ---- Random files against the reference model --------------------------------------------------

// Random mixtures of text, tabs, CRs, NULs, valid and broken UTF-8, and lines long enough to
// get checkpoints: every line's width and cells at random columns, and searches for pieces of
// the file, agree with the reference model.
TEST(DemoDocumentRandom, AgreesWithTheReferenceModel) {
    const std::vector<std::string> pieces = {
        "a", "word ", "\t", "\n", "\r\n", "\r", std::string(1, '\0'), "\x01", "\x7F",
        "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x98\xBA", "\xC3", "\xE2\x82",
        "\xFF", "\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF"};
    // The fixed seed gives the same files on every run, so a failure can be repeated from the
    // round in its message. Adding or removing a draw changes all the files and searches after it.
    std::mt19937 random(1234);
    TempDir dir;
    int long_lines_seen = 0;
    for (int round = 0; round < 40; ++round) {
        std::string text;
        size_t target = random() % (round % 8 == 0 ? 400000 : 3000);
        bool long_lines = round % 4 == 0;
        while (text.size() < target) {
            const std::string &p = pieces[random() % pieces.size()];
            // In the long-line rounds a piece with a newline is kept only once in 4000 draws,
            // which is what lets lines grow past 64 KiB in the larger files.
            if (long_lines && p.find('\n') != std::string::npos && random() % 4000) continue;
            text += p;
        }
        RefFile ref = ref_file(text);
        std::string name = "random" + std::to_string(round);
        Doc d = open_doc(dir.write(name, text));
        ASSERT_TRUE(d);
        // Leaves the index at a random point, so the reads below meet lines both inside and beyond
        // the indexed part.
        doc_index_more(d.get(), static_cast<long>(random() % 200000));
        long widest = 0;
        for (size_t i = 0; i < ref.lines.size(); ++i) {
            RefLine line = ref_line(ref.lines[i]);
            long width = static_cast<long>(line.cells.size());
            long_lines_seen += ref.lines[i].size() >= 65536;
            widest = std::max(widest, width);
            // Gives columns from -5 to width + 4, so that windows also start before the line and
            // after its end.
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
            // doc_find takes a C string, which would end at the NUL, while the reference would
            // search for the whole piece.
            if (needle.find('\0') != std::string::npos) continue;
            size_t from_line = random() % ref.lines.size();
            RefLine start = ref_line(ref.lines[from_line]);
            // Gives -1 up to the line's width: from a search that includes the first cell to one
            // that starts past the last.
            long from_col = static_cast<long>(random() % (start.cells.size() + 2)) - 1;
            // the reference: the first byte whose cell is at or past from_col + 1
            size_t offset = ref.starts[from_line] + ref.lines[from_line].size();
            for (size_t b = 0; b < start.col_of_byte.size(); ++b) {
                // Takes the first byte of a cell, never one inside a sequence. In "a\tb" with
                // from_col 3 the tab's column is 1, so the search starts at b, in column 8. If no
                // byte qualifies, `offset` stays at the end of the line's content, where its CR or
                // newline stands.
                if (start.col_of_byte[b] >= from_col + 1 &&
                    (b == 0 || start.col_of_byte[b - 1] != start.col_of_byte[b])) {
                    offset = ref.starts[from_line] + b;
                    break;
                }
            }
            size_t found = text.find(needle, offset);
            // Wraps once to the top. The needle was cut from this text, so the second search can't
            // fail.
            if (found == std::string::npos) found = text.find(needle);
            ASSERT_NE(std::string::npos, found);
            size_t found_line = 0;
            while (found_line + 1 < ref.starts.size() && ref.starts[found_line + 1] <= found) ++found_line;
            RefLine hit = ref_line(ref.lines[found_line]);
            size_t in_line = found - ref.starts[found_line];
            // A match that begins at the newline or at the dropped CR has no cell of its own; its
            // column is the line's width.
            long expected_col = in_line < hit.col_of_byte.size() ? hit.col_of_byte[in_line]
                                                                 : static_cast<long>(hit.cells.size());
            long col = -2;
            ASSERT_EQ(static_cast<long>(found_line),
                      doc_find(d.get(), static_cast<long>(from_line), from_col, needle.c_str(), &col))
                << name << " needle " << printable(needle) << " from " << from_line << ":" << from_col;
            ASSERT_EQ(expected_col, col) << name << " needle " << printable(needle);
        }
    }
    EXPECT_GT(long_lines_seen, 3) << "lines long enough for checkpoints";
}

}  // namespace
