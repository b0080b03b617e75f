// The demo end to end in a real terminal: it runs in a tmux pane of a fixed size on a private
// server, tmux types keys, the pane shows framed windows, names and scrolled text, and after
// SIGTERM the pane is back in normal mode.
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
        std::string command = std::string("cd ") + TESSELLA_DEMO_FILES + " && TERM=xterm-256color " +
                              TESSELLA_DEMO_PATH + " long.txt short.txt; echo demo-ended; sleep 30";
        run(tmux("new-session -d -x 90 -y 30 \"" + command + "\""), &ok);
        ASSERT_TRUE(ok) << "tmux did not start";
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
    ASSERT_TRUE(wait_for([&] { return shows("╔ long.txt ═"); })) << capture();
    EXPECT_EQ("1\n", alternate_on());
    // The pane's shell is the demo's parent: only this pane's demo gets the signal.
    std::string shell = run(tmux("display -p '#{pane_pid}'"));
    while (!shell.empty() && shell.back() == '\n') shell.pop_back();
    run("pkill -TERM -P " + shell);
    ASSERT_TRUE(wait_for([&] { return shows("demo-ended"); })) << capture();
    EXPECT_EQ("0\n", alternate_on());
    EXPECT_FALSE(shows("╔ long.txt")) << capture();
}

}  // namespace
