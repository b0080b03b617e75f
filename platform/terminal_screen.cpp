// The model of the screen and the presentation of its changes: a run of changed cells is
// sent after the cheapest cursor motion to it, with colour and character-set changes only
// where they change; cells alike in a row go out as one repeated character, blanks that end
// a run as an erase; rows that moved up or down together are moved by the terminal's own
// scrolling first. Rows that nothing touched are not looked at, so present with nothing
// changed does nothing.
#include "platform/terminal_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ts::platform::terminal {

namespace {

constexpr uint8_t kBlankChar = 0x20;
constexpr uint8_t kBlankAttr = 0x07;
constexpr uint16_t kBridge = 3;  // unchanged cells rewritten rather than jumped over
constexpr int kBackspaces = 4;   // longest leftward move made of single steps
constexpr size_t kMoveRoom = 32;  // the bytes of the longest ANSI move, and more
constexpr int16_t kHidden = -1;
constexpr int kProbe[2] = {101, 202};  // numbers a capability is compiled with
constexpr int kScrollMinRows = 3;      // changed rows below which no scrolling is looked for
constexpr int kMaxShift = 3;           // rows a scroll may move
constexpr long kScrollCost = 24;       // cells a scroll must save: about its bytes
constexpr int kSamples = 6;            // changed cells of a row looked at to estimate a scroll

uint32_t cell_value(uint8_t ch, uint8_t attr) { return static_cast<uint32_t>(attr) << 8 | ch; }

// The terminfo interpreter, for capabilities that do not compile.
const Caps &interpreter() {
    static const Caps caps;
    return caps;
}

// The decimal forms of 0 up to kMaxScreenSide + 1, which covers every row, column and count
// of a move: each in four bytes (what follows the digits is zero), with its length.
constexpr int kDecimals = kMaxScreenSide + 2;
constexpr struct Decimals {
    char text[kDecimals][4];
    uint8_t length[kDecimals];
    constexpr Decimals() : text(), length() {
        for (int v = 0; v < kDecimals; ++v) {
            int n = decimal_length(v);
            for (int i = n - 1, rest = v; i >= 0; --i, rest /= 10)
                text[v][i] = static_cast<char>('0' + rest % 10);
            length[v] = static_cast<uint8_t>(n);
        }
    }
} kDecimal;
static_assert(kDecimals - 1 < 10000, "four digits at most");

// Numbers past the table, which no move needs: kept out of line, so that the functions that
// format moves stay small.
[[gnu::noinline]] int long_decimal_length(int v) { return decimal_length(v); }

[[gnu::noinline]] char *put_long_number(char *at, int v) {
    bool negative = v < 0;
    unsigned u = negative ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    char reversed[10];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) *at++ = '-';
    while (n) *at++ = reversed[--n];
    return at;
}

// decimal_length through the table.
inline int digits(int v) {
    return static_cast<unsigned>(v) < kDecimals ? kDecimal.length[v] : long_decimal_length(v);
}

// Writes `v` in decimal at `at`; returns the end of what it wrote (at most 11 characters).
inline char *put_number(char *at, int v) {
    if (static_cast<unsigned>(v) >= kDecimals) return put_long_number(at, v);
    std::memcpy(at, kDecimal.text[v], sizeof kDecimal.text[v]);  // one store
    return at + kDecimal.length[v];
}

void append_number(std::string &out, int v) {
    char text[12];
    out.append(text, static_cast<size_t>(put_number(text, v) - text));
}

// Writes a part of a sequence kept in a word: one store, then past its length.
inline char *put_word(char *at, uint64_t word, uint8_t length) {
    std::memcpy(at, &word, sizeof word);
    return at + length;
}

// Finds the decimal form of `value`, or of one more or one less, in `s` from `from`.
bool locate(const std::string &s, int value, size_t from, int *add, size_t *at, size_t *len) {
    for (int d : {0, 1, -1}) {
        std::string text = std::to_string(value + d);
        size_t pos = s.find(text, from);
        if (pos == std::string::npos) continue;
        *add = d;
        *at = pos;
        *len = text.size();
        return true;
    }
    return false;
}

}  // namespace

// ---- Compiled sequences ----

void Sequence::compile(const Caps &, const std::string &cap, int params) noexcept {
    *this = Sequence{};
    raw_ = cap;
    params_ = params;
    std::string s = params == 1 ? interpreter().apply(cap, kProbe[0])
                                : interpreter().apply(cap, kProbe[0], kProbe[1]);
    usable_ = !cap.empty() && !s.empty();
    if (!usable_) return;
    size_t at[2] = {}, len[2] = {};
    if (!locate(s, kProbe[0], 0, &add_[0], &at[0], &len[0])) return;
    if (params == 2) {
        if (!locate(s, kProbe[1], at[0] + len[0], &add_[1], &at[1], &len[1])) {
            if (!locate(s, kProbe[1], 0, &add_[1], &at[1], &len[1]) || at[1] + len[1] > at[0]) return;
            swapped_ = true;
            std::swap(add_[0], add_[1]);
            std::swap(at[0], at[1]);
            std::swap(len[0], len[1]);
        }
        text_[0] = s.substr(0, at[0]);
        text_[1] = s.substr(at[0] + len[0], at[1] - at[0] - len[0]);
        text_[2] = s.substr(at[1] + len[1]);
    } else {
        text_[0] = s.substr(0, at[0]);
        text_[1] = s.substr(at[0] + len[0]);
    }
    finish_compiling();
    fast_ = true;
    for (int v = 0; fast_ && v <= kChecked; ++v)
        fast_ = params == 1 ? matches(v, 0) : matches(v, 0) && matches(0, v) && matches(v, v + 1);
}

void Sequence::compile_repeat(const Caps &caps, const std::string &rep) noexcept {
    *this = Sequence{};
    std::string s = interpreter().apply(rep, 'x', kProbe[0]);
    if (rep.empty() || s.size() < 2 || s[0] != 'x') return;
    size_t at = 0, len = 0;
    if (!locate(s, kProbe[0], 1, &add_[0], &at, &len)) return;
    params_ = 1;
    text_[0] = s.substr(1, at - 1);
    text_[1] = s.substr(at + len);
    finish_compiling();
    usable_ = fast_ = true;
    std::string made;
    for (int n = 2; usable_ && n <= kChecked; ++n) {
        made.assign(1, 'x');
        append(made, n);
        usable_ = made == caps.apply(rep, 'x', n);
    }
    fast_ = usable_;
}

// The text around the numbers, measured once, and put in words when each part fits one.
void Sequence::finish_compiling() noexcept {
    fixed_ = text_[0].size() + text_[1].size() + text_[2].size();
    length_add_[0] = swapped_ ? add_[1] : add_[0];
    length_add_[1] = swapped_ ? add_[0] : add_[1];
    short_ = true;
    for (int i = 0; i < 3; ++i) {
        short_ = short_ && text_[i].size() <= kWord;
        if (!short_) return;
        std::memcpy(&words_[i], text_[i].data(), text_[i].size());
        lengths_[i] = static_cast<uint8_t>(text_[i].size());
    }
}

char *Sequence::put(char *at, int a, int b) const noexcept {
    if (swapped_) std::swap(a, b);
    at = put_number(put_word(at, words_[0], lengths_[0]), a + add_[0]);
    at = put_word(at, words_[1], lengths_[1]);
    if (params_ == 2) at = put_word(put_number(at, b + add_[1]), words_[2], lengths_[2]);
    return at;
}

void Sequence::append(Sink &out, int a, int b) const noexcept {
    if (fast_ && short_)
        out.advance(put(out.room(kShortLongest), a, b));
    else
        append(out.string(), a, b);
}

bool Sequence::formats_as(std::string_view before, int add, std::string_view after) const noexcept {
    return fast_ && params_ == 1 && add_[0] == add && text_[0] == before && text_[1] == after;
}

bool Sequence::formats_as(std::string_view before, int add0, std::string_view between, int add1,
                          std::string_view after) const noexcept {
    return fast_ && params_ == 2 && !swapped_ && add_[0] == add0 && add_[1] == add1 &&
           text_[0] == before && text_[1] == between && text_[2] == after;
}

bool Sequence::matches(int a, int b) const noexcept {
    std::string made;
    append(made, a, b);
    return made == (params_ == 1 ? interpreter().apply(raw_, a) : interpreter().apply(raw_, a, b));
}

size_t Sequence::interpreted_length(int a, int b) const noexcept {
    if (!usable_) return 0;
    return (params_ == 1 ? interpreter().apply(raw_, a) : interpreter().apply(raw_, a, b)).size();
}

void Sequence::append(std::string &out, int a, int b) const noexcept {
    if (!fast_) {
        if (usable_) out += params_ == 1 ? interpreter().apply(raw_, a) : interpreter().apply(raw_, a, b);
        return;
    }
    if (short_) {  // one append of the whole sequence
        char text[kShortLongest];
        out.append(text, static_cast<size_t>(put(text, a, b) - text));
        return;
    }
    if (swapped_) std::swap(a, b);
    out += text_[0];
    append_number(out, a + add_[0]);
    out += text_[1];
    if (params_ == 1) return;
    append_number(out, b + add_[1]);
    out += text_[2];
}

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
    std::vector<uint8_t> model(static_cast<size_t>(cols) * rows * 2);
    std::vector<uint32_t> shadow(static_cast<size_t>(cols) * rows, kUnknown);
    for (size_t i = 0; i < model.size(); i += 2) {
        model[i] = kBlankChar;
        model[i + 1] = kBlankAttr;
    }
    for (uint16_t r = 0; r < std::min(rows, rows_); ++r)
        std::copy_n(model_.begin() + static_cast<long>(r) * cols_ * 2,
                    std::min(cols, cols_) * 2, model.begin() + static_cast<long>(r) * cols * 2);
    cols_ = cols;
    rows_ = rows;
    model_.swap(model);
    shadow_.swap(shadow);
    spans_.reset(rows);
    update_geometry();
    repaint_all();
}

long Screen::index(uint16_t row, uint16_t col) const noexcept {
    if (row >= rows_ || col >= cols_) return -1;
    return static_cast<long>(row) * cols_ + col;
}

// Stores `count` cells from (row, col) on, continuing across rows, and drops those past the
// last row: cell i is (ch_of(i), attr_of(i)). Row by row, the cells that differ are stored and
// the row's span widened once for them; a cell written as it was leaves its row as clean as
// it was.
template <typename Char, typename Attr>
void Screen::store_run(uint32_t count, uint16_t row, uint16_t col, Char ch_of, Attr attr_of) noexcept {
    if (row >= rows_ || col >= cols_) return;
    for (uint32_t done = 0; done < count && row < rows_; ++row, col = 0) {
        auto n = static_cast<uint16_t>(std::min<uint32_t>(count - done, cols_ - col));
        uint8_t *m = &model_[(static_cast<size_t>(row) * cols_ + col) * 2];
        int lo = -1, hi = -1;
        for (uint16_t i = 0; i < n; ++i, m += 2) {
            uint8_t ch = ch_of(done + i), attr = attr_of(done + i);
            if (m[0] == ch && m[1] == attr) continue;
            m[0] = ch;
            m[1] = attr;
            if (lo < 0) lo = i;
            hi = i;
        }
        if (lo >= 0) spans_.mark(row, static_cast<uint16_t>(col + lo), static_cast<uint16_t>(col + hi + 1));
        done += n;
    }
}

void Screen::write_cells(const uint8_t *cells, uint16_t length, uint16_t row,
                         uint16_t col) noexcept {
    store_run(length / 2u, row, col, [cells](uint32_t i) { return cells[i * 2]; },
              [cells](uint32_t i) { return cells[i * 2 + 1]; });
}

void Screen::read_cells(uint8_t *cells, uint16_t length, uint16_t row,
                        uint16_t col) const noexcept {
    long at = index(row, col);
    if (at >= 0 && static_cast<size_t>(at) * 2 + length <= model_.size()) {
        std::memcpy(cells, &model_[static_cast<size_t>(at) * 2], length);
        return;
    }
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
    store_run(length, row, col, [chars](uint32_t i) { return chars[i]; },
              [attr](uint32_t) { return attr; });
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
    cup_.compile(caps, caps.cup, 2);
    cuf_.compile(caps, caps.cuf, 1);
    cub_.compile(caps, caps.cub, 1);
    cud_.compile(caps, caps.cud, 1);
    cuu_.compile(caps, caps.cuu, 1);
    ech_.compile(caps, caps.ech, 1);
    rep_.compile_repeat(caps, caps.rep);
    csr_.compile(caps, caps.csr, 2);
    indn_.compile(caps, caps.indn, 1);
    rin_.compile(caps, caps.rin, 1);
    home_.set(caps.home);
    cub1_.set(caps.cub1);
    el_.set(caps.el);
    cnorm_.set(caps.cnorm);
    civis_.set(caps.civis);
    erase_ok_ = caps.bce && palette_.exact();
    ansi_motion_ = cup_.formats_as("\x1b[", 1, ";", 1, "H") && cud_.formats_as("\x1b[", 0, "B") &&
                   cuu_.formats_as("\x1b[", 0, "A") && cuf_.formats_as("\x1b[", 0, "C") &&
                   cub_.formats_as("\x1b[", 0, "D") && caps.home == "\x1b[H" && caps.cub1 == "\b";
    update_geometry();
    shape_ = CursorInfo{6, 7, 1, 0};
    shape_set_ = false;
    forget_terminal(true);
    repaint_all();
}

void Screen::set_terminal_size(uint16_t cols, uint16_t rows) noexcept {
    if (cols == term_cols_ && rows == term_rows_) return;
    term_cols_ = cols;
    term_rows_ = rows;
    update_geometry();
    repaint_all();
}

void Screen::update_geometry() noexcept {
    width_ = term_cols_ ? std::min(cols_, term_cols_) : cols_;
    height_ = term_rows_ ? std::min(rows_, term_rows_) : rows_;
    edge_ = term_cols_ ? term_cols_ : cols_;
    // A terminal that wraps at once would scroll after the bottom-right cell.
    corner_row_ = caps_.am && !caps_.xenl && term_cols_ ? height_ - 1 : -1;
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

bool Screen::same(long cell) const noexcept {
    const uint8_t *m = &model_[static_cast<size_t>(cell) * 2];
    return shadow_[static_cast<size_t>(cell)] == cell_value(m[0], m[1]);
}

void Screen::clear_terminal(Sink &out) noexcept {
    reset_pen(out.string());
    out.put(caps_.clear);
    at_row_ = at_col_ = -1;
    std::fill(shadow_.begin(), shadow_.end(), kUnknown);
    spans_.clear();
    spans_.mark_rows(0, rows_, cols_);
    repaint_ = false;
}

void Screen::set_sync(const std::string &begin, const std::string &end) noexcept {
    sync_begin_ = begin;
    sync_end_ = end;
}

void Screen::present(std::string &to, bool with_cells) noexcept {
    Sink out(to);
    present(out, with_cells);
}

void Screen::present(Sink &out, bool with_cells) noexcept {
    if (!pending(with_cells)) return;
    bool wrap = !sync_begin_.empty() && with_cells && (spans_.any() || repaint_);
    size_t inside = 0;  // where the wrapped bytes begin
    if (wrap) {
        out.put(sync_begin_);
        inside = out.size();
    }
    if (with_cells) {
        if (repaint_) clear_terminal(out);
        else if (spans_.rows() >= kScrollMinRows) scroll_if_cheaper(out);
        uint16_t rows = std::min(height_, spans_.bottom());
        for (uint16_t r = spans_.top(); r < rows; ++r)
            if (spans_.changed(r)) paint_row(out, r, spans_.lo(r), std::min(spans_.hi(r), width_));
        spans_.clear();
    }
    present_cursor(out);
    cursor_dirty_ = false;
    if (!wrap) return;
    if (out.size() == inside)  // the changed cells were all off the terminal: nothing to wrap
        out.string().resize(inside - sync_begin_.size());
    else
        out.put(sync_end_);
}

// Sends the changed cells of columns [from, to) of a row, bridging short unchanged gaps.
inline void Screen::paint_row(Sink &out, uint16_t row, uint16_t from, uint16_t to) noexcept {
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

inline void Screen::send_run(Sink &out, uint16_t row, uint16_t from, uint16_t to) noexcept {
    // Leave out the bottom-right cell of a terminal that would scroll after it.
    if (row == corner_row_ && to >= term_cols_) to = static_cast<uint16_t>(term_cols_ - 1);
    if (from >= to) return;
    move_to(out, row, from);
    long base = static_cast<long>(row) * cols_;
    // The cells alike from the one after a cell sent alone: one fewer than from that cell, so
    // that a long row of alike cells on a terminal without repeats is not counted again at
    // each of them.
    uint16_t alike_after = 0;
    for (uint16_t c = from; c < to;) {
        uint16_t n = alike_after > 0 ? alike_after : alike(base + c, c, to);
        alike_after = static_cast<uint16_t>(n - 1);
        if (c + n == to && erase_ok_ && shows_blank(base + c) && erase(out, row, c, n)) return;
        // A repeat that ends one column short of the right edge leaves some emulators with a
        // pending wrap, so the next character lands on the following row: stop one earlier.
        if (n > 2 && c + n == edge_ - 1) --n;
        if (n > 1 && repeat(out, base + c, n)) {
            c = static_cast<uint16_t>(c + n);
            alike_after = 0;
            continue;
        }
        send_cell(out, base + c);
        ++c;
    }
}

// How many cells from `cell` (at column `from`) on, before column `to`, are the same as it.
uint16_t Screen::alike(long cell, uint16_t from, uint16_t to) const noexcept {
    const uint8_t *m = &model_[static_cast<size_t>(cell) * 2];
    uint16_t n = 1;
    while (from + n < to && m[n * 2] == m[0] && m[n * 2 + 1] == m[1]) ++n;
    return n;
}

// Whether a cell's character shows as the blank that erasing leaves.
inline bool Screen::shows_blank(long cell) const noexcept {
    const Glyph &g = charset_.glyph(model_[static_cast<size_t>(cell) * 2]);
    return g.length == 1 && g.bytes[0] == ' ' && !g.alternate;
}

// Blanks that end a run, on a terminal whose erase shows the pen's colours: erased to the
// end of the row when the rest of the row is the same blank, else by count, when that is
// shorter. The cursor stays where it was.
bool Screen::erase(Sink &out, uint16_t row, uint16_t col, uint16_t count) noexcept {
    long cell = static_cast<long>(row) * cols_ + col;
    const uint8_t *m = &model_[static_cast<size_t>(cell) * 2];
    uint16_t width = width_;
    bool to_end = !el_.empty() && alike(cell, col, width) == width - col;
    if (to_end) {
        count = static_cast<uint16_t>(width - col);
    } else if (ech_.empty() || ech_.length(count) >= count) {
        return false;
    }
    if (palette_.changes(pen_, m[1])) palette_.change(out.string(), pen_, m[1]);
    if (to_end)
        el_.put(out);
    else
        ech_.append(out, count);
    for (uint16_t k = 0; k < count; ++k)
        shadow_[static_cast<size_t>(cell + k)] = cell_value(m[0], m[1]);
    return true;
}

// `count` equal cells as one character and the repeat of it, when that is shorter. Only a
// one-byte character is repeated: some terminals (tmux among them) repeat nothing after a
// multibyte UTF-8 character, so the rest of the row would shift.
bool Screen::repeat(Sink &out, long cell, uint16_t count) noexcept {
    const uint8_t *m = &model_[static_cast<size_t>(cell) * 2];
    const Glyph &g = charset_.glyph(m[0]);
    if (rep_.empty() || g.length != 1 || rep_.length(count) >= count - 1u) return false;
    send_cell(out, cell);
    rep_.append(out, count);
    for (uint16_t k = 1; k < count; ++k)
        shadow_[static_cast<size_t>(cell + k)] = cell_value(m[0], m[1]);
    at_col_ += count - 1;
    if (at_col_ >= edge_) at_row_ = at_col_ = -1;
    return true;
}

inline void Screen::send_cell(Sink &out, long cell) noexcept {
    uint8_t ch = model_[static_cast<size_t>(cell) * 2];
    uint8_t attr = model_[static_cast<size_t>(cell) * 2 + 1];
    const Glyph &g = charset_.glyph(ch);
    if (palette_.changes(pen_, attr)) palette_.change(out.string(), pen_, attr);
    if (use_alternate_ && (!pen_.known || pen_.alternate != g.alternate)) {
        out.put(g.alternate ? caps_.smacs : caps_.rmacs);
        pen_.alternate = g.alternate;
        pen_.known = true;
    }
    char *at = out.room(sizeof g.bytes);
    std::memcpy(at, g.bytes, sizeof g.bytes);
    out.advance(at + g.length);
    shadow_[static_cast<size_t>(cell)] = cell_value(ch, attr);
    // At the right edge the terminal's cursor waits to wrap: where it stands is uncertain.
    if (++at_col_ >= edge_) at_row_ = at_col_ = -1;
}

// The shortest move within a row, appended to `out` when given; its length, 0 when none.
size_t Screen::horizontal(Sink *out, int from, int to) const noexcept {
    size_t by_return = to == 0 ? 1 : cuf_.empty() ? 0 : 1 + cuf_.length(to);
    size_t direct = 0;
    bool backspaces = false;
    if (to > from) {
        direct = cuf_.length(to - from);
    } else if (!cub1_.empty() && from - to <= kBackspaces) {
        direct = cub1_.size() * static_cast<size_t>(from - to);
        backspaces = true;
    } else {
        direct = cub_.length(from - to);
    }
    bool use_direct = direct && (!by_return || direct < by_return);
    size_t best = use_direct ? direct : by_return;
    if (!out || !best) return best;
    if (!use_direct) {
        out->put('\r');
        if (to > 0) cuf_.append(*out, to);
    } else if (to > from) {
        cuf_.append(*out, to - from);
    } else if (backspaces) {
        for (int i = 0; i < from - to; ++i) cub1_.put(*out);
    } else {
        cub_.append(*out, from - to);
    }
    return best;
}

// The terminal's cursor to (row, col) by the shortest of: the absolute move, home, or the
// moves down or up and across from where it is (when that is known). Ties go in that order.
void Screen::move_to(Sink &out, int row, int col) noexcept {
    if (row == at_row_ && col == at_col_) return;
    if (ansi_motion_) {
        move_ansi(out, row, col);
        return;
    }
    enum class How { absolute, home, relative } how = How::absolute;
    size_t best = cup_.length(row, col);
    if (row == 0 && col == 0 && !home_.empty() && home_.size() < best) {
        best = home_.size();
        how = How::home;
    }
    const Sequence &vertical = row > at_row_ ? cud_ : cuu_;
    int rows = std::abs(row - at_row_);
    if (at_row_ >= 0 && at_col_ >= 0) {
        size_t down = row == at_row_ ? 0 : vertical.length(rows);
        bool worth_it = (row == at_row_ || down) && down < best;  // else across cannot help
        size_t across = !worth_it || col == at_col_ ? 0 : horizontal(nullptr, at_col_, col);
        bool possible = worth_it && (col == at_col_ || across);
        if (possible && down + across < best) how = How::relative;
    }
    if (how == How::absolute) cup_.append(out, row, col);
    if (how == How::home) home_.put(out);
    if (how == How::relative) {
        if (row != at_row_) vertical.append(out, rows);
        if (col != at_col_) horizontal(&out, at_col_, col);
    }
    at_row_ = row;
    at_col_ = col;
}

// ESC [ n, then `final`.
inline char *put_csi(char *at, int n, char final) {
    *at++ = '\x1b';
    *at++ = '[';
    at = put_number(at, n);
    *at++ = final;
    return at;
}

// A move by `rows` down (up when negative) then `across` columns right (left when negative):
// `direct` by cuf, cub or backspaces, else by a carriage return and cuf to column `col`.
char *put_relative(char *at, int rows, int across, bool direct, int col) {
    if (rows != 0) at = put_csi(at, rows < 0 ? -rows : rows, rows < 0 ? 'A' : 'B');
    if (across == 0) return at;
    if (!direct) {
        *at++ = '\r';
        return col > 0 ? put_csi(at, col, 'C') : at;
    }
    if (across > 0) return put_csi(at, across, 'C');
    if (-across > kBackspaces) return put_csi(at, -across, 'D');
    for (int i = 0; i < -across; ++i) *at++ = '\b';
    return at;
}

// move_to's choice on a terminal with ANSI's motions, each length worked out from the
// digits of its numbers as the general choice works it out from the sequences.
inline void Screen::move_ansi(Sink &out, int row, int col) noexcept {
    constexpr int kCsi = 3;  // ESC [ and the final byte
    char *at = out.room(kMoveRoom);
    bool known = at_row_ >= 0 && at_col_ >= 0;
    int rows = row - at_row_, across = col - at_col_;
    at_row_ = row;
    at_col_ = col;
    if (row == 0 && col == 0) {
        // Home takes 3 bytes; a move down or up takes 4 at least, so only a carriage
        // return on the top row is shorter.
        if (known && rows == 0) {
            *at = '\r';
            out.advance(at + 1);
            return;
        }
        std::memcpy(at, "\x1b[H", 3);
        out.advance(at + 3);
        return;
    }
    int best = kCsi + digits(row + 1) + 1 + digits(col + 1);
    int up = rows < 0 ? -rows : rows, steps = across < 0 ? -across : across;
    int down = rows == 0 ? 0 : kCsi + digits(up);
    if (known && down < best) {
        bool direct = false;
        int sideways = 0;
        if (across != 0) {
            int by_return = col == 0 ? 1 : 1 + kCsi + digits(col);
            int straight = across < 0 && steps <= kBackspaces ? steps : kCsi + digits(steps);
            direct = straight < by_return;
            sideways = direct ? straight : by_return;
        }
        if (down + sideways < best) {
            out.advance(put_relative(at, rows, across, direct, col));
            return;
        }
    }
    std::memcpy(at, "\x1b[", 2);
    at = put_number(at + 2, row + 1);
    *at = ';';
    at = put_number(at + 1, col + 1);
    *at = 'H';
    out.advance(at + 1);
}

// ---- Scrolling ----

// Rows that moved together are moved by the terminal when that saves more than it costs.
void Screen::scroll_if_cheaper(Sink &out) noexcept {
    if (csr_.empty() || !term_rows_ || term_cols_ > cols_) return;
    int rows = visible_rows(), changed = 0;
    for (int r = spans_.top(); r < std::min<int>(rows, spans_.bottom()); ++r)
        changed += spans_.changed(static_cast<uint16_t>(r));
    if (changed < kScrollMinRows) return;
    long best = kScrollCost;
    int shift = 0, top = 0, bottom = 0;
    for (int s = -kMaxShift; s <= kMaxShift; ++s) {
        bool can = s > 0 ? !caps_.ind.empty() || !indn_.empty() : s < 0 && (!caps_.ri.empty() || !rin_.empty());
        if (!can || std::abs(s) >= rows) continue;
        int t = 0, b = 0;
        long gain = scroll_gain(s, &t, &b);
        if (gain > best) best = gain, shift = s, top = t, bottom = b;
    }
    if (shift) scroll_region(out, top, bottom, shift);
}

// What scrolling by `shift` rows (up when positive) saves at best, in cells, and the region
// that saves it: rows that would then show what the terminal shows now, less those that
// show it already and would not.
long Screen::scroll_gain(int shift, int *top, int *bottom) const noexcept {
    int rows = visible_rows(), width = visible_cols();
    int first = shift > 0 ? 0 : -shift, last = shift > 0 ? rows - 1 - shift : rows - 1;
    // A quick estimate from a few changed cells of each row: a row that moved shows its old
    // neighbour's cells everywhere it changed, so only rows where every sample matches count.
    long estimate = 0;
    int changed_from = last + 1, changed_to = first - 1;
    for (int r = first; r <= last; ++r) {
        auto rr = static_cast<uint16_t>(r);
        int lo = spans_.lo(rr), hi = std::min<int>(spans_.hi(rr), width);
        if (lo >= hi) continue;
        changed_from = std::min(changed_from, r);
        changed_to = r;
        int found = 0;
        for (long step = hi - lo - 1, base = static_cast<long>(r) * cols_ + lo; found < kSamples; ++found) {
            long cell = base + step * found / (kSamples - 1);
            const uint8_t *m = &model_[static_cast<size_t>(cell) * 2];
            if (shadow_[static_cast<size_t>(cell + static_cast<long>(shift) * cols_)] != cell_value(m[0], m[1])) break;
        }
        if (found == kSamples) estimate += hi - lo;
    }
    if (estimate <= kScrollCost) return 0;
    // Unchanged rows show what they should already: past the changed ones they only lose.
    long best = 0, sum = 0;
    int from = changed_from;
    *top = *bottom = changed_from;
    for (int r = changed_from; r <= changed_to; ++r) {
        long score = 0;
        for (int c = 0; c < width; ++c) {
            long cell = static_cast<long>(r) * cols_ + c;
            const uint8_t *m = &model_[static_cast<size_t>(cell) * 2];
            uint32_t want = cell_value(m[0], m[1]);
            score += (shadow_[static_cast<size_t>(cell + static_cast<long>(shift) * cols_)] == want) -
                     (shadow_[static_cast<size_t>(cell)] == want);
        }
        if (sum <= 0) sum = 0, from = r;
        sum += score;
        if (sum > best) best = sum, *top = from, *bottom = r;
    }
    if (best <= 0) return 0;
    // The rows scrolled in arrive blank: what they showed rightly is lost.
    int in_from = shift > 0 ? *bottom + 1 : *top + shift, in_to = shift > 0 ? *bottom + shift : *top - 1;
    for (int r = in_from; r <= in_to; ++r)
        for (int c = 0; c < width; ++c) {
            long cell = static_cast<long>(r) * cols_ + c;
            const uint8_t *m = &model_[static_cast<size_t>(cell) * 2];
            best -= shadow_[static_cast<size_t>(cell)] == cell_value(m[0], m[1]);
        }
    if (shift > 0) *bottom += shift;
    else *top += shift;
    return best;
}

// Scrolls rows [top, bottom] of the terminal by `shift` (up when positive) inside a
// scrolling region, and the shadow with them; the rows scrolled in are blank in the pen's
// colours, or unknown.
void Screen::scroll_region(Sink &out, int top, int bottom, int shift) noexcept {
    int n = std::abs(shift);
    csr_.append(out, top, bottom);
    at_row_ = at_col_ = -1;
    move_to(out, shift > 0 ? bottom : top, 0);
    const std::string &one = shift > 0 ? caps_.ind : caps_.ri;
    const Sequence &many = shift > 0 ? indn_ : rin_;
    if (!one.empty() && (many.empty() || one.size() * static_cast<size_t>(n) <= many.length(n)))
        for (int i = 0; i < n; ++i) out.put(one);
    else
        many.append(out, n);
    csr_.append(out, 0, term_rows_ - 1);
    at_row_ = at_col_ = -1;
    uint32_t blank = erase_ok_ && pen_.attr >= 0 ? cell_value(kBlankChar, static_cast<uint8_t>(pen_.attr)) : kUnknown;
    auto row_at = [this](int r) { return shadow_.begin() + static_cast<long>(r) * cols_; };
    if (shift > 0) {
        std::copy(row_at(top + n), row_at(bottom + 1), row_at(top));
        std::fill(row_at(bottom + 1 - n), row_at(bottom + 1), blank);
    } else {
        std::copy_backward(row_at(top), row_at(bottom + 1 - n), row_at(bottom + 1));
        std::fill(row_at(top), row_at(top + n), blank);
    }
    spans_.mark_rows(static_cast<uint16_t>(top), static_cast<uint16_t>(bottom + 1), cols_);
}

inline void Screen::present_cursor(Sink &out) noexcept {
    bool show = shape_.attr != kHidden && cursor_row_ < height_ && cursor_col_ < width_;
    if (!show) {
        if (visible_ != 0) civis_.put(out);
        visible_ = 0;
        return;
    }
    move_to(out, cursor_row_, cursor_col_);
    if (visible_ != 1) cnorm_.put(out);
    visible_ = 1;
    if (!shape_set_ || caps_.ss.empty()) return;
    int style = cursor_style(shape_);
    if (style != style_) out.put(caps_.apply(caps_.ss, style));
    style_ = style;
}

}  // namespace ts::platform::terminal
