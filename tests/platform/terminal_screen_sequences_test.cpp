// The terminal backend's output seen through a terminal emulator: compiled sequences, runs
// sent as repeats, blanks erased, and rows that moved together scrolled by the terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>

#include <csignal>
#include <cstring>
#include <random>
#include <string>

#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_session.h"
#include "tessella.h"
#include "terminal_harness.h"
#include "terminal_screen_checks.h"

namespace {

using namespace ts::test::terminal_screens;

// ---- Repeats, erases, scrolling and compiled sequences ----

// Sequences taken apart once format every number as the terminfo interpreter does; one
// whose output has no fixed pattern is left to the interpreter and still comes out right.
TEST(TerminalScreen, CompiledSequencesFormatAsTheInterpreterDoes) {
    const struct {
        const char *name, *cap;
        int params;
    } cases[] = {
        {"cup, 1-based", "\x1b[%i%p1%d;%p2%dH", 2},
        {"cup, column first", "\x1b[%i%p2%d;%p1%dH", 2},
        {"cup, 0-based", "\x1b=%p1%d,%p2%d.", 2},
        {"cuf", "\x1b[%p1%dC", 1},
        {"csr", "\x1b[%i%p1%d;%p2%dr", 2},
        {"a count that changes form at 5", "%?%p1%{5}%<%t\x1b[%p1%dC%e\x1b[%p1%dX%;", 1},
        {"a count with padding digits", "\x1b[%p1%03dS", 1},
    };
    p::terminal::Caps caps;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        p::terminal::Sequence seq;
        seq.compile(caps, c.cap, c.params);
        ASSERT_FALSE(seq.empty());
        for (int a = 0; a <= p::terminal::Sequence::kChecked; ++a) {
            for (int b : {0, 1, 9, 10, 99, 100, 250, 1024, 1025, 1026, 100000}) {
                std::string want = c.params == 1 ? caps.apply(c.cap, a) : caps.apply(c.cap, a, b);
                std::string got;
                seq.append(got, a, b);
                ASSERT_EQ(visible_bytes(want), visible_bytes(got)) << a << ", " << b;
                ASSERT_EQ(want.size(), seq.length(a, b)) << a << ", " << b;
            }
        }
    }
    p::terminal::Sequence none;
    none.compile(caps, "", 1);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(0u, none.length(3));

    // rep: the part after the character, for a count of cells in all.
    p::terminal::Sequence rep;
    rep.compile_repeat(caps, "%p1%c\x1b[%p2%{1}%-%db");
    ASSERT_FALSE(rep.empty());
    for (int n : {2, 3, 10, 11, 80, 300}) {
        std::string got = "x";
        rep.append(got, n);
        EXPECT_EQ(caps.apply("%p1%c\x1b[%p2%{1}%-%db", 'x', n), got) << n;
    }
    p::terminal::Sequence after;  // the character last: no tail to send after it
    after.compile_repeat(caps, "\x1b[%p2%{1}%-%db%p1%c");
    EXPECT_TRUE(after.empty());
}

// A run of one cell goes out as the character and a repeat where the terminal has one;
// without UTF-8 through the line-drawing set too. Terminals without rep get the characters.
// Only a character of one byte is repeated (a line-drawing one without UTF-8 too): some
// terminals repeat nothing after a multibyte UTF-8 character, which would shift the row.
TEST(TerminalScreen, ARunOfOneCellIsSentAsARepeat) {
    const struct {
        Flavour flavour;
        uint8_t ch;
        bool repeats;
    } cases[] = {{kFlavours[0], 'x', true},
                 {kFlavours[0], 0xC4, false},  // UTF-8: three bytes
                 {kFlavours[1], 0xC4, true},   // the line-drawing set: one byte
                 {kFlavours[2], 'x', false}};  // no repeat in the entry
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.flavour.name) + ", character " + std::to_string(c.ch));
        TerminalRig rig(config_of(c.flavour));
        rig.open();
        fill_every_character_and_attribute();
        rig.present();
        uint8_t run[70 * 2];
        for (int i = 0; i < 70; ++i) run[i * 2] = c.ch, run[i * 2 + 1] = 0x1F;
        p::vio_wrt_cell_str(run, sizeof run, 3, 5);
        put_cell(3, 75, 'E', 0x1F);  // the run's end is written after the repeat
        std::string sent = rig.present();
        EXPECT_EQ(c.repeats, sent.find("\x1b[69b") != std::string::npos) << visible_bytes(sent);
        if (c.repeats) {
            EXPECT_LT(sent.size(), 50u) << visible_bytes(sent);
        }
        EXPECT_TRUE(shows_model(rig, c.flavour));
        EXPECT_EQ(U'E', rig.terminal().cell(3, 75).ch);
        p::vio_set_cur_pos(3, 76);
        rig.present();
        EXPECT_EQ(76, rig.terminal().cursor().col) << "the cursor's place after a repeat is known";
    }
}

// Blanks that end a run are erased: to the end of the row when the rest of it is the same
// blank, else by count. Only where erased cells show the pen's colours exactly (16 colours
// and background colour erase); elsewhere the blanks are written.
TEST(TerminalScreen, BlanksThatEndARunAreErased) {
    const struct {
        const char *name;
        int flavour;
        uint16_t from, count;
        const char *expected;  // in the bytes sent, or null: no erase at all
    } cases[] = {
        {"to the end of the row", 0, 20, 60, "\x1b[K"},
        {"a count, the rest of the row unchanged", 0, 20, 30, "\x1b[30X"},
        {"a count, without UTF-8", 1, 0, 40, "\x1b[40X"},
        {"too few to be worth it", 0, 20, 3, nullptr},
        {"eight colours: written", 2, 20, 60, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Flavour &f = kFlavours[c.flavour];
        TerminalRig rig(config_of(f));
        rig.open();
        fill_every_character_and_attribute();
        rig.present();
        for (uint16_t k = 0; k < c.count; ++k) put_cell(9, static_cast<uint16_t>(c.from + k), ' ', 0x47);
        std::string sent = rig.present();
        if (c.expected)
            EXPECT_NE(std::string::npos, sent.find(c.expected)) << visible_bytes(sent);
        else
            EXPECT_EQ(std::string::npos, sent.find_first_of("KX")) << visible_bytes(sent);
        EXPECT_TRUE(shows_model(rig, f));
    }
}

// Copies rows [top, bottom] of the model, columns [left, right), `shift` rows up (down when
// negative), as a scrolled window does; the rows it leaves get new text.
void move_rows(int top, int bottom, int left, int right, int shift, uint8_t seed) {
    uint8_t cells[80 * 2];
    auto width = static_cast<uint16_t>((right - left) * 2);
    auto copy = [&](int to, int from) {
        uint16_t n = width;
        p::vio_read_cell_str(cells, &n, static_cast<uint16_t>(from), static_cast<uint16_t>(left));
        p::vio_wrt_cell_str(cells, width, static_cast<uint16_t>(to), static_cast<uint16_t>(left));
    };
    if (shift > 0)
        for (int r = top; r + shift <= bottom; ++r) copy(r, r + shift);
    else
        for (int r = bottom; r + shift >= top; --r) copy(r, r + shift);
    int fresh_from = shift > 0 ? bottom - shift + 1 : top, fresh_to = shift > 0 ? bottom : top - shift - 1;
    for (int r = fresh_from; r <= fresh_to; ++r)
        for (int c = left; c < right; ++c)
            put_cell(static_cast<uint16_t>(r), static_cast<uint16_t>(c),
                     static_cast<uint8_t>('a' + (r * 7 + c + seed) % 26), static_cast<uint8_t>(0x17 + seed % 3));
}

// Rows that moved together are moved by the terminal inside a scrolling region, then the
// rest is painted: a window's band scrolling up or down, and the whole screen.
TEST(TerminalScreen, RowsThatMovedTogetherAreScrolledByTheTerminal) {
    const struct {
        const char *name;
        int top, bottom, left, right, shift;
        const char *region;  // the scrolling region set
        const char *motion;  // what scrolls it
    } cases[] = {
        {"a window's band up one row", 4, 18, 5, 67, 1, "\x1b[5;19r", "\n"},
        {"the whole screen up three rows", 0, 24, 0, 80, 3, "\x1b[1;25r", "\n\n\n"},
        {"a band down two rows", 2, 20, 0, 70, -2, "\x1b[3;21r", "\x1bM\x1bM"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TerminalRig rig({});
        rig.open();
        for (uint16_t r = 0; r < 25; ++r)  // text in one colour: repairing beside a band is cheap
            for (uint16_t col = 0; col < 80; ++col)
                put_cell(r, col, static_cast<uint8_t>('A' + (r * 3 + col) % 26), 0x17);
        rig.present();
        move_rows(c.top, c.bottom, c.left, c.right, c.shift, 1);
        std::string sent = rig.present();
        size_t region = sent.find(c.region);
        ASSERT_NE(std::string::npos, region) << visible_bytes(sent);
        EXPECT_NE(std::string::npos, sent.find(c.motion, region)) << visible_bytes(sent);
        EXPECT_NE(std::string::npos, sent.find("\x1b[1;25r", region + 1)) << "the region is reset";
        long moved = static_cast<long>(c.bottom - c.top + 1) * (c.right - c.left);
        EXPECT_LT(static_cast<long>(sent.size()), moved) << visible_bytes(sent);
        EXPECT_TRUE(shows_model(rig, kFlavours[0]));
    }
}

// Random bands moved by random amounts, with random cells changed around them: the
// terminal shows the model after every present, in every flavour.
TEST(TerminalScreen, ScrollsAfterRandomMovesKeepTheTerminalEqualToTheModel) {
    for (const Flavour &f : kFlavours) {
        SCOPED_TRACE(f.name);
        TerminalRig rig(config_of(f));
        rig.open();
        fill_every_character_and_attribute();
        rig.present();
        std::mt19937 random(1234);
        for (int round = 0; round < 150; ++round) {
            int top = static_cast<int>(random() % 20), bottom = top + 3 + static_cast<int>(random() % (22 - top));
            bottom = std::min(bottom, 24);
            int left = static_cast<int>(random() % 40), right = left + 20 + static_cast<int>(random() % (60 - left));
            right = std::min(right, 80);
            int shift = 1 + static_cast<int>(random() % 3);
            if (random() % 2) shift = -shift;
            move_rows(top, bottom, left, right, shift, static_cast<uint8_t>(round));
            for (int k = static_cast<int>(random() % 4); k > 0; --k)
                put_cell(static_cast<uint16_t>(random() % 25), static_cast<uint16_t>(random() % 80),
                         static_cast<uint8_t>(random()), static_cast<uint8_t>(random()));
            p::vio_set_cur_pos(static_cast<uint16_t>(random() % 25), static_cast<uint16_t>(random() % 80));
            rig.present();
            ASSERT_TRUE(shows_model(rig, f)) << "round " << round;
            VTermPos at = rig.terminal().cursor();
            ASSERT_EQ(p::terminal::screen().cursor_row(), at.row) << "round " << round;
            ASSERT_EQ(p::terminal::screen().cursor_col(), at.col) << "round " << round;
        }
    }
}

}  // namespace
