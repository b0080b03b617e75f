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

    // Starts an interactive shell with job control in a 100 x 30 pane and runs the program
    // from it, as a user would.
    void start_program_from_shell() {
        bool ok = false;
        run(tmux("new-session -d -x 100 -y 30 \"env PS1='" + std::string(kPrompt) +
                 " ' ENV= sh -i\""),
            &ok);
        ASSERT_TRUE(ok) << "tmux did not start";
        ASSERT_TRUE(wait_for([&] { return prompts() == 1; })) << capture();
        run(tmux("send-keys 'LANG=C.UTF-8 ASAN_OPTIONS=handle_segv=0:handle_sigbus=0 " +
                 std::string(TESSELLA_TTY_PROBE) + " " + dir_ + "/keys' Enter"));
        ASSERT_TRUE(wait_for([&] { return read_file(dir_ + "/keys").find("ready\n") != std::string::npos; }))
            << read_file(dir_ + "/keys");
    }
    // How many of the shell's prompts the pane shows.
    size_t prompts() const {
        std::string pane = capture();
        size_t count = 0;
        for (size_t at = pane.find(kPrompt); at != std::string::npos; at = pane.find(kPrompt, at + 1))
            ++count;
        return count;
    }
    static constexpr const char *kPrompt = "TS-PROMPT$";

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

// Ctrl-Z under a shell with job control: the shell's screen and prompt come back with the
// terminal as it was, and after fg the picture is the same as before, keys are read again
// and Ctrl-C is a key like any other.
TEST_F(TmuxPane, CtrlZSuspendsAndFgRepaintsThePicture) {
    start_program_from_shell();
    ASSERT_TRUE(wait_for([&] { return capture().find("Press keys") != std::string::npos; }))
        << capture();
    std::string picture = run(tmux("capture-pane -p -e"));  // characters and colours
    EXPECT_EQ("1 1 1 1\n", flags()) << "alternate screen, cursor, keypad, mouse";

    run(tmux("send-keys C-z"));
    ASSERT_TRUE(wait_for([&] { return prompts() == 2; })) << "the shell prompts again:\n" << capture();
    ASSERT_TRUE(wait_for([&] { return flags() == "0 1 0 0\n"; }));
    std::string shell = capture();
    EXPECT_NE(std::string::npos, shell.find("Stopped")) << shell;
    EXPECT_EQ(std::string::npos, shell.find("Press keys")) << "the main screen is shown:\n" << shell;
    EXPECT_EQ("0 1 0 0\n", flags()) << "alternate screen, cursor, keypad, mouse";
    // The answer is computed, so that the command's own echo cannot pass for it.
    run(tmux("send-keys 'stty -a | grep -q \" icanon\" && echo COOKED-$((6*7))' Enter"));
    EXPECT_TRUE(wait_for([&] { return capture().find("COOKED-42") != std::string::npos; }))
        << "the shell has line editing:\n" << capture();

    run(tmux("send-keys fg Enter"));
    EXPECT_TRUE(wait_for([&] { return run(tmux("capture-pane -p -e")) == picture; }))
        << "the picture after fg:\n" << run(tmux("capture-pane -p")) << "before:\n" << picture;
    EXPECT_EQ("1 1 1 1\n", flags()) << "alternate screen, cursor, keypad, mouse";

    for (const char *key : {"C-c", "x"}) {
        size_t before = logged().size();
        run(tmux(std::string("send-keys ") + key));
        ASSERT_TRUE(wait_for([&] { return logged().size() > before; }, 2000)) << key << " got nothing";
    }
    EXPECT_EQ((std::vector<std::string>{"2E03 0004", "2D78 0000"}), logged())
        << "Ctrl-C is a key; Ctrl-Z was none";
    EXPECT_TRUE(wait_for([&] { return capture().find("Key 2D78") != std::string::npos; }))
        << "the program draws again:\n" << capture();
    kill(program_pid(), SIGTERM);
    EXPECT_TRUE(wait_for([&] { return prompts() >= 4; })) << capture();
    EXPECT_EQ("0 1 0 0\n", flags()) << "alternate screen, cursor, keypad, mouse";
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
        {"66;1;1M", "wheel -1 0 0 0"},   {"67;100;30M", "wheel 1 0 79 24"},  // beyond the screen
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

// Resizing on a real terminal: tty/resize_probe.c follows the pane's size (fit_screen) and
// logs every TS_KEY_RESIZE with each window's place. The pane goes from 80 x 25 to 120 x 40,
// to 60 x 20 and back (tmux resize-window), first with the three windows as they are, then
// with the active one zoomed; after each step the log has the windows where the fitting rule
// puts them and the pane shows their frames' corners there.
class TmuxResize : public TmuxPane {
  protected:
    struct Place {
        int x, y, width, height;
    };

    void start_resize_program() {
        std::string script = "ulimit -c 0; LANG=C.UTF-8 LC_ALL= LC_CTYPE= " +
                             std::string(TESSELLA_TTY_RESIZE_PROBE) + " " + dir_ + "/log; sleep 60";
        bool ok = false;
        run(tmux("new-session -d -s resize -x 80 -y 25 \"sh -c '" + script + "'\""), &ok);
        ASSERT_TRUE(ok) << "tmux did not start";
        ASSERT_TRUE(wait_for([&] { return log().find("ready 80 25\n") != std::string::npos; }))
            << log();
    }
    std::string log() const { return read_file(dir_ + "/log"); }

    // Resizes the pane and waits for the program to log the resize; the window places that
    // follow the line in the log.
    std::vector<Place> resize(int cols, int rows, int zoomed) {
        size_t from = log().size();
        run(tmux("resize-window -t resize -x " + std::to_string(cols) + " -y " + std::to_string(rows)));
        std::string line = "resize " + std::to_string(cols) + " " + std::to_string(rows) +
                           " zoomed " + std::to_string(zoomed) + "\n";
        std::vector<Place> places;
        bool seen = wait_for([&] {
            std::string text = log();
            size_t at = text.find(line, from);
            if (at == std::string::npos) return false;
            places = parse_places(text.substr(at + line.size()));
            return places.size() == 3;
        });
        EXPECT_TRUE(seen) << line << "not logged:\n" << log().substr(from);
        return places;
    }

    static std::vector<Place> parse_places(const std::string &text) {
        std::vector<Place> places;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line) && line.rfind("window ", 0) == 0;) {
            Place p{};
            int index = 0;
            std::sscanf(line.c_str(), "window %d %d %d %d %d", &index, &p.x, &p.y, &p.width, &p.height);
            places.push_back(p);
        }
        return places;
    }

    void send_and_wait(const char *key, const std::string &logged) {
        size_t from = log().size();
        run(tmux(std::string("send-keys -t resize ") + key));
        EXPECT_TRUE(wait_for([&] { return log().find(logged, from) != std::string::npos; }))
            << logged << " not logged:\n" << log().substr(from);
    }

    // The pane's cells as code points, row by row.
    std::vector<std::u32string> pane_cells() const {
        std::vector<std::u32string> rows;
        std::istringstream in(capture());
        for (std::string line; std::getline(in, line);) {
            std::u32string row;
            for (size_t i = 0; i < line.size();) {
                auto c = static_cast<unsigned char>(line[i]);
                int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                char32_t cp = n == 1 ? c : c & (0x7F >> n);
                for (int k = 1; k < n && i + k < line.size(); ++k)
                    cp = (cp << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
                row.push_back(cp);
                i += static_cast<size_t>(n);
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Every frame corner that no window above covers shows a corner character where the
    // window's place says; the pane has `rows` rows.
    void expect_corners(const std::vector<Place> &places, int rows) {
        static const std::u32string kCorners = U"╔╗╚╝┌┐└┘╓╖╙╜╒╕╘╛";
        wait_for([&] { return static_cast<int>(pane_cells().size()) == rows; });
        std::vector<std::u32string> cells = pane_cells();
        ASSERT_EQ(static_cast<size_t>(rows), cells.size()) << capture();
        for (size_t i = 0; i < places.size(); ++i) {
            const Place &p = places[i];
            int right = p.x + p.width + 1, bottom = p.y + p.height + 1;
            for (auto [col, row] : {std::pair{p.x, p.y}, {right, p.y}, {p.x, bottom}, {right, bottom}}) {
                bool covered = false;
                for (size_t j = i + 1; j < places.size(); ++j) {
                    const Place &q = places[j];
                    covered |= col >= q.x && col <= q.x + q.width + 1 && row >= q.y &&
                               row <= q.y + q.height + 1;
                }
                if (covered) continue;
                const std::u32string &line = cells[static_cast<size_t>(row - 1)];
                char32_t shown = static_cast<size_t>(col) <= line.size() ? line[static_cast<size_t>(col - 1)] : U' ';
                EXPECT_NE(std::u32string::npos, kCorners.find(shown))
                    << "window " << i << " corner at column " << col << " row " << row << " in\n"
                    << capture();
            }
        }
    }
};

TEST_F(TmuxResize, TheScreenFollowsThePaneWithItsWindowsFitted) {
    start_resize_program();
    const std::vector<Place> start = {{2, 2, 50, 12}, {20, 8, 40, 12}, {59, 3, 20, 8}};
    const std::vector<Place> fitted = {{2, 2, 50, 12}, {19, 7, 40, 12}, {39, 3, 20, 8}};
    ASSERT_EQ(3u, parse_places(log().substr(log().find("ready 80 25\n") + 12)).size());
    expect_corners(start, 25);
    const struct {
        int cols, rows;
        std::vector<Place> places;  // the active window is the last one
    } steps[] = {
        {120, 40, start},  // more room: nothing moves
        {60, 20, fitted},  // the middle window and the one at the right edge are moved in
        {80, 25, fitted},  // back: windows stay where the smaller screen put them
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(std::to_string(s.cols) + " x " + std::to_string(s.rows));
        std::vector<Place> places = resize(s.cols, s.rows, 0);
        ASSERT_EQ(3u, places.size());
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(s.places[i].x, places[i].x) << "window " << i;
            EXPECT_EQ(s.places[i].y, places[i].y) << "window " << i;
            EXPECT_EQ(s.places[i].width, places[i].width) << "window " << i;
            EXPECT_EQ(s.places[i].height, places[i].height) << "window " << i;
        }
        expect_corners(places, s.rows);
    }

    send_and_wait("z", "zoom 1\n");
    expect_corners({{1, 1, 78, 23}}, 25);
    for (auto [cols, rows] : {std::pair{120, 40}, {60, 20}, {80, 25}}) {
        SCOPED_TRACE("zoomed, " + std::to_string(cols) + " x " + std::to_string(rows));
        std::vector<Place> places = resize(cols, rows, 1);
        ASSERT_EQ(3u, places.size());
        EXPECT_EQ(1, places[2].x);
        EXPECT_EQ(1, places[2].y);
        EXPECT_EQ(cols - 2, places[2].width);
        EXPECT_EQ(rows - 2, places[2].height);
        expect_corners({places[2]}, rows);
    }
    send_and_wait("z", "zoom 0\n");
    expect_corners(fitted, 25);
    kill(static_cast<pid_t>(std::atol(log().substr(4).c_str())), SIGTERM);
}
