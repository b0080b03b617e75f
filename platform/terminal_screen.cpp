// The model of the screen and the presentation of its changes: a run of changed cells is
// sent after the cheapest cursor motion to it, with colour and character-set changes only
// where they change; rows that nothing touched are not looked at, so present with nothing
// changed does nothing.
#include "platform/terminal_screen.h"

#include <algorithm>

namespace ts::platform::terminal {

namespace {

constexpr uint8_t kBlankChar = 0x20;
constexpr uint8_t kBlankAttr = 0x07;
constexpr uint16_t kBridge = 3;  // unchanged cells rewritten rather than jumped over
constexpr int kBackspaces = 4;   // longest leftward move made of single steps
constexpr int16_t kHidden = -1;

uint32_t cell_value(uint8_t ch, uint8_t attr) { return static_cast<uint32_t>(attr) << 8 | ch; }

}  // namespace

int cursor_style(const CursorInfo &shape) noexcept {
    constexpr int kBlock = 2, kUnderline = 4, kBar = 6;
    int height = shape.end >= 8 || shape.start >= 8 ? 16 : 8;
    if (shape.start > shape.end) return kBlock;  // a split cursor: show it whole
    if (shape.start >= height / 2) return kUnderline;
    if (shape.end < height / 2) return kBar;
    return kBlock;
}

// ---- The model ----

void Screen::resize(uint16_t cols, uint16_t rows) noexcept {
    std::vector<uint8_t> old(model_);
    uint16_t old_cols = cols_, old_rows = rows_;
    cols_ = cols;
    rows_ = rows;
    model_.resize(static_cast<size_t>(cols) * rows * 2);
    for (size_t i = 0; i < model_.size(); i += 2) {
        model_[i] = kBlankChar;
        model_[i + 1] = kBlankAttr;
    }
    for (uint16_t r = 0; r < std::min(rows, old_rows); ++r)
        std::copy_n(old.begin() + static_cast<long>(r) * old_cols * 2,
                    std::min(cols, old_cols) * 2, model_.begin() + static_cast<long>(r) * cols * 2);
    shadow_.assign(static_cast<size_t>(cols) * rows, kUnknown);
    dirty_lo_.assign(rows, 0);
    dirty_hi_.assign(rows, 0);
    repaint_all();
}

long Screen::index(uint16_t row, uint16_t col) const noexcept {
    if (row >= rows_ || col >= cols_) return -1;
    return static_cast<long>(row) * cols_ + col;
}

void Screen::mark(long cell) noexcept {
    auto row = static_cast<size_t>(cell / cols_);
    auto col = static_cast<uint16_t>(cell % cols_);
    if (dirty_lo_[row] == dirty_hi_[row]) {
        dirty_lo_[row] = col;
        dirty_hi_[row] = static_cast<uint16_t>(col + 1);
    } else {
        dirty_lo_[row] = std::min(dirty_lo_[row], col);
        dirty_hi_[row] = std::max(dirty_hi_[row], static_cast<uint16_t>(col + 1));
    }
    dirty_ = true;
}

// Stores a cell; a cell that does not change leaves its row as clean as it was.
void Screen::store(long cell, uint8_t ch, uint8_t attr) noexcept {
    uint8_t *at = &model_[static_cast<size_t>(cell) * 2];
    if (at[0] == ch && at[1] == attr) return;
    at[0] = ch;
    at[1] = attr;
    mark(cell);
}

void Screen::write_cells(const uint8_t *cells, uint16_t length, uint16_t row,
                         uint16_t col) noexcept {
    long at = index(row, col);
    if (at < 0) return;
    long end = static_cast<long>(cols_) * rows_;
    for (uint32_t i = 0; i + 1 < length && at < end; i += 2, ++at) store(at, cells[i], cells[i + 1]);
}

void Screen::read_cells(uint8_t *cells, uint16_t length, uint16_t row,
                        uint16_t col) const noexcept {
    long at = index(row, col);
    long end = static_cast<long>(cols_) * rows_;
    for (uint16_t i = 0; i < length; ++i) {
        long cell = at < 0 ? -1 : at + i / 2;
        if (cell >= 0 && cell < end)
            cells[i] = model_[static_cast<size_t>(cell) * 2 + i % 2];
        else
            cells[i] = i % 2 ? kBlankAttr : kBlankChar;
    }
}

void Screen::write_chars(const uint8_t *chars, uint16_t length, uint16_t row, uint16_t col,
                         uint8_t attr) noexcept {
    long at = index(row, col);
    if (at < 0) return;
    long end = static_cast<long>(cols_) * rows_;
    for (uint16_t i = 0; i < length && at < end; ++i, ++at) store(at, chars[i], attr);
}

void Screen::read_chars(uint8_t *chars, uint16_t length, uint16_t row,
                        uint16_t col) const noexcept {
    long at = index(row, col);
    long end = static_cast<long>(cols_) * rows_;
    for (uint16_t i = 0; i < length; ++i) {
        long cell = at < 0 ? -1 : at + i;
        chars[i] = cell >= 0 && cell < end ? model_[static_cast<size_t>(cell) * 2] : kBlankChar;
    }
}

void Screen::set_cursor(uint16_t row, uint16_t col) noexcept {
    if (row == cursor_row_ && col == cursor_col_ && at_row_ >= 0) return;
    cursor_row_ = row;
    cursor_col_ = col;
    cursor_dirty_ = true;
}

void Screen::set_shape(const CursorInfo &shape) noexcept {
    shape_ = shape;
    shape_set_ = true;
    cursor_dirty_ = true;
}

// ---- The terminal ----

void Screen::configure(const Caps &caps, bool utf8) noexcept {
    caps_ = caps;
    charset_.build(caps, utf8);
    palette_.build(caps);
    use_alternate_ = !utf8 && !caps.smacs.empty();
    shape_ = CursorInfo{6, 7, 1, 0};
    shape_set_ = false;
    forget_terminal(true);
    repaint_all();
}

void Screen::set_terminal_size(uint16_t cols, uint16_t rows) noexcept {
    if (cols == term_cols_ && rows == term_rows_) return;
    term_cols_ = cols;
    term_rows_ = rows;
    repaint_all();
}

void Screen::repaint_all() noexcept {
    repaint_ = true;
    cursor_dirty_ = true;
}

void Screen::forget_terminal(bool modes) noexcept {
    at_row_ = at_col_ = -1;
    pen_ = Pen{};
    if (!modes) return;
    visible_ = style_ = -1;
    cursor_dirty_ = true;
}

void Screen::reset_pen(std::string &out) noexcept {
    if (pen_.attr >= 0) palette_.reset(out, pen_);
    if (use_alternate_ && (!pen_.known || pen_.alternate)) out += caps_.rmacs;
    pen_.alternate = false;
    pen_.known = use_alternate_;
}

uint16_t Screen::visible_cols() const noexcept {
    return term_cols_ ? std::min(cols_, term_cols_) : cols_;
}

uint16_t Screen::visible_rows() const noexcept {
    return term_rows_ ? std::min(rows_, term_rows_) : rows_;
}

bool Screen::same(long cell) const noexcept {
    const uint8_t *m = &model_[static_cast<size_t>(cell) * 2];
    return shadow_[static_cast<size_t>(cell)] == cell_value(m[0], m[1]);
}

void Screen::clear_terminal(std::string &out) noexcept {
    reset_pen(out);
    out += caps_.clear;
    at_row_ = at_col_ = -1;
    std::fill(shadow_.begin(), shadow_.end(), kUnknown);
    std::fill(dirty_lo_.begin(), dirty_lo_.end(), 0);
    std::fill(dirty_hi_.begin(), dirty_hi_.end(), cols_);
    dirty_ = rows_ > 0 && cols_ > 0;
    repaint_ = false;
}

void Screen::present(std::string &out, bool with_cells) noexcept {
    if (!pending(with_cells)) return;
    if (with_cells) {
        if (repaint_) clear_terminal(out);
        uint16_t rows = visible_rows(), cols = visible_cols();
        for (uint16_t r = 0; dirty_ && r < rows_; ++r) {
            if (r < rows && dirty_lo_[r] < dirty_hi_[r])
                paint_row(out, r, dirty_lo_[r], std::min(dirty_hi_[r], cols));
            dirty_lo_[r] = dirty_hi_[r] = 0;
        }
        dirty_ = false;
    }
    present_cursor(out);
    cursor_dirty_ = false;
}

// Sends the changed cells of columns [from, to) of a row, bridging short unchanged gaps.
void Screen::paint_row(std::string &out, uint16_t row, uint16_t from, uint16_t to) noexcept {
    long base = static_cast<long>(row) * cols_;
    uint16_t c = from;
    while (c < to) {
        if (same(base + c)) {
            ++c;
            continue;
        }
        uint16_t end = static_cast<uint16_t>(c + 1);
        for (;;) {
            while (end < to && !same(base + end)) ++end;
            uint16_t gap = 0;
            while (end + gap < to && gap <= kBridge && same(base + end + gap)) ++gap;
            if (end + gap >= to || gap > kBridge) break;
            end = static_cast<uint16_t>(end + gap);
        }
        send_run(out, row, c, end);
        c = end;
    }
}

void Screen::send_run(std::string &out, uint16_t row, uint16_t from, uint16_t to) noexcept {
    // A terminal that wraps at once would scroll after the bottom-right cell: leave it out.
    bool spare_corner = caps_.am && !caps_.xenl && row + 1 == visible_rows();
    move_to(out, row, from);
    for (uint16_t c = from; c < to; ++c) {
        if (spare_corner && c + 1 == term_cols_) break;
        send_cell(out, static_cast<long>(row) * cols_ + c);
    }
}

void Screen::send_cell(std::string &out, long cell) noexcept {
    uint8_t ch = model_[static_cast<size_t>(cell) * 2];
    uint8_t attr = model_[static_cast<size_t>(cell) * 2 + 1];
    const Glyph &g = charset_.glyph(ch);
    palette_.change(out, pen_, attr);
    if (use_alternate_ && (!pen_.known || pen_.alternate != g.alternate)) {
        out += g.alternate ? caps_.smacs : caps_.rmacs;
        pen_.alternate = g.alternate;
        pen_.known = true;
    }
    out.append(g.bytes, g.length);
    shadow_[static_cast<size_t>(cell)] = cell_value(ch, attr);
    // At the right edge the terminal's cursor waits to wrap: where it stands is uncertain.
    if (++at_col_ >= (term_cols_ ? term_cols_ : cols_)) at_row_ = at_col_ = -1;
}

std::string Screen::horizontal(int from, int to) const noexcept {
    if (to == from) return {};
    std::string best = "\r";
    if (to > 0) best += caps_.apply(caps_.cuf, to);
    if (to > 0 && best.size() == 1) best.clear();  // no cuf: only the return to column 0 works
    std::string direct;
    if (to > from) {
        direct = caps_.apply(caps_.cuf, to - from);
    } else if (!caps_.cub1.empty() && from - to <= kBackspaces) {
        for (int i = 0; i < from - to; ++i) direct += caps_.cub1;
    } else {
        direct = caps_.apply(caps_.cub, from - to);
    }
    if (!direct.empty() && (best.empty() || direct.size() < best.size())) best = direct;
    return best;
}

void Screen::move_to(std::string &out, int row, int col) noexcept {
    if (row == at_row_ && col == at_col_) return;
    std::string best = caps_.apply(caps_.cup, row, col);
    if (row == 0 && col == 0 && !caps_.home.empty() && caps_.home.size() < best.size())
        best = caps_.home;
    if (at_row_ >= 0 && at_col_ >= 0) {
        std::string rel;
        if (row > at_row_) rel = caps_.apply(caps_.cud, row - at_row_);
        if (row < at_row_) rel = caps_.apply(caps_.cuu, at_row_ - row);
        std::string across = horizontal(at_col_, col);
        bool possible = (row == at_row_ || !rel.empty()) && (col == at_col_ || !across.empty());
        rel += across;
        if (possible && rel.size() < best.size()) best = rel;
    }
    out += best;
    at_row_ = row;
    at_col_ = col;
}

void Screen::present_cursor(std::string &out) noexcept {
    bool show = shape_.attr != kHidden && cursor_row_ < visible_rows() &&
                cursor_col_ < visible_cols();
    if (!show) {
        if (visible_ != 0) out += caps_.civis;
        visible_ = 0;
        return;
    }
    move_to(out, cursor_row_, cursor_col_);
    if (visible_ != 1) out += caps_.cnorm;
    visible_ = 1;
    if (!shape_set_ || caps_.ss.empty()) return;
    int style = cursor_style(shape_);
    if (style != style_) out += caps_.apply(caps_.ss, style);
    style_ = style;
}

}  // namespace ts::platform::terminal
