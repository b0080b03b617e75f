// The six scenarios of the comparison run, shared by the two libraries' sides and by the
// driver that checks their pictures: the contents of the windows, the typed text, the
// pad's cells, and the recorder that marks where each update's bytes end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

enum class Scenario : int { open, drag, raise, type_chars, type_lines, scroll, zoom };
constexpr int kScenarios = 7;
constexpr const char *kScenarioNames[kScenarios] = {"S1 open",  "S2 drag",   "S3 raise",
                                                   "S4a type", "S4b type",  "S5 scroll",
                                                   "S6 zoom"};

// The screen and the window stack of S1: window i's frame at (2 + 4i, 1 + i), 32 x 12 cells.
constexpr int kCols = 80, kRows = 25;
constexpr int kWindows = 12;
constexpr int kInnerCols = 30, kInnerRows = 10;
constexpr int frame_col(int i) { return 2 + 4 * i; }
constexpr int frame_row(int i) { return 1 + i; }

// S2: window 11 one column left per step, then back.
constexpr int kDragSteps = 40;
// S3: every window raised in turn, this many rounds.
constexpr int kRaiseRounds = 2;
// S4: the typed text and the window it goes into.
constexpr int kTypeWindow = 5;
constexpr int kTextLength = 20000;
// S5: the pad window on top and its virtual screen.
constexpr int kPadRows = 500, kPadCols = 65;
constexpr int kPadFrameCol = 5, kPadFrameRow = 3, kPadInnerCols = 60, kPadInnerRows = 15;
constexpr int kPadSteps = 200;
constexpr const char *kPadTitle = " Pad 65x500 ";
constexpr int kPadLabel = 8;  // columns of the "row %03d " label
// S6: zoom and restore, this many times.
constexpr int kZoomRounds = 10;
// Window 11 zooms to the full screen: its virtual screen is the full interior.
constexpr int kZoomRows = kRows - 2, kZoomCols = kCols - 2;

// Colours as the terminal numbers them (ANSI): the picture both libraries draw.
constexpr int kBlack = 0, kBlue = 4, kCyan = 6, kWhite = 7, kBrightWhite = 15;

// Window i's title, " Window i ".
void title(int i, char out[16]) noexcept;
// Line j of window i: "window i line j " padded to 30 characters with letters.
void line(int i, int j, char out[kInnerCols + 1]) noexcept;
// The 20 000 characters typed in S4.
const char *typed_text() noexcept;
// Cell (row, col) of the pad: its character, and whether it is black on cyan (else white
// on blue).
char pad_char(int row, int col) noexcept;
bool pad_cyan(int row, int col) noexcept;

// Marks the end of each update in the output, so that the driver can replay the stream one
// screen at a time. The output is a file in memory: its size after an update is where that
// update's bytes end.
struct Recorder {
    int fd = -1;
    bool record = true;  // off under callgrind: nothing but the work is counted
    size_t updates = 0;
    long start = 0;  // bytes of the set-up
    long ends[kTextLength + 64] = {};
    long cpu_ns = 0;

    void begin() noexcept;
    void update() noexcept;
    void end() noexcept;
};

// The measured part of a scenario, called through the one function that callgrind counts.
using Work = void (*)(void *context);
extern "C" void bench_measured_region(Work work, void *context);

// One library's side: sets up (S1 first for the others, not measured), then runs the
// scenario's measured part through bench_measured_region.
void run_tessella(Scenario s, bool utf8, Recorder &recorder) noexcept;
void run_ncurses(Scenario s, bool utf8, Recorder &recorder) noexcept;

// A child run: sets the locale of the mode (C.UTF-8 or C), runs one library's side with a
// recorder writing to `data_fd`, and leaves the recorder in `report_fd`. 0 when it went well.
enum Library : int { kTessella = 0, kNcurses = 1 };
using Side = void (*)(Scenario s, bool utf8, Recorder &recorder) noexcept;
int run_child(Side side, Scenario s, bool utf8, int data_fd, int report_fd, bool record);
// The same from the arguments "--child LIB SCENARIO UTF8 DATA_FD REPORT_FD RECORD".
int child_main(int argc, char **argv, Side side);

}  // namespace bench
