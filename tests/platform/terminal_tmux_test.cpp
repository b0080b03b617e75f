// End to end on a real terminal: a small program (tty/probe.c) runs in a tmux pane of a
// fixed size on a private server; tmux types real keys, the program logs the codes it read,
// the pane shows its framed windows, and after SIGTERM, SIGINT, SIGHUP or a crash the pane is
// back to normal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs a shell command and returns what it printed; `ok` tells whether it exited with 0.
std::string run(const std::string &command, bool *ok = nullptr) {
    std::string text;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (ok) *ok = false;
        return text;
    }
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
    int status = pclose(pipe);
    if (ok) *ok = status == 0;
    return text;
}

std::string read_file(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls `done` every 10 ms for at most `limit_ms`.
bool wait_for(const std::function<bool()> &done, int limit_ms = 3000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// `bytes` as send-keys -H takes them: each byte as two hexadecimal digits.
std::string hex_bytes(const std::string &bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x ", c);
        text += pair;
    }
    return text;
}

class TmuxPane : public ::testing::Test {
  protected:
    void SetUp() override {
        bool ok = false;
        run("tmux -V 2>/dev/null", &ok);
        if (!ok) GTEST_SKIP() << "tmux is not installed";
        char dir[] = "/tmp/tessella-tmux-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(dir));
        dir_ = dir;
        socket_ = "tessella-test-" + std::to_string(getpid());
    }
    void TearDown() override {
        if (socket_.empty()) return;
        run(tmux("kill-server") + " 2>/dev/null");
        run("rm -rf '" + dir_ + "'");
    }

    std::string tmux(const std::string &args) const {
        return "LC_ALL=C.UTF-8 tmux -L " + socket_ + " -f /dev/null " + args;
    }
    std::string capture() const { return run(tmux("capture-pane -p")); }
    std::string flags() const {
        return run(tmux("display -p '#{alternate_on} #{cursor_flag} #{keypad_flag} #{mouse_any_flag}'"));
    }
    // The lines the program logged after "ready".
    std::vector<std::string> logged() const {
        std::vector<std::string> lines;
        std::istringstream in(read_file(dir_ + "/keys"));
        bool ready = false;
        for (std::string line; std::getline(in, line);) {
            if (ready) lines.push_back(line);
            if (line == "ready") ready = true;
        }
        return lines;
    }
    pid_t program_pid() const {
        long pid = 0;
        std::sscanf(read_file(dir_ + "/keys").c_str(), "pid %ld", &pid);
        return static_cast<pid_t>(pid);
    }

    // Starts the program in a 100 x 30 pane, between two lines of the shell's own text.
    void start_program(const std::string &locale, const std::string &program = TESSELLA_TTY_PROBE) {
        // No core files; a sanitizer in the build leaves the crash signals to the program.
        std::string script = "ulimit -c 0; stty -g > " + dir_ + "/before; echo SHELL-TEXT; LANG=" + locale +
                             " LC_ALL= LC_CTYPE= ASAN_OPTIONS=handle_segv=0:handle_sigbus=0 " +
                             program + " " + dir_ + "/keys; stty -g > " +
                             dir_ + "/after; echo AFTER-EXIT; sleep 60";
        bool ok = false;
        run(tmux("new-session -d -x 100 -y 30 \"sh -c '" + script + "'\""), &ok);
        ASSERT_TRUE(ok) << "tmux did not start";
        ASSERT_TRUE(wait_for([&] { return read_file(dir_ + "/keys").find("ready\n") != std::string::npos; }))
            << read_file(dir_ + "/keys");
    }

    // Ends the program with `sig` and checks that the pane is as it was before.
    void end_program_and_check_pane(int sig = SIGTERM) {
        ASSERT_GT(program_pid(), 0);
        kill(program_pid(), sig);
        EXPECT_TRUE(wait_for([&] { return capture().find("AFTER-EXIT") != std::string::npos; }))
            << capture();
        std::string pane = capture();
        EXPECT_NE(std::string::npos, pane.find("SHELL-TEXT")) << "the main screen is back:\n" << pane;
        EXPECT_EQ("0 1 0 0\n", flags()) << "alternate screen, cursor, keypad, mouse";
        EXPECT_TRUE(wait_for([&] { return !read_file(dir_ + "/after").empty(); }));
        EXPECT_EQ(read_file(dir_ + "/before"), read_file(dir_ + "/after")) << "terminal settings";
    }

    std::string dir_, socket_;
};

TEST_F(TmuxPane, FramedWindowsKeysAndTheTerminalBack) {
    start_program("C.UTF-8");
    ASSERT_TRUE(wait_for([&] { return capture().find("Press keys") != std::string::npos; }))
        << capture();
    std::string pane = capture();
    for (const char *shown : {"First", "Second", "Keys", "The first window", "The second window",
                              "╔", "╗", "╚", "═", "║"})
        EXPECT_NE(std::string::npos, pane.find(shown)) << shown << " in\n" << pane;
    EXPECT_EQ(std::string::npos, pane.find("SHELL-TEXT")) << "the alternate screen is in use";
    EXPECT_EQ("1 1 1 1\n", flags()) << "alternate screen, cursor, keypad, mouse";

    // Each key is sent alone and waited for, so that Esc is not taken for a prefix.
    const struct {
        const char *key;
        const char *logged;  // code and shift state
    } keys[] = {
        {"a", "1E61 0000"},       {"A", "1E41 0002"},      {"1", "0231 0000"},
        {"Space", "3920 0000"},   {"Enter", "1C0D 0000"},  {"BSpace", "0E08 0000"},
        {"Tab", "0F09 0000"},     {"BTab", "0F00 0002"},   {"Up", "4800 0000"},
        {"Down", "5000 0000"},    {"Left", "4B00 0000"},   {"Right", "4D00 0000"},
        {"Home", "4700 0000"},    {"End", "4F00 0000"},    {"PPage", "4900 0000"},
        {"NPage", "5100 0000"},   {"IC", "5200 0000"},     {"DC", "5300 0000"},
        {"F1", "3B00 0000"},      {"F4", "3E00 0000"},     {"F5", "3F00 0000"},
        {"F10", "4400 0000"},     {"F11", "8500 0000"},    {"F12", "8600 0000"},
        {"C-Right", "7400 0004"}, {"C-Left", "7300 0004"}, {"C-Home", "7700 0004"},
        {"C-End", "7500 0004"},   {"C-PPage", "8400 0004"}, {"C-NPage", "7600 0004"},
        {"S-F1", "5400 0002"},    {"C-F2", "5F00 0004"},   {"M-F10", "7100 0008"},
        {"M-a", "1E00 0008"},     {"M-1", "7800 0008"},    {"C-a", "1E01 0004"},
        {"C-c", "2E03 0004"},     {"KP+", "4E2B 0000"},    {"KP-", "4A2D 0000"},
        {"KP*", "372A 0000"},     {"KP/", "E02F 0000"},    {"KPEnter", "E00D 0000"},
        {"Escape", "011B 0000"},  {"z", "2C7A 0000"},
    };
    for (const auto &k : keys) {
        size_t before = logged().size();
        run(tmux(std::string("send-keys ") + k.key));
        ASSERT_TRUE(wait_for([&] { return logged().size() > before; }, 2000)) << k.key << " got nothing";
        EXPECT_EQ(k.logged, logged()[before]) << k.key;
    }
    EXPECT_TRUE(wait_for([&] { return capture().find("Key 2C7A") != std::string::npos; }))
        << "the last key is shown:\n" << capture();
    end_program_and_check_pane();
}

TEST_F(TmuxPane, WithoutUtf8TheFramesUseTheLineDrawingSet) {
    start_program("C");
    ASSERT_TRUE(wait_for([&] { return capture().find("Press keys") != std::string::npos; }))
        << capture();
    // tmux writes cells of the line-drawing set as their VT100 letters after a shift-out
    // (SO, 0x0E); double frame lines are drawn single there.
    std::string pane = run(tmux("capture-pane -p -e"));
    for (const char *shown : {"\x0el", "\x0eqqqq", "k", "\x0ex", "\x0em"})
        EXPECT_NE(std::string::npos, pane.find(shown)) << shown << " in\n" << pane;
    for (unsigned char c : capture()) EXPECT_LT(c, 0x80) << "only ASCII reaches the terminal";
    end_program_and_check_pane();
}

// The wheel in a real terminal: tmux hands the program the SGR reports a terminal sends
// for each notch (buttons 64 to 67 at a 1-based cell); each ends the program's unlimited
// wait in kb_mouseclicks, and the program takes it with ts_mouse_wheel at a 0-based cell.
// Button reports and keys still arrive as before.
TEST_F(TmuxPane, WheelNotchesReachTheProgram) {
    start_program("C.UTF-8", TESSELLA_TTY_WHEEL_PROBE);
    ASSERT_TRUE(wait_for([&] { return capture().find("Turn the wheel") != std::string::npos; }))
        << capture();
    EXPECT_EQ("1 1 1 1\n", flags()) << "alternate screen, cursor, keypad, mouse";
    const struct {
        const char *report;  // what the terminal sends, after Esc [ <
        const char *logged;
    } notches[] = {
        {"65;10;5M", "wheel 0 1 9 4"},   {"64;10;5M", "wheel 0 -1 9 4"},
        {"66;1;1M", "wheel -1 0 0 0"},   {"67;100;30M", "wheel 1 0 99 29"},
        {"69;40;12M", "wheel 0 1 39 11"},  // with Shift held
        {"0;20;8M", "click 3 19 7"},       // a press and a release of button 1 are as ever
        {"0;20;8m", "click 4 19 7"},
    };
    for (const auto &n : notches) {
        size_t before = logged().size();
        run(tmux("send-keys -H " + hex_bytes(std::string("\x1b[<") + n.report)));
        ASSERT_TRUE(wait_for([&] { return logged().size() > before; }, 2000)) << n.report << " got nothing";
        EXPECT_EQ(n.logged, logged()[before]) << n.report;
    }
    size_t before = logged().size();
    run(tmux("send-keys x"));
    ASSERT_TRUE(wait_for([&] { return logged().size() > before; }, 2000)) << "x got nothing";
    EXPECT_EQ("key 2D78", logged()[before]);
    EXPECT_TRUE(wait_for([&] { return capture().find("key 2D78") != std::string::npos; }))
        << "the last line is shown:\n" << capture();
    end_program_and_check_pane();
}

// Under TERM=linux the program reads the console's own key strings from its entry: Esc Tab
// is Shift-Tab, and the VT220 numbers are Shift-F3 to Shift-F10. tmux passes the bytes on.
TEST_F(TmuxPane, TheConsolesKeysUnderTermLinux) {
    start_program("C", std::string("TERM=linux ") + TESSELLA_TTY_PROBE);
    const struct {
        const char *bytes;
        const char *logged;
    } keys[] = {
        {"\x1b\t", "0F00 0002"},   {"\x1b[25~", "5600 0002"}, {"\x1b[34~", "5D00 0002"},
        {"\x1b[[A", "3B00 0000"},  {"\x1b[G", "4C00 0000"},   {"\x1b[1~", "4700 0000"},
    };
    for (const auto &k : keys) {
        size_t before = logged().size();
        run(tmux("send-keys -H " + hex_bytes(k.bytes)));
        ASSERT_TRUE(wait_for([&] { return logged().size() > before; }, 2000)) << k.logged << " got nothing";
        EXPECT_EQ(k.logged, logged()[before]);
    }
    // The console's entry has no alternate screen: the picture stays, the settings come back.
    kill(program_pid(), SIGTERM);
    EXPECT_TRUE(wait_for([&] { return !read_file(dir_ + "/after").empty(); }));
    EXPECT_EQ(read_file(dir_ + "/before"), read_file(dir_ + "/after")) << "terminal settings";
}

// The other signals that end a program, and the crash signals: the program's handler gives
// the terminal back, then the signal ends the program as it would have.
class TmuxPaneSignal : public TmuxPane, public ::testing::WithParamInterface<int> {};

TEST_P(TmuxPaneSignal, EndingTheProgramGivesThePaneBack) {
    start_program("C.UTF-8");
    ASSERT_TRUE(wait_for([&] { return capture().find("Press keys") != std::string::npos; }))
        << capture();
    EXPECT_EQ("1 1 1 1\n", flags()) << "alternate screen, cursor, keypad, mouse";
    end_program_and_check_pane(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, TmuxPaneSignal, ::testing::Values(SIGINT, SIGHUP, SIGSEGV, SIGABRT),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
