// The terminal backend's output seen through a terminal emulator: after full repaints and
// after many small changes the terminal shows exactly the model (characters, colours,
// cursor), with and without UTF-8, on 16-colour, 8-colour and unknown terminals; what is
// sent costs what it should; the library's own text keeps its place in the stream.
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

namespace p = ts::platform;
using ts::test::kAnsi;
using ts::test::put_cell;
using ts::test::Shown;
using ts::test::TerminalRig;
using ts::test::visible_bytes;

namespace {

// The VT100 line-drawing set as the test terminal shows it (its less-or-equal and
// greater-or-equal signs are the slanted ones), for the screen characters that have a form
// in it: single and double lines alike, shades, and a few signs.
struct LineDrawing {
    uint8_t ch;
    char32_t shown;
};
constexpr LineDrawing kLineDrawing[] = {
    {0xB3, U'│'}, {0xBA, U'│'}, {0xC4, U'─'}, {0xCD, U'─'}, {0xDA, U'┌'}, {0xC9, U'┌'},
    {0xD5, U'┌'}, {0xD6, U'┌'}, {0xBF, U'┐'}, {0xBB, U'┐'}, {0xB8, U'┐'}, {0xB7, U'┐'},
    {0xC0, U'└'}, {0xC8, U'└'}, {0xD4, U'└'}, {0xD3, U'└'}, {0xD9, U'┘'}, {0xBC, U'┘'},
    {0xBE, U'┘'}, {0xBD, U'┘'}, {0xC3, U'├'}, {0xCC, U'├'}, {0xC6, U'├'}, {0xC7, U'├'},
    {0xB4, U'┤'}, {0xB9, U'┤'}, {0xB5, U'┤'}, {0xB6, U'┤'}, {0xC2, U'┬'}, {0xCB, U'┬'},
    {0xD1, U'┬'}, {0xD2, U'┬'}, {0xC1, U'┴'}, {0xCA, U'┴'}, {0xCF, U'┴'}, {0xD0, U'┴'},
    {0xC5, U'┼'}, {0xCE, U'┼'}, {0xD8, U'┼'}, {0xD7, U'┼'}, {0xB0, U'▒'}, {0xB1, U'▒'},
    {0xF8, U'°'}, {0xF1, U'±'}, {0xF3, U'⩽'}, {0xF2, U'⩾'}, {0xE3, U'π'},
    {0x9C, U'£'}, {0x04, U'◆'}, {0xFA, U'·'}, {0xF9, U'·'}, {0x07, U'·'},
};

struct Flavour {
    const char *name;
    const char *term;
    bool utf8;
    int colours;  // 16: bright colours as colours; 8: bright foreground as bold
};

const Flavour kFlavours[] = {
    {"xterm-256color, UTF-8", "xterm-256color", true, 16},
    {"xterm-256color, no UTF-8", "xterm-256color", false, 16},
    {"screen, UTF-8", "screen", true, 8},
    {"screen, no UTF-8", "screen", false, 8},
    {"unknown type, no UTF-8", "no-such-terminal-type", false, 16},
};

// What the character of a cell must look like; 0 when any plain ASCII stand-in will do. The
// dark shade (the thumbwheel's thumb) is the block of the terminal's set where it has one
// (the test terminal has none and shows the letter), else the diamond, so that it stands
// out of the checkerboard of the light shade (its track).
char32_t expected_char(uint8_t ch, bool utf8) {
    if (utf8) return ch == 0 ? U' ' : p::cp437_to_unicode(ch);
    if (ch == 0 || ch == 0x20 || ch == 0xFF) return U' ';
    if (ch > 0x20 && ch < 0x7F) return ch;
    if (ch == 0xB2) return p::terminal::caps().acs['0'] ? U'0' : U'◆';
    for (const LineDrawing &l : kLineDrawing)
        if (l.ch == ch) return l.shown;
    return 0;
}

Shown expected_colours(uint8_t attr, int colours) {
    int fg = attr & 15, bg = attr >> 4;
    Shown s;
    if (colours >= 16) {
        s.fg = kAnsi[fg & 7] + (fg & 8 ? 8 : 0);
        s.bg = kAnsi[bg & 7] + (bg & 8 ? 8 : 0);
    } else if (p::terminal::collides_in_eight(attr)) {  // n on n + 8: swapped, reversed, bold
        s.fg = kAnsi[bg & 7];
        s.bg = kAnsi[fg & 7];
        s.bold = s.reverse = true;
    } else {
        s.fg = kAnsi[fg & 7];
        s.bg = kAnsi[bg & 7];
        s.bold = fg & 8;
    }
    return s;
}

// Compares what the terminal shows with the model, cell by cell, over the area both have.
::testing::AssertionResult shows_model(TerminalRig &rig, const Flavour &f) {
    const p::terminal::Screen &model = p::terminal::screen();
    int rows = std::min<int>(model.rows(), rig.config().rows);
    int cols = std::min<int>(model.cols(), rig.config().cols);
    const uint8_t *cells = const_cast<p::terminal::Screen &>(model).cells();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            uint8_t ch = cells[(r * model.cols() + c) * 2], attr = cells[(r * model.cols() + c) * 2 + 1];
            Shown got = rig.terminal().cell(r, c);
            Shown want = expected_colours(attr, f.colours);
            char32_t want_ch = expected_char(ch, f.utf8);
            bool char_ok = want_ch ? got.ch == want_ch : got.ch > 0x20 && got.ch < 0x7F;
            if (!char_ok || got.fg != want.fg || got.bg != want.bg || got.bold != want.bold ||
                got.reverse != want.reverse || rig.terminal().width(r, c) != 1)
                return ::testing::AssertionFailure()
                       << "row " << r << " col " << c << ": model char " << int(ch) << " attr "
                       << int(attr) << " shows code point " << got.ch << " fg " << got.fg
                       << " bg " << got.bg << " bold " << got.bold << " reverse " << got.reverse
                       << ", expected " << uint32_t(want_ch) << " fg " << want.fg << " bg "
                       << want.bg << " bold " << want.bold << " reverse " << want.reverse
                       << " (code points in decimal)";
        }
    }
    return ::testing::AssertionSuccess();
}

TerminalRig::Config config_of(const Flavour &f) {
    TerminalRig::Config c;
    c.term = f.term;
    c.utf8 = f.utf8;
    return c;
}

// Every character in every attribute: cell i holds character i and attribute i x 7 (all
// 256 of each appear, in different pairings on each of the screen's 2000 cells).
void fill_every_character_and_attribute() {
    for (int i = 0; i < 80 * 25; ++i)
        put_cell(static_cast<uint16_t>(i / 80), static_cast<uint16_t>(i % 80),
                 static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7));
}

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
        std::mt19937 random(4711);
        for (int round = 0; round < 300; ++round) {
            int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i) {
                uint8_t run[2 * 12];
                uint16_t cells = static_cast<uint16_t>(1 + random() % 12);
                uint8_t attr = static_cast<uint8_t>(random());
                for (uint16_t k = 0; k < cells; ++k) {
                    run[k * 2] = static_cast<uint8_t>(random());
                    run[k * 2 + 1] = random() % 3 ? attr : static_cast<uint8_t>(random());
                }
                p::vio_wrt_cell_str(run, static_cast<uint16_t>(cells * 2),
                                    static_cast<uint16_t>(random() % 25),
                                    static_cast<uint16_t>(random() % 80));
            }
            p::vio_set_cur_pos(static_cast<uint16_t>(random() % 25),
                               static_cast<uint16_t>(random() % 80));
            rig.present();
            ASSERT_TRUE(shows_model(rig, f)) << "round " << round;
            VTermPos at = rig.terminal().cursor();
            ASSERT_EQ(p::terminal::screen().cursor_row(), at.row) << "round " << round;
            ASSERT_EQ(p::terminal::screen().cursor_col(), at.col) << "round " << round;
        }
    }
}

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
    std::string next = rig.present();
    EXPECT_LE(next.size(), 12u) << visible_bytes(next);

    put_cell(3, 5, 'Z', 0x1F);
    put_cell(3, 5, static_cast<uint8_t>(5 + 3 * 80), static_cast<uint8_t>((5 + 3 * 80) * 7));
    EXPECT_EQ("", visible_bytes(rig.present())) << "a change undone before present";
}

TEST(TerminalScreen, ARowIsSentAsOneRun) {
    TerminalRig rig({});
    rig.open();
    rig.present();
    uint8_t run[80 * 2];
    for (int i = 0; i < 80; ++i) {
        run[i * 2] = static_cast<uint8_t>('a' + i % 26);
        run[i * 2 + 1] = 0x1E;
    }
    p::vio_wrt_cell_str(run, sizeof run, 7, 0);
    std::string sent = rig.present();
    // One move, one colour change, 80 characters and the cursor's return.
    EXPECT_LE(sent.size(), 80u + 40u) << visible_bytes(sent);
    EXPECT_EQ(std::string::npos, sent.find("\x1b[8;2H")) << "no move between cells of a run";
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
    shape = {6, 7, 1, 0};
    p::vio_set_cur_type(&shape);
    rig.present();
    EXPECT_TRUE(rig.terminal().cursor_visible);

    p::vio_set_cur_pos(25, 80);  // parked beyond the screen: hidden
    rig.present();
    EXPECT_FALSE(rig.terminal().cursor_visible);
    p::vio_set_cur_pos(24, 79);
    rig.present();
    EXPECT_TRUE(rig.terminal().cursor_visible);
    EXPECT_EQ(24, rig.terminal().cursor().row);
    EXPECT_EQ(79, rig.terminal().cursor().col);
}

TEST(TerminalScreen, ShapesFromScanLines) {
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
    put_cell(7, 29, 'Q', 0x07);  // the bottom-right cell
    put_cell(20, 70, 'W', 0x07);
    rig.present();
    EXPECT_TRUE(shows_model(rig, f)) << "the corner cell did not scroll the screen";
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
    if (!p::terminal::caps().from_database || p::terminal::caps().xenl)
        GTEST_SKIP() << "no ansi entry here";
    put_cell(24, 79, 'C', 0x07);
    put_cell(24, 78, 'B', 0x07);
    std::string sent = rig.present();
    EXPECT_NE(std::string::npos, sent.find('B'));
    EXPECT_EQ(std::string::npos, sent.find('C')) << visible_bytes(sent);
}

TEST(TerminalScreen, ResizeRepaintsAtTheNewSize) {
    int master = -1, slave = -1;
    ASSERT_EQ(0, openpty(&master, &slave, nullptr, nullptr, nullptr));
    winsize small{6, 20, 0, 0};
    ioctl(master, TIOCSWINSZ, &small);
    TerminalRig::Config config;
    config.out_fd = slave;
    config.rows = 6;
    config.cols = 20;
    config.signals = true;
    {
        TerminalRig rig(config);
        ts::test::VtermTerminal shown(6, 20, true);
        auto drain = [&] {
            char chunk[4096];
            pollfd pf{master, POLLIN, 0};
            while (poll(&pf, 1, 20) > 0) {
                ssize_t n = read(master, chunk, sizeof chunk);
                if (n <= 0) break;
                shown.feed(std::string(chunk, static_cast<size_t>(n)));
            }
        };
        rig.open();
        for (uint16_t r = 0; r < 8; ++r)
            for (uint16_t c = 0; c < 30; ++c) put_cell(r, c, static_cast<uint8_t>('a' + (r + c) % 26), 0x17);
        p::present();
        drain();
        EXPECT_EQ(U'a', shown.cell(0, 0).ch);
        EXPECT_EQ(U'y', shown.cell(5, 19).ch);

        winsize larger{8, 30, 0, 0};
        ioctl(master, TIOCSWINSZ, &larger);
        shown.resize(8, 30);
        raise(SIGWINCH);
        p::present();
        drain();
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 30; ++c)
                ASSERT_EQ(static_cast<char32_t>('a' + (r + c) % 26), shown.cell(r, c).ch)
                    << r << "," << c;
    }
    close(master);
    close(slave);
}

TEST(TerminalScreen, FitScreenMakesTheModelTheTerminalsSize) {
    TerminalRig::Config config;
    config.cols = 300;
    config.rows = 120;
    TerminalRig rig(config);
    ts_terminal_fit_screen(1);
    rig.open();
    p::ModeInfo mode;
    p::vio_get_mode(&mode);
    EXPECT_EQ(300, mode.cols);
    EXPECT_EQ(120, mode.rows);
    EXPECT_EQ(5, mode.type);
    uint8_t *address = nullptr;
    uint16_t length = 0;
    p::vio_get_buf(&address, &length);
    EXPECT_EQ(65535, length);  // the model is larger: 72 000 bytes
    EXPECT_EQ(300u * 120u * 2u, p::terminal::screen().bytes());
    put_cell(119, 299, 'E', 0x07);
    uint8_t back[2] = {0, 0};
    uint16_t two = 2;
    p::vio_read_cell_str(back, &two, 119, 299);
    EXPECT_EQ('E', back[0]);
}

TEST(TerminalScreen, ModeWithoutFitScreenIsTheStandardColourScreen) {
    TerminalRig::Config config;
    config.cols = 132;
    config.rows = 50;
    TerminalRig rig(config);
    rig.open();
    p::ModeInfo mode;
    mode.length = 12;
    p::vio_get_mode(&mode);
    EXPECT_EQ(5, mode.type);
    EXPECT_EQ(80, mode.cols);
    EXPECT_EQ(25, mode.rows);
    EXPECT_EQ(3, v_getmode());
}

TEST(TerminalScreen, CellsOffTheModelAreDroppedAndReadAsBlanks) {
    TerminalRig rig({});
    uint8_t run[6] = {'a', 1, 'b', 2, 'c', 3};
    p::vio_wrt_cell_str(run, 6, 24, 78);  // the third cell falls off the end
    p::vio_wrt_cell_str(run, 6, 25, 0);
    p::vio_wrt_cell_str(run, 6, 3, 80);
    uint8_t back[8];
    uint16_t n = 8;
    p::vio_read_cell_str(back, &n, 24, 78);
    const uint8_t expected[8] = {'a', 1, 'b', 2, 0x20, 0x07, 0x20, 0x07};
    EXPECT_EQ(0, std::memcmp(expected, back, 8));
    uint8_t chars[3];
    uint16_t three = 3;
    p::vio_read_char_str(chars, &three, 0, 79);  // wraps into row 1
    EXPECT_EQ(0x20, chars[0]);
    uint8_t attr = 0x4E, text[2] = {'h', 'i'};
    p::vio_wrt_char_str_att(text, 2, 0, 79, &attr);
    p::vio_read_char_str(chars, &three, 0, 79);
    EXPECT_EQ('h', chars[0]);
    EXPECT_EQ('i', chars[1]);
    uint8_t cell[2];
    uint16_t two = 2;
    p::vio_read_cell_str(cell, &two, 1, 0);
    EXPECT_EQ(0x4E, cell[1]);
}

TEST(TerminalScreen, TheLibrarysTextFollowsTheCellsBeforeIt) {
    TerminalRig rig({});
    rig.open();
    rig.present();
    put_cell(0, 0, 'M', 0x1F);
    p::vio_set_cur_pos(0, 1);
    p::write_out("TEXT", 4);
    std::string sent = rig.take_output();
    size_t cell = sent.find('M'), text = sent.find("TEXT");
    ASSERT_NE(std::string::npos, cell);
    ASSERT_NE(std::string::npos, text);
    EXPECT_LT(cell, text);
    // The text is in the terminal's own colours, not the last cell's.
    EXPECT_EQ(-1, rig.terminal().cell(0, 1).fg);
    EXPECT_EQ(U'T', rig.terminal().cell(0, 1).ch);
}

TEST(TerminalScreen, AnErrorReportIsPaintedOverOnceItsLineIsRead) {
    TerminalRig rig({});
    rig.open();
    fill_every_character_and_attribute();
    p::vio_set_cur_pos(0, 0);
    rig.present();
    p::write_out("Passed bad window handle to wn_openw\n", 37);
    p::write_out("Press Ctrl-C to exit, Enter to continue?", 40);
    rig.take_output();
    EXPECT_EQ(U'P', rig.terminal().cell(0, 0).ch);
    EXPECT_EQ("", visible_bytes(rig.present())) << "the prompt stays until the line is read";
    rig.type("\n");
    char line[64];
    EXPECT_TRUE(p::read_line(line, sizeof line));
    rig.present();
    EXPECT_TRUE(shows_model(rig, kFlavours[0]));
}

// The ANSI method as the library's entry guard announces it: the platform is told that
// cells are not shown.
TEST(TerminalScreen, AnsiMethodSendsNoCellsAndTheLibrarysBytesAsTheyAre) {
    TerminalRig rig({});
    p::set_shows_cells(false);
    rig.open();
    rig.present();
    put_cell(5, 5, 'Q', 0x1F);
    EXPECT_EQ(std::string::npos, rig.present().find('Q'));
    const char run[] = "\x1b[2;3H\x1b[0;37;40m\xc9\xcd";
    p::write_out(run, sizeof run - 1);
    std::string sent = rig.take_output();
    EXPECT_NE(std::string::npos, sent.find(run)) << visible_bytes(sent);
    // The cursor the library places after its run is put there.
    p::vio_set_cur_pos(10, 20);
    rig.present();
    EXPECT_EQ(10, rig.terminal().cursor().row);
    EXPECT_EQ(20, rig.terminal().cursor().col);
    p::set_shows_cells(true);
}

// The entry guard tells the platform the method in force when an exported call begins and
// before it presents: a cell written under the ANSI method goes out only once an exported
// call made under the cell method returns.
TEST(TerminalScreen, TheMethodOfEachOutermostCallDecidesWhetherCellsAreSent) {
    TerminalRig rig({});
    rig.open();
    rig.present();
    method = 3;
    v_putchar(6, 4, 'Q', 0x1F);
    EXPECT_FALSE(p::shows_cells());
    EXPECT_EQ(std::string::npos, rig.take_output().find('Q'));
    EXPECT_NE(U'Q', rig.terminal().cell(3, 5).ch);
    method = 1;
    EXPECT_EQ(3, v_getmode());
    EXPECT_TRUE(p::shows_cells());
    EXPECT_NE(std::string::npos, rig.take_output().find('Q'));
    EXPECT_EQ(U'Q', rig.terminal().cell(3, 5).ch);
}

TEST(TerminalScreen, AnsiMethodWithUtf8TextConvertsCharactersOnly) {
    TerminalRig rig({});
    ts_terminal_utf8_ansi(1);
    p::set_shows_cells(false);
    rig.open();
    rig.present();
    // A sequence split across two writes, then characters that are not ASCII.
    p::write_out("\x1b[1;", 4);
    p::write_out("1H\xc9\xcd\x01 A\x1b[0;1;37;44m\xbb\n", 21);
    std::string sent = rig.take_output();
    EXPECT_NE(std::string::npos, sent.find("\x1b[1;1H╔═☺ A\x1b[0;1;37;44m╗\n")) << visible_bytes(sent);
    EXPECT_EQ(U'╔', rig.terminal().cell(0, 0).ch);
    EXPECT_EQ(U'☺', rig.terminal().cell(0, 2).ch);
    p::set_shows_cells(true);
    ts_terminal_utf8_ansi(0);
}

// The library on the backend: wn_init opens the session, and an exported call that returns
// has brought the terminal up to date without any present of the test's own.
TEST(TerminalScreen, AFramedWindowOfTheLibraryReachesTheTerminal) {
    TerminalRig rig({});
    ASSERT_EQ(0, wn_init());
    int16_t w = wn_createw(4, 20, 10, 5, 1, 1, 4, 20, 0, 5, " Name ", nullptr);
    ASSERT_GE(w, 0);
    vs_clrvs(w, 0, 15, 1);
    vs_puts(w, 0, 2, 2, 5, 14, 1, "Hello");
    ASSERT_EQ(0, wn_openw(w));
    rig.take_output();
    EXPECT_EQ(U'╔', rig.terminal().cell(4, 9).ch);   // frame corner: one left of and above x, y
    EXPECT_EQ(U'H', rig.terminal().cell(6, 11).ch);  // column 2, row 2 of the tile
    EXPECT_TRUE(shows_model(rig, kFlavours[0]));
    EXPECT_EQ("", visible_bytes(rig.present())) << "nothing left to send";
}

TEST(TerminalScreen, WithoutASessionNothingIsShown) {
    TerminalRig rig({});
    put_cell(0, 0, 'N', 0x07);
    EXPECT_EQ("", rig.present());
    p::write_out("early", 5);
    EXPECT_EQ("early", rig.take_output());
}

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
