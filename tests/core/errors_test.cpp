// The error reporter: its messages and operation names, the exact text it prints, the cursor
// move before it, the one line it reads, and what it does with codes outside its tables.
#include <string>

#include "support/fixture.h"

namespace {

using ts::test::StdinFeed;
using ts::test::StdoutCapture;

// Ends without a newline because the reporter leaves the cursor after the question while it waits
// for input, so an expected text is the message, a space, the operation, a newline and then this
// prompt.
const std::string kPrompt = "Press Ctrl-C to exit, Enter to continue?";

// What the reporter printed for (code, index) with `input` as the whole of standard input;
// `unread` receives how many input bytes it left.
std::string report(int16_t code, int16_t index, const std::string &input = "\n",
                   long *unread = nullptr) {
    // The feed must be in place before wn_errorhandler runs, since the reporter reads a line after
    // it prints. The default input of one newline is just enough to let it return.
    StdinFeed in(input);
    StdoutCapture out;
    wn_errorhandler(code, index);
    std::string text = out.finish();
    if (unread) *unread = in.unread();
    return text;
}

class ErrorReporter : public ts::test::LibraryTest {};

// The index stays at 6, which names wn_openw, while the code runs from -1 to -12, so a failure
// points at the message and not at the operation name.
TEST_F(ErrorReporter, PrintsTheMessageOfEveryCode) {
    struct Row {
        int16_t code;
        const char *message;
    };
    const Row rows[] = {
        {-1, "Passed bad window handle to"},
        {-2, "Passed bad tile handle to"},
        {-3, "Passed bad parameters to"},
        {-4, "Passed NULL pointer to"},
        {-5, "Function available only if screen frozen and or screen update method is DMA"},
        {-6, "No active window to operate on in"},
        {-7, "No active tile to operate on in"},
        {-8, "Out of memory in"},
        {-9, "Can't close last tile in a window in"},
        {-10, "Exceeded maximum number of allowable windows in"},
        {-11, "Exceeded maximum number of allowable tiles in"},
        {-12, "Not enough space in active tile to split in"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("code " + std::to_string(row.code));
        EXPECT_EQ(std::string(row.message) + " wn_openw\n" + kPrompt, report(row.code, 6));
    }
}

// Here the code is held at -3 and the index varies. Indices count from 1, so index 6 is checked
// against names[5], "wn_openw"; inserting a name in the middle would shift the number of each one
// after it.
TEST_F(ErrorReporter, PrintsTheNameOfEveryOperation) {
    const char *const names[60] = {
        "wn_delt",       "wn_actt",       "wn_updatew",      "wn_updatet",     "wn_closet",
        "wn_openw",      "wn_flybox",     "wn_delw",         "wn_freeze",      "wn_defrost",
        "wn_init",       "wn_suspw",      "wn_actw",         "wn_redraw",      "wn_draww",
        "wn_movew",      "wn_locatew",    "wn_zoomw",        "wn_createw",     "wn_createt",
        "wn_suspt",      "wn_opent",      "wn_scrollvs",     "wn_sizet",       "wn_namew",
        "wn_namet",      "wn_chgbord",    "wn_closew",       "wn_hidew",       "wn_swapt",
        "wn_togborder",  "wn_restorescr", "wn_savescr",      "wn_locatevs",    "wn_moverng",
        "wn_chgbordrng", "wn_sizerng",    "wn_chgcolor",     "wn_chgcolorrng", "wn_togbordrng",
        "vs_insrow",     "vs_delcolumn",  "vs_inscolumn",    "vs_delrow",      "vs_fillchar",
        "vs_puts",       "vs_locatecur",  "vs_printf",       "vs_putc",        "vs_gets",
        "vs_fillattr",   "v_smode",       "wn_togscroll",    "wn_togscrollrng", "wn_edlin",
        "wn_copyw",      "wn_copyt",      "wn_swapw",        "wn_openrelt",    "wn_openabst",
    };
    for (int16_t index = 1; index <= 60; ++index) {
        SCOPED_TRACE("index " + std::to_string(index));
        EXPECT_EQ("Passed bad parameters to " + std::string(names[index - 1]) + "\n" + kPrompt,
                  report(-3, index));
    }
}

// With method 3 the move home travels as an escape sequence in the printed text, where 1;1 is the
// top left corner. The memory platform's own cursor must still be at column 30, row 12 afterwards.
TEST_F(ErrorReporter, UnderAnsiMethodPositionsTheCursorFirstWithoutMovingTheHardwareOne) {
    v_gotoxy(30, 12);
    method = 3;
    EXPECT_EQ("\x1b[1;1HPassed bad window handle to wn_openw\n" + kPrompt, report(-1, 6));
    // Starting from -1, a position ts_mem_cursor can't report for a real cell, shows that the
    // values checked below were really written.
    int16_t col = -1, row = -1;
    ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(30, col);
    EXPECT_EQ(12, row);
}

// The counterpart of the test above: the method stays as the fixture left it, the captured text
// holds no escape sequence, and the move shows only in the platform's cursor, which counts from 0.
// Starting at 30, 12 makes that move visible.
TEST_F(ErrorReporter, UnderVideoServiceMethodMovesTheHardwareCursorHome) {
    v_gotoxy(30, 12);
    EXPECT_EQ("Passed bad tile handle to wn_actt\n" + kPrompt, report(-2, 2));
    int16_t col = -1, row = -1;
    ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, col);
    EXPECT_EQ(0, row);
}

TEST_F(ErrorReporter, SilencedReporterPrintsReadsAndMovesNothing) {
    v_gotoxy(30, 12);
    // With error_flag at 0 the reporter must return before it prints, moves the cursor or reads,
    // under both ways of moving the cursor. That is why all 5 bytes of "line\n" remain unread.
    error_flag = 0;
    for (uint8_t m : {1, 3}) {
        SCOPED_TRACE("method " + std::to_string(m));
        method = m;
        long unread = 0;
        EXPECT_EQ("", report(-1, 6, "line\n", &unread));
        EXPECT_EQ(5, unread);
    }
    int16_t col = -1, row = -1;
    ts_mem_cursor(&col, &row, nullptr, nullptr, nullptr);
    EXPECT_EQ(30, col);
    EXPECT_EQ(12, row);
}

TEST_F(ErrorReporter, ReadsExactlyOneLine) {
    struct Row {
        const char *what;
        std::string input;
        long unread;
    };
    // The unread count is what follows the first newline. "a\nb\n" is 4 bytes and the reporter
    // takes "a\n", leaving 2. For the long line it must go on past its buffer through 1000
    // characters and the newline, again leaving "b\n"; stopping at a full buffer would leave the
    // rest for the next read.
    const Row rows[] = {
        {"two lines", "a\nb\n", 2},
        {"an empty line first", "\nb\n", 2},
        {"a line longer than the reporter's buffer", std::string(1000, 'x') + "\nb\n", 2},
        {"a last line without its end", "abc", 0},
        {"no input at all", "", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Starts at -1 because 0 is an expected result in two of the rows.
        long unread = -1;
        EXPECT_EQ("Out of memory in wn_createw\n" + kPrompt, report(-8, 19, row.input, &unread));
        EXPECT_EQ(row.unread, unread);
    }
}

// Both calls share one feed and one capture instead of going through report(), so the second call
// meets input that has already ended. The second message follows the first prompt directly, as the
// prompt has no newline.
TEST_F(ErrorReporter, ReturnsAtEndOfInputEveryTime) {
    StdinFeed in("");
    StdoutCapture out;
    wn_errorhandler(-1, 6);
    wn_errorhandler(-2, 1);
    std::string text = out.finish();
    EXPECT_EQ("Passed bad window handle to wn_openw\n" + kPrompt +
                  "Passed bad tile handle to wn_delt\n" + kPrompt,
              text);
}

// Code and index fall back separately: a bad code still gets the operation's name, and a bad index
// still gets the message. The rows sit just outside the tables, codes 0 and -13 and indices 0 and
// 61, and at the ends of int16_t, where -32768 has no positive counterpart in 16 bits. The last
// row has both out of range.
TEST_F(ErrorReporter, CodesAndIndicesOutsideTheTablesPrintAFallback) {
    struct Row {
        int16_t code, index;
        const char *first_line;
    };
    const Row rows[] = {
        {0, 6, "Unknown error 0 in wn_openw"},
        {1, 6, "Unknown error 1 in wn_openw"},
        {-13, 6, "Unknown error -13 in wn_openw"},
        {-32768, 6, "Unknown error -32768 in wn_openw"},
        {32767, 6, "Unknown error 32767 in wn_openw"},
        {-1, 0, "Passed bad window handle to operation 0"},
        {-1, 61, "Passed bad window handle to operation 61"},
        {-1, -1, "Passed bad window handle to operation -1"},
        {-1, -32768, "Passed bad window handle to operation -32768"},
        {-32768, 32767, "Unknown error -32768 in operation 32767"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE("code " + std::to_string(row.code) + ", index " + std::to_string(row.index));
        EXPECT_EQ(std::string(row.first_line) + "\n" + kPrompt, report(row.code, row.index));
    }
}

}  // namespace
