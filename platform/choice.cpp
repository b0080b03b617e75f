// ts_use_memory and ts_use_terminal: the choice of platform, made before wn_init.
#include "core/state.h"
#include "platform/memory_backend.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "platform/terminal_backend.h"
#include "tessella_platform.h"

extern "C" {

int16_t ts_use_memory(int16_t columns, int16_t rows, uint8_t type_bits) {
    namespace mem = ts::platform::memory;
    if (ts::core::started) return -3;
    if (columns < 1 || rows < 1 || columns > mem::kMaxSide || rows > mem::kMaxSide) return -3;
    mem::start(columns, rows, type_bits);
    ts::platform::select(mem::backend());
    return 0;
}

// The terminal on standard input and output. Chosen even when they are not terminals (a
// pipe, a file): the terminal settings are then left alone.
int16_t ts_use_terminal(void) {
    namespace term = ts::platform::terminal;
    if (ts::core::started) return -3;
    term::start(term::Options{});
    ts::platform::select(term::backend());
    return 0;
}

int16_t ts_terminal_fit_screen(int16_t on) {
    if (ts::core::started) return -3;
    ts::platform::settings.fit_screen = on != 0;
    return 0;
}

int16_t ts_terminal_utf8_ansi(int16_t on) {
    if (ts::core::started) return -3;
    ts::platform::settings.utf8_ansi = on != 0;
    return 0;
}

int16_t ts_terminal_sync_updates(int16_t on) {
    if (ts::core::started) return -3;
    ts::platform::settings.sync_updates = on != 0;
    return 0;
}

}  // extern "C"
