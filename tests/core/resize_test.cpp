// ts_resize_screen: the screen changes size at run time. A scene of overlapping windows (one
// with three tiles, one wider than the smaller screens, the active one against the right
// edge, and in a second pass that one zoomed) goes through 80 x 25 -> 120 x 40 -> 60 x 20 ->
// 80 x 25; after each step the records are valid, balance1 counts exactly the blocks held,
// the display equals a full recomposition and every window is where the fitting rule puts
// it. Refused sizes and failed allocations change nothing.
#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/heap.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "support/invariants.h"
#include "support/record_compare.h"
#include "support/records.h"
#include "support/repaint_checks.h"
#include "support/screens.h"
#include "support/window_checks.h"

namespace {

using ts::test::Picture;
using ts::test::StdoutCapture;

struct Place {
    int16_t x, y, width, height;
};

struct Scene {
    int16_t tall = -1, wide = -1, edge = -1;
    int16_t tall_tiles[3] = {0, -1, -1};  // top to bottom: tile 0, tile 2, tile 1
};

int16_t window(int16_t vs_rows, int16_t vs_cols, int16_t x, int16_t y, int16_t view_col,
               int16_t height, int16_t width, const char *name) {
    int16_t h = wn_createw(vs_rows, vs_cols, x, y, view_col, 1, height, width, 0, 5, name, nullptr);
    EXPECT_GE(h, 0);
    vs_clrvs(h, 0, 15, static_cast<int16_t>(1 + h % 6));
    vs_puts(h, 0, 2, 2, 10, 14, static_cast<int16_t>(1 + h % 6), name);
    EXPECT_EQ(0, wn_openw(h));
    return h;
}

// Tall: 30 x 20 at 2, 2 in three tiles of 6, 4 and 8 rows. Wide: 70 columns of a virtual
// screen 100 wide, scrolled to its right end. Edge, the active one: 20 x 8 against the right
// edge, over a virtual screen larger than any screen here (so a zoom fills the screen).
Scene build_scene() {
    Scene s;
    s.tall = window(40, 60, 2, 2, 1, 20, 30, "Tall");
    int16_t t1 = wn_createt(s.tall, nullptr, 60, 40, 1, 1);
    EXPECT_EQ(0, wn_openabst(s.tall, t1, 8));
    int16_t t2 = wn_createt(s.tall, nullptr, 60, 40, 1, 1);
    EXPECT_EQ(0, wn_openabst(s.tall, t2, 4));
    s.tall_tiles[1] = t2;
    s.tall_tiles[2] = t1;
    s.wide = window(10, 100, 5, 6, 31, 10, 70, "Wide");
    s.edge = window(60, 150, 59, 3, 1, 8, 20, "Edge");
    return s;
}

Place place_of(int16_t h) { return {wdw[h]->x, wdw[h]->y, wdw[h]->width, wdw[h]->height}; }

void expect_place(const Place &want, int16_t h, const char *name) {
    Place got = place_of(h);
    EXPECT_EQ(want.x, got.x) << name;
    EXPECT_EQ(want.y, got.y) << name;
    EXPECT_EQ(want.width, got.width) << name;
    EXPECT_EQ(want.height, got.height) << name;
}

std::array<int16_t, 3> tile_heights(const Scene &s) {
    std::array<int16_t, 3> h{};
    for (int i = 0; i < 3; ++i) h[static_cast<size_t>(i)] = wdw[s.tall]->tiles[s.tall_tiles[i]]->height;
    return h;
}

// The screen, the memory screen and the records after a step: all the size asked, valid,
// counted, and shown as a full recomposition shows them.
void expect_screen_state(int16_t cols, int16_t rows, long extra_blocks = 0) {
    EXPECT_EQ(cols, physical_columns);
    EXPECT_EQ(rows, physical_rows);
    ts::platform::ModeInfo mode;
    ts::platform::vio_get_mode(&mode);
    EXPECT_EQ(cols, mode.cols) << "the memory screen's size";
    EXPECT_EQ(rows, mode.rows) << "the memory screen's size";
    EXPECT_TRUE(ts::test::records_consistent());
    EXPECT_EQ("", ts::check::all(extra_blocks));
    EXPECT_EQ(primary_scr, curr_scr);
    EXPECT_TRUE(ts::test::display_matches_records());
}

class ResizeScreen : public ts::test::LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        ts::test::start_library();
    }
};

struct Step {
    int16_t cols, rows;
    Place tall, wide, edge;
    std::array<int16_t, 3> tall_tiles;
};

// 120 x 40 leaves everything; 60 x 20 moves Tall up and shortens its bottom tile, moves Wide
// to the left edge and narrows it, moves Edge in; back at 80 x 25 nothing grows back.
const Step kSteps[] = {
    {120, 40, {2, 2, 30, 20}, {5, 6, 70, 10}, {59, 3, 20, 8}, {6, 4, 8}},
    {60, 20, {2, 1, 30, 18}, {1, 6, 58, 10}, {39, 3, 20, 8}, {6, 4, 6}},
    {80, 25, {2, 1, 30, 18}, {1, 6, 58, 10}, {39, 3, 20, 8}, {6, 4, 6}},
};

TEST_F(ResizeScreen, WindowsAreFittedAtEachStepAndTheScreenRecomposed) {
    Scene s = build_scene();
    ASSERT_EQ(s.edge, active_wdw);
    for (const Step &step : kSteps) {
        SCOPED_TRACE(std::to_string(step.cols) + " x " + std::to_string(step.rows));
        ASSERT_EQ(0, ts_resize_screen(step.cols, step.rows));
        expect_screen_state(step.cols, step.rows);
        expect_place(step.tall, s.tall, "Tall");
        expect_place(step.wide, s.wide, "Wide");
        expect_place(step.edge, s.edge, "Edge");
        EXPECT_EQ(step.tall_tiles, tile_heights(s));
        EXPECT_EQ(s.edge, active_wdw);
        ASSERT_NE(nullptr, overlay);
        EXPECT_EQ(step.edge.x, overlay->left) << "the block under the active window is its frame";
        EXPECT_EQ(step.edge.y, overlay->top);
        EXPECT_EQ(step.edge.width + 2, overlay->cols);
        EXPECT_EQ(step.edge.height + 2, overlay->rows);
    }
}

TEST_F(ResizeScreen, AZoomedWindowIsZoomedToEachNewSize) {
    Scene s = build_scene();
    ASSERT_EQ(0, wn_zoomw());
    for (const Step &step : kSteps) {
        SCOPED_TRACE(std::to_string(step.cols) + " x " + std::to_string(step.rows));
        ASSERT_EQ(0, ts_resize_screen(step.cols, step.rows));
        expect_screen_state(step.cols, step.rows);
        EXPECT_EQ(1, zoomed);
        expect_place({1, 1, static_cast<int16_t>(step.cols - 2), static_cast<int16_t>(step.rows - 2)},
                     s.edge, "Edge zoomed");
        expect_place(step.tall, s.tall, "Tall");
        expect_place(step.wide, s.wide, "Wide");
        // What undoing the zoom would give back is the window fitted to this size.
        EXPECT_EQ(step.edge.x, zoomed_wdw.x);
        EXPECT_EQ(step.edge.y, zoomed_wdw.y);
        EXPECT_EQ(step.edge.width, zoomed_wdw.width);
    }
    ASSERT_EQ(0, wn_zoomw());
    expect_place(kSteps[2].edge, s.edge, "Edge after the zoom is undone");
    expect_screen_state(80, 25);
}

// A screen too short for a window makes its tiles shorter from the bottom tile up, each
// keeping one row; the window's frame still has to fit.
TEST_F(ResizeScreen, TilesGiveUpRowsFromTheBottomTileUp) {
    Scene s = build_scene();
    ASSERT_EQ(0, ts_resize_screen(80, 9));
    expect_screen_state(80, 9);
    expect_place({2, 1, 30, 7}, s.tall, "Tall");
    EXPECT_EQ((std::array<int16_t, 3>{3, 1, 1}), tile_heights(s));
    expect_place({5, 1, 70, 7}, s.wide, "Wide");
    expect_place({59, 1, 20, 7}, s.edge, "Edge");
}

// What a call that must change nothing looks at.
struct Snapshot {
    int16_t cols, rows;
    uint8_t *alt, *background, *primary, *current;
    blk_rec *saved;
    long balance;
    std::string display;
    std::vector<wdw_rec> windows;
    std::vector<tile_rec> tiles;

    static Snapshot take() {
        Snapshot s{physical_columns, physical_rows, alt_scr, screen_buffer, primary_scr, curr_scr,
                   overlay, balance1, Picture::of_display().text(), {}, {}};
        for (const wdw_rec *w : wdw) {
            if (!w) continue;
            s.windows.push_back(*w);
            for (const tile_rec *t : w->tiles)
                if (t) s.tiles.push_back(*t);
        }
        return s;
    }

    void expect_unchanged(long more_balance = 0) const {
        Snapshot now = take();
        EXPECT_EQ(cols, now.cols);
        EXPECT_EQ(rows, now.rows);
        EXPECT_EQ(alt, now.alt);
        EXPECT_EQ(background, now.background);
        EXPECT_EQ(primary, now.primary);
        EXPECT_EQ(current, now.current);
        EXPECT_EQ(saved, now.saved);
        EXPECT_EQ(balance + more_balance, now.balance);
        EXPECT_EQ(display, now.display);
        ASSERT_EQ(windows.size(), now.windows.size());
        for (size_t i = 0; i < windows.size(); ++i) EXPECT_TRUE(ts::test::same_window(windows[i], now.windows[i]));
        ASSERT_EQ(tiles.size(), now.tiles.size());
        for (size_t i = 0; i < tiles.size(); ++i) EXPECT_TRUE(ts::test::same_tile(tiles[i], now.tiles[i]));
    }
};

TEST_F(ResizeScreen, RefusedSizesChangeNothing) {
    build_scene();
    ASSERT_EQ(0, wn_zoomw());
    const struct {
        int16_t cols, rows;
        const char *why;
    } refused[] = {
        {0, 25, "no columns"},
        {80, 0, "no rows"},
        {-5, 25, "negative"},
        {2, 25, "no room for a frame around one column"},
        {80, 2, "no room for a frame around one row"},
        {1025, 25, "more columns than the platform has"},
        {80, 1025, "more rows than the platform has"},
        {32767, 32767, "far too large"},
        {80, 6, "Tall's three tiles need 5 rows and a frame"},
    };
    Snapshot before = Snapshot::take();
    for (const auto &r : refused) {
        EXPECT_EQ(TS_BAD_PARAMS, ts_resize_screen(r.cols, r.rows)) << r.why;
        before.expect_unchanged();
    }
    EXPECT_EQ(1, zoomed);
    ASSERT_EQ(0, ts_resize_screen(80, 7)) << "the least that Tall fits in";
    expect_screen_state(80, 7);
}

TEST(ResizeScreenBeforeStart, IsRefused) {
    ts_reset();
    ASSERT_EQ(0, ts_use_memory(80, 25, 5));
    EXPECT_EQ(TS_BAD_PARAMS, ts_resize_screen(120, 40));
    EXPECT_EQ(80, physical_columns);
    EXPECT_EQ(0, balance1);
    ts_reset();
}

// Each allocation the change needs is made to fail in turn: the two screen arrays and the
// block record and cells under the active window. Each failure returns -8 and changes nothing
// but balance1, which counts the failed allocation; the first count that fails nothing
// succeeds.
TEST_F(ResizeScreen, AnAllocationFailureChangesNothing) {
    build_scene();
    ASSERT_EQ(0, wn_zoomw());
    int32_t failures = 0;
    for (;; ++failures) {
        ASSERT_LT(failures, 10);
        Snapshot before = Snapshot::take();
        ts::core::heap_fail_after(failures);
        StdoutCapture out;
        int16_t result = ts_resize_screen(120, 40);
        std::string printed = out.finish();
        ts::core::heap_fail_after(-1);
        if (result == 0) break;
        EXPECT_EQ(TS_OUT_OF_MEMORY, result) << "failing allocation " << failures;
        EXPECT_EQ("Out of memory", printed);
        before.expect_unchanged(1);
    }
    EXPECT_EQ(4, failures) << "allocations that can fail";
    expect_screen_state(120, 40, failures);
    EXPECT_EQ(1, zoomed);
}

TEST_F(ResizeScreen, WhileFrozenTheNewPictureWaitsForTheDefrost) {
    build_scene();
    wn_freeze();
    ASSERT_EQ(0, ts_resize_screen(100, 30));
    EXPECT_EQ(alt_scr, curr_scr) << "still frozen, into the new array";
    EXPECT_EQ(1, frozen);
    wn_defrost(1, 1, 100, 30);
    expect_screen_state(100, 30);
}

// The background keeps what fits and is blank beyond; mouse units that were cells stay
// cells, a resolution the program set is left.
TEST_F(ResizeScreen, TheBackgroundKeepsWhatFitsAndMouseUnitsFollow) {
    screen_buffer[(1 * 80 + 2) * 2] = 'Q';  // column 3, row 2
    screen_buffer[(24 * 80 + 79) * 2] = 'Z';  // the last cell
    ASSERT_EQ(80, horizontal_mouse_resolution);
    vertical_mouse_resolution = 200;
    ASSERT_EQ(0, ts_resize_screen(120, 40));
    EXPECT_EQ('Q', screen_buffer[(1 * 120 + 2) * 2]);
    EXPECT_EQ('Z', screen_buffer[(24 * 120 + 79) * 2]);
    EXPECT_EQ(0x20, screen_buffer[(39 * 120 + 119) * 2]);
    EXPECT_EQ(0x07, screen_buffer[(39 * 120 + 119) * 2 + 1]);
    EXPECT_EQ('Q', ts::test::screen_char(3, 2)) << "the background is shown";
    EXPECT_EQ(120, horizontal_mouse_resolution);
    EXPECT_EQ(200, vertical_mouse_resolution);
    ASSERT_EQ(0, ts_resize_screen(60, 20));
    EXPECT_EQ('Q', screen_buffer[(1 * 60 + 2) * 2]);
    EXPECT_EQ(60, horizontal_mouse_resolution);
}

// Random sessions of window calls with resizes to random sizes between them: after every
// resize the records are valid, balance1 counts the blocks held and the display is a full
// recomposition; a refused size changes nothing.
TEST_F(ResizeScreen, RandomSessionsStayValidThroughResizes) {
    for (unsigned seed : {1u, 7u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ts_reset();
        ASSERT_EQ(0, ts_use_memory(80, 25, 5));
        ASSERT_EQ(0, wn_init());
        error_flag = 0;
        std::mt19937 r(seed);
        auto pick = [&r](int n) { return static_cast<int16_t>(r() % static_cast<unsigned>(n)); };
        for (int n = 0; n < 400; ++n) {
            int16_t w = pick(6), t = pick(3);
            std::string call;
            switch (pick(10)) {
                case 0:
                    call = "createw";
                    wn_createw(static_cast<int16_t>(3 + pick(50)), static_cast<int16_t>(3 + pick(120)),
                               pick(100), pick(40), 1, 1, static_cast<int16_t>(1 + pick(30)),
                               static_cast<int16_t>(1 + pick(100)), 0, pick(6), "w", nullptr);
                    break;
                case 1: call = "openw"; wn_openw(w); break;
                case 2:
                    call = "createt+opent";
                    wn_opent(w, wn_createt(w, nullptr, static_cast<int16_t>(1 + pick(90)),
                                           static_cast<int16_t>(1 + pick(40)), 1, 1));
                    break;
                case 3:
                    call = "movew";
                    wn_movew(w, static_cast<int16_t>(pick(41) - 20), static_cast<int16_t>(pick(21) - 10));
                    break;
                case 4:
                    call = "sizet";
                    wn_sizet(w, t, static_cast<int16_t>(pick(21) - 10), static_cast<int16_t>(pick(11) - 5));
                    break;
                case 5: call = "zoomw"; wn_zoomw(); break;
                case 6: call = "actw"; wn_actw(w); break;
                case 7: call = "hidew/delw"; pick(2) ? wn_hidew(w) : wn_delw(w); break;
                default: {
                    auto cols = static_cast<int16_t>(1 + pick(140));
                    auto rows = static_cast<int16_t>(1 + pick(60));
                    call = "resize " + std::to_string(cols) + " x " + std::to_string(rows);
                    Snapshot before = Snapshot::take();
                    int16_t result = ts_resize_screen(cols, rows);
                    if (result != 0) {
                        ASSERT_EQ(TS_BAD_PARAMS, result) << call;
                        before.expect_unchanged();
                    } else {
                        ASSERT_EQ(cols, physical_columns);
                        ASSERT_TRUE(ts::test::display_matches_records()) << call;
                    }
                }
            }
            ASSERT_EQ("", ts::check::all(0)) << "step " << n << ": " << call;
        }
        for (int16_t h = 0; h < TS_MAX_WINDOWS; ++h)
            if (wdw[h]) wn_delw(h);
        ts_reset();
        EXPECT_EQ(0, balance1);
    }
}

}  // namespace
