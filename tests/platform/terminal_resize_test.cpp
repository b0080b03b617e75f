// Resizing on the terminal backend, with a pseudo-terminal whose size the test changes and a
// SIGWINCH: with fit_screen the library's screen follows the terminal, the emulator shows
// the windows fitted to the new size, and TS_KEY_RESIZE wakes kb_getxc only when asked for.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <string>
#include <tuple>

#include "support/invariants.h"
#include "terminal_harness.h"

namespace {

using ts::test::TerminalRig;
using ts::test::VtermTerminal;

class PtyTerminal {
  public:
    PtyTerminal(int rows, int cols) : shown_(rows, cols, true) {
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) ADD_FAILURE() << "no pty";
        set_size(rows, cols);
    }
    ~PtyTerminal() {
        close(master_);
        close(slave_);
    }
    PtyTerminal(const PtyTerminal &) = delete;
    PtyTerminal &operator=(const PtyTerminal &) = delete;

    int slave() const { return slave_; }
    void set_size(int rows, int cols) {
        winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
        ioctl(master_, TIOCSWINSZ, &size);
        shown_.resize(rows, cols);
    }
    // Feeds what the backend wrote to the emulator.
    VtermTerminal &drain() {
        char chunk[8192];
        pollfd pf{master_, POLLIN, 0};
        while (poll(&pf, 1, 20) > 0) {
            ssize_t n = read(master_, chunk, sizeof chunk);
            if (n <= 0) break;
            shown_.feed(std::string(chunk, static_cast<size_t>(n)));
        }
        return shown_;
    }

  private:
    int master_ = -1, slave_ = -1;
    VtermTerminal shown_;
};

TerminalRig::Config pty_config(const PtyTerminal &pty) {
    TerminalRig::Config config;
    config.out_fd = pty.slave();
    config.signals = true;
    return config;
}

// A window whose frame reaches the right edge of an 80-column screen.
int16_t edge_window() {
    int16_t w = wn_createw(6, 20, 59, 3, 1, 1, 6, 20, 0, 5, " Edge ", nullptr);
    EXPECT_GE(w, 0);
    vs_clrvs(w, 0, 15, 4);
    EXPECT_EQ(0, wn_openw(w));
    return w;
}

TEST(TerminalResize, TheScreenFollowsTheTerminalAndTheKeyWakesTheWait) {
    PtyTerminal pty(25, 80);
    TerminalRig rig(pty_config(pty));
    ASSERT_EQ(0, ts_terminal_fit_screen(1));
    ASSERT_EQ(0, wn_init());
    ts_resize_events(1);
    int16_t w = edge_window();
    ts::platform::present();
    EXPECT_EQ(U'╗', pty.drain().cell(2, 79).ch) << "top-right corner at the right edge";

    for (auto [cols, rows, right] : {std::tuple{120, 40, 80}, {60, 20, 60}, {80, 25, 60}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        pty.set_size(rows, cols);
        raise(SIGWINCH);
        EXPECT_EQ(TS_KEY_RESIZE, static_cast<uint16_t>(kb_getxc()));
        EXPECT_EQ(cols, physical_columns);
        EXPECT_EQ(rows, physical_rows);
        EXPECT_EQ(right, wdw[w]->x + wdw[w]->width + 1);
        EXPECT_EQ("", ts::check::all(0));
        VtermTerminal &shown = pty.drain();
        EXPECT_EQ(U'╗', shown.cell(2, right - 1).ch);
        EXPECT_EQ(U'╝', shown.cell(9, right - 1).ch);
    }
}

TEST(TerminalResize, WithoutOptInOrFitTheProgramReadsOnlyItsKeys) {
    PtyTerminal pty(25, 80);
    TerminalRig rig(pty_config(pty));
    ASSERT_EQ(0, wn_init());
    edge_window();
    pty.set_size(40, 120);
    raise(SIGWINCH);
    rig.type("a");
    EXPECT_EQ(0x1E61, kb_getxc());
    EXPECT_EQ(80, physical_columns);
    rig.type("b");
    EXPECT_EQ(0x3062, kb_getxc());
}

}  // namespace
