// The demo driven headless by scripts: each key and mouse action, checked on the final screen
// that the demo prints as text (line drawing as + - = |, shades as #, arrows as ^ v < >), on
// what it says on standard error and on its exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../examples/demo/styles.h"

namespace {

struct Expect {
    int row;               // 1-based screen row
    std::string text;      // found in that row
    bool present = true;   // false: must not be found there
};

struct DemoCase {
    const char *name;
    const char *files;     // arguments after the options; "@/" names the generated files
    const char *script;
    std::vector<Expect> expect;
    const char *stderr_has = nullptr;  // found in what the demo says on standard error
    const char *svg_has = nullptr;     // found in the final screen's SVG picture (--shot)
};

struct DemoRun {
    std::vector<std::string> rows;  // standard output, line by line
    std::string err;                // standard error
    int exit_code = -1;
};

// The files the tests make themselves, in the test's temporary directory.
std::string generated(const std::string &name) { return testing::TempDir() + "/demo_gen_" + name; }

std::string with_generated(std::string args) {
    for (size_t at; (at = args.find("@/")) != std::string::npos;)
        args.replace(at, 2, generated(""));
    return args;
}

std::string read_all(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the demo from the directory of the test files with `args`.
DemoRun run_args(const std::string &name, const std::string &args) {
    DemoRun r;
    std::string err = testing::TempDir() + "/demo_" + name + ".err";
    std::string command = std::string("cd ") + TESSELLA_DEMO_FILES + " && " + TESSELLA_DEMO_PATH +
                          " " + with_generated(args) + " 2>" + err;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        r.rows.push_back(text);
    }
    int status = pclose(pipe);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = read_all(err);
    return r;
}

DemoRun run_demo(const DemoCase &c) {
    std::string script = testing::TempDir() + "/demo_" + c.name + ".script";
    std::ofstream(script) << c.script;
    std::string shot = c.svg_has ? " --shot " + testing::TempDir() + "/demo_" + c.name + ".svg" : "";
    return run_args(c.name, "--headless --script " + script + shot + " " + c.files);
}

std::string screen(const std::vector<std::string> &rows) {
    std::string all;
    for (size_t i = 0; i < rows.size(); ++i) all += std::to_string(i + 1) + ": " + rows[i] + "\n";
    return all;
}

// long.txt (60 lines) opens at frame (3, 2) with a 56 x 12 interior, short.txt (8 lines) on
// top at (9, 4), 20 x 8; the status line is the screen's last row but one.
const DemoCase kCases[] = {
    {"opens_files", "long.txt short.txt", "",
     {{2, "+ long.txt ="}, {3, "|line 01: the quick"}, {4, "+ short.txt ="}, {5, "|alpha"},
      {24, "Window: short.txt"}}},
    // PgDn moves by the viewport's height (12 rows).
    {"scroll_keys", "long.txt", "100 key Down\n200 key Down\n300 key PgDn\n400 key Right\n",
     {{3, "|ine 15: the quick"}}},
    {"scroll_arrows", "long.txt",
     "100 mouse press 60 14\n150 mouse release 60 14\n300 mouse press 60 14\n"
     "350 mouse release 60 14\n",
     {{3, "|line 03: the quick"}}},
    {"help_opens_and_closes", "long.txt", "100 key F1\n", {{18, "F10, Esc, q"}}},
    {"help_closes_again", "long.txt", "100 key F1\n200 key F1\n", {{18, "F10, Esc", false}}},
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
    // F9 counts in a tile of its own below the text, not over it.
    {"suspend_counter", "long.txt", "100 key F9\n",
     {{14, "counter  50 of 50"}, {3, "counter", false}, {3, "|line 01"}}},
    {"quit", "long.txt", "100 key Esc\n200 key F1\n", {{18, "F10, Esc", false}}},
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
    // The thumb's last cell is the file's end.
    {"thumbwheel_jumps", "long.txt",
     "100 mouse press 60 4\n200 mouse drag 60 14\n300 mouse release 60 14\n",
     {{3, "|line 49"}, {14, "|line 60"}, {24, "line 60 of 60"}}},
    {"status_names_the_element", "long.txt", "100 mouse press 60 3\n150 mouse release 60 3\n",
     {{24, "Mouse: scroll up"}}},

    // Failures are said in the status line, never by the library's prompt.
    {"last_tile_stays", "long.txt", "100 key F3\n",
     {{24, "a window keeps its last tile"}, {3, "|line 01"}}},
    {"no_room_to_split", "long.txt", "100 key F2\n200 key F2\n300 key F2\n400 key F2\n",
     {{24, "no room for another tile"}}},
    {"many_short_lines", "@/many.txt", "100 key End\n",
     {{2, "+ demo_gen_many.txt ="}, {14, "|short line 1639"}, {24, "line 1639 of 1639"}}},

    // Files that cannot be shown.
    {"missing_file_named", "nothere.txt long.txt", "",
     {{24, "nothere.txt: No such file or directory"}, {2, "+ long.txt ="}},
     "nothere.txt: No such file or directory"},
    {"directory_named", "../files long.txt", "",
     {{24, "files: is a directory"}, {2, "+ long.txt ="}}, "files: is a directory"},
    {"nothing_to_show_opens_the_help", "nothere.txt", "", {{18, "F10, Esc, q"}},
     "nothere.txt: No such file or directory"},
    {"f8_missing_file", "long.txt short.txt", "100 key F8\n200 type nothere.txt\n300 key Enter\n",
     {{24, "nothere.txt: No such file or directory"}, {24, "Window: short.txt"},
      {4, "+ short.txt ="}}},
    {"f8_directory", "long.txt short.txt", "100 key F8\n200 type ..\n300 key Enter\n",
     {{24, "..: is a directory"}, {24, "Window: short.txt"}}},

    // Zoom: scrolling keeps it, unzooming keeps the place.
    {"zoomed_scrolls", "long.txt short.txt", "100 key Tab\n200 key F5\n300 key Down\n400 key Down\n",
     {{1, "+ long.txt ="}, {2, "|line 03"}}},
    {"zoomed_scroll_kept_after_unzoom", "long.txt short.txt",
     "100 key Tab\n200 key F5\n300 key Down\n400 key Down\n500 key Down\n600 key F5\n",
     {{2, "+ long.txt ="}, {3, "|line 04"}, {1, "long.txt", false}}},
    {"zoomed_end", "long.txt", "100 key F5\n200 key End\n",
     {{1, "+ long.txt ="}, {24, "|line 60"}}},
    {"zoomed_wheel", "long.txt", "100 key F5\n200 wheel 0 1 30 10\n",
     {{1, "+ long.txt ="}, {2, "|line 04"}}},

    // Resizing: the status line stays at the bottom, windows on the screen, a zoom fills it.
    {"resize_larger", "long.txt short.txt", "100 resize 100 30\n",
     {{29, "Window: short.txt"}, {24, "Window", false}, {2, "+ long.txt ="}}},
    {"resize_smaller", "short.txt", "100 resize 50 16\n",
     {{15, "Window: short.txt"}, {2, "+ short.txt ="}, {16, "short", false}}},
    {"resize_smaller_keeps_windows_on_screen", "long.txt", "100 resize 50 16\n",
     {{15, "+<#"}, {2, "+ long.txt ="}}},
    {"resize_zoomed", "long.txt", "100 key F5\n200 resize 100 30\n",
     {{1, "+ long.txt ="}, {30, "+<#"}, {1, "=+"}}},
    {"resize_zoomed_then_unzoom", "long.txt", "100 key F5\n200 resize 100 30\n300 key F5\n",
     {{29, "Window: long.txt"}, {2, "+ long.txt ="}}},

    // What viewers do.
    {"end_key", "long.txt", "100 key End\n",
     {{14, "|line 60"}, {3, "|line 49"}, {24, "line 60 of 60, column 1"}}},
    {"home_key", "long.txt", "100 key End\n200 key Home\n", {{3, "|line 01"}}},
    {"page_down_up", "long.txt", "100 key PgDn\n200 key PgDn\n300 key PgUp\n",
     {{3, "|line 13"}, {24, "line 24 of 60"}}},
    {"wheel_scrolls_window_under_pointer", "long.txt short.txt", "100 wheel 0 2 50 6\n",
     {{3, "|line 07"}, {24, "Window: short.txt"}, {5, "|alpha"}}},
    {"wheel_up", "long.txt", "100 wheel 0 3 50 6\n200 wheel 0 -1 50 6\n", {{3, "|line 07"}}},
    {"track_click_pages_down", "long.txt", "100 mouse press 60 10\n150 mouse release 60 10\n",
     {{3, "|line 13"}}},
    {"track_click_pages_up", "long.txt",
     "100 key End\n200 mouse press 60 5\n250 mouse release 60 5\n", {{3, "|line 37"}}},
    {"held_arrow_repeats", "long.txt", "100 mouse press 60 14\n1100 mouse release 60 14\n",
     {{3, "|line 1"}, {3, "|line 02", false}}},
    {"search", "long.txt", "100 key /\n200 type line 30\n300 key Enter\n",
     {{3, "|line 30"}, {24, "found \"line 30\" in line 30"}}},
    {"search_again", "long.txt", "100 key /\n200 type line 3\n300 key Enter\n400 key n\n500 key n\n",
     {{3, "|line 32"}}},
    {"search_wraps", "long.txt", "100 key End\n200 key /\n300 type line 02\n400 key Enter\n",
     {{3, "|line 02"}}},
    {"search_not_found", "long.txt", "100 key /\n200 type zebra\n300 key Enter\n",
     {{24, "not found: zebra"}, {3, "|line 01"}}},
    // Keys after the one that quits are not read.
    {"q_quits", "long.txt", "100 key q\n200 key Down\n", {{3, "|line 01"}}},
    {"ctrl_c_quits", "long.txt", "100 key 0x2E03\n200 key Down\n", {{3, "|line 01"}}},

    // The tour.
    {"f6_needs_two_windows", "long.txt", "100 key F6\n", {{24, "F6 swaps two windows"}}},
    {"f6_keeps_the_status_line_out", "long.txt", "100 key F6\n200 key Down\n",
     {{24, "Window: long.txt"}, {3, "|line 02"}}},
    // The top window is hidden; Tab raises the lowest shown window each time, never the hidden one.
    {"tab_skips_hidden", "long.txt short.txt @/many.txt",
     "100 key F4\n200 key Tab\n300 key Tab\n400 key Tab\n500 key Tab\n",
     {{6, "demo_gen_many", false}, {24, "Window: short.txt"}}},
    {"counter_counts_while_keys_are_read", "long.txt", "100 key F9\n1150 key Esc\n",
     {{14, "counter  1"}, {14, "done", false}, {3, "counter", false}}},
    {"counter_closes", "long.txt", "100 key F9\n200 key F9\n",
     {{14, "counter", false}, {14, "|line 12"}}},

    // Files of any size and shape. big.txt: 200,000 lines; the thumb travels rows 4 to 13 of
    // the track (9 steps), so row 9 is 5/9 of the way. At 5000 ms the file is indexed.
    {"big_end", "@/big.txt", "100 key End\n",
     {{14, "|big 200000"}, {3, "|big 199989"}, {24, "line 200000 of 200000"}}},
    {"big_thumb_to_the_end", "@/big.txt",
     "100 mouse press 60 4\n200 mouse drag 60 9\n300 mouse drag 60 14\n400 mouse release 60 14\n",
     {{14, "|big 200000"}, {24, "line 200000 of 200000"}}},
    {"big_thumb_to_the_middle", "@/big.txt",
     "5000 mouse press 60 4\n5100 mouse drag 60 9\n5200 mouse release 60 9\n",
     {{3, "|big 111105"}, {24, "line 111116 of 200000"}}},
    // Read at once, before any idle step: the count is of the lines indexed so far.
    {"big_index_grows", "@/big.txt", "0 key Esc\n", {{24, "+, column 1"}, {3, "|big 000001"}}},
    // 450 rows down: past the part of the file the virtual screen held.
    {"big_wheel_past_the_virtual_screen", "@/big.txt", "100 wheel 0 150 50 6\n200 key Up\n",
     {{3, "|big 000450"}, {24, "line 461 of 200000"}}},
    {"big_pages", "@/big.txt", "100 key PgDn\n200 key PgDn\n300 key Down\n",
     {{3, "|big 000026"}, {24, "line 37 of"}}},
    {"big_end_then_home", "@/big.txt", "100 key End\n200 key Home\n",
     {{3, "|big 000001"}, {24, "line 12 of 200000"}}},
    {"big_end_then_up", "@/big.txt", "100 key End\n200 key PgUp\n300 key Up\n",
     {{3, "|big 199976"}}},
    {"big_search", "@/big.txt", "100 key /\n200 type big 150000\n300 key Enter\n",
     {{3, "|big 150000"}, {24, "found \"big 150000\" in line 150000"}}},
    {"big_zoomed_end", "@/big.txt", "100 key F5\n200 key End\n",
     {{1, "+ demo_gen_big.txt ="}, {24, "|big 200000"}}},
    // A window of 3 rows: the horizontal thumb is in row 6, its track from column 5 to 58.
    {"long_line_scrolls_to_its_end", "@/wide.txt",
     "100 mouse press 5 6\n200 mouse drag 30 6\n300 mouse drag 58 6\n400 mouse release 58 6\n",
     {{3, "END^"}, {24, "line 2 of 2, column 99894"}}},
    {"long_line_right_arrow", "@/wide.txt", "100 key Right\n200 key Right\n",
     {{3, "|art-abcdefghij"}, {4, "|cond line"}}},
    {"long_line_is_one_line", "@/wide.txt", "", {{4, "|second line"}, {24, "line 2 of 2"}}},
    {"binary_shown_whole", "@/binary.bin", "",
     {{3, "|abc def"}, {4, "|after the nul"}}, nullptr, "def☺☻←"},
    {"utf8_and_tabs", "@/utf8.txt", "",
     {{3, "|caf. . na.ve"}, {4, "|a       b"}}, nullptr, "café ☺ naïve"},
};

class DemoHeadless : public testing::TestWithParam<DemoCase> {
  protected:
    // ctest runs each case in a process of its own, at the same time as others: each file is
    // written under a name of its own and then renamed, so that no case reads a file half
    // written.
    static void write_generated(const std::string &name, const std::string &content) {
        std::string part = generated(name) + ".part" + std::to_string(getpid());
        std::ofstream(part, std::ios::binary) << content;
        std::rename(part.c_str(), generated(name).c_str());
    }
    static void SetUpTestSuite() {
        std::string many, big, wide = "start-";
        for (int i = 1; i <= 1639; ++i) many += "short line " + std::to_string(i) + "\n";
        char line[96];
        for (int i = 1; i <= 200000; ++i) {
            std::snprintf(line, sizeof line, "big %06d: the quick brown fox jumps over the lazy dog again\n", i);
            big += line;
        }
        for (int i = 0; i < 9994; ++i) wide += "abcdefghij";
        write_generated("many.txt", many);
        write_generated("big.txt", big);
        write_generated("wide.txt", wide + "END\nsecond line\n");
        write_generated("binary.bin", std::string("abc\0def\x01\x02\x1b\nafter the nul\n", 25));
        write_generated("utf8.txt", "caf\u00e9 \u263a na\u00efve\na\tb\n");
    }
};

TEST_P(DemoHeadless, FinalScreen) {
    const DemoCase &c = GetParam();
    DemoRun r = run_demo(c);
    ASSERT_GE(r.rows.size(), 3u) << screen(r.rows) << r.err;
    EXPECT_EQ(0, r.exit_code) << r.err;
    for (const Expect &e : c.expect) {
        ASSERT_LE(static_cast<size_t>(e.row), r.rows.size()) << screen(r.rows);
        bool found = r.rows[static_cast<size_t>(e.row - 1)].find(e.text) != std::string::npos;
        EXPECT_EQ(e.present, found) << "row " << e.row << (e.present ? " lacks " : " has ") << '"'
                                    << e.text << "\"\n" << screen(r.rows);
    }
    for (const std::string &row : r.rows) EXPECT_EQ(std::string::npos, row.find("Press Ctrl-C")) << screen(r.rows);
    if (c.stderr_has) {
        EXPECT_NE(std::string::npos, r.err.find(c.stderr_has)) << r.err;
    } else {
        EXPECT_EQ("", r.err);
    }
    if (c.svg_has) {
        std::string svg = read_all(testing::TempDir() + "/demo_" + c.name + ".svg");
        EXPECT_NE(std::string::npos, svg.find(c.svg_has)) << svg;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, DemoHeadless, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DemoCase> &info) {
                             return std::string(info.param.name);
                         });

// The command line: what is printed where, and the exit code.
struct CommandCase {
    const char *name;
    const char *args;
    const char *script;      // written to SCRIPT, which args may name
    int exit_code;
    const char *out_has;     // in standard output, or nullptr
    const char *err_has;     // in standard error, or nullptr
};

const CommandCase kCommands[] = {
    {"help", "--help", "", 0, "usage: tessella-demo", nullptr},
    {"unknown_option", "--bogus long.txt", "", 2, nullptr, "usage: tessella-demo"},
    {"script_without_file", "--headless --script", "", 2, nullptr, "usage: tessella-demo"},
    {"shot_unwritable", "--headless --script SCRIPT --shot /nonexistent/dir/shot.svg long.txt",
     "100 key F1\n", 1, nullptr, "cannot write /nonexistent/dir/shot.svg"},
    {"bad_script_line", "--headless --script SCRIPT long.txt", "100 key F1\n# fine\n200 kye F2\n", 2,
     nullptr, ":3: cannot read"},
    {"bad_key_name", "--headless --script SCRIPT long.txt", "100 key Nokey\n", 2, nullptr,
     ":1: cannot read"},
    {"bad_mouse_line", "--headless --script SCRIPT long.txt", "\n100 mouse press 3\n", 2, nullptr,
     ":2: cannot read"},
    {"missing_script", "--headless --script /nonexistent/script long.txt", "", 2, nullptr,
     "cannot read /nonexistent/script"},
    {"shot_written", "--headless --script SCRIPT --shot SHOT long.txt", "100 key F1\n", 0,
     "+ long.txt", nullptr},
};

class DemoCommandLine : public testing::TestWithParam<CommandCase> {};

TEST_P(DemoCommandLine, ExitCodeAndOutput) {
    const CommandCase &c = GetParam();
    std::string script = testing::TempDir() + "/demo_cmd_" + c.name + ".script";
    std::string shot = testing::TempDir() + "/demo_cmd_" + c.name + ".svg";
    std::ofstream(script) << c.script;
    std::string args = c.args;
    for (size_t at; (at = args.find("SCRIPT")) != std::string::npos;) args.replace(at, 6, script);
    for (size_t at; (at = args.find("SHOT")) != std::string::npos;) args.replace(at, 4, shot);
    DemoRun r = run_args(std::string("cmd_") + c.name, args);
    std::string out = screen(r.rows);
    EXPECT_EQ(c.exit_code, r.exit_code) << out << r.err;
    if (c.out_has) {
        EXPECT_NE(std::string::npos, out.find(c.out_has)) << out;
    }
    if (c.err_has) {
        EXPECT_NE(std::string::npos, r.err.find(c.err_has)) << r.err;
    }
    if (c.exit_code == 0 && std::string(c.args).find("SHOT") != std::string::npos) {
        EXPECT_NE(std::string::npos, read_all(shot).find("<svg"));
    }
}

INSTANTIATE_TEST_SUITE_P(Options, DemoCommandLine, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<CommandCase> &info) {
                             return std::string(info.param.name);
                         });

// F7's colour sets on a terminal of 8 colours, where a bright foreground shows as its dark
// colour in bold and a bright background as its dark colour: no set may show text in its
// background's colour, nor light text on a light background or dark text on a dark one.
bool light_on_eight_colours(int colour, bool foreground) {
    if (foreground && colour >= 8) return true;  // bold: brightened on most terminals
    switch (colour & 7) {
        case 2: case 3: case 6: case 7: return true;  // green, cyan, brown, white
        default: return false;                        // black, blue, red, magenta
    }
}

TEST(DemoStyles, EveryColourSetIsLegibleOnEightColours) {
    ASSERT_GE(DEMO_STYLE_COUNT, 2);
    for (int i = 0; i < DEMO_STYLE_COUNT; ++i) {
        const demo_style &s = demo_styles[i];
        for (uint8_t attr : {s.active, s.inactive, s.active_tile, s.inactive_tile}) {
            int fg = attr & 15, bg = attr >> 4;
            SCOPED_TRACE("set " + std::to_string(i) + " attribute " + std::to_string(attr));
            EXPECT_LT(bg, 8) << "a bright background shows dark on 8 colours";
            EXPECT_NE(fg & 7, bg & 7) << "text in its background's colour";
            EXPECT_NE(light_on_eight_colours(fg, true), light_on_eight_colours(bg, false));
        }
        EXPECT_GE(s.box, 0);
        EXPECT_LE(s.box, 4);
    }
}

}  // namespace
