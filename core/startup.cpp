// wn_init, which starts the library for a process, and RetClrSem, which releases the system
// semaphore for applications that serialise their calls into the library.
#include <algorithm>

#include "core/api.h"
#include "core/method.h"
#include "core/heap.h"
#include "core/screen.h"
#include "core/state.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "tessella.h"

namespace ts::core {

namespace {

constexpr const char *kSemaphoreName = "\\SEM\\TSSEMSYS";

// The screen size that a video mode code stands for.
void size_screen(int16_t mode) noexcept {
    switch (mode) {
        case 0:
        case 1:
            physical_columns = 40;
            physical_rows = 25;
            break;
        case 7:
            physical_columns = 80;
            physical_rows = 25;
            break;
        default:  // 2 and 3
            physical_columns = 80;
            physical_rows = ega_mlines ? ega_mlines : 25;
            break;
    }
}

// With the screen sized to the display, its columns and rows are the video mode's own.
void size_to_display() noexcept {
    platform::ModeInfo info;
    platform::vio_get_mode(&info);
    if (info.cols >= 1 && info.cols <= 0x7FFF) physical_columns = static_cast<int16_t>(info.cols);
    if (info.rows >= 1 && info.rows <= 0x7FFF) physical_rows = static_cast<int16_t>(info.rows);
}

bool known_mode(int16_t mode) noexcept {
    return mode == 0 || mode == 1 || mode == 2 || mode == 3 || mode == 7;
}

// Takes the logical video buffer as the screen; the library never reaches into it directly.
void take_video_buffer() noexcept {
    uint8_t *address = nullptr;
    uint16_t length = 0;
    platform::vio_get_buf(&address, &length);
    primary_scr = curr_scr = address;
    primary_bytes = length;
}

// Allocates alt_scr and screen_buffer; false when memory ran out (the allocator has spoken).
// A half-done allocation is given back, so that the next wn_init starts clean.
bool allocate_screens() noexcept {
    auto bytes = static_cast<size_t>(screen_bytes());
    alt_scr = static_cast<uint8_t *>(heap_alloc(bytes));
    if (!alt_scr) return false;
    screen_buffer = static_cast<uint8_t *>(heap_alloc(bytes));
    if (screen_buffer) return true;
    k_free(alt_scr);
    alt_scr = nullptr;
    return false;
}

// The background picture: a blank terminal under the ANSI method, else the screen as it is.
void take_background() noexcept {
    if (method_is_ansi()) {
        long bytes = screen_bytes();
        BlankCell blank = background_blank();
        for (long i = 0; i + 1 < bytes; i += 2) {
            screen_buffer[i] = blank.ch;
            screen_buffer[i + 1] = blank.attr;
        }
        wn_restorescr();
    } else {
        wn_savescr();
    }
}

}  // namespace

}  // namespace ts::core

extern "C" {

int16_t wn_init(void) {
    TS_ENTRY;
    namespace core = ts::core;
    if (core::started) return 0;
    ts::platform::open_session();
    uint8_t mode_byte = 0;
    ts::platform::dos_get_machine_mode(&mode_byte);
    core::machine_mode = mode_byte ? 1 : 0;
    if (core::machine_mode) ts::platform::dos_create_sem(1, &tssemsys, core::kSemaphoreName);
    default_box = box0;
    for (auto &entry : wdw) entry = nullptr;
    int16_t mode = v_getmode();
    vpage = static_cast<uint8_t>(v_getpage());
    v_cursor_report(&oldx, &oldy, &oldb, &olde);
    cursor_b = oldb;
    cursor_e = olde;
    screen_buffer = nullptr;
    if (!core::known_mode(mode)) {
        v_setmode(3);
        mode = 3;
    }
    core::size_screen(mode);
    if (ts::platform::settings.fit_screen) core::size_to_display();
    core::take_video_buffer();
    if (!core::allocate_screens()) return TS_OUT_OF_MEMORY;
    core::take_background();
    if (core::method_is_ansi())
        ts::platform::print_out(change_color, ansi_fcolor_table[7], ansi_bcolor_table[0]);
    if (core::machine_mode) mouse_installed = kb_ismouse();
    core::started = true;
    ++core::starts;
    return 0;
}

int16_t RetClrSem(int16_t value) {
    TS_ENTRY;
    ts::platform::dos_sem_clear(tssemsys);
    return value;
}

}  // extern "C"
