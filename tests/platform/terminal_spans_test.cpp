// The changed spans of the terminal screen: the spans and their band of rows on their own,
// then present after writes that mark them, compared with a screen that learned the same
// changes by comparing whole rows, and with what a terminal emulator shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal_caps.h"
#include "platform/terminal_screen.h"
#include "platform/terminal_spans.h"
#include "terminal_harness.h"

namespace t = ts::platform::terminal;
using ts::test::visible_bytes;
using ts::test::VtermTerminal;

namespace {

// ---- The spans on their own ----

struct Mark {
    uint16_t row, lo, hi;
};

struct SpanCase {
    const char *name;
    std::vector<Mark> marks;
    uint16_t rows, top, bottom;           // rows with a span, and their band
    std::vector<Mark> spans;              // spans expected afterwards (lo == hi: clean)
};

TEST(DirtySpans, MarksWidenOneSpanPerRowAndTheBandOfRows) {
    const SpanCase cases[] = {
        {"nothing", {}, 0, 0, 0, {{0, 0, 0}, {9, 0, 0}}},
        {"one cell", {{4, 7, 8}}, 1, 4, 5, {{4, 7, 8}, {3, 0, 0}, {5, 0, 0}}},
        {"first and last column", {{0, 0, 1}, {0, 79, 80}}, 1, 0, 1, {{0, 0, 80}}},
        {"far apart in one row", {{2, 70, 72}, {2, 3, 4}}, 1, 2, 3, {{2, 3, 72}}},
        {"inside what is marked", {{2, 3, 72}, {2, 10, 11}}, 1, 2, 3, {{2, 3, 72}}},
        {"empty span", {{6, 5, 5}}, 0, 0, 0, {{6, 0, 0}}},
        {"band grows both ways", {{5, 1, 2}, {9, 1, 2}, {0, 1, 2}}, 3, 0, 10,
         {{0, 1, 2}, {5, 1, 2}, {9, 1, 2}, {4, 0, 0}}},
        {"last row", {{9, 0, 80}}, 1, 9, 10, {{9, 0, 80}, {8, 0, 0}}},
    };
    for (const SpanCase &c : cases) {
        SCOPED_TRACE(c.name);
        t::DirtySpans spans;
        spans.reset(10);
        for (const Mark &m : c.marks) spans.mark(m.row, m.lo, m.hi);
        EXPECT_EQ(c.rows != 0, spans.any());
        EXPECT_EQ(c.rows, spans.rows());
        EXPECT_EQ(c.top, spans.top());
        EXPECT_EQ(c.bottom, spans.bottom());
        for (const Mark &m : c.spans) {
            EXPECT_EQ(m.lo != m.hi, spans.changed(m.row)) << "row " << m.row;
            if (m.lo == m.hi) continue;
            EXPECT_EQ(m.lo, spans.lo(m.row)) << "row " << m.row;
            EXPECT_EQ(m.hi, spans.hi(m.row)) << "row " << m.row;
        }
        spans.clear();
        EXPECT_FALSE(spans.any());
        for (uint16_t r = 0; r < 10; ++r) EXPECT_FALSE(spans.changed(r)) << "row " << r;
        spans.mark(3, 1, 2);  // after a clear the band starts afresh
        EXPECT_EQ(3, spans.top());
        EXPECT_EQ(4, spans.bottom());
    }
}

TEST(DirtySpans, WholeRowsCountOnlyWhenTheyHaveColumns) {
    t::DirtySpans spans;
    spans.reset(6);
    spans.mark_rows(1, 4, 0);
    EXPECT_FALSE(spans.any());
    spans.mark(2, 5, 6);
    spans.mark_rows(1, 4, 80);
    EXPECT_EQ(3, spans.rows());
    EXPECT_EQ(1, spans.top());
    EXPECT_EQ(4, spans.bottom());
    EXPECT_EQ(0, spans.lo(2));
    EXPECT_EQ(80, spans.hi(2));
    EXPECT_FALSE(spans.changed(4));
}

// ---- Present after marked writes ----

constexpr uint16_t kCols = 80, kRows = 25;

// A write through one of the two video services; chars: write_chars with `attr`.
struct Write {
    uint16_t row, col;
    std::string text;
    uint8_t attr;
    bool chars = false;
};

void apply(t::Screen &screen, const Write &w) {
    if (w.chars) {
        screen.write_chars(reinterpret_cast<const uint8_t *>(w.text.data()),
                           static_cast<uint16_t>(w.text.size()), w.row, w.col, w.attr);
        return;
    }
    std::vector<uint8_t> cells;
    for (char ch : w.text) {
        cells.push_back(static_cast<uint8_t>(ch));
        cells.push_back(w.attr);
    }
    screen.write_cells(cells.data(), static_cast<uint16_t>(cells.size()), w.row, w.col);
}

// A screen on an xterm of kCols x kRows that has presented a background of text.
struct Shown {
    t::Screen screen;
    VtermTerminal terminal{kRows, kCols, true};

    explicit Shown(const t::Caps &caps) {
        screen.configure(caps, true);
        screen.resize(kCols, kRows);
        screen.set_terminal_size(kCols, kRows);
        for (uint16_t r = 0; r < kRows; ++r)
            apply(screen, {r, 0, std::string(kCols / 2, static_cast<char>('a' + r % 26)), 0x1E});
        present();
    }
    std::string present() {
        std::string out;
        screen.present(out, true);
        terminal.feed(out);
        return out;
    }
    // Whether the terminal shows every character of the model.
    ::testing::AssertionResult shows_model() {
        const uint8_t *cells = screen.cells();
        for (int r = 0; r < screen.rows() && r < kRows; ++r)
            for (int c = 0; c < screen.cols() && c < kCols; ++c) {
                uint8_t ch = cells[(r * screen.cols() + c) * 2];
                uint32_t got = terminal.cell(r, c).ch;
                if (got != ch)
                    return ::testing::AssertionFailure()
                           << "row " << r << " col " << c << " shows " << got << ", model " << int(ch);
            }
        return ::testing::AssertionSuccess();
    }
};

// The same changes learned by comparing whole rows: every row of `from` written whole.
void copy_rows(t::Screen &to, t::Screen &from) {
    for (uint16_t r = 0; r < from.rows(); ++r)
        to.write_cells(from.cells() + static_cast<size_t>(r) * from.cols() * 2,
                       static_cast<uint16_t>(from.cols() * 2), r, 0);
}

struct PresentCase {
    const char *name;
    std::vector<Write> writes;
    bool nothing_sent;  // the writes leave what the terminal shows as it is
};

const PresentCase kPresentCases[] = {
    {"one cell", {{10, 40, "X", 0x1E}}, false},
    {"first column", {{3, 0, "X", 0x4F}}, false},
    {"last column", {{3, 79, "X", 0x4F}}, false},
    {"first and last column of one row", {{7, 0, "L", 0x1E}, {7, 79, "R", 0x1E}}, false},
    {"two changes far apart", {{12, 5, "P", 0x1E}, {12, 70, "Q", 0x2F}}, false},
    {"two changes far apart, the right one first", {{12, 70, "Q", 0x2F}, {12, 5, "P", 0x1E}}, false},
    {"two changes a bridge apart", {{12, 5, "P", 0x1E}, {12, 9, "Q", 0x1E}}, false},
    {"a change then a change back", {{9, 20, "Z", 0x70}, {9, 20, "j", 0x1E}}, true},
    {"a change back beside a change", {{9, 20, "ZZ", 0x70}, {9, 20, "j", 0x1E}}, false},
    {"written as it was", {{4, 0, "eeee", 0x1E}}, true},
    {"a run across rows", {{5, 78, "ABCD", 0x1E}}, false},
    {"characters across rows", {{5, 78, "ABCD", 0x2E, true}}, false},
    {"a run off the last row", {{24, 78, "ABCD", 0x1E}}, false},
    {"the bottom-right cell", {{24, 79, "Y", 0x1E}}, false},
    {"first and last rows", {{0, 3, "T", 0x1E}, {24, 3, "B", 0x1E}}, false},
    {"blanks that end a row", {{14, 0, std::string(80, ' '), 0x1E}}, false},
    {"many rows changed", {{2, 0, std::string(80 * 6, '#'), 0x1E}}, false},
};

TEST(TerminalSpans, PresentSendsWhatAWholeRowComparisonSends) {
    t::Caps caps = t::load_caps("xterm-256color", -1);
    for (const PresentCase &c : kPresentCases) {
        SCOPED_TRACE(c.name);
        Shown marked(caps), compared(caps);
        for (const Write &w : c.writes) apply(marked.screen, w);
        copy_rows(compared.screen, marked.screen);
        std::string sent = marked.present();
        EXPECT_EQ(visible_bytes(compared.present()), visible_bytes(sent));
        EXPECT_TRUE(marked.shows_model());
        if (c.nothing_sent) {
            EXPECT_EQ("", visible_bytes(sent));
        }
        EXPECT_EQ("", visible_bytes(marked.present())) << "a second present sends nothing";
    }
}

// Spans marked before a resize are dropped with the old rows: the resize repaints whole.
TEST(TerminalSpans, AResizeAfterMarkedSpansRepaintsTheNewScreen) {
    t::Caps caps = t::load_caps("xterm-256color", -1);
    const struct {
        uint16_t cols, rows;
    } sizes[] = {{80, 20}, {60, 25}, {80, 30}, {100, 25}};
    for (const auto &size : sizes) {
        SCOPED_TRACE(std::to_string(size.cols) + " x " + std::to_string(size.rows));
        Shown shown(caps);
        apply(shown.screen, {24, 79, "E", 0x1E});
        apply(shown.screen, {19, 59, "F", 0x1E});
        shown.screen.resize(size.cols, size.rows);
        apply(shown.screen, {0, 0, "G", 0x1E});
        std::string sent = shown.present();
        EXPECT_NE(std::string::npos, sent.find(caps.clear)) << visible_bytes(sent);
        EXPECT_TRUE(shown.shows_model());
        EXPECT_EQ("", visible_bytes(shown.present()));
    }
}

}  // namespace
