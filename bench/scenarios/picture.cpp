// The replay into libvterm and the expected pictures, painted from the scenarios' data.
#include "picture.h"

#include <vterm.h>

#include <cstdio>

namespace bench {

namespace {

// libvterm reports these code points for lines drawn in either mode, so one expected picture
// serves both UTF-8 and the alternate character set.
constexpr uint32_t kTopLeft = 0x250C, kTopRight = 0x2510, kBottomLeft = 0x2514,
                   kBottomRight = 0x2518, kHorizontal = 0x2500, kVertical = 0x2502;

Picture snapshot(VTermScreen *screen) {
    Picture p;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
            Cell &out = p[static_cast<size_t>(r * kCols + c)];
            // A cell never written has no character; storing a space makes it equal to one where a
            // space was printed.
            out.ch = cell.chars[0] ? cell.chars[0] : ' ';
            // Only palette colours are taken over; for a default or RGB colour the cell keeps its
            // initial value.
            if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg))
                out.fg = cell.fg.indexed.idx;
            if (VTERM_COLOR_IS_INDEXED(&cell.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg))
                out.bg = cell.bg.indexed.idx;
        }
    return p;
}

// Takes the column before the row, and drops cells outside the screen, so callers need not clip.
void put(Picture &p, int col, int row, uint32_t ch, int fg, int bg) {
    if (col < 0 || row < 0 || col >= kCols || row >= kRows) return;
    p[static_cast<size_t>(row * kCols + col)] = Cell{ch, fg, bg};
}

// A framed window: single lines and the title in bright white on blue, the title two cells
// in; `content(r, c, &cell)` gives the interior.
template <typename Content>
void window(Picture &p, int col, int row, int cols, int rows, const char *name, Content content) {
    // cols and rows measure the interior, without the frame: with col = 5 and cols = 30 the right
    // border is at 36 and the interior spans 6 to 35.
    int right = col + cols + 1, bottom = row + rows + 1;
    for (int c = col + 1; c < right; ++c) {
        put(p, c, row, kHorizontal, kBrightWhite, kBlue);
        put(p, c, bottom, kHorizontal, kBrightWhite, kBlue);
    }
    for (int r = row + 1; r < bottom; ++r) {
        put(p, col, r, kVertical, kBrightWhite, kBlue);
        put(p, right, r, kVertical, kBrightWhite, kBlue);
    }
    put(p, col, row, kTopLeft, kBrightWhite, kBlue);
    put(p, right, row, kTopRight, kBrightWhite, kBlue);
    put(p, col, bottom, kBottomLeft, kBrightWhite, kBlue);
    put(p, right, bottom, kBottomRight, kBrightWhite, kBlue);
    int n = 0;
    // Written after the top line, which it replaces. A name of 10 characters fills col + 2 to col
    // + 11, leaving n = 10 for the cell after it.
    for (; name[n]; ++n) put(p, col + 2 + n, row, static_cast<uint8_t>(name[n]), kBrightWhite, kBlue);
    // The cells on both sides of the title may be blank or line, as the libraries may differ
    // there; difference() accepts either but still checks the colours.
    put(p, col + 1, row, kEitherBlankOrLine, kBrightWhite, kBlue);
    put(p, col + 2 + n, row, kEitherBlankOrLine, kBrightWhite, kBlue);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The content callback starts from a white-on-blue blank and changes only what
            // differs.
            Cell cell{' ', kWhite, kBlue};
            content(r, c, &cell);
            put(p, col + 1 + c, row + 1 + r, cell.ch, cell.fg, cell.bg);
        }
}

// The typed text as the 30 x 10 interior shows it at the end: wrap at the right edge,
// scroll at the bottom, the scrolled-in rows blank.
using Grid = std::array<std::array<char, kInnerCols>, kInnerRows>;
Grid typed_grid() {
    Grid g;
    for (auto &row : g) row.fill(' ');
    const char *text = typed_text();
    int row = 0, col = 0;
    for (int n = 0; n < kTextLength; ++n) {
        if (text[n] == '\n') {
            ++row;
            col = 0;
        } else {
            // Both indices are in range here because the two checks below restore row < kInnerRows
            // and col < kInnerCols after each character.
            g[static_cast<size_t>(row)][static_cast<size_t>(col++)] = text[n];
        }
        // Wraps as soon as the last column is filled, so a newline right after a full row moves
        // down once more and leaves a blank row.
        if (col == kInnerCols) col = 0, ++row;
        // At row 10 of 10, rows 1 to 9 move up to 0 to 8, row 9 is blanked and writing goes on
        // there.
        if (row == kInnerRows) {
            for (int r = 0; r + 1 < kInnerRows; ++r) g[static_cast<size_t>(r)] = g[static_cast<size_t>(r + 1)];
            g[kInnerRows - 1].fill(' ');
            row = kInnerRows - 1;
        }
    }
    return g;
}

}  // namespace

// Offsets count from the beginning of the stream. Bytes before start only build the first screen;
// each update's bytes then run from the previous end to its own, and anything after the last end
// is ignored.
Replay replay(const std::string &stream, long start, const long *ends, size_t updates, bool utf8,
              bool count_cells) {
    VTerm *vt = vterm_new(kRows, kCols);
    vterm_set_utf8(vt, utf8);
    VTermScreen *screen = vterm_obtain_screen(vt);
    // Needed before any input, so that a switch to the alternate screen in the stream gets a
    // buffer of its own.
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    auto feed = [&](long from, long to) {
        // Keeps a recorded offset beyond the captured output from reading past the string.
        if (to > static_cast<long>(stream.size())) to = static_cast<long>(stream.size());
        if (to > from) vterm_input_write(vt, stream.data() + from, static_cast<size_t>(to - from));
        vterm_screen_flush_damage(screen);
    };
    feed(0, start);
    Replay result;
    Picture before = snapshot(screen);
    long at = start;
    for (size_t u = 0; u < updates; ++u) {
        feed(at, ends[u]);
        at = ends[u];
        // Without counting, intermediate screens are skipped and changed_cells covers only first
        // screen against last, so it is no per-update total.
        if (!count_cells && u + 1 < updates) continue;
        Picture now = snapshot(screen);
        // Counts a cell once per update if it looks different afterwards, however often the stream
        // wrote it.
        for (size_t i = 0; i < now.size(); ++i) result.changed_cells += !(now[i] == before[i]);
        before = now;
    }
    result.final_screen = snapshot(screen);
    vterm_free(vt);
    return result;
}

Picture expected(Scenario s) {
    Picture p;
    p.fill(Cell{' ', kWhite, kBlack});
    Grid typed = typed_grid();
    // Painted in index order, so later windows cover earlier ones as in the panel stack. Drag,
    // raise and zoom end as they began and need no case of their own.
    for (int i = 0; i < kWindows; ++i) {
        char name[16];
        title(i, name);
        bool typing = i == kTypeWindow && (s == Scenario::type_chars || s == Scenario::type_lines);
        window(p, frame_col(i), frame_row(i), kInnerCols, kInnerRows, name,
               [&](int r, int c, Cell *cell) {
                   if (typing) {
                       cell->ch = static_cast<uint8_t>(typed[static_cast<size_t>(r)][static_cast<size_t>(c)]);
                       return;
                   }
                   char text[kInnerCols + 1];
                   line(i, r, text);
                   cell->ch = static_cast<uint8_t>(text[c]);
               });
    }
    // The pad's window is painted last because its panel was created last and lies on top.
    if (s == Scenario::scroll)
        window(p, kPadFrameCol, kPadFrameRow, kPadInnerCols, kPadInnerRows, kPadTitle,
               [](int r, int c, Cell *cell) {
                   // After the last step the top interior row shows pad row kPadSteps.
                   int row = r + kPadSteps;
                   cell->ch = static_cast<uint8_t>(pad_char(row, c));
                   if (pad_cyan(row, c)) *cell = Cell{cell->ch, kBlack, kCyan};
               });
    return p;
}

// Returns the first mismatch in reading order, or an empty string if there is none. The either-or
// marker is honoured only in want, so the arguments cannot be swapped freely.
std::string difference(const Picture &want, const Picture &got) {
    for (size_t i = 0; i < want.size(); ++i) {
        Cell w = want[i], g = got[i];
        bool ok = w.ch == kEitherBlankOrLine
                      ? (g.ch == ' ' || g.ch == kHorizontal) && g.fg == w.fg && g.bg == w.bg
                      : w == g;
        if (ok) continue;
        char text[160];
        std::snprintf(text, sizeof text,
                      "column %zu row %zu: U+%04X fg %d bg %d, expected U+%04X fg %d bg %d",
                      i % kCols, i / kCols, g.ch, g.fg, g.bg, w.ch, w.fg, w.bg);
        return text;
    }
    return {};
}

}  // namespace bench
