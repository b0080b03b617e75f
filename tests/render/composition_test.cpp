// The displayed screen against the composition oracle (a full recomposition worked out from
// the records alone): the oracle agrees with the library's own recomposition, it changes
// nothing, the pictures that calls have been seen to leave wrong, and long random sessions on
// screens of several sizes, checked after every call.
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/heap.h"
#include "support/call_sequence.h"
#include "support/composition_oracle.h"
#include "support/fixture.h"
#include "support/invariants.h"
#include "support/oracle_checks.h"
#include "support/records.h"
#include "support/seeded_bytes.h"
#include "support/session_steps.h"
#include "tessella_platform.h"

namespace {

using ts::test::screen_matches_oracle;

// A background picture that differs from cell to cell, so that a cell left from a window, or
// blanked where the background belongs, shows.
void paint_background() {
    for (int row = 1; row <= physical_rows; ++row)
        for (int col = 1; col <= physical_columns; ++col) {
            size_t at = (static_cast<size_t>(row - 1) * static_cast<size_t>(physical_columns) +
                         static_cast<size_t>(col - 1)) * 2;
            screen_buffer[at] = static_cast<uint8_t>('a' + (col + 2 * row) % 26);
            screen_buffer[at + 1] = static_cast<uint8_t>(0x30 + (row % 4));
        }
}

// A started library on a memory screen of cols x rows with a patterned background, shown.
void start(int16_t cols, int16_t rows) {
    ts::test::start_on_screen(cols, rows);
    paint_background();
    wn_freeze();
    wn_redraw();
    wn_defrost(1, 1, physical_columns, physical_rows);
    ASSERT_TRUE(screen_matches_oracle()) << "a full recomposition is the oracle's picture";
}

class Composition : public ts::test::LibraryTest {};

// The screens the random sessions run on: the usual ones, and the tiny and one-line ones on
// which no frame fits and windows lie partly or wholly off the screen.
struct ScreenSize {
    int16_t cols, rows;
};
constexpr ScreenSize kSessionScreens[] = {{80, 25}, {132, 43}, {40, 12}, {20, 6}, {1, 25},
                                          {80, 1},  {1, 1},    {2, 2},   {3, 3},  {2, 12},
                                          {12, 2},  {1, 6},    {20, 1}};

// ---- The oracle itself ---------------------------------------------------------------------

// After every step of random sessions, a wn_redraw straight to the display (not frozen,
// method 1) shows exactly the oracle's picture: the oracle is the library's recomposition.
TEST_F(Composition, OracleEqualsARedrawOfTheWholeScreen) {
    for (const ScreenSize &size : kSessionScreens)
        for (unsigned seed : {11u, 12u}) {
            SCOPED_TRACE(std::to_string(size.cols) + " x " + std::to_string(size.rows) + ", seed " +
                         std::to_string(seed));
            start(size.cols, size.rows);
            std::mt19937 r(seed);
            for (int n = 0; n < 400; ++n) {
                std::string call = ts::test::random_step(r, ts::test::drawing_session_steps());
                wn_redraw();
                ASSERT_TRUE(screen_matches_oracle()) << "after call " << n << ": " << call;
            }
        }
}

// The same over the states the fuzzer's generator reaches (direct cell writes, settings,
// allocation faults, freezes of its own): whenever a redraw reaches the display (not frozen,
// method 1), it shows the oracle's picture.
TEST_F(Composition, OracleEqualsARedrawAfterTheFuzzersCalls) {
    for (unsigned seed : {21u, 22u, 23u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::string failure;
        {
            ts::test::StdoutCapture quiet;
            ts::test::StdinFeed no_input("");
            ts::test::SeededBytes in(seed, 64 * 800);
            ts::calls::Session<ts::test::SeededBytes> s(in);
            s.start();
            for (int n = 0; n < 800 && s.more() && failure.empty(); ++n) {
                int op = s.byte() % ts::calls::kOperations;
                ts::calls::Result r = ts::calls::run(s, op);
                if (frozen != 0 || method != 1 || ts::oracle::displayed_screen().empty()) continue;
                int32_t armed = ts::core::heap_countdown();
                ts::core::heap_fail_after(-1);
                wn_redraw();
                ts::core::heap_fail_after(armed);
                std::string diff = ts::oracle::display_vs_composition();
                if (!diff.empty()) failure = "after call " + std::to_string(n) + " (" + r.name + "): " + diff;
            }
            s.release_own();
            ts::core::heap_fail_after(-1);
            ts::vscreen::editor_heap_countdown = -1;
            ts_reset();
        }
        EXPECT_EQ("", failure);
    }
}

// Composing changes nothing of the library: not the frame scratch buf, not the saved block
// under the active window, not the cursor, not the screens.
TEST_F(Composition, OracleLeavesTheLibraryAsItWas) {
    start(80, 25);
    int16_t a = wn_createw(20, 60, 3, 2, 1, 1, 10, 40, 0, 5, "under", "t");
    ASSERT_GE(a, 0);
    ASSERT_EQ(0, wn_openw(a));
    int16_t b = wn_createw(20, 60, 10, 6, 1, 1, 8, 30, 0, 5, "over", nullptr);
    ASSERT_GE(b, 0);
    ASSERT_EQ(0, wn_openw(b));
    ASSERT_EQ(0, vs_puts(b, 0, 1, 1, 10, 14, 1, "some text"));
    ASSERT_NE(nullptr, overlay);
    const std::vector<uint8_t> scratch(buf, buf + sizeof buf);
    const blk_rec saved = *overlay;
    const blk_rec *saved_at = overlay;
    const std::vector<uint8_t> saved_cells(overlay->cells, overlay->cells + overlay->rows * overlay->cols * 2);
    const std::vector<uint8_t> shown = ts::oracle::displayed_screen();
    const std::vector<uint8_t> alt(alt_scr, alt_scr + physical_columns * physical_rows * 2);
    std::array<int16_t, 5> cursor{}, after{};
    ts_mem_cursor(&cursor[0], &cursor[1], &cursor[2], &cursor[3], &cursor[4]);
    const int16_t depth = frozen, balance = balance1;
    const uint8_t *current = curr_scr;

    const std::vector<uint8_t> composed = ts::oracle::composed_screen();

    EXPECT_EQ(shown, composed) << "the two windows as the library shows them";
    EXPECT_EQ(scratch, std::vector<uint8_t>(buf, buf + sizeof buf));
    ASSERT_EQ(saved_at, overlay);
    EXPECT_EQ(0, std::memcmp(&saved, overlay, sizeof saved));
    EXPECT_EQ(saved_cells, std::vector<uint8_t>(overlay->cells, overlay->cells + overlay->rows * overlay->cols * 2));
    EXPECT_EQ(shown, ts::oracle::displayed_screen());
    EXPECT_EQ(alt, std::vector<uint8_t>(alt_scr, alt_scr + physical_columns * physical_rows * 2));
    ts_mem_cursor(&after[0], &after[1], &after[2], &after[3], &after[4]);
    EXPECT_EQ(cursor, after);
    EXPECT_EQ(depth, frozen);
    EXPECT_EQ(balance, balance1);
    EXPECT_EQ(current, curr_scr);
}

// The account of a difference names the cells, their number and where they lie.
TEST_F(Composition, ADifferenceIsDescribedCellByCell) {
    start(80, 25);
    std::vector<uint8_t> shown = ts::oracle::composed_screen(), composed = shown;
    EXPECT_EQ("", ts::oracle::picture_diff(shown, composed));
    // Cells (3, 2) and (70, 20), 1-based.
    shown[((2 - 1) * 80 + 2) * 2] = 'X';
    shown[((20 - 1) * 80 + 69) * 2 + 1] ^= 0x01;
    EXPECT_EQ(2, ts::oracle::differing_cells(shown, composed));
    std::string text = ts::oracle::picture_diff(shown, composed);
    EXPECT_NE(std::string::npos, text.find("2 cells differ")) << text;
    EXPECT_NE(std::string::npos, text.find("columns 3-70, rows 2-20")) << text;
    EXPECT_NE(std::string::npos, text.find("(3,2) shown 'X'")) << text;
    EXPECT_NE(std::string::npos, text.find("(70,20)")) << text;
}

// ---- Pictures calls have been seen to leave wrong ------------------------------------------

struct WrongPicture {
    const char *calls;
    std::function<void()> run;
};

// Fills a tile's whole virtual screen with one letter, so that a cell left over from it, or
// one of it missing, shows on the screen.
void fill_tile(int16_t w, int16_t t, char letter) {
    const tile_rec *tile = wdw[w]->tiles[t];
    vs_fillchar(w, t, 1, 1, tile->vs_cols, tile->vs_rows, letter, 14, static_cast<int16_t>(1 + letter % 6));
}

// wn_createw with the first tile filled with `letter`.
int16_t window_with_text(int16_t vs_rows, int16_t vs_cols, int16_t x, int16_t y, int16_t height,
                         int16_t width, int16_t border, const char *name, const char *tile_name,
                         char letter) {
    int16_t w = wn_createw(vs_rows, vs_cols, x, y, 1, 1, height, width, 0, border, name, tile_name);
    if (w >= 0) fill_tile(w, 0, letter);
    return w;
}

// wn_createt with the tile filled with `letter`.
int16_t tile_with_text(int16_t w, const char *name, int16_t cols, int16_t rows, char letter) {
    int16_t t = wn_createt(w, name, cols, rows, 1, 1);
    if (t >= 0) fill_tile(w, t, letter);
    return t;
}

void swap_tiles_of_a_tall_window() {
    int16_t w = window_with_text(30, 100, 1, 1, 10, 40, 5, "A", nullptr, 'a');
    wn_openw(w);
    int16_t t = tile_with_text(w, "B", 100, 30, 'b');
    wn_opent(w, t);
    wn_swapt2(w, 0, t);
}

// A window with only a corner piece over a framed one; a tile opened in it draws its
// separator and name over the window below.
void open_tile_in_corner_framed_window(int16_t border) {
    int16_t under = window_with_text(20, 70, 2, 2, 14, 50, 5, "under", "u", 'u');
    wn_openw(under);
    int16_t over = window_with_text(20, 70, 10, 5, 10, 30, border, "over", "o", 'o');
    wn_openw(over);
    int16_t t = tile_with_text(over, "second", 40, 20, 's');
    wn_opent(over, t);
}

void thumbwheel_on_then_off() {
    int16_t a = window_with_text(30, 100, 5, 3, 12, 40, 5, "A", nullptr, 'a');
    wn_openw(a);
    wn_togthumb(a, 0, 2);
    wn_togthumb(a, 0, 0);
}

void open_a_window_over_a_zoom() {
    int16_t w[3];
    for (int16_t i = 0; i < 3; ++i)
        w[i] = window_with_text(20, 70, static_cast<int16_t>(5 * i), static_cast<int16_t>(2 * i), 12, 40, 5,
                                "w", "t", static_cast<char>('p' + i));
    for (int16_t h : w) wn_openw(h);
    wn_actw(w[0]);
    wn_zoomw();
    wn_openw(w[1]);
}

void flybox_without_memory_for_its_saved_block() {
    ts::test::StdoutCapture quiet;  // the allocator's message
    ts::core::heap_fail_after(0);
    wn_flybox(10, 5, 2, 4, 10, 5, 2, 4, 1, 0, box0, 15, 1);
    ts::core::heap_fail_after(-1);
}

void flybox_of_a_size_that_wraps() {
    wn_flybox(1, 1, 32766, 32766, 1, 1, 32766, 32766, 1, 0, box0, 15, 1);
}

void suspend_reopen_delete_and_reframe() {
    for (int16_t i = 0; i < 4; ++i)
        wn_openw(window_with_text(20, 70, static_cast<int16_t>(5 * i), static_cast<int16_t>(2 * i), 12, 40, 5,
                                  "w", "t", static_cast<char>('p' + i)));
    wn_suspendt(1, 0);
    wn_openabst(1, 0, 5);
    wn_delw(0);
    wn_togborder(1, 2);
    wn_actw(1);
    wn_opent(1, 1);
}

// A string longer than the rest of its virtual-screen row goes on in the next row.
void puts_past_the_end_of_a_row() {
    int16_t w = window_with_text(10, 20, 5, 3, 8, 20, 5, "w", nullptr, 'w');
    wn_openw(w);
    vs_puts(w, 0, 15, 1, 10, 14, 0, "wrapping!!");
}

// Hiding the only window of the display list leaves it active.
void thumbwheel_moved_in_a_hidden_window() {
    int16_t a = window_with_text(30, 100, 5, 3, 12, 40, 5, "A", nullptr, 'a');
    wn_openw(a);
    wn_hidew(a);
    wn_locatetwabs(a, 0, 2, 2);
}

void thumbwheel_moved_on_a_closed_tile() {
    int16_t a = window_with_text(30, 100, 5, 3, 12, 40, 5, "A", nullptr, 'a');
    wn_openw(a);
    int16_t t = tile_with_text(a, "closed", 40, 20, 'c');
    wn_movetwrel(a, t, 0.5, 0.5);
}

// Frame type 6 draws separators but no frame lines: a deleted tile's junctions stay.
void tile_deleted_in_a_window_without_frame_lines() {
    int16_t a = window_with_text(30, 100, 5, 3, 12, 40, 6, "A", "a", 'a');
    wn_openw(a);
    int16_t t = tile_with_text(a, "second", 40, 20, 's');
    wn_opent(a, t);
    wn_delt(a, t);
}

// Frame type 2 draws its top line from the third column: the name's left bracket stays.
void name_removed_from_a_corner_framed_window() {
    int16_t a = window_with_text(19, 16, 44, 8, 17, 14, 2, "one", nullptr, 'a');
    wn_openw(a);
    wn_namew(a, nullptr);
}

// The active window's corner-piece frame leaves most of its frame cells to the window
// below: output there shows, although the saved block under the active window takes it too.
void output_under_a_corner_framed_active_window() {
    // Below: interior columns 6..65, rows 4..13; top: its right frame column is 51.
    int16_t below = window_with_text(10, 60, 5, 3, 10, 60, 5, "below", nullptr, 'b');
    wn_openw(below);
    wn_openw(window_with_text(10, 20, 30, 3, 10, 20, 1, "top", nullptr, 't'));
    vs_puts(below, 0, 40, 1, 20, 14, 0, "under the top frame!");
    vs_putc(below, 0, 46, 5, 14, 0, '#');
}

// A hidden active window covers nothing: a window inside its rectangle still shows changes.
void tile_cleared_under_a_hidden_active_window() {
    int16_t small = window_with_text(4, 10, 10, 5, 4, 10, 5, "small", nullptr, 's');
    int16_t big = window_with_text(15, 60, 2, 2, 15, 60, 5, "big", nullptr, 'g');
    wn_openw(small);
    wn_openw(big);
    wn_hidew(small);  // pass activity around so that the big one ends hidden but active
    wn_hidew(small);
    wn_actw(big);
    wn_hidew(big);
    active_wdw = big;  // as a lone hidden window keeps it
    vs_clrvs(small, 0, 6, 2);
}

// The active window drawn on top from the middle of the list: once another window is opened
// it goes back under the windows that follow it in the list.
void activity_taken_from_a_window_in_the_middle_of_the_list() {
    int16_t a = window_with_text(4, 8, 28, 6, 4, 8, 5, "a", nullptr, 'a');
    int16_t cover = window_with_text(16, 30, 15, 4, 16, 30, 1, "cover", nullptr, 'c');
    int16_t next = window_with_text(3, 8, 60, 15, 3, 8, 5, "next", nullptr, 'n');
    wn_openw(a);
    wn_openw(cover);
    wn_actw(a);
    wn_openw(next);
}

// A window whose rectangle equals the active window's, which has a corner-piece frame.
void colour_changed_under_a_corner_framed_active_window() {
    int16_t under = window_with_text(2, 35, 1, 9, 2, 35, 1, "under", nullptr, 'u');
    int16_t over = window_with_text(2, 35, 1, 9, 2, 35, 4, "over", nullptr, 'o');
    wn_openw(under);
    wn_openw(over);
    wn_openw(window_with_text(3, 8, 60, 15, 3, 8, 5, "other", nullptr, 'x'));
    wn_actw(over);
    wn_chgcolor(under, 12, 0);
}

// A box of negative size: k_drawbox counts it unsigned, so no saved block can hold it.
void flybox_of_a_negative_size() {
    wn_flybox(1, 6, -3, -3, 1, 6, -3, -3, 1, 0, box1, 15, 12);
}

// A frameless window one column wide shows three columns per tile; a tile swapped in with
// a virtual screen of one column leaves the other two to what lies below.
void narrow_tile_swapped_into_a_frameless_window() {
    int16_t a = window_with_text(6, 4, 30, 8, 4, 1, 0, nullptr, nullptr, 'a');
    wn_openw(a);
    int16_t t = tile_with_text(a, nullptr, 1, 40, 'n');
    wn_swapt2(a, 0, t);
}

// A window of frame type 1 over part of a tile of an inactive window holds cells of its frame
// rectangle it does not draw (its right column and bottom row, the end of its left column):
// the tile's new contents show through there.
void tile_filled_under_a_corner_framed_window() {
    int16_t below = window_with_text(20, 40, 10, 5, 10, 30, 5, nullptr, nullptr, 'b');
    wn_openw(below);
    wn_openw(window_with_text(5, 30, 20, 8, 5, 30, 1, nullptr, nullptr, 'c'));
    wn_openw(window_with_text(3, 10, 60, 18, 3, 10, 5, nullptr, nullptr, 'a'));
    vs_fillchar(below, 0, 1, 1, 40, 20, 'z', 14, 4);
}

TEST_F(Composition, CallsLeaveTheFullRecompositionOnTheScreen) {
    const WrongPicture cases[] = {
        {"wn_createw(30,100,1,1,1,1,10,40,0,5,\"A\",NULL); wn_openw; wn_createt(w,\"B\",100,30,1,1); "
         "wn_opent; wn_swapt2(w,0,t)", swap_tiles_of_a_tall_window},
        {"a window with frame type 1 over a framed one, then a tile opened in it",
         [] { open_tile_in_corner_framed_window(1); }},
        {"a window with frame type 2 over a framed one, then a tile opened in it",
         [] { open_tile_in_corner_framed_window(2); }},
        {"wn_createw(30,100,5,3,1,1,12,40,0,5,\"A\",NULL); wn_openw; wn_togthumb(a,0,2); wn_togthumb(a,0,0)",
         thumbwheel_on_then_off},
        {"three windows at (0,0), (5,2), (10,4); wn_actw(w0); wn_zoomw(); wn_openw(w1)",
         open_a_window_over_a_zoom},
        {"wn_flybox whose saved block cannot be allocated", flybox_without_memory_for_its_saved_block},
        {"wn_flybox from a box of 32766 x 32766 interior cells", flybox_of_a_size_that_wraps},
        {"four windows; wn_suspendt(1,0); wn_openabst(1,0,5); wn_delw(0); wn_togborder(1,2); "
         "wn_actw(1); wn_opent(1,1)", suspend_reopen_delete_and_reframe},
        {"vs_puts of a string that goes on in the next virtual-screen row", puts_past_the_end_of_a_row},
        {"wn_locatetwabs in the only window, hidden", thumbwheel_moved_in_a_hidden_window},
        {"wn_movetwrel on a closed tile", thumbwheel_moved_on_a_closed_tile},
        {"wn_delt of the second tile of a window of frame type 6", tile_deleted_in_a_window_without_frame_lines},
        {"wn_namew(a, NULL) of a window of frame type 2", name_removed_from_a_corner_framed_window},
        {"vs_puts and vs_putc under an active window of frame type 1",
         output_under_a_corner_framed_active_window},
        {"vs_clrvs of a window inside a hidden active window", tile_cleared_under_a_hidden_active_window},
        {"wn_openw while the active window stands in the middle of the list",
         activity_taken_from_a_window_in_the_middle_of_the_list},
        {"wn_chgcolor of a window under an active window of frame type 4",
         colour_changed_under_a_corner_framed_active_window},
        {"wn_flybox from a box of -3 x -3 interior cells", flybox_of_a_negative_size},
        {"wn_swapt2 of a one-column tile into a frameless window one column wide",
         narrow_tile_swapped_into_a_frameless_window},
        {"vs_fillchar of a tile partly under an inactive window of frame type 1",
         tile_filled_under_a_corner_framed_window},
    };
    for (const WrongPicture &c : cases) {
        SCOPED_TRACE(c.calls);
        start(80, 25);
        c.run();
        ASSERT_EQ(0, frozen);
        EXPECT_TRUE(screen_matches_oracle());
    }
}

// ---- Long random sessions -------------------------------------------------------------------

// The calls of one session, the last few kept for the failure message.
class CallLog {
  public:
    void add(int n, const std::string &call) {
        calls_.push_back(std::to_string(n) + ": " + call);
        if (calls_.size() > kKept) calls_.pop_front();
    }
    std::string text() const {
        std::string t;
        for (const std::string &c : calls_) t += "  " + c + "\n";
        return t;
    }

  private:
    static constexpr size_t kKept = 12;
    std::deque<std::string> calls_;
};

int from_environment(const char *name, int otherwise) {
    const char *v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : otherwise;
}

// After every call of long random sessions (not frozen, method 1), the display equals the
// full recomposition. COMPOSITION_SEEDS=N runs seeds 1 to N per size instead of the fixed
// ones, COMPOSITION_CALLS=M makes each session M calls long; COMPOSITION_TRACE prints every
// call. A failure names the size, seed and call index, so that the case can be replayed.
TEST_F(Composition, EveryCallOfLongSessionsLeavesTheFullRecomposition) {
    std::vector<unsigned> seeds{1u, 2u};
    if (int n = from_environment("COMPOSITION_SEEDS", 0)) {
        seeds.clear();
        for (int i = 1; i <= n; ++i) seeds.push_back(static_cast<unsigned>(i));
    }
    const int calls = from_environment("COMPOSITION_CALLS", 1500);
    const bool trace = std::getenv("COMPOSITION_TRACE") != nullptr;
    for (const ScreenSize &size : kSessionScreens)
        for (unsigned seed : seeds) {
            const std::string where = std::to_string(size.cols) + " x " + std::to_string(size.rows) +
                                      ", seed " + std::to_string(seed);
            start(size.cols, size.rows);
            std::mt19937 r(seed);
            CallLog log;
            for (int n = 0; n < calls; ++n) {
                std::string call = ts::test::random_step(r, ts::test::drawing_session_steps());
                if (trace) std::fprintf(stderr, "%s: %d: %s\n", where.c_str(), n, call.c_str());
                log.add(n, call);
                std::string broken = ts::check::all(0);
                ASSERT_EQ("", broken) << where << ", after call " << n << ":\n" << log.text();
                if (frozen != 0 || method != 1) continue;
                ::testing::AssertionResult same = screen_matches_oracle();
                if (!same) {
                    ADD_FAILURE() << where << ", after call " << n << "; the last calls:\n"
                                  << log.text() << same.message();
                    break;
                }
            }
        }
}

// The same for the call-sequence fuzzer's generator, fed with seeded bytes: every exported
// call with arbitrary arguments, faults of the allocator, settings changed between calls.
// After a call that leaves the display to its caller (direct cell writes, a freeze of the
// caller's, the update method changed) the display is recomposed before the checks go on.
// COMPOSITION_SEEDS and COMPOSITION_CALLS work as above.
TEST_F(Composition, EveryCallOfTheFuzzersSequencesLeavesTheFullRecomposition) {
    std::vector<unsigned> seeds{1u, 2u};
    if (int n = from_environment("COMPOSITION_SEEDS", 0)) {
        seeds.clear();
        for (int i = 1; i <= n; ++i) seeds.push_back(static_cast<unsigned>(i));
    }
    const int calls = from_environment("COMPOSITION_CALLS", 1500);
    for (const ScreenSize &size : kSessionScreens)
        for (unsigned seed : seeds) {
            const std::string where = std::to_string(size.cols) + " x " + std::to_string(size.rows) +
                                      ", seed " + std::to_string(seed);
            std::string failure;
            {
                // The error reporter and the allocator print and read a line: both kept away.
                ts::test::StdoutCapture quiet;
                ts::test::StdinFeed no_input("");
                ts::test::SeededBytes in(seed, static_cast<size_t>(calls) * 64);
                ts::calls::Session<ts::test::SeededBytes> s(in, size.cols, size.rows);
                s.start();
                ts::calls::DisplayWatch display;
                CallLog log;
                for (int n = 0; n < calls && s.more(); ++n) {
                    int op = s.byte() % ts::calls::kOperations;
                    if (op == 195 && s.byte() < 200) op = 74;  // as the fuzzer: the editor fault is rarer
                    display.before_call();
                    ts::calls::Result r = ts::calls::run(s, op);
                    log.add(n, "op " + std::to_string(op) + " " + r.name + " -> " + std::to_string(r.result));
                    if (!display.after_call(op)) continue;
                    std::string diff = ts::oracle::display_vs_composition();
                    if (!diff.empty()) {
                        failure = where + ", after call " + std::to_string(n) + "; the last calls:\n" + log.text() + diff;
                        break;
                    }
                }
                s.release_own();
                ts::core::heap_fail_after(-1);
                ts::vscreen::editor_heap_countdown = -1;
                ts_reset();
            }
            if (!failure.empty()) ADD_FAILURE() << failure;
        }
}

}  // namespace
