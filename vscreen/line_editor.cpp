// wn_edlin: edits one string in a field of a tile under a table of key bindings. The edit
// works on a private copy from the standard heap; an accepting exit hands the caller a new
// block with the edited text. Mouse clicks become pseudo-keys looked up in the same table.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/api.h"
#include "core/checks.h"
#include "core/handles.h"
#include "core/report.h"
#include "input/keyboard.h"
#include "tessella.h"
#include "vscreen/editor_heap.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::vscreen {

namespace {

constexpr int kCommands = 19;
constexpr uint8_t kMouseButton1 = 1;
constexpr int16_t kClickTimeout = 30;

enum Command : int {
    kNone = 0, kAcceptEnter = 1, kDiscardMinus = 2, kRight = 3, kLeft = 4, kWordRight = 5,
    kWordLeft = 6, kHome = 7, kEnd = 8, kEscape = 9, kDelete = 10, kBackspace = 11,
    kAcceptPlus = 12, kMousePosition = 13, kAcceptClickAway = 14,
};

// Exit codes of the ending commands; 0 for commands that edit. Codes 1 and 3 discard.
constexpr int kExitCode[kCommands + 1] = {0, 2, 3, 0, 0, 0, 0, 0, 0, 1, 0, 0, 4, 0, 5, 6, 7, 8, 9, 10};

bool word_char(char c) noexcept {
    auto b = static_cast<unsigned char>(c);
    return b < 128 && std::isalnum(b);
}

// The cursor state the editor changes, put back when it ends.
struct SavedCursor {
    uint8_t end, begin, on;
    int16_t col, row;
};

// One edit: the field, the working copy and the cursor and scroll offset in it.
class LineEditor {
  public:
    LineEditor(int16_t w, int16_t t, char *text, int16_t width, int16_t max, int16_t col,
               int16_t row, int16_t fg, int16_t bg, const uint16_t *keys) noexcept
        : w_(w), t_(t), text_(text), width_(width), max_(max), col_(col), row_(row), fg_(fg),
          bg_(bg), keys_(keys) {}

    // Runs the edit loop and returns the exit code.
    int run(int e) noexcept {
        n_ = static_cast<int>(std::strlen(text_));
        e_ = static_cast<uint16_t>(e) > static_cast<uint16_t>(n_) ? n_ : e;
        for (;;) {
            show_field();
            int command = lookup(next_key());
            if (mouse_installed) kb_hidemouse();
            if (kExitCode[command]) return kExitCode[command];
            edit(command);
        }
    }

    int length() const noexcept { return n_; }

  private:
    void show_field() noexcept {
        if (e_ > n_) e_ = n_;
        if (e_ > o_ + width_ - 1) o_ = e_ - width_ + 1;
        if (e_ < o_) o_ = e_;
        vs_locatecur(w_, t_, static_cast<int16_t>(col_ + e_ - o_), row_);
        vs_puts(w_, t_, col_, row_, width_, fg_, bg_, text_ + o_);
    }

    // Waits for a key or a mouse result; a mouse result becomes a pseudo-key.
    uint16_t next_key() noexcept {
        if (mouse_installed) kb_showmouse();
        int16_t click = 0, mcol = 0, mrow = 0;
        for (;;) {
            if (input::key_waiting()) break;
            if (click) break;
            if (mouse_installed) click = kb_mouseclicks(kMouseButton1, kClickTimeout, &mcol, &mrow);
        }
        if (click) return mouse_key(click, mcol, mrow);
        return static_cast<uint16_t>(kb_getxc());
    }

    // Where a mouse event happened: the window and tile under it and, on a tile's visible
    // area, the virtual-screen column and row (otherwise the screen column and row).
    struct MouseSpot {
        int16_t w, x, y;
        uint8_t t;
    };

    static MouseSpot locate_mouse(int16_t mcol, int16_t mrow) noexcept {
        auto x16 = static_cast<uint16_t>(mcol), y16 = static_cast<uint16_t>(mrow);
        kb_convertcoords(&x16, &y16);
        MouseSpot spot{TS_NO_WINDOW, static_cast<int16_t>(x16), static_cast<int16_t>(y16),
                       TS_NO_TILE};
        wn_whereon(&spot.w, &spot.t, &spot.x, &spot.y);
        return spot;
    }

    bool in_field(const MouseSpot &spot) const noexcept {
        return spot.w == w_ && spot.t == core::tile_byte(t_) && spot.y == row_ &&
               col_ <= spot.x && spot.x <= col_ + width_;
    }

    // Every mouse result is located first, so the mouse-position command uses the column of
    // this event whichever entry of the table the result is bound to. Clicks and presses then
    // become the keys of entries 12 (double click in the field), 13 (click in the field) and
    // 14 (click elsewhere); releases and drags become key 0.
    uint16_t mouse_key(int16_t click, int16_t mcol, int16_t mrow) noexcept {
        MouseSpot spot = locate_mouse(mcol, mrow);
        click_col_ = spot.x;
        if (click != 1 && click != 2 && click != 3) return 0;
        if (!in_field(spot)) return keys_[13];
        return click == 1 ? keys_[11] : keys_[12];
    }

    int lookup(uint16_t key) noexcept {
        key_ = key;
        for (int i = 0; i < kCommands; ++i)
            if (keys_[i] == key) return i + 1;
        return kNone;
    }

    void word_right() noexcept {
        while (e_ < n_)
            if (!word_char(text_[++e_])) break;
        while (e_ < n_)
            if (word_char(text_[++e_])) break;
    }

    void word_left() noexcept {
        --e_;
        while (e_ > 0) {
            --e_;
            if (!word_char(text_[e_]) && word_char(text_[e_ + 1])) break;
        }
        if (e_ >= 0 && !word_char(text_[e_])) ++e_;
        if (e_ < 0) e_ = 0;
    }

    void remove_at(int at) noexcept {
        std::memmove(text_ + at, text_ + at + 1, static_cast<size_t>(n_ - at));
        --n_;
    }

    void type(uint8_t c) noexcept {
        if (c == 0 || n_ >= max_) return;
        std::memmove(text_ + e_ + 1, text_ + e_, static_cast<size_t>(n_ - e_ + 1));
        text_[e_++] = static_cast<char>(c);
        ++n_;
    }

    // The click column may lie anywhere (outside the field, on no window): the cursor is
    // kept within the text.
    void move_to_click() noexcept {
        e_ = click_col_ - col_ + o_;
        if (e_ < 0) e_ = 0;
        if (e_ > n_) e_ = n_;
    }

    void edit(int command) noexcept {
        switch (command) {
            case kRight: if (e_ < n_) ++e_; break;
            case kLeft: if (e_ > 0) --e_; break;
            case kWordRight: word_right(); break;
            case kWordLeft: word_left(); break;
            case kHome: e_ = 0; break;
            case kEnd: e_ = n_; break;
            case kDelete: if (n_ > 0 && e_ < n_) remove_at(e_); break;
            case kBackspace: if (n_ > 0 && e_ > 0) remove_at(--e_); break;
            case kMousePosition: move_to_click(); break;
            case kNone: type(static_cast<uint8_t>(key_ & 0xFF)); break;
            default: break;
        }
    }

    int16_t w_, t_;
    char *text_;
    int16_t width_, max_, col_, row_, fg_, bg_;
    const uint16_t *keys_;
    int n_ = 0, e_ = 0, o_ = 0;
    int click_col_ = 0;
    uint16_t key_ = 0;
};

SavedCursor save_cursor(const tile_rec &tile) noexcept {
    return {cursor_e, cursor_b, cursor_on, tile.cur_col, tile.cur_row};
}

void restore_cursor(const SavedCursor &saved, tile_rec &tile) noexcept {
    cursor_e = saved.end;
    cursor_b = saved.begin;
    tile.cur_col = saved.col;
    tile.cur_row = saved.row;
    if (saved.on) wn_showcur();
    else wn_hidecur();
}

}  // namespace

}  // namespace ts::vscreen

extern "C" int16_t wn_edlin(int16_t w, int16_t t, char **string, int16_t first, int16_t width,
                            int16_t max, int16_t position, int16_t col, int16_t row, int16_t fg,
                            int16_t bg, const uint16_t *keys) {
    TS_ENTRY;
    namespace vs = ts::vscreen;
    using ts::core::fail;
    wdw_rec *win = checked_window(w, Op::edlin); if (!win) return TS_BAD_WINDOW;
    tile_rec *tile = checked_tile(win, t, Op::edlin); if (!tile) return TS_BAD_TILE;
    if (max < 0) max = 0;
    auto *text = static_cast<char *>(vs::editor_calloc(static_cast<size_t>(max) + 1));
    if (!text) return fail(TS_OUT_OF_MEMORY, Op::edlin);
    int e = position;
    auto c = static_cast<uint8_t>(first & 0xFF);
    if (c) {
        if (max > 0) text[0] = static_cast<char>(c);
        e = 1;
    } else if (string && *string) {
        std::strncpy(text, *string, static_cast<size_t>(max));  // a longer string is cut
    }
    vs::SavedCursor saved = vs::save_cursor(*tile);
    bool mono = v_getmode() == 7;
    cursor_e = mono ? 15 : 7;
    cursor_b = mono ? 11 : 5;
    wn_showcur();
    vs::LineEditor editor(w, t, text, width, max, col, row, fg, bg,
                          keys ? keys : default_ed_cmds);
    int code = editor.run(e);
    if (code == 1 || code == 3 || !string) {
        std::free(text);
    } else {
        auto *kept = static_cast<char *>(
            vs::editor_realloc(text, static_cast<size_t>(editor.length()) + 1));
        if (!kept) {
            std::free(text);
            vs::restore_cursor(saved, *tile);
            return fail(TS_OUT_OF_MEMORY, Op::edlin);
        }
        std::free(*string);
        *string = kept;
    }
    vs::restore_cursor(saved, *tile);
    return static_cast<int16_t>(code);
}
