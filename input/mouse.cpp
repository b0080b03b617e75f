// The mouse functions beside the click detector: opening the device, showing, hiding and
// placing the pointer, converting mouse coordinates to screen cells, draining the event queue
// with its press and release counts, and the exported functions that do nothing.
//
// Until kb_ismouse has opened the device these functions leave the mouse service alone: the
// pointer functions do nothing and the drains read nothing and return 0.
#include <array>

#include "core/api.h"
#include "input/mouse_internal.h"
#include "platform/platform.h"
#include "tessella.h"

namespace ts::input {

namespace {

constexpr const char *kPointerDriver = "POINTDD.SYS";

// Last 0-based index along a screen side of `cells` cells; 0 for a side that is not positive.
uint16_t last_index(int16_t cells) noexcept {
    return cells > 0 ? static_cast<uint16_t>(cells - 1) : 0;
}

// Mouse units per screen cell, resolution / cells, both taken as unsigned 16-bit numbers
// (so a resolution of 40000 stored as -25536 still divides as 40000). Only a zero divisor is
// guarded: a resolution below the screen size, or a side of 0, counts as 1 unit a cell.
uint16_t units_per_cell(int16_t resolution, int16_t cells) noexcept {
    auto side = static_cast<uint16_t>(cells);
    if (side == 0) return 1;
    auto units = static_cast<uint16_t>(static_cast<uint16_t>(resolution) / side);
    return units == 0 ? 1 : units;
}

// Converts one coordinate in place from mouse units to a 1-based cell; a null pointer is skipped.
void to_cell(uint16_t *value, uint16_t units) noexcept {
    if (value) *value = static_cast<uint16_t>(*value / units + 1);
}

// Starts a set of counts: 0 for each button selected in the mask, 1 for the others.
void start_counts(std::array<uint16_t, kButtons> &counts, uint8_t mask) noexcept {
    for (int b = 0; b < kButtons; ++b) counts[b] = (mask & mask_bit(b)) ? 0 : 1;
}

// Counts the events of one drain: a press of each button whose down bit is set, and, once
// button 1 has been pressed in this drain, a release of button 1 at every event with no button.
class DrainCounter {
  public:
    // Adds what one event's state bits say to the counts in mouse_state.
    void count(uint16_t fs) noexcept {
        for (int b = 0; b < kButtons; ++b)
            if (fs & kDownBits[b]) ++mouse_state.presses[b];
        if (fs & kDownBits[0]) button1_pressed_ = true;
        if (button1_pressed_ && (fs & kAnyButtonBits) == 0) ++mouse_state.releases[0];
    }

  private:
    bool button1_pressed_ = false;
};

// Reads and discards every event already queued, without waiting for more, counting them;
// returns the result of the last queue query. A failing query or read ends the drain.
uint16_t drain_queue() noexcept {
    DrainCounter counter;
    for (;;) {
        uint16_t events = 0;
        uint16_t result = platform::mou_get_num_que_el(&events, mouse_state.handle);
        if (result != 0 || events == 0) return result;
        platform::MouseEvent event;
        if (platform::mou_read_event_que(&event, platform::kNoWait, mouse_state.handle) != 0)
            return result;
        counter.count(event.fs);
    }
}

}  // namespace

}  // namespace ts::input

extern "C" {

// Opens the mouse and makes the mouse resolution the screen size, so mouse units are cells.
int16_t kb_ismouse(void) {
    TS_ENTRY;
    using ts::input::mouse_state;
    horizontal_mouse_resolution = physical_columns;
    vertical_mouse_resolution = physical_rows;
    uint16_t handle = 0;
    bool opened = ts::platform::mou_open(ts::input::kPointerDriver, &handle) == 0;
    mouse_state.opened = opened;
    mouse_state.handle = opened ? handle : 0;
    return opened ? 1 : 0;
}

// Shows the mouse pointer.
void kb_showmouse(void) {
    TS_ENTRY;
    using ts::input::mouse_state;
    if (mouse_state.opened) ts::platform::mou_draw_ptr(mouse_state.handle);
}

// Hides the mouse pointer over the whole screen.
void kb_hidemouse(void) {
    TS_ENTRY;
    using ts::input::mouse_state;
    if (!mouse_state.opened) return;
    ts::platform::NoPointerRect screen;
    screen.top = 0;
    screen.left = 0;
    screen.bottom = ts::input::last_index(physical_rows);
    screen.right = ts::input::last_index(physical_columns);
    ts::platform::mou_remove_ptr(&screen, mouse_state.handle);
}

// Moves the pointer to a 0-based cell in the mouse's own coordinates, handed on unchanged.
void kb_putmouse(int16_t col, int16_t row) {
    TS_ENTRY;
    using ts::input::mouse_state;
    if (!mouse_state.opened) return;
    ts::platform::PointerPos pos;
    pos.row = static_cast<uint16_t>(row);
    pos.col = static_cast<uint16_t>(col);
    ts::platform::mou_set_ptr_pos(&pos, mouse_state.handle);
}

// Converts a mouse position in place to 1-based screen coordinates; always 0.
int16_t kb_convertcoords(uint16_t *col, uint16_t *row) {
    TS_ENTRY;
    using ts::input::units_per_cell;
    ts::input::to_cell(col, units_per_cell(horizontal_mouse_resolution, physical_columns));
    ts::input::to_cell(row, units_per_cell(vertical_mouse_resolution, physical_rows));
    return 0;
}

// Empties the event queue, counting presses afresh for the buttons in the mask (a null mask
// selects none); returns the last queue query's result.
int16_t kb_mousepressed(uint8_t *mask) {
    TS_ENTRY;
    using ts::input::mouse_state;
    ts::input::start_counts(mouse_state.presses, mask ? *mask : 0);
    if (!mouse_state.opened) return 0;
    return static_cast<int16_t>(ts::input::drain_queue());
}

// Empties the event queue, counting releases afresh for the buttons in the mask (a null mask
// selects none); returns the last queue query's result.
int16_t kb_mousereleased(uint8_t *mask) {
    TS_ENTRY;
    using ts::input::mouse_state;
    ts::input::start_counts(mouse_state.releases, mask ? *mask : 0);
    if (!mouse_state.opened) return 0;
    return static_cast<int16_t>(ts::input::drain_queue());
}

// The nine functions below are exported for programs that call them; the device needs none
// of them, so each does nothing.

// Does nothing.
void kb_resetmouse(void) {}

// Does nothing.
void kb_mousestatus(void) {}

// Does nothing.
void kb_setmousexrange(void) {}

// Does nothing.
void kb_setmouseyrange(void) {}

// Does nothing.
void kb_setgraphicsicon(void) {}

// Does nothing.
void kb_settextcursor(void) {}

// Does nothing.
void kb_mousemotion(void) {}

// Does nothing.
void kb_mousemickeys(void) {}

// Does nothing.
void kb_mousedst(void) {}

}  // extern "C"
