// The platform layer: the one road from the library's logic to the operating system.
//
// Each operation of Backend stands for one system service the library relies on (video
// cells, mode and cursor; keyboard; mouse; sleep, machine mode and the system semaphore),
// plus the standard streams that the error reporter and the ANSI method use. Two backends
// implement it: the headless memory backend (memory_backend.cpp) and the terminal backend.
// The library calls only the free wrapper functions below, never a backend directly; they are
// the one place for counters, tracing and fault injection.
//
// Rows and columns handed to the services are 0-based. A position outside the screen is
// dropped by writes and reads back as blanks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ts::platform {

// Video mode record. `length` says how many bytes the service reads: 8 (up to `rows`) or 12.
struct ModeInfo {
    uint16_t length = 12;
    uint8_t type = 0;    // bit 0: colour; bit 1: graphics; bit 2: colour burst disabled
    uint8_t colour = 0;  // colour bits
    uint16_t cols = 0;   // text columns
    uint16_t rows = 0;   // text rows
    uint16_t hres = 0;   // pels across (length 12 only)
    uint16_t vres = 0;   // pels down (length 12 only)
};

// Cursor shape: first and last scan line, width, and attribute -1 hidden / 0 shown.
struct CursorInfo {
    uint16_t start = 0;
    uint16_t end = 0;
    uint16_t width = 1;
    int16_t attr = 0;
};

// One keystroke as the keyboard service reports it.
struct KeyInfo {
    uint8_t ch = 0;      // character code, 0 (or 0xE0) for keys without one
    uint8_t scan = 0;    // scan code
    uint8_t status = 0;  // nonzero when the record holds a keystroke
    uint16_t shift = 0;  // shift-state word at the time of the key
    uint32_t time = 0;   // time stamp in milliseconds
};

// Keyboard status.
struct KbdInfo {
    uint16_t shift = 0;  // shift-state word
};

// One mouse event: state bits, time stamp, 0-based cell position.
struct MouseEvent {
    uint16_t fs = 0;
    uint32_t time = 0;
    uint16_t row = 0;
    uint16_t col = 0;
};

// The wheel's notches gathered since they were last taken, each way the net count: dy < 0 up
// (away from the user), dy > 0 down, dx < 0 left, dx > 0 right; the 0-based cell of the
// latest notch. All 0 when none came.
struct WheelNotches {
    int16_t dx = 0, dy = 0;
    uint16_t row = 0, col = 0;
};

// Adds `dx` and `dy` notches turned at (row, col) to `w`: each sum held within 16 bits, the
// cell the latest one's; notches that cancel out leave nothing, not even a cell.
inline void add_notches(WheelNotches &w, int32_t dx, int32_t dy, uint16_t row,
                        uint16_t col) noexcept {
    auto held = [](int32_t sum) {
        return static_cast<int16_t>(sum > INT16_MAX ? INT16_MAX : sum < INT16_MIN ? INT16_MIN : sum);
    };
    w.dx = held(w.dx + dx);
    w.dy = held(w.dy + dy);
    w.row = row;
    w.col = col;
    if (w.dx == 0 && w.dy == 0) w = WheelNotches{};
}

// A rectangle where the mouse pointer is not drawn (0-based, inclusive).
struct NoPointerRect {
    uint16_t top = 0, left = 0, bottom = 0, right = 0;
};

struct PointerPos {
    uint16_t row = 0, col = 0;
};

inline constexpr uint16_t kWait = 0;    // key read: wait for a keystroke
inline constexpr uint16_t kNoWait = 1;  // key read, mouse-event read: do not wait

// The keystroke a backend queues when the display changed size and the library asked to hear
// of it (settings.h, resize_wakes). It wakes a wait for a key; the library takes it out of the
// queue itself and never hands it on as it is. No PC key has scan code 0xFF.
inline constexpr uint16_t kResizeKey = 0xFF00;

// The most columns, and the most rows, a backend's logical video buffer can have.
inline constexpr uint16_t kMaxScreenSide = 1024;

// Results of vio_set_size.
inline constexpr int16_t kSizeSet = 0;
inline constexpr int16_t kSizeRefused = -3;     // outside 1 .. max_side
// The buffer could not be had; nothing changed. The two backends here take their buffers from
// the C++ heap, which (built without exceptions) ends the process instead.
inline constexpr int16_t kSizeNoMemory = -8;

// The services a backend provides. Every member is set.
struct Backend {
    const char *name;

    // Video.
    void (*vio_get_buf)(uint8_t **address, uint16_t *length);
    void (*vio_get_mode)(ModeInfo *mode);
    uint16_t (*vio_set_mode)(const ModeInfo *mode);
    void (*vio_get_cur_pos)(uint16_t *row, uint16_t *col);
    void (*vio_set_cur_pos)(uint16_t row, uint16_t col);
    void (*vio_get_cur_type)(CursorInfo *cursor);
    void (*vio_set_cur_type)(const CursorInfo *cursor);
    void (*vio_wrt_cell_str)(const uint8_t *cells, uint16_t length, uint16_t row, uint16_t col);
    void (*vio_read_cell_str)(uint8_t *cells, uint16_t *length, uint16_t row, uint16_t col);
    void (*vio_wrt_char_str_att)(const uint8_t *chars, uint16_t length, uint16_t row,
                                 uint16_t col, const uint8_t *attr);
    void (*vio_read_char_str)(uint8_t *chars, uint16_t *length, uint16_t row, uint16_t col);

    // Keyboard.
    void (*kbd_char_in)(KeyInfo *key, uint16_t wait);
    void (*kbd_peek)(KeyInfo *key);
    void (*kbd_get_status)(KbdInfo *info);

    // Mouse. Results are the service's: 0 for success.
    uint16_t (*mou_open)(const char *driver, uint16_t *handle);
    void (*mou_draw_ptr)(uint16_t handle);
    void (*mou_remove_ptr)(const NoPointerRect *area, uint16_t handle);
    void (*mou_set_ptr_pos)(const PointerPos *pos, uint16_t handle);
    uint16_t (*mou_get_num_que_el)(uint16_t *events, uint16_t handle);
    uint16_t (*mou_read_event_que)(MouseEvent *event, uint16_t wait, uint16_t handle);
    // Takes the wheel's notches gathered so far; they are not in the event queue.
    void (*mou_take_wheel)(WheelNotches *wheel, uint16_t handle);

    // Kernel.
    void (*dos_sleep)(uint32_t ms);
    void (*dos_get_machine_mode)(uint8_t *mode);
    void (*dos_create_sem)(uint16_t no_exclusive, uint32_t *handle, const char *name);
    void (*dos_sem_clear)(uint32_t handle);

    // Standard streams and the console.
    void (*write_out)(const char *data, size_t length);  // standard output
    bool (*read_line)(char *buffer, size_t size);         // standard input; false at its end
    uint8_t (*read_console_byte)();                       // unbuffered, no echo

    // Session. open_session runs when wn_init starts the library; close_session when
    // ts_reset ends its use (it gives a terminal back as it was found). present brings the
    // display up to date with what the services were given; the library calls it when an
    // exported function returns to the application, and backends call it themselves before
    // they wait or sleep.
    void (*open_session)();
    void (*close_session)();
    void (*present)();

    // Resizing at run time. vio_set_size makes the logical video buffer cols x rows cells,
    // keeping what fits and blanking the rest; on failure it changes nothing (the buffer's
    // address may change: take it again with vio_get_buf). take_resize reports, once, that
    // the display itself changed size since the last call, and its size now. max_side is the
    // most columns and rows vio_set_size takes.
    int16_t (*vio_set_size)(uint16_t cols, uint16_t rows);
    bool (*take_resize)(uint16_t *cols, uint16_t *rows);
    uint16_t max_side;
};

// Whether the library's update method shows cells on the display: true (the start), the
// cells the video services were given reach it; false, the library writes its own sequences
// and characters on standard output, and present sends no cells (only the cursor). The
// library says so when an outermost exported call begins and again before the present that
// ends it; a backend reads it when it presents and when it writes the library's text.
namespace detail {
inline bool cells_shown = true;
}  // namespace detail
inline void set_shows_cells(bool shows) noexcept { detail::cells_shown = shows; }
inline bool shows_cells() noexcept { return detail::cells_shown; }

// The backend in use; the default one is chosen on first use when none was chosen.
const Backend &current() noexcept;

// Whether a backend has been chosen (by a ts_use_ call or by first use).
bool chosen() noexcept;

// Makes `backend` the one in use.
void select(const Backend &backend) noexcept;

// Forgets the choice: the next use chooses the default again.
void unselect() noexcept;

// ---- Wrappers: the library calls these, never a backend directly. ----

void vio_get_buf(uint8_t **address, uint16_t *length) noexcept;
void vio_get_mode(ModeInfo *mode) noexcept;
uint16_t vio_set_mode(const ModeInfo *mode) noexcept;
void vio_get_cur_pos(uint16_t *row, uint16_t *col) noexcept;
void vio_set_cur_pos(uint16_t row, uint16_t col) noexcept;
void vio_get_cur_type(CursorInfo *cursor) noexcept;
void vio_set_cur_type(const CursorInfo *cursor) noexcept;
void vio_wrt_cell_str(const uint8_t *cells, uint16_t length, uint16_t row, uint16_t col) noexcept;
void vio_read_cell_str(uint8_t *cells, uint16_t *length, uint16_t row, uint16_t col) noexcept;
void vio_wrt_char_str_att(const uint8_t *chars, uint16_t length, uint16_t row, uint16_t col,
                          const uint8_t *attr) noexcept;
void vio_read_char_str(uint8_t *chars, uint16_t *length, uint16_t row, uint16_t col) noexcept;
void kbd_char_in(KeyInfo *key, uint16_t wait) noexcept;
void kbd_peek(KeyInfo *key) noexcept;
void kbd_get_status(KbdInfo *info) noexcept;
uint16_t mou_open(const char *driver, uint16_t *handle) noexcept;
void mou_draw_ptr(uint16_t handle) noexcept;
void mou_remove_ptr(const NoPointerRect *area, uint16_t handle) noexcept;
void mou_set_ptr_pos(const PointerPos *pos, uint16_t handle) noexcept;
uint16_t mou_get_num_que_el(uint16_t *events, uint16_t handle) noexcept;
uint16_t mou_read_event_que(MouseEvent *event, uint16_t wait, uint16_t handle) noexcept;
void mou_take_wheel(WheelNotches *wheel, uint16_t handle) noexcept;
void dos_sleep(uint32_t ms) noexcept;
void dos_get_machine_mode(uint8_t *mode) noexcept;
void dos_create_sem(uint16_t no_exclusive, uint32_t *handle, const char *name) noexcept;
void dos_sem_clear(uint32_t handle) noexcept;
void write_out(const char *data, size_t length) noexcept;
bool read_line(char *buffer, size_t size) noexcept;
uint8_t read_console_byte() noexcept;
void open_session() noexcept;
void close_session() noexcept;
void present() noexcept;
int16_t vio_set_size(uint16_t cols, uint16_t rows) noexcept;
bool take_resize(uint16_t *cols, uint16_t *rows) noexcept;
uint16_t max_side() noexcept;

// Formatted output to standard output through write_out.
void print_out(const char *format, ...) noexcept __attribute__((format(printf, 1, 2)));

}  // namespace ts::platform
