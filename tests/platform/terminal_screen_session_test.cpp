// The terminal backend's output seen through a terminal emulator across a session: resizes,
// fitting the model to the terminal, cells off the model, and the library's own text keeping
// its place in the stream, also under the ANSI method.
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

}  // namespace
