// Block editing of a tile's virtual screen: filling characters and attributes, inserting and
// deleting rows and columns inside a rectangle, the four clears, and boxes. The rectangle
// operations change the virtual screen in memory and have the tile redrawn once.
#include <algorithm>
#include <cstring>

#include "core/api.h"
#include "core/checks.h"
#include "core/colour.h"
#include "core/handles.h"
#include "core/report.h"
#include "tessella.h"

using ts::core::Op;
using ts::core::checked_tile;
using ts::core::checked_window;

namespace ts::vscreen {

namespace {

// Fills the cells that row and column moves open up. The vs_clr functions pass character 0 to
// vs_fillchar instead, so cleared cells and opened cells hold different characters.
constexpr uint8_t kBlank = ' ';

// A checked rectangle of a tile's virtual screen, 1-based and inclusive.
struct Block {
    // Stays null until check_block fills it in, so cell() may be used only after that check has
    // returned 0.
    tile_rec *tile = nullptr;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    // Cells are stored row by row, two bytes each, character first and attribute second. With
    // vs_cols 80, column 5 of row 3 starts at byte (2 * 80 + 5 - 1) * 2 = 328.
    uint8_t *cell(int c, int r) const noexcept {
        return tile->vs + ((static_cast<size_t>(r) - 1) * static_cast<size_t>(tile->vs_cols) +
                           static_cast<size_t>(c) - 1) * 2;
    }
    // Width of one block row in bytes: columns 3 to 6 give 8.
    size_t row_bytes() const noexcept { return (static_cast<size_t>(x2) - x1 + 1) * 2; }
};

// Validates window, tile and rectangle (signed comparisons); `strict` asks for at least two
// columns and two rows. 0, or the code reported under `op`.
int16_t check_block(int16_t w, int16_t t, Block &b, bool strict, Op op) noexcept {
    // The window comes first because the tile is looked up in it, so a bad window hides a bad
    // tile, and both hide bad coordinates.
    wdw_rec *win = checked_window(w, op); if (!win) return TS_BAD_WINDOW;
    b.tile = checked_tile(win, t, op); if (!b.tile) return TS_BAD_TILE;
    const tile_rec &tile = *b.tile;
    bool corners = b.x1 >= 1 && b.y1 >= 1 && b.x2 >= 1 && b.y2 >= 1 && b.x1 <= tile.vs_cols &&
                   b.x2 <= tile.vs_cols && b.y1 <= tile.vs_rows && b.y2 <= tile.vs_rows;
    bool ordered = strict ? b.x1 < b.x2 && b.y1 < b.y2 : b.x1 <= b.x2 && b.y1 <= b.y2;
    // A tile with no virtual screen is refused with the same code as bad coordinates, since cell()
    // computes its addresses from tile.vs.
    if (!corners || !ordered || !tile.vs) return core::fail(TS_BAD_PARAMS, op);
    return 0;
}

void blank_cells(uint8_t *cell, int count, uint8_t attr) noexcept {
    for (int i = 0; i < count; ++i) {
        cell[i * 2] = kBlank;
        cell[i * 2 + 1] = attr;
    }
}

void insert_row(const Block &b, uint8_t attr) noexcept {
    // Goes from the bottom up so that each row is copied down before it is overwritten. With rows
    // 2 to 4, row 3 goes to 4, then 2 to 3, and row 2 is blanked; the old row 4 is lost. A one-row
    // block is simply blanked.
    for (int r = b.y2; r > b.y1; --r) std::memcpy(b.cell(b.x1, r), b.cell(b.x1, r - 1), b.row_bytes());
    blank_cells(b.cell(b.x1, b.y1), b.x2 - b.x1 + 1, attr);
}

void delete_row(const Block &b, uint8_t attr) noexcept {
    // Goes from the top down, the reverse of insert_row, so each source row is still intact when
    // it is copied up.
    for (int r = b.y1; r < b.y2; ++r) std::memcpy(b.cell(b.x1, r), b.cell(b.x1, r + 1), b.row_bytes());
    blank_cells(b.cell(b.x1, b.y2), b.x2 - b.x1 + 1, attr);
}

void insert_column(const Block &b, uint8_t attr) noexcept {
    for (int r = b.y2; r >= b.y1; --r) {
        // Source and target overlap by all but one cell, hence memmove. The last cell is left out
        // because it has nowhere to go: for columns 3 to 6, six bytes move from columns 3-5 to
        // 4-6.
        std::memmove(b.cell(b.x1 + 1, r), b.cell(b.x1, r), b.row_bytes() - 2);
        blank_cells(b.cell(b.x1, r), 1, attr);
    }
}

void delete_column(const Block &b, uint8_t attr) noexcept {
    for (int r = b.y2; r >= b.y1; --r) {
        k_fmemcpy(b.cell(b.x1 + 1, r), b.cell(b.x1, r), static_cast<uint16_t>(b.row_bytes() - 2));
        blank_cells(b.cell(b.x2, r), 1, attr);
    }
}

// Runs a row or column move `count` times, then redraws the tile.
template <typename Move>
int16_t move_block(int16_t w, int16_t t, Block b, int16_t count, int16_t fg, int16_t bg,
                   bool strict, Op op, Move move) noexcept {
    // The block is passed by value, so the tile pointer found here lands in this copy, which is
    // the one handed to each move.
    if (int16_t bad = check_block(w, t, b, strict, op)) return bad;
    uint8_t attr = core::attribute(fg, bg);
    // Once moved as often as it has rows or columns the block is blank: more moves only cost.
    int16_t most = static_cast<int16_t>(std::max(b.x2 - b.x1 + 1, b.y2 - b.y1 + 1));
    // A zero or negative count makes no move, but the tile is still redrawn and 0 returned.
    for (int16_t i = 0; i < std::min(count, most); ++i) move(b, attr);
    k_updatescr(w, t, 0, 0, 0, 0, 1);
    return 0;
}

// A box side: `count` cells of character `ch` from (c, r) stepping by (dc, dr).
void box_side(int16_t w, int16_t t, long c, long r, long count, int dc, int dr, char ch,
              int16_t fg, int16_t bg) noexcept {
    // A count of zero or less draws nothing, which vs_drawbox relies on when a shortened side
    // comes out as 0 or -1.
    for (long i = 0; i < count; ++i)
        vs_putc(w, t, static_cast<int16_t>(c + i * dc), static_cast<int16_t>(r + i * dr), fg, bg,
                static_cast<uint8_t>(ch));
}

}  // namespace

}  // namespace ts::vscreen

namespace vs = ts::vscreen;

extern "C" {

int16_t vs_fillchar(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                    int16_t ch, int16_t fg, int16_t bg) {
    TS_ENTRY;
    vs::Block b{nullptr, x1, y1, x2, y2};
    if (int16_t bad = vs::check_block(w, t, b, false, Op::fillchar)) return bad;
    uint8_t attr = ts::core::attribute(fg, bg);
    // The int counters can step past an int16_t limit of 32767, so the loops end even there.
    for (int r = y1; r <= y2; ++r)
        for (int c = x1; c <= x2; ++c) {
            // Only the low byte of ch is stored: 0x141 is written as 0x41.
            b.cell(c, r)[0] = static_cast<uint8_t>(ch & 0xFF);
            b.cell(c, r)[1] = attr;
        }
    k_updatescr(w, t, 0, 0, 0, 0, 1);
    return 0;
}

int16_t vs_fillattr(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                    int16_t fg, int16_t bg) {
    TS_ENTRY;
    vs::Block b{nullptr, x1, y1, x2, y2};
    if (int16_t bad = vs::check_block(w, t, b, false, Op::fillattr)) return bad;
    uint8_t attr = ts::core::attribute(fg, bg);
    // Only the second byte of each cell is written, so the characters stay as they were.
    for (int r = y1; r <= y2; ++r)
        for (int c = x1; c <= x2; ++c) b.cell(c, r)[1] = attr;
    k_updatescr(w, t, 0, 0, 0, 0, 1);
    return 0;
}

int16_t vs_insrow(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  int16_t count, int16_t fg, int16_t bg) {
    TS_ENTRY;
    return vs::move_block(w, t, {nullptr, x1, y1, x2, y2}, count, fg, bg, false, Op::insrow,
                          vs::insert_row);
}

int16_t vs_delrow(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                  int16_t count, int16_t fg, int16_t bg) {
    TS_ENTRY;
    return vs::move_block(w, t, {nullptr, x1, y1, x2, y2}, count, fg, bg, false, Op::delrow,
                          vs::delete_row);
}

int16_t vs_inscolumn(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                     int16_t count, int16_t fg, int16_t bg) {
    TS_ENTRY;
    // The strict check also applies to rows: a rectangle one row high is refused with
    // TS_BAD_PARAMS, though vs_insrow and vs_delrow accept one.
    return vs::move_block(w, t, {nullptr, x1, y1, x2, y2}, count, fg, bg, true,
                          Op::inscolumn, vs::insert_column);
}

int16_t vs_delcolumn(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                     int16_t count, int16_t fg, int16_t bg) {
    TS_ENTRY;
    return vs::move_block(w, t, {nullptr, x1, y1, x2, y2}, count, fg, bg, true,
                          Op::delcolumn, vs::delete_column);
}

int16_t vs_clrvs(int16_t w, int16_t t, int16_t fg, int16_t bg) {
    TS_ENTRY;
    const tile_rec *tile = ts::core::tile_at(ts::core::window_at(w), t);
    // Without a tile there are no dimensions to read, so a one-cell request goes to vs_fillchar,
    // whose checks report the bad handle under Op::fillchar.
    if (!tile) return vs_fillchar(w, t, 1, 1, 1, 1, 0, fg, bg);
    return vs_fillchar(w, t, 1, 1, tile->vs_cols, tile->vs_rows, 0, fg, bg);
}

int16_t vs_clreol(int16_t w, int16_t t, int16_t fg, int16_t bg) {
    TS_ENTRY;
    const tile_rec *tile = ts::core::tile_at(ts::core::window_at(w), t);
    if (!tile) return vs_fillchar(w, t, 1, 1, 1, 1, 0, fg, bg);
    // The cursor cell is included here and in vs_clrbol, so calling both clears the whole row.
    return vs_fillchar(w, t, tile->cur_col, tile->cur_row, tile->vs_cols, tile->cur_row, 0, fg, bg);
}

int16_t vs_clrbol(int16_t w, int16_t t, int16_t fg, int16_t bg) {
    TS_ENTRY;
    const tile_rec *tile = ts::core::tile_at(ts::core::window_at(w), t);
    if (!tile) return vs_fillchar(w, t, 1, 1, 1, 1, 0, fg, bg);
    return vs_fillchar(w, t, 1, tile->cur_row, tile->cur_col, tile->cur_row, 0, fg, bg);
}

int16_t vs_clrtoend(int16_t w, int16_t t, int16_t fg, int16_t bg) {
    TS_ENTRY;
    const tile_rec *tile = ts::core::tile_at(ts::core::window_at(w), t);
    if (!tile) return vs_fillchar(w, t, 1, 1, 1, 1, 0, fg, bg);
    // The area is not a rectangle, so it takes two fills and two redraws. With the cursor at
    // column 10, row 5 of an 80 by 25 tile, they cover columns 10-80 of row 5, then rows 6-25 in
    // full.
    int16_t result =
        vs_fillchar(w, t, tile->cur_col, tile->cur_row, tile->vs_cols, tile->cur_row, 0, fg, bg);
    // On the last row there is nothing below, and vs_fillchar would refuse a rectangle whose top
    // lies under its bottom.
    if (tile->cur_row < tile->vs_rows)
        result = vs_fillchar(w, t, 1, static_cast<int16_t>(tile->cur_row + 1), tile->vs_cols,
                             tile->vs_rows, 0, fg, bg);
    return result;
}

int16_t vs_drawbox(int16_t w, int16_t t, int16_t x, int16_t y, int16_t rows, int16_t cols,
                   int16_t type, const char *box, int16_t fg, int16_t bg) {
    TS_ENTRY;
    int part = type & 0xFF;
    // Parts 1 to 4 draw one corner with the two sides that meet there; 5 draws the whole box.
    // Other values, or a null box, draw nothing and still return 0.
    if (!box || part < 1 || part > 5) return 0;
    bool full = part == 5;
    // Rows and columns count the inside of the box and are read as unsigned, so -1 means 65535.
    long h = static_cast<uint16_t>(rows), c = static_cast<uint16_t>(cols);
    // With x 10 and cols 5 the right side is at column 16, leaving columns 11 to 15 inside.
    long right = x + c + 1, bottom = y + h + 1;
    auto corner = [&](bool draw, long cx, long cy, char ch) {
        if (draw) vs_putc(w, t, static_cast<int16_t>(cx), static_cast<int16_t>(cy), fg, bg,
                          static_cast<uint8_t>(ch));
    };
    // The box string needs at least six characters: corners clockwise from the top left, then the
    // horizontal and the vertical side.
    corner(full || part == 1, x, y, box[0]);
    corner(full || part == 2, right, y, box[1]);
    corner(full || part == 3, x, bottom, box[3]);
    corner(full || part == 4, right, bottom, box[2]);
    // A single corner's sides are one cell shorter, stopping just before the cell next to the
    // opposite corner.
    long side_rows = full ? h : h - 1, side_cols = full ? c : c - 1;
    if (full || part == 1) vs::box_side(w, t, x, y + 1, side_rows, 0, 1, box[5], fg, bg);
    // Starting one row lower keeps the shortened side joined to its bottom corner: with y 1 and
    // rows 4, it fills rows 3 to 5 above the corner at 6. Parts 2 and 4 shift their horizontal
    // sides likewise.
    if (part == 3) vs::box_side(w, t, x, y + 2, side_rows, 0, 1, box[5], fg, bg);
    if (full || part == 2) vs::box_side(w, t, right, y + 1, side_rows, 0, 1, box[5], fg, bg);
    if (part == 4) vs::box_side(w, t, right, y + 2, side_rows, 0, 1, box[5], fg, bg);
    if (full || part == 1) vs::box_side(w, t, x + 1, y, side_cols, 1, 0, box[4], fg, bg);
    if (part == 2) vs::box_side(w, t, x + 2, y, side_cols, 1, 0, box[4], fg, bg);
    if (full || part == 3) vs::box_side(w, t, x + 1, bottom, side_cols, 1, 0, box[4], fg, bg);
    if (part == 4) vs::box_side(w, t, x + 2, bottom, side_cols, 1, 0, box[4], fg, bg);
    return 0;
}

}  // extern "C"
