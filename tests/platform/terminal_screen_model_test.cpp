// The terminal backend's output seen through a terminal emulator: after full repaints and
// after many small changes the terminal shows exactly the model (characters, colours,
// cursor), with and without UTF-8, on 16-colour, 8-colour and unknown terminals; what is
// sent costs what it should; a smaller terminal shows what fits.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>

#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/terminal_backend.h"
#include "platform/terminal_session.h"
#include "tessella.h"
#include "terminal_harness.h"
#include "terminal_screen_checks.h"

namespace {

using namespace ts::test::terminal_screens;

// Cell i gets character i and attribute i * 7, both cut to a byte. As 7 is odd, 256 cells in a row
// go through all 256 attributes, and the 2000 cells repeat that nearly eight times.
TEST(TerminalScreen, FullRepaintShowsEveryCharacterAndAttribute) {
    for (const Flavour &f : kFlavours) {
        SCOPED_TRACE(f.name);
        TerminalRig rig(config_of(f));
        rig.open();
        fill_every_character_and_attribute();
        rig.present();
        EXPECT_TRUE(shows_model(rig, f));
        EXPECT_TRUE(rig.terminal().alternate_screen);
    }
}

TEST(TerminalScreen, ManySmallChangesKeepTheTerminalEqualToTheModel) {
    for (const Flavour &f : kFlavours) {
        SCOPED_TRACE(f.name);
        TerminalRig rig(config_of(f));
        rig.open();
        fill_every_character_and_attribute();
        rig.present();
        // The fixed seed lets a failing round be run again; the round number in the messages tells
        // where to stop.
        std::mt19937 random(4711);
        for (int round = 0; round < 300; ++round) {
            int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i) {
                uint8_t run[2 * 12];
                // From 1 to 12 cells, which is what the 24 bytes of the run hold at two bytes a
                // cell.
                uint16_t cells = static_cast<uint16_t>(1 + random() % 12);
                uint8_t attr = static_cast<uint8_t>(random());
                for (uint16_t k = 0; k < cells; ++k) {
                    run[k * 2] = static_cast<uint8_t>(random());
                    // Two times in three the cell keeps the run's attribute, so stretches of one
                    // colour alternate with changes inside a run.
                    run[k * 2 + 1] = random() % 3 ? attr : static_cast<uint8_t>(random());
                }
                // The length counts bytes, not cells. A run may start as late as row 24, column
                // 79, so some cross the right edge or the end of the model.
                p::vio_wrt_cell_str(run, static_cast<uint16_t>(cells * 2),
                                    static_cast<uint16_t>(random() % 25),
                                    static_cast<uint16_t>(random() % 80));
            }
            // The place stays within 25 x 80, where the cursor is shown, so the terminal's cursor
            // can be compared with the model's below.
            p::vio_set_cur_pos(static_cast<uint16_t>(random() % 25),
                               static_cast<uint16_t>(random() % 80));
            rig.present();
            // Rounds build on what the terminal already shows, so the first difference ends the
            // test; later ones would only be its consequences.
            ASSERT_TRUE(shows_model(rig, f)) << "round " << round;
            VTermPos at = rig.terminal().cursor();
            ASSERT_EQ(p::terminal::screen().cursor_row(), at.row) << "round " << round;
            ASSERT_EQ(p::terminal::screen().cursor_col(), at.col) << "round " << round;
        }
    }
}

// Three ways of changing nothing come first: no call at all, the same cells written again, and the
// cursor set where it already is. The byte limits after them catch a repaint that looks right but
// sends too much.
TEST(TerminalScreen, NothingChangedSendsNothingAndOneCellOnlyAFewBytes) {
    TerminalRig rig({});
    rig.open();
    fill_every_character_and_attribute();
    rig.present();
    EXPECT_EQ("", visible_bytes(rig.present()));
    fill_every_character_and_attribute();  // the same cells again
    EXPECT_EQ("", visible_bytes(rig.present()));
    p::vio_set_cur_pos(p::terminal::screen().cursor_row(), p::terminal::screen().cursor_col());
    EXPECT_EQ("", visible_bytes(rig.present()));

    put_cell(12, 40, 'X', 0x1F);
    std::string one = rig.present();
    EXPECT_LE(one.size(), 24u) << visible_bytes(one);
    EXPECT_NE(std::string::npos, one.find('X'));
    EXPECT_EQ(U'X', rig.terminal().cell(12, 40).ch);

    put_cell(12, 41, 'Y', 0x1F);  // beside it, same colours: no colour change, short move
    // The limit of 12 bytes depends on the colours set by the previous present still being known
    // in this one.
    std::string next = rig.present();
    EXPECT_LE(next.size(), 12u) << visible_bytes(next);

    put_cell(3, 5, 'Z', 0x1F);
    // Puts back what the fill left there: cell 3 * 80 + 5 = 245, so character 245 and attribute
    // 1715 mod 256 = 179. What counts is the difference from what the terminal shows, not that a
    // cell was written.
    put_cell(3, 5, static_cast<uint8_t>(5 + 3 * 80), static_cast<uint8_t>((5 + 3 * 80) * 7));
    EXPECT_EQ("", visible_bytes(rig.present())) << "a change undone before present";
}

TEST(TerminalScreen, ARowIsSentAsOneRun) {
    TerminalRig rig({});
    rig.open();
    // Sends what opening left to paint, so that the bytes measured below belong to the row alone.
    rig.present();
    uint8_t run[80 * 2];
    for (int i = 0; i < 80; ++i) {
        // Neighbours always differ, so no repeat can shorten the row and all 80 characters have to
        // be sent.
        run[i * 2] = static_cast<uint8_t>('a' + i % 26);
        run[i * 2 + 1] = 0x1E;
    }
    p::vio_wrt_cell_str(run, sizeof run, 7, 0);
    std::string sent = rig.present();
    // One move, one colour change, 80 characters and the cursor's return.
    EXPECT_LE(sent.size(), 80u + 40u) << visible_bytes(sent);
    // Sequences count from 1: this one would move to row 7, column 1 of the model, the second cell
    // of the run.
    EXPECT_EQ(std::string::npos, sent.find("\x1b[8;2H")) << "no move between cells of a run";
}

// Long runs of alike cells, sent as repeats where the terminal has them and one by one where
// not, ending at other cells, in blanks that may be erased, or at the right edge.
TEST(TerminalScreen, RunsOfAlikeCellsShowAsTheyAreOnEveryTerminal) {
    struct Piece {
        uint8_t ch, attr;
        uint16_t length;
    };
    // Each row a sequence of runs; the rest of the row stays blank.
    const std::vector<std::vector<Piece>> rows = {
        {{'a', 0x1E, 1024}},
        {{'b', 0x1E, 600}, {' ', 0x07, 424}},
        {{' ', 0x07, 300}, {'c', 0x2F, 700}, {'d', 0x2F, 24}},
        {{'e', 0x17, 1023}, {'f', 0x17, 1}},
        {{' ', 0x1E, 900}, {'g', 0x07, 3}},
        {{'h', 0x07, 2}, {' ', 0x07, 1000}, {'h', 0x07, 22}},
    };
    // One row more than the table has, because the second pass writes it one row lower.
    const uint16_t cols = 1024, height = static_cast<uint16_t>(rows.size() + 1);
    for (const Flavour &f : kFlavours) {
        SCOPED_TRACE(f.name);
        TerminalRig::Config config = config_of(f);
        config.cols = cols;
        config.rows = height;
        TerminalRig rig(config);
        rig.open();
        // The model is 80 x 25 unless resized; without this the cells beyond that would be
        // dropped, and the comparison would cover only the area both sizes share.
        ASSERT_EQ(p::kSizeSet, p::vio_set_size(cols, height));
        // The second pass finds the rows already on the terminal, one row higher. Short rows then
        // keep the old tail: row 5 gets the 903 cells of the fifth entry, and its last 22 cells
        // are still 'h' from the first pass.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t r = 0; r < rows.size(); ++r) {
                // Runs on across the pieces: in the third row blanks fill columns 0 to 299, 'c'
                // 300 to 999 and 'd' 1000 to 1023.
                uint16_t col = 0;
                for (const Piece &piece : rows[r])
                    for (uint16_t k = 0; k < piece.length; ++k, ++col)
                        put_cell(static_cast<uint16_t>(r + pass), col, piece.ch, piece.attr);
            }
            rig.present();
            EXPECT_TRUE(shows_model(rig, f)) << "pass " << pass;
        }
    }
}

TEST(TerminalScreen, CursorPlaceVisibilityAndShape) {
    TerminalRig rig({});
    rig.open();
    p::CursorInfo shape{6, 7, 1, 0};
    p::vio_set_cur_type(&shape);
    p::vio_set_cur_pos(10, 33);
    rig.present();
    EXPECT_EQ(10, rig.terminal().cursor().row);
    EXPECT_EQ(33, rig.terminal().cursor().col);
    EXPECT_TRUE(rig.terminal().cursor_visible);
    EXPECT_EQ(VTERM_PROP_CURSORSHAPE_UNDERLINE, rig.terminal().cursor_shape);

    shape = {0, 7, 1, 0};
    p::vio_set_cur_type(&shape);
    rig.present();
    EXPECT_EQ(VTERM_PROP_CURSORSHAPE_BLOCK, rig.terminal().cursor_shape);
    shape = {0, 1, 1, 0};
    p::vio_set_cur_type(&shape);
    rig.present();
    EXPECT_EQ(VTERM_PROP_CURSORSHAPE_BAR_LEFT, rig.terminal().cursor_shape);

    shape.attr = -1;
    p::vio_set_cur_type(&shape);
    rig.present();
    EXPECT_FALSE(rig.terminal().cursor_visible);
    // Assigning the whole struct also replaces the -1 that hid the cursor.
    shape = {6, 7, 1, 0};
    p::vio_set_cur_type(&shape);
    rig.present();
    EXPECT_TRUE(rig.terminal().cursor_visible);

    p::vio_set_cur_pos(25, 80);  // parked beyond the screen: hidden
    rig.present();
    EXPECT_FALSE(rig.terminal().cursor_visible);
    // The last cell on the screen, after the first row and column off it. The shape is not set
    // again: coming back into range is enough to show the cursor.
    p::vio_set_cur_pos(24, 79);
    rig.present();
    EXPECT_TRUE(rig.terminal().cursor_visible);
    EXPECT_EQ(24, rig.terminal().cursor().row);
    EXPECT_EQ(79, rig.terminal().cursor().col);
}

TEST(TerminalScreen, ShapesFromScanLines) {
    // Style 4 is the underline, 2 the block and 6 the bar, as the shapes in the previous test
    // show. The pairs sit on the limits: 4-7 is still an underline but 3-7 a block, 0-3 is a bar
    // but 0-6 a block, and a reversed 7-0 gives a block. Lines up to 13 cover taller characters.
    const struct {
        uint16_t start, end;
        int style;
    } cases[] = {{6, 7, 4}, {0, 7, 2}, {4, 7, 4}, {3, 7, 2}, {0, 3, 6}, {0, 1, 6},
                 {7, 0, 2}, {12, 13, 4}, {0, 13, 2}, {0, 6, 2}, {11, 12, 4}};
    for (const auto &c : cases)
        EXPECT_EQ(c.style, p::terminal::cursor_style({c.start, c.end, 1, 0}))
            << c.start << "-" << c.end;
}

TEST(TerminalScreen, ASmallerTerminalShowsWhatFitsAndNeverScrolls) {
    TerminalRig::Config config;
    config.cols = 30;
    config.rows = 8;
    TerminalRig rig(config);
    rig.open();
    fill_every_character_and_attribute();
    p::vio_set_cur_pos(20, 70);  // beyond the terminal: hidden
    rig.present();
    const Flavour f = kFlavours[0];
    EXPECT_TRUE(shows_model(rig, f));
    EXPECT_FALSE(rig.terminal().cursor_visible);
    // Had the terminal scrolled after this cell, its rows would stand one higher than the model's
    // and the comparison would fail.
    put_cell(7, 29, 'Q', 0x07);  // the bottom-right cell
    put_cell(20, 70, 'W', 0x07);
    rig.present();
    EXPECT_TRUE(shows_model(rig, f)) << "the corner cell did not scroll the screen";
    // Only the output is cut to 30 x 8; the model keeps its size and the cells that do not fit.
    EXPECT_EQ(80, p::terminal::screen().cols());
    EXPECT_EQ(25, p::terminal::screen().rows());
}

TEST(TerminalScreen, TheCornerCellOfATerminalThatWrapsAtOnceIsLeftOut) {
    // ansi wraps at once (am without xenl): sending the corner cell would scroll it.
    TerminalRig::Config config;
    config.term = "ansi";
    config.utf8 = false;
    TerminalRig rig(config);
    rig.open();
    // The entry comes from the system's terminfo database, so it may be absent or have xenl; the
    // rule tested here applies to neither case.
    if (!p::terminal::caps().from_database || p::terminal::caps().xenl)
        GTEST_SKIP() << "no ansi entry here";
    put_cell(24, 79, 'C', 0x07);
    // The neighbour proves that the bottom row was sent, so a missing 'C' means the corner alone
    // was held back.
    put_cell(24, 78, 'B', 0x07);
    std::string sent = rig.present();
    EXPECT_NE(std::string::npos, sent.find('B'));
    EXPECT_EQ(std::string::npos, sent.find('C')) << visible_bytes(sent);
}

}  // namespace
