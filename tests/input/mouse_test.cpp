// The mouse functions beside the click detector: opening, the pointer, coordinate
// conversion, the queue drains with their counts, and behaviour without an opened mouse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "input/mouse_internal.h"
#include "platform/memory_backend.h"
#include "platform/platform.h"
#include "support/fixture.h"
#include "tessella_platform.h"

namespace {

using ts::input::mouse_state;

class Mouse : public ts::test::LibraryTest {};

TEST_F(Mouse, OpeningSetsTheResolutionToTheScreenSize) {
    // 40 and 43 differ from the default 80 x 25 screen, so the test fails if kb_ismouse writes
    // fixed numbers instead of reading these variables. They must be set before it runs.
    physical_columns = 40;
    physical_rows = 43;
    EXPECT_EQ(1, kb_ismouse());
    EXPECT_EQ(40, horizontal_mouse_resolution);
    EXPECT_EQ(43, vertical_mouse_resolution);
}

TEST_F(Mouse, PointerIsShownPlacedAndHidden) {
    ASSERT_EQ(1, kb_ismouse());
    int16_t row = -1, col = -1;
    EXPECT_EQ(0, ts_mem_pointer(&row, &col));
    kb_showmouse();
    // kb_putmouse takes the column first, while ts_mem_pointer hands back the row first. Unequal
    // values expose a swap: 12 must come back as the column and 7 as the row.
    kb_putmouse(12, 7);
    EXPECT_EQ(1, ts_mem_pointer(&row, &col));
    EXPECT_EQ(12, col);
    EXPECT_EQ(7, row);
    kb_hidemouse();
    EXPECT_EQ(0, ts_mem_pointer(&row, &col));
}

// A backend that records what reaches the mouse service, over the memory backend.
struct Recorded {
    std::string driver;
    // One entry for each pointer or queue call, in call order; opening adds none.
    std::vector<uint16_t> handles;
    ts::platform::NoPointerRect hidden;
};
// The replacement functions capture nothing, so they share their record through this object. It
// outlives a single test and has to be cleared before use.
Recorded recorded;

// Nonzero, so a handle left at 0 cannot pass for the one handed out by mou_open.
constexpr uint16_t kDeviceHandle = 7;
constexpr uint16_t kQueryResult = 23;

// Copies the memory backend and replaces five entries, so everything else still behaves as in the
// other tests. The backend is built once and static, so the reference stays valid after select
// returns.
const ts::platform::Backend &recording_backend() {
    static const ts::platform::Backend backend = [] {
        ts::platform::Backend b = ts::platform::memory::backend();
        b.name = "recording";
        b.mou_open = [](const char *driver, uint16_t *handle) -> uint16_t {
            recorded.driver = driver;
            *handle = kDeviceHandle;
            return 0;
        };
        b.mou_draw_ptr = [](uint16_t handle) { recorded.handles.push_back(handle); };
        b.mou_remove_ptr = [](const ts::platform::NoPointerRect *area, uint16_t handle) {
            recorded.hidden = *area;
            recorded.handles.push_back(handle);
        };
        b.mou_set_ptr_pos = [](const ts::platform::PointerPos *, uint16_t handle) {
            recorded.handles.push_back(handle);
        };
        // Reports an empty queue together with a nonzero result, which lets the test see which
        // callers pass that result on.
        b.mou_get_num_que_el = [](uint16_t *events, uint16_t handle) -> uint16_t {
            *events = 0;
            recorded.handles.push_back(handle);
            return kQueryResult;
        };
        return b;
    }();
    return backend;
}

TEST_F(Mouse, OpensThePointerDriverAndUsesItsHandle) {
    recorded = Recorded{};
    ts::platform::select(recording_backend());
    physical_rows = 43;
    ASSERT_EQ(1, kb_ismouse());
    EXPECT_EQ("POINTDD.SYS", recorded.driver);
    kb_showmouse();
    kb_hidemouse();
    kb_putmouse(3, 4);
    uint8_t mask = 1;
    EXPECT_EQ(kQueryResult, kb_mousepressed(&mask)) << "the last queue query's result";
    EXPECT_EQ(0, kb_mouseclicks(1, 0, nullptr, nullptr));
    // One recorded call for each of the five library calls made after opening: show, hide, put,
    // pressed and clicks.
    EXPECT_EQ(5u, recorded.handles.size());
    for (uint16_t handle : recorded.handles) EXPECT_EQ(kDeviceHandle, handle);
    EXPECT_EQ(0, recorded.hidden.top);
    EXPECT_EQ(0, recorded.hidden.left);
    // The hidden area is the whole screen in zero-based inclusive cells: 43 rows end at 42, and
    // the default 80 columns end at 79.
    EXPECT_EQ(42, recorded.hidden.bottom);
    EXPECT_EQ(79, recorded.hidden.right);
}

// Each axis works alone: units per cell is resolution / screen size, at least 1, and the result is
// coordinate / units + 1. For 720 x 400 on 80 x 43 both axes get 9 units, so 100 / 9 = 11 gives
// cell 12. There is no clamp to the screen: 65535 / 8 + 1 gives column 8192.
TEST_F(Mouse, ConvertsMouseUnitsToOneBasedCells) {
    struct Row {
        const char *what;
        int16_t hres, vres, cols, rows;
        uint16_t col, row;          // mouse units
        uint16_t want_col, want_row;
    };
    const Row rows[] = {
        {"resolution equal to the screen adds 1", 80, 25, 80, 25, 0, 0, 1, 1},
        {"resolution equal to the screen, last cell", 80, 25, 80, 25, 79, 24, 80, 25},
        {"640 x 200 on 80 x 25: 8 units a cell", 640, 200, 80, 25, 639, 199, 80, 25},
        {"640 x 200 on 80 x 25, inside the first cell", 640, 200, 80, 25, 7, 7, 1, 1},
        {"640 x 200 on 80 x 25, second cell", 640, 200, 80, 25, 8, 8, 2, 2},
        {"units per cell truncate: 700 / 80 is 8", 700, 200, 80, 25, 639, 0, 80, 1},
        {"720 x 400 on 80 x 43: 9 units a cell", 720, 400, 80, 43, 100, 100, 12, 12},
        {"coordinates are unsigned", 640, 200, 80, 25, 65535, 40000, 8192, 5001},
        {"resolution below the screen size: 1 unit a cell", 40, 10, 80, 25, 30, 5, 31, 6},
        {"resolution 0: 1 unit a cell", 0, 0, 80, 25, 30, 5, 31, 6},
        // Resolutions above 32767 are stored negative but divide unsigned: 32768 / 80 is
        // 409 and 40000 / 25 is 1600; 64896 / 80 is 811 and 65336 / 25 is 2613.
        {"resolutions 32768 x 40000", static_cast<int16_t>(32768), static_cast<int16_t>(40000),
         80, 25, 818, 3200, 3, 3},
        {"resolutions 32768 x 40000, just before", static_cast<int16_t>(32768),
         static_cast<int16_t>(40000), 80, 25, 817, 3199, 2, 2},
        {"resolutions stored as -640 x -200", -640, -200, 80, 25, 1622, 5226, 3, 3},
        {"screen size 0: 1 unit a cell", 640, 200, 0, 0, 30, 5, 31, 6},
        {"negative screen size: 1 unit a cell", 640, 200, -80, -25, 30, 5, 31, 6},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        horizontal_mouse_resolution = r.hres;
        vertical_mouse_resolution = r.vres;
        physical_columns = r.cols;
        physical_rows = r.rows;
        // kb_convertcoords overwrites its arguments, so it gets copies of the constant table's
        // values.
        uint16_t col = r.col, row = r.row;
        EXPECT_EQ(0, kb_convertcoords(&col, &row));
        EXPECT_EQ(r.want_col, col);
        EXPECT_EQ(r.want_row, row);
    }
}

TEST_F(Mouse, ConversionSkipsANullPointer) {
    // 16 / 8 + 1 = 3 on either axis, whether or not the other pointer is null.
    uint16_t col = 16, row = 16;  // defaults 640 x 200 on 80 x 25: 8 units a cell
    EXPECT_EQ(0, kb_convertcoords(nullptr, &row));
    EXPECT_EQ(3, row);
    EXPECT_EQ(0, kb_convertcoords(&col, nullptr));
    EXPECT_EQ(3, col);
    EXPECT_EQ(0, kb_convertcoords(nullptr, nullptr));
}

// The drains take every event already queued, not those still to come, and count presses
// per button and releases of button 1 after its press.
TEST_F(Mouse, DrainsCountPressesAndReleases) {
    ASSERT_EQ(1, kb_ismouse());
    ts_mem_mouse(0x00, 1, 0, 0);     // no press yet: not a release
    ts_mem_mouse(0x04, 2, 0, 0);     // button 1
    ts_mem_mouse(0x00, 3, 0, 0);     // release of button 1
    ts_mem_mouse(0x10, 4, 0, 0);     // button 2
    ts_mem_mouse(0x01, 5, 0, 0);     // no button: counted as a release of button 1 too
    ts_mem_mouse(0x54, 6, 0, 0);     // buttons 1, 2 and 3
    ts_mem_mouse(0x8000, 7, 0, 0);   // high byte only: no button
    ts_mem_mouse(0x04, 5000, 0, 0);  // still to come
    // Moves the clock past events 1 to 7 but well short of the one at 5000.
    ts::platform::dos_sleep(10);
    // Distinct nonzero starting counts show whether a drain restarts them or adds to them.
    mouse_state.releases = {4, 5, 6};
    uint8_t mask = 0x01;
    EXPECT_EQ(0, kb_mousepressed(&mask));
    // A selected button counts from 0 and the others from 1. Buttons 1 and 2 are each pressed
    // twice and button 3 once, giving 0 + 2, 1 + 2 and 1 + 1.
    EXPECT_EQ(2, mouse_state.presses[0]);  // started at 0: selected
    EXPECT_EQ(3, mouse_state.presses[1]);  // started at 1
    EXPECT_EQ(2, mouse_state.presses[2]);  // started at 1
    // 4 plus the events at 3, 5 and 7. Button 1 stays marked as pressed after its first release,
    // so later events with no button bit count too; the button 2 press at 4 does not.
    EXPECT_EQ(7, mouse_state.releases[0]);  // not restarted by kb_mousepressed
    EXPECT_EQ(5, mouse_state.releases[1]);
    EXPECT_EQ(6, mouse_state.releases[2]);

    EXPECT_EQ(0, kb_mouseclicks(1, 0, nullptr, nullptr)) << "the visible events are gone";
    ts::platform::dos_sleep(5000);
    EXPECT_EQ(3, kb_mouseclicks(1, 0, nullptr, nullptr)) << "the later press was left queued";

    // Time 0 is already past, so these three are due at once.
    ts_mem_mouse(0x00, 0, 0, 0);
    ts_mem_mouse(0x40, 0, 0, 0);
    ts_mem_mouse(0x00, 0, 0, 0);
    // Bits 1 and 2 select buttons 2 and 3, whose release counts restart at 0. The two events
    // without buttons add nothing for button 1, because its press in an earlier call is not
    // carried into this drain.
    mask = 0x06;
    EXPECT_EQ(0, kb_mousereleased(&mask));
    EXPECT_EQ(1, mouse_state.releases[0]);  // started at 1, no press of button 1 this time
    EXPECT_EQ(0, mouse_state.releases[1]);
    EXPECT_EQ(0, mouse_state.releases[2]);
    // 2 from the first drain plus the 0x40 event: kb_mousereleased counts presses too, but does
    // not restart them.
    EXPECT_EQ(3, mouse_state.presses[2]);
}

TEST_F(Mouse, NullMaskSelectsNoButton) {
    ASSERT_EQ(1, kb_ismouse());
    ts_mem_mouse(0x04, 0, 0, 0);
    EXPECT_EQ(0, kb_mousepressed(nullptr));
    // With no button selected, button 1 starts at 1 and its single press makes 2.
    EXPECT_EQ(2, mouse_state.presses[0]);
    EXPECT_EQ(1, mouse_state.presses[1]);
    EXPECT_EQ(0, kb_mousereleased(nullptr));
    // The first drain emptied the queue, so only the starting 1 remains.
    EXPECT_EQ(1, mouse_state.releases[0]);
}

TEST_F(Mouse, WithoutAnOpenedMouseTheDeviceIsLeftAlone) {
    ts_mem_set_mouse(0);
    EXPECT_EQ(0, kb_ismouse());
    EXPECT_EQ(80, horizontal_mouse_resolution) << "the resolution is set all the same";
    EXPECT_EQ(25, vertical_mouse_resolution);
    // Queued while no mouse is open; it must survive all the calls below until the final check.
    ts_mem_mouse(0x04, 0, 1, 1);
    kb_showmouse();
    kb_putmouse(12, 7);
    int16_t row = -1, col = -1;
    EXPECT_EQ(0, ts_mem_pointer(&row, &col));
    // The -1 was overwritten with 0, so the position 12, 7 never reached the device.
    EXPECT_EQ(0, col);
    EXPECT_EQ(0, row);
    kb_hidemouse();
    int16_t at_col = -7, at_row = -7;
    // Even with a wait of 30 the call returns without sleeping and leaves the output coordinates
    // untouched.
    EXPECT_EQ(0, kb_mouseclicks(1, 30, &at_col, &at_row));
    EXPECT_EQ(-7, at_col);
    EXPECT_EQ(0, ts_mem_sleeps());
    uint8_t mask = 1;
    EXPECT_EQ(0, kb_mousepressed(&mask));
    EXPECT_EQ(0, kb_mousereleased(&mask));

    // The library must open the mouse again before it will read the queue.
    ts_mem_set_mouse(1);
    ASSERT_EQ(1, kb_ismouse());
    EXPECT_EQ(3, kb_mouseclicks(1, 0, &at_col, &at_row)) << "the event is still queued";
}

}  // namespace
