// The platform wrappers: every call of the library into the operating system passes here,
// through the backend chosen once (ts_use_memory, ts_use_terminal, or the default).
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/memory_backend.h"
#include "platform/platform.h"
#include "platform/terminal_backend.h"

namespace ts::platform {

namespace {

const Backend *chosen_backend = nullptr;

// What the environment variable TESSELLA_SCREEN asks of the default choice: "memory" or
// "terminal"; anything else (or nothing) leaves the default alone.
enum class Wish { none, memory, terminal };

Wish screen_wish() noexcept {
    const char *value = std::getenv("TESSELLA_SCREEN");
    if (!value) return Wish::none;
    if (std::strcmp(value, "memory") == 0) return Wish::memory;
    if (std::strcmp(value, "terminal") == 0) return Wish::terminal;
    return Wish::none;
}

// Without a choice the library runs on the real terminal (standard input and output, else
// the controlling terminal) when there is one whose type can show a screen, else headless on
// a standard 80 x 25 colour screen. TESSELLA_SCREEN=memory always takes the memory screen;
// TESSELLA_SCREEN=terminal takes any terminal there is, whatever its type, and the memory
// screen only when there is none at all.
const Backend &choose_default() noexcept {
    Wish wish = screen_wish();
    if (wish != Wish::memory) {
        bool found = terminal::start_on_terminal();
        if (found && (wish == Wish::terminal || terminal::type_can_show_screen())) {
            chosen_backend = &terminal::backend();
            return *chosen_backend;
        }
        terminal::release();
    }
    memory::start(80, 25, 5);
    chosen_backend = &memory::backend();
    return *chosen_backend;
}

}  // namespace

const Backend &current() noexcept { return chosen_backend ? *chosen_backend : choose_default(); }

bool chosen() noexcept { return chosen_backend != nullptr; }

// A controlling terminal opened for the terminal backend is closed as soon as another
// backend is chosen or the choice is forgotten.
void select(const Backend &backend) noexcept {
    if (&backend != &terminal::backend()) terminal::release();
    chosen_backend = &backend;
}

void unselect() noexcept {
    terminal::release();
    chosen_backend = nullptr;
}

void vio_get_buf(uint8_t **address, uint16_t *length) noexcept {
    current().vio_get_buf(address, length);
}
void vio_get_mode(ModeInfo *mode) noexcept { current().vio_get_mode(mode); }
uint16_t vio_set_mode(const ModeInfo *mode) noexcept { return current().vio_set_mode(mode); }
void vio_get_cur_pos(uint16_t *row, uint16_t *col) noexcept {
    current().vio_get_cur_pos(row, col);
}
void vio_set_cur_pos(uint16_t row, uint16_t col) noexcept { current().vio_set_cur_pos(row, col); }
void vio_get_cur_type(CursorInfo *cursor) noexcept { current().vio_get_cur_type(cursor); }
void vio_set_cur_type(const CursorInfo *cursor) noexcept { current().vio_set_cur_type(cursor); }
void vio_wrt_cell_str(const uint8_t *cells, uint16_t length, uint16_t row, uint16_t col) noexcept {
    current().vio_wrt_cell_str(cells, length, row, col);
}
void vio_read_cell_str(uint8_t *cells, uint16_t *length, uint16_t row, uint16_t col) noexcept {
    current().vio_read_cell_str(cells, length, row, col);
}
void vio_wrt_char_str_att(const uint8_t *chars, uint16_t length, uint16_t row, uint16_t col,
                          const uint8_t *attr) noexcept {
    current().vio_wrt_char_str_att(chars, length, row, col, attr);
}
void vio_read_char_str(uint8_t *chars, uint16_t *length, uint16_t row, uint16_t col) noexcept {
    current().vio_read_char_str(chars, length, row, col);
}
void kbd_char_in(KeyInfo *key, uint16_t wait) noexcept { current().kbd_char_in(key, wait); }
void kbd_peek(KeyInfo *key) noexcept { current().kbd_peek(key); }
void kbd_get_status(KbdInfo *info) noexcept { current().kbd_get_status(info); }
uint16_t mou_open(const char *driver, uint16_t *handle) noexcept {
    return current().mou_open(driver, handle);
}
void mou_draw_ptr(uint16_t handle) noexcept { current().mou_draw_ptr(handle); }
void mou_remove_ptr(const NoPointerRect *area, uint16_t handle) noexcept {
    current().mou_remove_ptr(area, handle);
}
void mou_set_ptr_pos(const PointerPos *pos, uint16_t handle) noexcept {
    current().mou_set_ptr_pos(pos, handle);
}
uint16_t mou_get_num_que_el(uint16_t *events, uint16_t handle) noexcept {
    return current().mou_get_num_que_el(events, handle);
}
uint16_t mou_read_event_que(MouseEvent *event, uint16_t wait, uint16_t handle) noexcept {
    return current().mou_read_event_que(event, wait, handle);
}
void mou_take_wheel(WheelNotches *wheel, uint16_t handle) noexcept {
    current().mou_take_wheel(wheel, handle);
}
void dos_sleep(uint32_t ms) noexcept { current().dos_sleep(ms); }
void dos_get_machine_mode(uint8_t *mode) noexcept { current().dos_get_machine_mode(mode); }
void dos_create_sem(uint16_t no_exclusive, uint32_t *handle, const char *name) noexcept {
    current().dos_create_sem(no_exclusive, handle, name);
}
void dos_sem_clear(uint32_t handle) noexcept { current().dos_sem_clear(handle); }
void write_out(const char *data, size_t length) noexcept { current().write_out(data, length); }
bool read_line(char *buffer, size_t size) noexcept { return current().read_line(buffer, size); }
uint8_t read_console_byte() noexcept { return current().read_console_byte(); }
void open_session() noexcept { current().open_session(); }
void close_session() noexcept {
    if (chosen_backend) chosen_backend->close_session();
}
void present() noexcept {
    if (chosen_backend) chosen_backend->present();
}
int16_t vio_set_size(uint16_t cols, uint16_t rows) noexcept {
    return current().vio_set_size(cols, rows);
}
bool take_resize(uint16_t *cols, uint16_t *rows) noexcept {
    return current().take_resize(cols, rows);
}
uint16_t max_side() noexcept { return current().max_side; }

void print_out(const char *format, ...) noexcept {
    char text[512];
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) < sizeof text) {
        write_out(text, static_cast<size_t>(n));
    } else if (n >= 0) {
        std::vector<char> longer(static_cast<size_t>(n) + 1);
        std::vsnprintf(longer.data(), longer.size(), format, again);
        write_out(longer.data(), static_cast<size_t>(n));
    }
    va_end(again);
}

}  // namespace ts::platform
