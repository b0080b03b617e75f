// The memory backend. Owns the headless machine: its cells, cursor, mode, input timelines,
// virtual clock and counters. Nothing really waits: the clock moves when sleep is asked for,
// when a keystroke peek, a mouse-queue count or a take of the wheel finds nothing (1 ms, so
// polling loops make progress), and when a blocking key read jumps to the next queued
// keystroke.
#include "platform/memory_backend.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/memory_machine.h"

namespace ts::platform::memory {

namespace {

constexpr uint8_t kBlankChar = 0x20;
constexpr uint8_t kBlankAttr = 0x07;
constexpr uint16_t kEnterKey = 0x1C0D;
constexpr uint32_t kIdleLimitMs = 60000;  // past the last event by this much, a key "waits"

Machine machine;
bool started = false;

// Linear cell index of a 0-based position, or -1 when it lies off the screen.
long cell_index(uint16_t row, uint16_t col) {
    if (row >= machine.rows || col >= machine.cols) return -1;
    return static_cast<long>(row) * machine.cols + col;
}

long cell_count() { return static_cast<long>(machine.rows) * machine.cols; }

// Makes the screen `bytes` long, every cell blank. The storage never moves: start reserves
// room for the largest screen, so the address the library took stays good through resizes.
void blank(size_t bytes) {
    machine.cells.assign(bytes, 0);
    for (size_t i = 0; i < machine.cells.size(); i += 2) {
        machine.cells[i] = kBlankChar;
        machine.cells[i + 1] = kBlankAttr;
    }
}

// ---- Video ----

void get_buf(uint8_t **address, uint16_t *length) {
    *address = machine.cells.data();
    *length = static_cast<uint16_t>(std::min<size_t>(machine.cells.size(), 0xFFFF));
}

void get_mode(ModeInfo *mode) {
    uint16_t asked = mode->length;
    *mode = machine.mode;
    mode->length = asked;
}

uint16_t set_mode(const ModeInfo *mode) {
    machine.mode.type = mode->type;
    machine.mode.colour = mode->colour;
    machine.mode.cols = mode->cols;
    machine.mode.rows = mode->rows;
    if (mode->length >= 12) {
        machine.mode.hres = mode->hres;
        machine.mode.vres = mode->vres;
    }
    return 0;
}

void get_cur_pos(uint16_t *row, uint16_t *col) {
    *row = machine.cursor_row;
    *col = machine.cursor_col;
}

void set_cur_pos(uint16_t row, uint16_t col) {
    machine.cursor_row = row;
    machine.cursor_col = col;
}

void get_cur_type(CursorInfo *cursor) { *cursor = machine.shape; }

void set_cur_type(const CursorInfo *cursor) { machine.shape = *cursor; }

void wrt_cell_str(const uint8_t *cells, uint16_t length, uint16_t row, uint16_t col) {
    long at = cell_index(row, col);
    if (at < 0) return;
    for (uint32_t i = 0; i + 1 < length && at < cell_count(); i += 2, ++at) {
        machine.cells[static_cast<size_t>(at) * 2] = cells[i];
        machine.cells[static_cast<size_t>(at) * 2 + 1] = cells[i + 1];
    }
}

void read_cell_str(uint8_t *cells, uint16_t *length, uint16_t row, uint16_t col) {
    long at = cell_index(row, col);
    for (uint16_t i = 0; i < *length; ++i) {
        long cell = at < 0 ? -1 : at + i / 2;
        bool on_screen = cell >= 0 && cell < cell_count();
        if (on_screen)
            cells[i] = machine.cells[static_cast<size_t>(cell) * 2 + i % 2];
        else
            cells[i] = i % 2 ? kBlankAttr : kBlankChar;
    }
}

void wrt_char_str_att(const uint8_t *chars, uint16_t length, uint16_t row, uint16_t col,
                      const uint8_t *attr) {
    long at = cell_index(row, col);
    if (at < 0) return;
    for (uint16_t i = 0; i < length && at < cell_count(); ++i, ++at) {
        machine.cells[static_cast<size_t>(at) * 2] = chars[i];
        machine.cells[static_cast<size_t>(at) * 2 + 1] = *attr;
    }
}

void read_char_str(uint8_t *chars, uint16_t *length, uint16_t row, uint16_t col) {
    long at = cell_index(row, col);
    for (uint16_t i = 0; i < *length; ++i) {
        long cell = at < 0 ? -1 : at + i;
        bool on_screen = cell >= 0 && cell < cell_count();
        chars[i] = on_screen ? machine.cells[static_cast<size_t>(cell) * 2] : kBlankChar;
    }
}

// ---- Keyboard ----

bool key_visible() { return !machine.keys.empty() && machine.keys.front().at <= machine.clock; }

bool idle_too_long() {
    return machine.clock > machine.last_event_at &&
           machine.clock - machine.last_event_at > kIdleLimitMs;
}

void fill_key(KeyInfo *key, uint16_t code, uint32_t at) {
    key->ch = static_cast<uint8_t>(code & 0xFF);
    key->scan = static_cast<uint8_t>(code >> 8);
    key->status = 0x40;
    key->shift = machine.shift;
    key->time = at;
}

// Takes the next keystroke, waiting (on the virtual clock) for it. With none queued at all it
// gives Enter and counts an underflow, so that a test that forgot its last key still ends.
uint16_t take_key_blocking() {
    if (machine.keys.empty()) {
        ++machine.underflows;
        return kEnterKey;
    }
    TimedKey next = machine.keys.front();
    machine.keys.pop_front();
    machine.clock = std::max(machine.clock, next.at);
    return next.code;
}

void char_in(KeyInfo *key, uint16_t wait) {
    *key = KeyInfo{};
    if (wait != kWait && !key_visible()) return;
    uint16_t code = take_key_blocking();  // first: it may move the clock to the key
    fill_key(key, code, machine.clock);
}

void peek(KeyInfo *key) {
    *key = KeyInfo{};
    if (key_visible()) {
        fill_key(key, machine.keys.front().code, machine.keys.front().at);
        return;
    }
    ++machine.clock;
    if (idle_too_long()) fill_key(key, kEnterKey, machine.clock);
}

void get_status(KbdInfo *info) { info->shift = machine.shift; }

// ---- Mouse ----

size_t visible_mouse_events() {
    size_t n = 0;
    while (n < machine.mouse.size() && machine.mouse[n].time <= machine.clock) ++n;
    return n;
}

uint16_t mou_open(const char *, uint16_t *handle) {
    if (!machine.mouse_present) return 385;  // no mouse device
    *handle = 1;
    return 0;
}

void draw_ptr(uint16_t) { machine.pointer_shown = true; }

void remove_ptr(const NoPointerRect *, uint16_t) { machine.pointer_shown = false; }

void set_ptr_pos(const PointerPos *pos, uint16_t) {
    machine.pointer_row = pos->row;
    machine.pointer_col = pos->col;
}

uint16_t num_que_el(uint16_t *events, uint16_t) {
    size_t n = visible_mouse_events();
    if (n == 0) ++machine.clock;
    *events = static_cast<uint16_t>(std::min<size_t>(n, 0xFFFF));
    return 0;
}

uint16_t read_event_que(MouseEvent *event, uint16_t, uint16_t) {
    *event = MouseEvent{};
    if (visible_mouse_events() == 0) return 0;
    *event = machine.mouse.front();
    machine.mouse.pop_front();
    return 0;
}

// Sums the wheel's notches due by now, in order, with the cell of the latest.
void take_wheel(WheelNotches *wheel, uint16_t) {
    *wheel = WheelNotches{};
    if (machine.wheel.empty() || machine.wheel.front().at > machine.clock) {
        ++machine.clock;
        return;
    }
    while (!machine.wheel.empty() && machine.wheel.front().at <= machine.clock) {
        const TimedWheel &w = machine.wheel.front();
        add_notches(*wheel, w.dx, w.dy, w.row, w.col);
        machine.wheel.pop_front();
    }
}

// ---- Kernel ----

void sleep_ms(uint32_t ms) {
    machine.clock += ms;
    machine.slept += ms;
    ++machine.sleeps;
}

void machine_mode(uint8_t *mode) { *mode = machine.protected_mode ? 1 : 0; }

void create_sem(uint16_t, uint32_t *handle, const char *) {
    ++machine.sem_created;
    *handle = 1;
}

void sem_clear(uint32_t) { ++machine.sem_cleared; }

// ---- Streams: the process's real standard output and input ----

void write_out(const char *data, size_t length) {
    std::fwrite(data, 1, length, stdout);
    std::fflush(stdout);
}

// Reads one whole line, keeping what fits; false when input ended before any character.
bool read_line(char *buffer, size_t size) {
    size_t kept = 0;
    int c = std::getchar();
    if (c == EOF) {
        std::clearerr(stdin);
        if (size) buffer[0] = '\0';
        return false;
    }
    for (; c != EOF && c != '\n'; c = std::getchar())
        if (kept + 1 < size) buffer[kept++] = static_cast<char>(c);
    if (size) buffer[kept] = '\0';
    return true;
}

// Console byte read: a key's character byte, or 0 and then its scan code for keys that
// have none (character 0 or 0xE0).
uint8_t read_console_byte() {
    if (machine.pending_scan) {
        uint8_t scan = *machine.pending_scan;
        machine.pending_scan.reset();
        return scan;
    }
    if (machine.keys.empty()) {
        ++machine.underflows;
        return 13;
    }
    uint16_t code = take_key_blocking();
    uint8_t ch = static_cast<uint8_t>(code & 0xFF);
    if (ch != 0 && ch != 0xE0) return ch;
    machine.pending_scan = static_cast<uint8_t>(code >> 8);
    return 0;
}

// The memory screen is the display: there is no session to open or close, nothing to present.
void nothing() {}

// ---- Resizing: the memory screen is the display and the logical video buffer at once ----

int16_t set_size(uint16_t cols, uint16_t rows) { return resize(cols, rows); }

bool take_resize(uint16_t *cols, uint16_t *rows) {
    *cols = machine.cols;
    *rows = machine.rows;
    bool resized = machine.resized;
    machine.resized = false;
    return resized;
}

constexpr Backend kBackend = {
    "memory",
    get_buf,      get_mode,         set_mode,      get_cur_pos,    set_cur_pos,
    get_cur_type, set_cur_type,     wrt_cell_str,  read_cell_str,  wrt_char_str_att,
    read_char_str, char_in,         peek,          get_status,     mou_open,
    draw_ptr,     remove_ptr,       set_ptr_pos,   num_que_el,     read_event_que,
    take_wheel,   sleep_ms,     machine_mode,     create_sem,    sem_clear,      write_out,
    read_line,    read_console_byte, nothing,   nothing,        nothing,
    set_size,     take_resize,      kMaxScreenSide,
};

}  // namespace

void start(int16_t columns, int16_t rows, uint8_t type_bits) noexcept {
    machine = Machine{};
    machine.cols = static_cast<uint16_t>(columns);
    machine.rows = static_cast<uint16_t>(rows);
    machine.cells.reserve(static_cast<size_t>(kMaxScreenSide) * kMaxScreenSide * 2);
    blank(static_cast<size_t>(columns) * static_cast<size_t>(rows) * 2);
    machine.mode = ModeInfo{12, type_bits, 4, static_cast<uint16_t>(columns),
                            static_cast<uint16_t>(rows), 720, 400};
    machine.shape = CursorInfo{6, 7, 1, 0};
    started = true;
}

const Backend &backend() noexcept { return kBackend; }

int16_t resize(uint16_t columns, uint16_t rows) noexcept {
    if (columns < 1 || rows < 1 || columns > kMaxScreenSide || rows > kMaxScreenSide)
        return kSizeRefused;
    // Within the capacity reserved at start, so the cells stay where the library found them.
    std::vector<uint8_t> old(machine.cells);
    blank(static_cast<size_t>(columns) * rows * 2);
    size_t kept = static_cast<size_t>(std::min(columns, machine.cols)) * 2;
    for (uint16_t r = 0; r < std::min(rows, machine.rows); ++r)
        std::copy_n(old.begin() + static_cast<long>(r) * machine.cols * 2, kept,
                    machine.cells.begin() + static_cast<long>(r) * columns * 2);
    machine.cols = columns;
    machine.rows = rows;
    machine.mode.cols = columns;
    machine.mode.rows = rows;
    return kSizeSet;
}

bool in_use() noexcept { return started && chosen() && &current() == &kBackend; }

Machine &state() noexcept { return machine; }

const uint8_t *cells() noexcept { return machine.cells.data(); }
int16_t columns() noexcept { return static_cast<int16_t>(machine.cols); }
int16_t rows() noexcept { return static_cast<int16_t>(machine.rows); }

void cursor(int16_t *col, int16_t *row, int16_t *first, int16_t *last, int16_t *attr) noexcept {
    if (col) *col = static_cast<int16_t>(machine.cursor_col);
    if (row) *row = static_cast<int16_t>(machine.cursor_row);
    if (first) *first = static_cast<int16_t>(machine.shape.start);
    if (last) *last = static_cast<int16_t>(machine.shape.end);
    if (attr) *attr = machine.shape.attr;
}

}  // namespace ts::platform::memory
