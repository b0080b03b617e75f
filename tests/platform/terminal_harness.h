// A terminal for the terminal backend's tests: the backend writes into a memory file, and
// libvterm, a terminal emulator in the test process, reads what was written and shows what
// a person would see. Keys reach the backend through a pipe.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vterm.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/terminal_backend.h"
#include "support/terminal_look.h"
#include "tessella_platform.h"

namespace ts::test {

// What a cell of the model looks like when shown: the character as Unicode, the colour
// numbers of the terminal, whether it is bold and in reverse video, and its font (SGR 10
// to 19, as 0 to 9).
struct Shown {
    uint32_t ch = 0;
    int fg = -1, bg = -1;
    bool bold = false;
    bool reverse = false;
    int font = 0;
};

class VtermTerminal {
  public:
    VtermTerminal(int rows, int cols, bool utf8) {
        vt_ = vterm_new(rows, cols);
        vterm_set_utf8(vt_, utf8);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        callbacks_.settermprop = &VtermTerminal::on_prop;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~VtermTerminal() { vterm_free(vt_); }
    VtermTerminal(const VtermTerminal &) = delete;
    VtermTerminal &operator=(const VtermTerminal &) = delete;

    void feed(const std::string &bytes) {
        vterm_input_write(vt_, bytes.data(), bytes.size());
        vterm_screen_flush_damage(screen_);
    }
    void resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }

    Shown cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        Shown s;
        s.ch = c.chars[0] ? c.chars[0] : ' ';
        if (VTERM_COLOR_IS_INDEXED(&c.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg)) s.fg = c.fg.indexed.idx;
        if (VTERM_COLOR_IS_INDEXED(&c.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg)) s.bg = c.bg.indexed.idx;
        s.bold = c.attrs.bold;
        s.reverse = c.attrs.reverse;
        s.font = static_cast<int>(c.attrs.font);
        return s;
    }
    int width(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        return c.width;
    }
    VTermPos cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }
    bool cursor_visible = true;
    bool alternate_screen = false;
    int cursor_shape = 0;
    int mouse_mode = 0;

  private:
    static int on_prop(VTermProp prop, VTermValue *value, void *user) {
        auto *self = static_cast<VtermTerminal *>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible = value->boolean;
        if (prop == VTERM_PROP_ALTSCREEN) self->alternate_screen = value->boolean;
        if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape = value->number;
        if (prop == VTERM_PROP_MOUSE) self->mouse_mode = value->number;
        return 1;
    }
    VTerm *vt_ = nullptr;
    VTermScreen *screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
};

// The terminal backend started on a memory file (its output) and a pipe (its input), with
// the session open, as wn_init leaves it.
class TerminalRig {
  public:
    struct Config {
        const char *term = "xterm-256color";
        bool utf8 = true;
        uint16_t cols = 80, rows = 25;  // the terminal's size
        int out_fd = -1;                // another output descriptor (a pseudo-terminal)
        bool signals = false;
    };

    explicit TerminalRig(const Config &config)
        : config_(config), vterm_(config.rows, config.cols, config.utf8) {
        ts_reset();
        own_out_ = config.out_fd < 0;
        out_fd_ = own_out_ ? memfd_create("terminal-output", 0) : config.out_fd;
        if (pipe(keys_) != 0) ADD_FAILURE() << "no pipe";
        platform::terminal::Options options;
        options.in_fd = keys_[0];
        options.out_fd = out_fd_;
        options.term = config.term;
        options.utf8 = config.utf8 ? 1 : 0;
        options.signals = config.signals;
        options.cols = config.cols;
        options.rows = config.rows;
        platform::terminal::start(options);
        platform::select(platform::terminal::backend());
    }
    ~TerminalRig() {
        ts_reset();
        if (own_out_) close(out_fd_);
        close(keys_[0]);
        if (keys_[1] >= 0) close(keys_[1]);
    }
    TerminalRig(const TerminalRig &) = delete;
    TerminalRig &operator=(const TerminalRig &) = delete;

    // Opens the session as wn_init does and shows what it sent.
    void open() {
        platform::open_session();
        take_output();
    }

    // Everything written since the last call, also fed to the terminal.
    std::string take_output() {
        std::string bytes;
        if (!own_out_) return bytes;
        char chunk[8192];
        for (ssize_t n; (n = pread(out_fd_, chunk, sizeof chunk, read_at_)) > 0;) {
            bytes.append(chunk, static_cast<size_t>(n));
            read_at_ += n;
        }
        vterm_.feed(bytes);
        return bytes;
    }

    // Presents and returns what that sent.
    std::string present() {
        platform::present();
        return take_output();
    }

    void type(const std::string &bytes) {
        if (write(keys_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            ADD_FAILURE() << "keys not written";
    }
    void end_input() {
        close(keys_[1]);
        keys_[1] = -1;
    }

    VtermTerminal &terminal() { return vterm_; }
    const Config &config() const { return config_; }

  private:
    Config config_;
    VtermTerminal vterm_;
    bool own_out_ = true;
    int out_fd_ = -1;
    off_t read_at_ = 0;
    int keys_[2] = {-1, -1};
};

// Writes one cell of the model through the video service.
inline void put_cell(uint16_t row, uint16_t col, uint8_t ch, uint8_t attr) {
    uint8_t cell[2] = {ch, attr};
    platform::vio_wrt_cell_str(cell, 2, row, col);
}

// Text for failure messages: control bytes and Esc spelled out.
inline std::string visible_bytes(const std::string &bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c == 0x1B) {
            text += "\\e";
        } else if (c < 0x20 || c >= 0x7F) {
            static const char hex[] = "0123456789abcdef";
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 15];
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

}  // namespace ts::test
