// The terminal backend's screen: the model of the screen that the video services write and
// read (the logical video buffer), the shadow copy of what the terminal shows, and present,
// which sends the terminal only the difference, then the cursor. Owns the model, the
// shadow, the changed spans of its rows and what is known of the terminal's cursor and pen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/terminal_caps.h"
#include "platform/terminal_glyphs.h"
#include "platform/terminal_output.h"
#include "platform/terminal_spans.h"

namespace ts::platform::terminal {

// A capability with one or two numeric parameters, taken apart once into the text around
// its numbers, so that present formats it without the terminfo interpreter. A capability
// whose output does not follow that pattern for every number up to kChecked is left to
// the interpreter. rep is compiled as the part after its character.
class Sequence {
  public:
    static constexpr int kChecked = 300;
    void compile(const Caps &caps, const std::string &cap, int params) noexcept;
    // rep: the part that follows the character, for a count of cells; empty when rep does
    // not begin with its character or does not follow the pattern.
    void compile_repeat(const Caps &caps, const std::string &rep) noexcept;
    bool empty() const noexcept { return !usable_; }
    // Whether it is the text `before`, the first number plus `add`, then `after`, formatted
    // as plain decimals and written without the interpreter.
    bool formats_as(std::string_view before, int add, std::string_view after) const noexcept;
    // The same for two numbers, in order, with `between` them.
    bool formats_as(std::string_view before, int add0, std::string_view between, int add1,
                    std::string_view after) const noexcept;
    // The bytes it takes with these numbers.
    size_t length(int a, int b = 0) const noexcept {
        return fast_ ? fast_length(a, b) : interpreted_length(a, b);
    }
    void append(std::string &out, int a, int b = 0) const noexcept;
    void append(Sink &out, int a, int b = 0) const noexcept;

  private:
    // A sequence whose parts of text around the numbers each fit a word is written
    // straight into the output, each part with one store; another is appended piece by piece.
    static constexpr size_t kWord = sizeof(uint64_t);
    static constexpr size_t kShortLongest = 3 * kWord + 2 * 11;  // room it needs at most
    bool usable_ = false, fast_ = false, swapped_ = false, short_ = false;
    int params_ = 0;
    int add_[2] = {0, 0};
    int length_add_[2] = {0, 0};  // add_ in the order of the parameters
    size_t fixed_ = 0;  // the bytes of text_ together
    std::string text_[3];
    std::string raw_;
    uint64_t words_[3] = {0, 0, 0};  // a short sequence's text_, each in a word
    uint8_t lengths_[3] = {0, 0, 0};
    // Writes a short sequence with these numbers at `at`, with room for kShortLongest
    // bytes; returns the end of it.
    char *put(char *at, int a, int b) const noexcept;
    bool matches(int a, int b) const noexcept;
    size_t fast_length(int a, int b) const noexcept;
    size_t interpreted_length(int a, int b) const noexcept;
    void finish_compiling() noexcept;
};

// The characters of `v` in decimal, a minus sign included.
constexpr int decimal_length(int v) noexcept {
    if (static_cast<unsigned>(v) < 10) return 1;  // rows, columns and counts, mostly
    if (static_cast<unsigned>(v) < 100) return 2;
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    int n = v < 0 ? 2 : 1;
    if (u < 10) return n;
    if (u < 100) return n + 1;
    if (u < 1000) return n + 2;
    for (u /= 1000, n += 3; u >= 10; u /= 10) ++n;
    return n;
}

inline size_t Sequence::fast_length(int a, int b) const noexcept {
    size_t n = fixed_ + static_cast<size_t>(decimal_length(a + length_add_[0]));
    if (params_ == 2) n += static_cast<size_t>(decimal_length(b + length_add_[1]));
    return n;
}

class Screen {
  public:
    // ---- The model ----

    // Makes the model `cols` x `rows` cells, keeping what fits and blanking the rest, and
    // repaints the terminal whole at the next present.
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
    // Each present that sends cells is wrapped in these (synchronized update); empty: not.
    void set_sync(const std::string &begin, const std::string &end) noexcept;

    // Whether present has anything to send.
    bool pending(bool with_cells) const noexcept {
        return cursor_dirty_ || (with_cells && (spans_.any() || repaint_));
    }
    // Appends what brings the terminal up to date: the changed cells (when `with_cells`),
    // then the cursor's place, visibility and shape.
    void present(std::string &out, bool with_cells) noexcept;
    void present(Sink &out, bool with_cells) noexcept;

  private:
    static constexpr uint32_t kUnknown = 0xFFFFFFFF;  // shadow cell the terminal may not show

    uint16_t cols_ = 0, rows_ = 0;
    std::vector<uint8_t> model_;
    std::vector<uint32_t> shadow_;
    DirtySpans spans_;  // the columns changed since the last present
    bool repaint_ = true, cursor_dirty_ = true;

    uint16_t cursor_row_ = 0, cursor_col_ = 0;
    CursorInfo shape_{6, 7, 1, 0};
    bool shape_set_ = false;

    Caps caps_;
    Charset charset_;
    Palette palette_;
    bool use_alternate_ = false;
    uint16_t term_cols_ = 0, term_rows_ = 0;
    // Worked out whenever the model's or the terminal's size changes: the cells of the model
    // the terminal shows, the column at which its cursor waits to wrap, and the row whose
    // last cell is never written (a terminal that would scroll after it), -1 none.
    uint16_t width_ = 0, height_ = 0, edge_ = 0;
    int corner_row_ = -1;
    int at_row_ = -1, at_col_ = -1;  // the terminal's cursor, -1 unknown
    int visible_ = -1;               // the terminal's cursor shown 1, hidden 0, -1 unknown
    int style_ = -1;                 // cursor shape number last sent, -1 none
    Pen pen_;

    // Compiled motion, erase, repeat and scroll sequences.
    Sequence cup_, cuf_, cub_, cud_, cuu_, ech_, rep_, csr_, indn_, rin_;
    Snippet home_, cub1_, el_, cnorm_, civis_;  // fixed capabilities present sends often
    bool erase_ok_ = false;  // erased cells show exactly the pen's colours
    // The motions are ANSI's: cup ESC [ row+1 ; col+1 H, cud, cuu, cuf, cub ESC [ n B, A,
    // C, D, home ESC [ H and cub1 a backspace. Their lengths then follow from the digits
    // of the numbers alone, so the shortest move is chosen and written directly.
    bool ansi_motion_ = false;
    std::string sync_begin_, sync_end_;

    uint16_t visible_cols() const noexcept { return width_; }
    uint16_t visible_rows() const noexcept { return height_; }
    long index(uint16_t row, uint16_t col) const noexcept;
    template <typename Char, typename Attr>
    void store_run(uint32_t count, uint16_t row, uint16_t col, Char ch_of, Attr attr_of) noexcept;
    bool same(long cell) const noexcept;
    void update_geometry() noexcept;
    void clear_terminal(Sink &out) noexcept;
    void paint_row(Sink &out, uint16_t row, uint16_t from, uint16_t to) noexcept;
    void send_run(Sink &out, uint16_t row, uint16_t from, uint16_t to) noexcept;
    uint16_t alike(long cell, uint16_t from, uint16_t to) const noexcept;
    bool shows_blank(long cell) const noexcept;
    bool erase(Sink &out, uint16_t row, uint16_t col, uint16_t count) noexcept;
    bool repeat(Sink &out, long cell, uint16_t count) noexcept;
    void send_cell(Sink &out, long cell) noexcept;
    void move_to(Sink &out, int row, int col) noexcept;
    void move_ansi(Sink &out, int row, int col) noexcept;
    size_t horizontal(Sink *out, int from, int to) const noexcept;
    void scroll_if_cheaper(Sink &out) noexcept;
    long scroll_gain(int shift, int *top, int *bottom) const noexcept;
    void scroll_region(Sink &out, int top, int bottom, int shift) noexcept;
    void present_cursor(Sink &out) noexcept;
};

// The DECSCUSR number of a cursor shape: 2 block, 4 underline (the bottom lines only),
// 6 bar (the top lines only).
int cursor_style(const CursorInfo &shape) noexcept;

}  // namespace ts::platform::terminal
