// The terminal backend's table of services. The video services work on the screen model;
// present sends its changes; every wait for input, every sleep and every write of the
// library's own text presents first, so what the terminal shows follows the order in which
// things were done. Owns the backend's options, capabilities, screen and device state.
#include "platform/terminal_backend.h"

#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/settings.h"
#include "platform/terminal_device.h"
#include "platform/terminal_input.h"
#include "platform/terminal_kernel.h"
#include "platform/terminal_output.h"
#include "platform/terminal_session.h"
#include "platform/terminal_sync.h"
#include "tessella.h"

namespace ts::platform::terminal {

namespace {

constexpr uint16_t kEnterKey = 0x1C0D;
constexpr uint8_t kEnterByte = 13;
constexpr uint16_t kNoMouse = 385;   // the mouse service's "no device"
constexpr uint32_t kEndPauseMs = 10;  // a read at the end of input pauses, so loops idle
constexpr uint16_t kDefaultCols = 80, kDefaultRows = 25;
constexpr uint16_t kFallbackCols = 80, kFallbackRows = 24;
constexpr const char *kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char *kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

struct State {
    Options options;
    Caps caps;
    Screen screen;
    bool utf8 = false;
    uint8_t mode_type = 5, mode_colour = 4;
    bool mouse_on = false;
    bool pointer_shown = false;
    PointerPos pointer;
    std::optional<uint8_t> pending_scan;  // second byte of a console read
    bool resized = false;  // the terminal changed size since take_resize last said so
    AnsiUtf8Encoder ansi;
    bool text_over_screen = false;  // the library's text covers cells until the next read
    std::optional<bool> sync_answer;  // the terminal's answer to the sync query, once asked
    std::string sync_end;             // ends a synchronized update; empty when not used
};

State state;

// Under the ANSI method the library draws with its own sequences: no cells are sent.
bool ansi_method() { return !shows_cells(); }

// ---- Session ----

// The terminal's size: what it says, else what the options or its entry say, else 80 x 24.
void terminal_size(uint16_t *cols, uint16_t *rows) {
    if (session::size(cols, rows)) return;
    if (state.options.cols && state.options.rows) {
        *cols = state.options.cols;
        *rows = state.options.rows;
        return;
    }
    *cols = state.caps.cols > 0 ? static_cast<uint16_t>(state.caps.cols) : kFallbackCols;
    *rows = state.caps.rows > 0 ? static_cast<uint16_t>(state.caps.rows) : kFallbackRows;
}

// The strings the session writes to take the terminal and to give it back.
void update_session_strings() {
    const Caps &c = state.caps;
    std::string take = c.smcup + c.enacs + c.smkx;
    if (state.mouse_on) take += kMouseOn;
    std::string give;
    give += state.sync_end;  // in case a present was cut short
    if (c.mouse) give += kMouseOff;
    give += c.sgr0 + c.rmacs + c.se + c.cnorm + c.rmkx + c.rmcup;
    if (c.rmcup.empty()) {  // the screen stays: leave the cursor below what it shows
        uint16_t cols = 0, rows = 0;
        terminal_size(&cols, &rows);
        give += c.apply(c.cup, rows - 1, 0) + "\r\n";
    }
    session::set_strings(take, give);
}

// What the signal handlers left: a new size, or the terminal given back and taken again
// around a stop. Either way the terminal is repainted whole.
// A new size is also kept for take_resize and, when the library asked to hear of resizes,
// queued as the resize key, which ends a wait for a key.
void take_events_left() {
    unsigned events = session::take_events();
    if (!events) return;
    uint16_t cols = 0, rows = 0;
    terminal_size(&cols, &rows);
    state.screen.set_terminal_size(cols, rows);
    state.screen.forget_terminal(true);
    state.screen.repaint_all();
    if (!(events & session::kResized)) return;
    state.resized = true;
    if (resize_wakes()) input::queue_resize_key();
}

// The common case, no event, is one load.
inline void handle_events() {
    if (session::events_waiting()) take_events_left();
}

// Brings the terminal up to date and writes out everything buffered.
void present_now() {
    handle_events();
    Output &out = output();
    if (!session::is_open()) {
        out.flush();
        return;
    }
    Sink sink(out.buffer());
    state.screen.present(sink, !ansi_method());
    out.flush(sink);
}

// The model's size for a session: the terminal's with fit_screen, else 80 (or the columns
// of the mode set) by 25 or ega_mlines rows.
void size_model() {
    uint16_t cols = state.screen.cols(), rows = ega_mlines ? ega_mlines : kDefaultRows;
    if (settings.fit_screen) terminal_size(&cols, &rows);
    if (cols != state.screen.cols() || rows != state.screen.rows()) state.screen.resize(cols, rows);
}

// The suspend key under job control: what is buffered goes out first, so that nothing of
// the picture follows the terminal given back; the repaint comes with the next present.
bool suspend_for_job_control() {
    if (!settings.job_control) return false;
    output().flush();
    return session::suspend();
}

// Whether the terminal has synchronized update: its entry says so, or it answers the query
// (asked once per start, and only where the query cannot show).
bool terminal_syncs() {
    if (!settings.sync_updates) return false;
    if (!state.caps.sync_begin.empty()) return true;
    if (state.sync_answer) return *state.sync_answer;
    int in = state.options.in_fd, out = state.options.out_fd;
    state.sync_answer = false;
    if (!isatty(in) || !isatty(out) || !synchronized::may_ask(state.caps.term)) return false;
    output().flush();
    std::string typed;
    state.sync_answer = synchronized::ask(in, out, synchronized::kQueryTimeoutMs, &typed);
    input::hold(typed);
    return *state.sync_answer;
}

// Wraps presents in the terminal's synchronized update, when it has one.
void set_up_sync() {
    const Caps &c = state.caps;
    bool from_entry = !c.sync_begin.empty(), on = terminal_syncs();
    std::string begin = !on ? "" : from_entry ? c.sync_begin : synchronized::kBegin;
    state.sync_end = !on ? "" : from_entry ? c.sync_end : synchronized::kEnd;
    state.screen.set_sync(begin, state.sync_end);
    if (on) update_session_strings();
}

void open_session() {
    if (session::is_open()) return;
    output().flush();
    size_model();
    update_session_strings();
    session::open(state.options.signals);
    input::set_suspend_key(session::suspend_char(), suspend_for_job_control);
    set_up_sync();
    uint16_t cols = 0, rows = 0;
    terminal_size(&cols, &rows);
    state.screen.set_terminal_size(cols, rows);
    state.screen.forget_terminal(true);
    state.screen.repaint_all();
}

void close_session() {
    output().flush();
    session::close();
    state.mouse_on = false;
    kernel::close_semaphore();
}

// ---- Video ----

void get_buf(uint8_t **address, uint16_t *length) {
    *address = state.screen.cells();
    *length = static_cast<uint16_t>(std::min<size_t>(state.screen.bytes(), 0xFFFF));
}

void get_mode(ModeInfo *mode) {
    uint16_t asked = mode->length;
    *mode = ModeInfo{asked, state.mode_type, state.mode_colour, state.screen.cols(),
                     state.screen.rows(), 720, 400};
}

uint16_t set_mode(const ModeInfo *mode) {
    state.mode_type = mode->type;
    state.mode_colour = mode->colour;
    if (mode->cols && mode->rows &&
        (mode->cols != state.screen.cols() || mode->rows != state.screen.rows()))
        state.screen.resize(mode->cols, mode->rows);
    return 0;
}

void get_cur_pos(uint16_t *row, uint16_t *col) {
    *row = state.screen.cursor_row();
    *col = state.screen.cursor_col();
}

void set_cur_pos(uint16_t row, uint16_t col) { state.screen.set_cursor(row, col); }

void get_cur_type(CursorInfo *cursor) { *cursor = state.screen.shape(); }

void set_cur_type(const CursorInfo *cursor) { state.screen.set_shape(*cursor); }

void wrt_cell_str(const uint8_t *cells, uint16_t length, uint16_t row, uint16_t col) {
    state.screen.write_cells(cells, length, row, col);
}

void read_cell_str(uint8_t *cells, uint16_t *length, uint16_t row, uint16_t col) {
    state.screen.read_cells(cells, *length, row, col);
}

void wrt_char_str_att(const uint8_t *chars, uint16_t length, uint16_t row, uint16_t col,
                      const uint8_t *attr) {
    state.screen.write_chars(chars, length, row, col, *attr);
}

void read_char_str(uint8_t *chars, uint16_t *length, uint16_t row, uint16_t col) {
    state.screen.read_chars(chars, *length, row, col);
}

// ---- Keyboard ----

// After the library's text was read by the user, the screen it covered is shown again.
void after_read() {
    if (!state.text_over_screen) return;
    state.text_over_screen = false;
    state.screen.repaint_all();
}

KeyInfo enter_key() {
    KeyInfo key;
    key.ch = kEnterKey & 0xFF;
    key.scan = kEnterKey >> 8;
    key.status = 0x40;
    key.time = input::now_ms();
    return key;
}

// Waits for a keystroke; at the end of input, Enter.
KeyInfo take_key() {
    input::wait_key(present_now);
    KeyInfo key;
    if (input::pop_key(&key)) return key;
    kernel::sleep_ms(kEndPauseMs);
    return enter_key();
}

void char_in(KeyInfo *key, uint16_t wait) {
    present_now();
    *key = KeyInfo{};
    if (wait == kWait) {
        *key = take_key();
    } else {
        input::poll_now();
        input::pop_key(key);
    }
}

// A peek at the end of input sees Enter waiting, so that polling loops end.
void peek(KeyInfo *key) {
    present_now();
    *key = KeyInfo{};
    input::poll_now();
    if (!input::front_key(key) && input::at_end()) *key = enter_key();
}

void get_status(KbdInfo *info) { info->shift = input::shift(); }

// ---- Mouse ----

uint16_t mou_open(const char *, uint16_t *handle) {
    if (!state.caps.mouse) return kNoMouse;
    if (!state.mouse_on) {
        state.mouse_on = true;
        if (session::is_open()) {
            output().put(kMouseOn);
            update_session_strings();
        }
    }
    *handle = 1;
    return 0;
}

// The terminal draws its own pointer: these only keep the state.
void draw_ptr(uint16_t) { state.pointer_shown = true; }
void remove_ptr(const NoPointerRect *, uint16_t) { state.pointer_shown = false; }
void set_ptr_pos(const PointerPos *pos, uint16_t) { state.pointer = *pos; }

uint16_t num_que_el(uint16_t *events, uint16_t) {
    present_now();
    input::poll_now();
    *events = static_cast<uint16_t>(std::min<size_t>(input::mouse_count(), 0xFFFF));
    return 0;
}

uint16_t read_event_que(MouseEvent *event, uint16_t, uint16_t) {
    *event = MouseEvent{};
    input::poll_now();
    input::pop_mouse(event);
    return 0;
}

void take_wheel(WheelNotches *wheel, uint16_t) {
    present_now();
    input::poll_now();
    *wheel = input::take_wheel();
}

// ---- Kernel ----

void sleep_ms(uint32_t ms) {
    present_now();
    kernel::sleep_ms(ms);
}

void machine_mode(uint8_t *mode) { *mode = 1; }

void create_sem(uint16_t, uint32_t *handle, const char *name) {
    *handle = kernel::open_semaphore(name);
}

void sem_clear(uint32_t handle) { kernel::clear_semaphore(handle); }

// ---- Streams ----

// The library's text: after the cells it follows, in the terminal's own colours under the
// cell method; under the ANSI method as it is, or with characters in UTF-8 when asked.
void write_out(const char *data, size_t length) {
    bool open = session::is_open();
    if (open) present_now();
    std::string &out = output().buffer();
    if (open && !ansi_method()) {
        state.screen.reset_pen(out);
        state.text_over_screen = true;
    }
    if (ansi_method() && settings.utf8_ansi)
        state.ansi.convert(data, length, out);
    else
        out.append(data, length);
    output().flush();
    if (open) state.screen.forget_terminal();
}

// Reads a line with the terminal's line editing and echo; bytes typed before the prompt
// come first. False when input ended before any character.
bool read_line(char *buffer, size_t size) {
    present_now();
    session::cooked();
    size_t kept = 0;
    bool any = false;
    for (;;) {
        uint8_t byte = 0;
        if (!input::take_byte(&byte)) {
            ssize_t n = ::read(state.options.in_fd, &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
        }
        any = true;
        if (byte == '\n' || byte == '\r') break;
        if (kept + 1 < size) buffer[kept++] = static_cast<char>(byte);
    }
    if (size) buffer[kept] = '\0';
    session::raw();
    state.text_over_screen = true;  // the echo of the line covers cells too
    after_read();
    return any;
}

// A key's character byte, or 0 and then its scan code for keys without one.
uint8_t read_console_byte() {
    if (state.pending_scan) {
        uint8_t scan = *state.pending_scan;
        state.pending_scan.reset();
        return scan;
    }
    present_now();
    bool ended = false;
    input::wait_key(present_now);
    KeyInfo key;
    if (!input::pop_key(&key)) ended = true;
    after_read();
    if (ended) {
        kernel::sleep_ms(kEndPauseMs);
        return kEnterByte;
    }
    if (key.ch != 0 && key.ch != 0xE0) return key.ch;
    state.pending_scan = key.scan;
    return 0;
}

void present() { present_now(); }

// ---- Resizing ----

int16_t set_size(uint16_t cols, uint16_t rows) {
    if (cols < 1 || rows < 1 || cols > kMaxScreenSide || rows > kMaxScreenSide)
        return kSizeRefused;
    if (cols != state.screen.cols() || rows != state.screen.rows()) state.screen.resize(cols, rows);
    return kSizeSet;
}

// Events still left by the handlers are taken first, so that a resize is seen at once.
bool take_resize(uint16_t *cols, uint16_t *rows) {
    handle_events();
    terminal_size(cols, rows);
    bool resized = state.resized;
    state.resized = false;
    return resized;
}

constexpr Backend kBackend = {
    .name = "terminal",
    .vio_get_buf = get_buf,
    .vio_get_mode = get_mode,
    .vio_set_mode = set_mode,
    .vio_get_cur_pos = get_cur_pos,
    .vio_set_cur_pos = set_cur_pos,
    .vio_get_cur_type = get_cur_type,
    .vio_set_cur_type = set_cur_type,
    .vio_wrt_cell_str = wrt_cell_str,
    .vio_read_cell_str = read_cell_str,
    .vio_wrt_char_str_att = wrt_char_str_att,
    .vio_read_char_str = read_char_str,
    .kbd_char_in = char_in,
    .kbd_peek = peek,
    .kbd_get_status = get_status,
    .mou_open = mou_open,
    .mou_draw_ptr = draw_ptr,
    .mou_remove_ptr = remove_ptr,
    .mou_set_ptr_pos = set_ptr_pos,
    .mou_get_num_que_el = num_que_el,
    .mou_read_event_que = read_event_que,
    .mou_take_wheel = take_wheel,
    .dos_sleep = sleep_ms,
    .dos_get_machine_mode = machine_mode,
    .dos_create_sem = create_sem,
    .dos_sem_clear = sem_clear,
    .write_out = write_out,
    .read_line = read_line,
    .read_console_byte = read_console_byte,
    .open_session = open_session,
    .close_session = close_session,
    .present = present,
    .vio_set_size = set_size,
    .take_resize = take_resize,
    .max_side = kMaxScreenSide,
};

bool names_utf8(const char *value) {
    return strcasestr(value, "utf-8") != nullptr || strcasestr(value, "utf8") != nullptr;
}

// The character set of the locale that `value` names, asked of the C library.
bool codeset_is_utf8() {
    const char *current = std::setlocale(LC_CTYPE, nullptr);
    std::string before = current ? current : "C";
    bool utf8 = std::setlocale(LC_CTYPE, "") && names_utf8(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, before.c_str());
    return utf8;
}

// The model's size: mouse positions beyond it are taken as its last column or row.
void model_size(uint16_t *cols, uint16_t *rows) {
    *cols = state.screen.cols();
    *rows = state.screen.rows();
}

}  // namespace

void start(const Options &options) noexcept {
    if (session::is_open()) session::close();
    state = State{};
    state.options = options;
    state.caps = load_caps(options.term, options.out_fd);
    state.utf8 = options.utf8 < 0 ? locale_is_utf8() : options.utf8 != 0;
    state.screen.resize(kDefaultCols, kDefaultRows);
    state.screen.configure(state.caps, state.utf8);
    output().buffer().clear();
    output().set_fd(options.out_fd);
    input::configure(options.in_fd, state.utf8, state.caps.keys, model_size);
    session::configure(options.in_fd, options.out_fd);
}

const Backend &backend() noexcept { return kBackend; }

bool start_on_terminal() noexcept {
    static bool exit_hook = false;
    if (session::is_open()) session::close();
    device::Descriptors found = device::find();
    if (!exit_hook) exit_hook = std::atexit([] { release(); }) == 0;
    Options options;
    options.in_fd = found.in_fd;
    options.out_fd = found.out_fd;
    start(options);
    return found.terminal;
}

void release() noexcept {
    if (!device::holds_tty()) return;
    if (session::is_open()) {
        output().flush();
        session::close();
    }
    device::release();
}

bool type_can_show_screen() noexcept { return !cannot_address(nullptr); }

bool locale_is_utf8() noexcept {
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = std::getenv(name);
        if (!value || !*value) continue;
        if (names_utf8(value)) return true;
        if (!std::strcmp(value, "C") || !std::strcmp(value, "POSIX")) return false;
        return codeset_is_utf8();
    }
    return false;
}

const Screen &screen() noexcept { return state.screen; }
const Caps &caps() noexcept { return state.caps; }

}  // namespace ts::platform::terminal
