// The demo driven headless by scripts: each key and mouse action, checked on the final screen
// that the demo prints as text (line drawing as + - = |, shades as #, arrows as ^ v < >).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Expect {
    int row;               // 1-based screen row
    std::string text;      // found in that row
    bool present = true;   // false: must not be found there
};

struct DemoCase {
    const char *name;
    const char *files;     // arguments after the options
    const char *script;
    std::vector<Expect> expect;
};

std::vector<std::string> run_demo(const DemoCase &c) {
    std::string script = testing::TempDir() + "/demo_" + c.name + ".script";
    std::ofstream(script) << c.script;
    std::string command = std::string("cd ") + TESSELLA_DEMO_FILES + " && " + TESSELLA_DEMO_PATH +
                          " --headless --script " + script + " " + c.files + " 2>&1";
    std::vector<std::string> rows;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return rows;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        rows.push_back(text);
    }
    pclose(pipe);
    return rows;
}

std::string screen(const std::vector<std::string> &rows) {
    std::string all;
    for (size_t i = 0; i < rows.size(); ++i) all += std::to_string(i + 1) + ": " + rows[i] + "\n";
    return all;
}

// long.txt opens at frame (3, 2) with a 56 x 12 interior, short.txt on top at (9, 4), 20 x 8.
const DemoCase kCases[] = {
    {"opens_files", "long.txt short.txt", "",
     {{2, "+ long.txt ="}, {3, "|line 01: the quick"}, {4, "+ short.txt ="}, {5, "|alpha"},
      {24, "Window: short.txt"}}},
    {"scroll_keys", "long.txt", "100 key Down\n200 key Down\n300 key PgDn\n400 key Right\n",
     {{3, "|ine 13: the quick"}}},
    {"scroll_arrows", "long.txt",
     "100 mouse press 60 14\n150 mouse release 60 14\n300 mouse press 60 14\n"
     "350 mouse release 60 14\n",
     {{3, "|line 03: the quick"}}},
    {"help_opens_and_closes", "long.txt", "100 key F1\n", {{16, "F10, Esc"}}},
    {"help_closes_again", "long.txt", "100 key F1\n200 key F1\n", {{16, "F10, Esc", false}}},
    {"tab_cycles", "long.txt short.txt", "100 key Tab\n",
     {{4, "short.txt", false}, {24, "Window: long.txt"}}},
    {"zoom_and_back", "long.txt short.txt", "100 key Tab\n200 key F5\n",
     {{1, "+ long.txt ="}, {3, "|line 02"}}},
    {"unzoom", "long.txt short.txt", "100 key Tab\n200 key F5\n300 key F5\n",
     {{2, "+ long.txt ="}, {1, "long.txt", false}}},
    {"hide_and_show", "long.txt short.txt", "100 key F4\n",
     {{4, "short.txt", false}, {5, "|line 03"}}},
    {"show_again", "long.txt short.txt", "100 key F4\n200 key F4\n300 key F6\n",
     {{4, "+ short.txt"}}},
    {"split_tile", "long.txt", "100 key F2\n", {{24, "Tile: 1"}, {8, "+<#"}, {15, "long.txt"}}},
    {"close_tile", "long.txt", "100 key F2\n200 key F3\n",
     {{24, "Tile: 0"}, {8, "+<#", false}, {15, "long.txt", false}}},
    {"swap_top_two", "long.txt short.txt", "100 key F6\n",
     {{4, "short.txt", false}, {24, "Window: long.txt"}}},
    {"styles", "long.txt", "100 key F7\n", {{2, "+ long.txt -"}}},
    {"open_with_editor", "long.txt", "100 key F8\n200 type short.txt\n300 key Enter\n",
     {{3, "+ short.txt ="}, {4, "|alpha"}}},
    {"suspend_counter", "long.txt", "100 key F9\n", {{3, "counter  50"}}},
    {"quit", "long.txt", "100 key Esc\n200 key F1\n", {{16, "F10, Esc", false}}},
    {"drag_top_bar_moves", "long.txt",
     "100 mouse press 12 2\n200 mouse drag 14 3\n300 mouse drag 17 5\n400 mouse release 17 5\n",
     {{5, "     + long.txt ="}, {6, "|line 01"}}},
    {"drag_corner_sizes", "long.txt",
     "100 mouse press 60 15\n200 mouse drag 50 12\n300 mouse release 50 12\n",
     {{12, "+<"}, {13, "line", false}}},
    {"click_raises", "long.txt short.txt", "100 mouse press 5 3\n150 mouse release 5 3\n",
     {{24, "Window: long.txt"}, {4, "short.txt", false}}},
    {"double_click_zooms", "long.txt",
     "100 mouse press 12 2\n150 mouse release 12 2\n200 mouse press 12 2\n250 mouse release 12 2\n",
     {{1, "+ long.txt ="}}},
    {"thumbwheel_jumps", "long.txt",
     "100 mouse press 60 4\n200 mouse drag 60 14\n300 mouse release 60 14\n",
     {{3, "|line 49"}}},
    {"status_names_the_element", "long.txt", "100 mouse press 60 3\n150 mouse release 60 3\n",
     {{24, "Mouse: scroll up"}}},
};

class DemoHeadless : public testing::TestWithParam<DemoCase> {};

TEST_P(DemoHeadless, FinalScreen) {
    const DemoCase &c = GetParam();
    std::vector<std::string> rows = run_demo(c);
    ASSERT_GE(rows.size(), 25u) << screen(rows);
    for (const Expect &e : c.expect) {
        bool found = rows[static_cast<size_t>(e.row - 1)].find(e.text) != std::string::npos;
        EXPECT_EQ(e.present, found) << "row " << e.row << (e.present ? " lacks " : " has ") << '"'
                                    << e.text << "\"\n" << screen(rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, DemoHeadless, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DemoCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
