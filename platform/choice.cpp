// ts_use_memory and ts_use_terminal: the choice of platform, made before wn_init; the
// terminal settings.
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

// The real terminal: standard input and output when both are terminals, else the
// controlling terminal, else standard output. Chosen even when there is no terminal at all
// (the program asked for it): it then writes to standard output as it is, and the terminal
// settings are left alone.
int16_t ts_use_terminal(void) {
    namespace term = ts::platform::terminal;
    if (ts::core::started) return -3;
    term::start_on_terminal();
    ts::platform::select(term::backend());
    return 0;
}

// Which backend is in use, without making the choice.
int16_t ts_platform_in_use(void) {
    namespace p = ts::platform;
    if (!p::chosen()) return TS_PLATFORM_NONE;
    const p::Backend *in_use = &p::current();
    if (in_use == &p::memory::backend()) return TS_PLATFORM_MEMORY;
    if (in_use == &p::terminal::backend()) return TS_PLATFORM_TERMINAL;
    return TS_PLATFORM_NONE;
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

// Read each time the suspend key is decoded, never by a signal handler: changing it while
// the library runs is safe.
int16_t ts_terminal_job_control(int16_t on) {
    ts::platform::settings.job_control = on != 0;
    return 0;
}

int16_t ts_terminal_sync_updates(int16_t on) {
    if (ts::core::started) return -3;
    ts::platform::settings.sync_updates = on != 0;
    return 0;
}

}  // extern "C"
