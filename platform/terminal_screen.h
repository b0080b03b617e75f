// The terminal backend's screen: the model of the screen that the video services write and
// read (the logical video buffer), the shadow copy of what the terminal shows, and present,
// which sends the terminal only the difference, then the cursor. Owns the model, the
// shadow, the dirty rows and what is known of the terminal's cursor and pen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal_caps.h"
#include "platform/terminal_glyphs.h"

namespace ts::platform::terminal {

class Screen {
  public:
    // ---- The model ----

    // Makes the model `cols` x `rows` cells, keeping what fits and blanking the rest; the
    // buffer stays where it is when it does not grow.
    void resize(uint16_t cols, uint16_t rows) noexcept;
    uint16_t cols() const noexcept { return cols_; }
    uint16_t rows() const noexcept { return rows_; }
    uint8_t *cells() noexcept { return model_.data(); }
    size_t bytes() const noexcept { return model_.size(); }

    // The video services: runs continue across rows, cells off the screen are dropped by
    // writes and read back as blanks (0x20, 0x07). Lengths are in bytes, as the services'.
    void write_cells(const uint8_t *cells, uint16_t length, uint16_t row, uint16_t col) noexcept;
    void read_cells(uint8_t *cells, uint16_t length, uint16_t row, uint16_t col) const noexcept;
    void write_chars(const uint8_t *chars, uint16_t length, uint16_t row, uint16_t col,
                     uint8_t attr) noexcept;
    void read_chars(uint8_t *chars, uint16_t length, uint16_t row, uint16_t col) const noexcept;

    void set_cursor(uint16_t row, uint16_t col) noexcept;
    uint16_t cursor_row() const noexcept { return cursor_row_; }
    uint16_t cursor_col() const noexcept { return cursor_col_; }
    void set_shape(const CursorInfo &shape) noexcept;
    const CursorInfo &shape() const noexcept { return shape_; }

    // ---- The terminal ----

    // Takes the terminal's capabilities and character set; forgets what it shows.
    void configure(const Caps &caps, bool utf8) noexcept;
    void set_terminal_size(uint16_t cols, uint16_t rows) noexcept;
    // The next present clears the terminal and sends every cell.
    void repaint_all() noexcept;
    // Output that did not come from here moved the terminal's cursor and changed its pen.
    // The cursor stays where that output left it until the model's cursor is set again.
    // With `modes`, the cursor's visibility and shape are unknown too (the terminal was
    // given back and taken again).
    void forget_terminal(bool modes = false) noexcept;
    // Appends what brings the pen back to the terminal's default colours.
    void reset_pen(std::string &out) noexcept;

    // Whether present has anything to send.
    bool pending(bool with_cells) const noexcept {
        return cursor_dirty_ || (with_cells && (dirty_ || repaint_));
    }
    // Appends what brings the terminal up to date: the changed cells (when `with_cells`),
    // then the cursor's place, visibility and shape.
    void present(std::string &out, bool with_cells) noexcept;

  private:
    static constexpr uint32_t kUnknown = 0xFFFFFFFF;  // shadow cell the terminal may not show

    uint16_t cols_ = 0, rows_ = 0;
    std::vector<uint8_t> model_;
    std::vector<uint32_t> shadow_;
    std::vector<uint16_t> dirty_lo_, dirty_hi_;  // per row, changed columns [lo, hi)
    bool dirty_ = false, repaint_ = true, cursor_dirty_ = true;

    uint16_t cursor_row_ = 0, cursor_col_ = 0;
    CursorInfo shape_{6, 7, 1, 0};
    bool shape_set_ = false;

    Caps caps_;
    Charset charset_;
    Palette palette_;
    bool use_alternate_ = false;
    uint16_t term_cols_ = 0, term_rows_ = 0;
    int at_row_ = -1, at_col_ = -1;  // the terminal's cursor, -1 unknown
    int visible_ = -1;               // the terminal's cursor shown 1, hidden 0, -1 unknown
    int style_ = -1;                 // cursor shape number last sent, -1 none
    Pen pen_;

    uint16_t visible_cols() const noexcept;
    uint16_t visible_rows() const noexcept;
    long index(uint16_t row, uint16_t col) const noexcept;
    void mark(long cell) noexcept;
    void store(long cell, uint8_t ch, uint8_t attr) noexcept;
    bool same(long cell) const noexcept;
    void clear_terminal(std::string &out) noexcept;
    void paint_row(std::string &out, uint16_t row, uint16_t from, uint16_t to) noexcept;
    void send_run(std::string &out, uint16_t row, uint16_t from, uint16_t to) noexcept;
    void send_cell(std::string &out, long cell) noexcept;
    void move_to(std::string &out, int row, int col) noexcept;
    std::string horizontal(int from, int to) const noexcept;
    void present_cursor(std::string &out) noexcept;
};

// The DECSCUSR number of a cursor shape: 2 block, 4 underline (the bottom lines only),
// 6 bar (the top lines only).
int cursor_style(const CursorInfo &shape) noexcept;

}  // namespace ts::platform::terminal
