// The demo end to end in a real terminal: it runs in a tmux pane on a private server, tmux
// types keys and resizes the window, the pane shows framed windows, names and scrolled text,
// Ctrl-Z gives the terminal back until the demo is continued, and after SIGTERM, Ctrl-C or q
// the pane is back in normal mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace {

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

// Polls `done` every 10 ms for at most `limit_ms`.
bool wait_for(const std::function<bool()> &done, int limit_ms = 5000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class DemoInTmux : public ::testing::Test {
  protected:
    void SetUp() override {
        bool ok = false;
        run("tmux -V 2>/dev/null", &ok);
        if (!ok) GTEST_SKIP() << "tmux is not installed";
        socket_ = "tessella-demo-" + std::to_string(getpid());
    }
    // Starts the demo with `args` in a 90 x 30 pane; `env` comes before the command.
    void start(const std::string &args = "long.txt short.txt", const std::string &env = "") {
        bool ok = false;
        std::string command = std::string("cd ") + TESSELLA_DEMO_FILES + " && " + env +
                              " TERM=xterm-256color " + TESSELLA_DEMO_PATH + " " + args +
                              "; echo demo-ended; sleep 30";
        run(tmux("new-session -d -x 90 -y 30 \"" + command + "\""), &ok);
        ASSERT_TRUE(ok) << "tmux did not start";
    }
    // The pid of the pane's shell, the demo's parent.
    std::string shell_pid() const {
        std::string shell = run(tmux("display -p '#{pane_pid}'"));
        while (!shell.empty() && shell.back() == '\n') shell.pop_back();
        return shell;
    }
    void TearDown() override {
        if (!socket_.empty()) run(tmux("kill-server") + " 2>/dev/null");
    }

    std::string tmux(const std::string &args) const {
        return "LC_ALL=C.UTF-8 tmux -L " + socket_ + " -f /dev/null " + args;
    }
    std::string capture() const { return run(tmux("capture-pane -p")); }
    bool shows(const std::string &text) const { return capture().find(text) != std::string::npos; }
    void keys(const std::string &names) const { run(tmux("send-keys " + names)); }
    std::string alternate_on() const { return run(tmux("display -p '#{alternate_on}'")); }

    std::string socket_;
};

TEST_F(DemoInTmux, ShowsFramedWindowsScrollsAndQuits) {
    start();
    ASSERT_TRUE(wait_for([&] { return shows("╔ short.txt ═"); })) << capture();
    EXPECT_TRUE(shows("╔ long.txt ═")) << capture();
    EXPECT_TRUE(shows("Window: short.txt")) << capture();
    keys("Tab");
    ASSERT_TRUE(wait_for([&] { return shows("Window: long.txt"); })) << capture();
    keys("Down Down Down");
    EXPECT_TRUE(wait_for([&] { return shows("║line 04: the quick"); })) << capture();
    keys("F1");
    EXPECT_TRUE(wait_for([&] { return shows("F10, Esc"); })) << capture();
    keys("Escape");
    ASSERT_TRUE(wait_for([&] { return shows("demo-ended"); })) << capture();
    EXPECT_EQ("0\n", alternate_on());
}

TEST_F(DemoInTmux, TerminateGivesTheTerminalBack) {
    start();
    ASSERT_TRUE(wait_for([&] { return shows("╔ long.txt ═"); })) << capture();
    EXPECT_EQ("1\n", alternate_on());
    // The pane's shell is the demo's parent: only this pane's demo gets the signal.
    run("pkill -TERM -P " + shell_pid());
    ASSERT_TRUE(wait_for([&] { return shows("demo-ended"); })) << capture();
    EXPECT_EQ("0\n", alternate_on());
    EXPECT_FALSE(shows("╔ long.txt")) << capture();
}

// The screen is the whole pane, and follows it when the pane changes size: the status line
// stays in the last row but one.
TEST_F(DemoInTmux, FillsTheTerminalAndFollowsItsSize) {
    start();
    ASSERT_TRUE(wait_for([&] { return shows("╔ short.txt ═"); })) << capture();
    auto row_has = [&](size_t row, const std::string &text) {
        std::string all = capture();
        size_t at = 0;
        for (size_t r = 1; r < row && at != std::string::npos; ++r) {
            at = all.find('\n', at);
            if (at != std::string::npos) ++at;
        }
        if (at == std::string::npos) return false;
        return all.substr(at, all.find('\n', at) - at).find(text) != std::string::npos;
    };
    EXPECT_TRUE(wait_for([&] { return row_has(29, "Window: short.txt"); })) << capture();
    run(tmux("resize-window -x 110 -y 40"));
    EXPECT_TRUE(wait_for([&] { return row_has(39, "Window: short.txt"); })) << capture();
    keys("Tab F5");  // long.txt, longer than the screen, zoomed
    EXPECT_TRUE(wait_for([&] { return row_has(1, "╔ long.txt ═") && row_has(40, "╚"); }))
        << capture();
    keys("q");
    ASSERT_TRUE(wait_for([&] { return shows("demo-ended"); })) << capture();
}

// Under --ansi on a UTF-8 locale the library's own ANSI output writes UTF-8, so the frames are
// line drawing and not code page 437 bytes.
TEST_F(DemoInTmux, AnsiDrawsUtf8OnAUtf8Locale) {
    start("--ansi long.txt short.txt", "LC_ALL=C.UTF-8");
    ASSERT_TRUE(wait_for([&] { return shows("╔ short.txt ═"); })) << capture();
    EXPECT_TRUE(shows("╔ long.txt ═")) << capture();
    keys("Escape");
    ASSERT_TRUE(wait_for([&] { return shows("demo-ended"); })) << capture();
}

// Ctrl-Z stops the demo with the terminal given back; `fg` continues it, and it takes the
// terminal again and repaints. Ctrl-C then quits. Job control needs a shell that has it: an
// interactive bash in the pane, which is given the command as typed keys.
TEST_F(DemoInTmux, CtrlZSuspendsAndCtrlCQuits) {
    bool ok = false;
    run(tmux("new-session -d -x 90 -y 30 \"env PS1='shell> ' bash --norc --noprofile -i\""), &ok);
    ASSERT_TRUE(ok) << "tmux did not start";
    ASSERT_TRUE(wait_for([&] { return shows("shell>"); })) << capture();
    run(tmux(std::string("send-keys -l 'cd ") + TESSELLA_DEMO_FILES + " && TERM=xterm-256color " +
             TESSELLA_DEMO_PATH + " long.txt short.txt'"));
    keys("Enter");
    ASSERT_TRUE(wait_for([&] { return shows("╔ short.txt ═"); })) << capture();
    keys("C-z");
    ASSERT_TRUE(wait_for([&] { return alternate_on() == "0\n" && shows("Stopped"); })) << capture();
    run(tmux("send-keys -l fg"));
    keys("Enter");
    ASSERT_TRUE(wait_for([&] { return alternate_on() == "1\n" && shows("╔ short.txt ═"); }))
        << capture();
    keys("C-c");
    ASSERT_TRUE(wait_for([&] { return alternate_on() == "0\n"; })) << capture();
    EXPECT_FALSE(shows("╔ short.txt")) << capture();
}

}  // namespace
