// Frames, names, separators and scroll bars, drawn from the box character sets one cell per
// transfer. The cells are built in the scratch buffer `buf`: the 13 characters of the box set
// with the frame attribute first, then single cells for names and scroll-bar characters.
#include <cmath>
#include <cstring>

#include "core/colour.h"
#include "core/handles.h"
#include "tessella.h"

namespace ts::render {

namespace {

constexpr int kBoxChars = 13;
constexpr int kSingleCell = kBoxChars;  // buf cell used for names and scroll-bar characters

enum BoxPart : int {
    kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3, kHorizontal = 4,
    kVertical = 5, kWindowNameLeft = 6, kWindowNameRight = 7, kTileNameLeft = 8,
    kTileNameRight = 9, kSeparator = 10, kJunctionLeft = 11, kJunctionRight = 12,
};

constexpr int kFullBox = 5;

// Sends buf cell `index` to 1-based screen cell (col, row); cells off the screen are dropped.
void put_buf_cell(int index, long col, long row) noexcept {
    if (col < 1 || row < 1 || col > physical_columns || row > physical_rows) return;
    k_scrmemcpy(buf + index * 2, curr_scr, static_cast<int16_t>(col), static_cast<int16_t>(row), 2);
}

// Fills the first 13 cells of buf with the box set in attribute `attr`.
void load_box(const char *set, uint8_t attr) noexcept {
    for (int i = 0; i < kBoxChars; ++i) {
        buf[i * 2] = static_cast<uint8_t>(set[i]);
        buf[i * 2 + 1] = attr;
    }
}

// Draws one character with an attribute through the single-cell slot of buf.
void put_char(uint8_t ch, uint8_t attr, long col, long row) noexcept {
    buf[kSingleCell * 2] = ch;
    buf[kSingleCell * 2 + 1] = attr;
    put_buf_cell(kSingleCell, col, row);
}

void vertical_line(int part, long col, long from, long to) noexcept {
    for (long row = from; row <= to; ++row) put_buf_cell(part, col, row);
}

void horizontal_line(int part, long row, long from, long to) noexcept {
    for (long col = from; col <= to; ++col) put_buf_cell(part, col, row);
}

// Column of the left bracket of a name of `len` characters placed by `pos` in a frame row.
long bracket_column(const wdw_rec &w, long len, uint8_t pos) noexcept {
    switch (pos) {
        case 1: return w.x + 1 + (w.width - len - 2) / 2;
        case 2: return w.x + w.width - len - 1;
        default: return w.x + 1;
    }
}

// Draws a name between its brackets: brackets in `bracket_attr`, letters in `name_attr`.
void draw_name(const wdw_rec &w, const char *name, uint8_t pos, long row, int left, int right,
               uint8_t name_attr) noexcept {
    long len = static_cast<long>(std::strlen(name));
    if (len > w.width - 2) len = w.width - 2;
    long c = bracket_column(w, len, pos);
    put_buf_cell(left, c, row);
    put_buf_cell(right, c + len + 1, row);
    for (long i = 0; i < len; ++i) put_char(static_cast<uint8_t>(name[i]), name_attr, c + 1 + i, row);
}

// A thumb position: the fraction scaled to the track, truncated toward zero; false when it
// is no number a screen position can hold.
bool thumb_cell(double value, long *cell) noexcept {
    if (!(value > -32769.0 && value < 32768.0)) return false;
    *cell = static_cast<long>(std::trunc(value));
    return true;
}

void draw_vertical_thumbwheel(const wdw_rec &w, const tile_rec &tile, uint8_t attr) noexcept {
    long col = w.x + w.width + 1;
    for (long row = w.y + tile.row_off + 2; row <= w.y + tile.row_off + tile.height - 1; ++row)
        put_char(thumbwheels_area, attr, col, row);
    long row;
    if (thumb_cell((tile.height - 3) * tile.vthumb + tile.row_off + w.y + 2.0, &row))
        put_char(thumbwheels_char, attr, col, row);
}

void draw_horizontal_thumbwheel(const wdw_rec &w, long foot, uint8_t attr,
                                const tile_rec &tile) noexcept {
    for (long col = w.x + 2; col <= w.x + w.width - 1; ++col)
        put_char(thumbwheels_area, attr, col, foot);
    long col;
    if (thumb_cell(tile.hthumb * (w.width - 3) + w.x + 2.0, &col))
        put_char(thumbwheels_char, attr, col, foot);
}

// The row below a tile: its separator, or the bottom frame row for the last tile.
long foot_row(const wdw_rec &w, const tile_rec &tile) noexcept {
    return static_cast<long>(w.y) + tile.row_off + tile.height + 1;
}

void draw_separator(const wdw_rec &w, long s, int b) noexcept {
    long right = w.x + w.width + 1;
    if (b != 2 && b != 4) put_buf_cell(kJunctionLeft, w.x, s);
    if (b != 1 && b != 3) put_buf_cell(kJunctionRight, right, s);
    long from = w.x + 1, to = w.x + w.width;
    if (b == 1 || b == 3) to = w.x + w.width - 1;
    if (b == 2 || b == 4) from = w.x + 2;
    horizontal_line(kSeparator, s, from, to);
}

}  // namespace

}  // namespace ts::render

namespace render = ts::render;

extern "C" {

void k_drawbox(int16_t x, int16_t y, int16_t rows, int16_t cols, uint8_t part, const char *box,
               uint8_t fg, uint8_t bg) {
    if (!box || part < 1 || part > render::kFullBox) return;
    render::load_box(box, ts::core::attribute(fg, bg));
    // Interior sizes count unsigned; positions are worked out in wide integers.
    long h = static_cast<uint16_t>(rows), w = static_cast<uint16_t>(cols);
    long right = x + w + 1, bottom = y + h + 1;
    bool full = part == render::kFullBox;
    if (full || part == 1) render::put_buf_cell(render::kTopLeft, x, y);
    if (full || part == 2) render::put_buf_cell(render::kTopRight, right, y);
    if (full || part == 3) render::put_buf_cell(render::kBottomLeft, x, bottom);
    if (full || part == 4) render::put_buf_cell(render::kBottomRight, right, bottom);
    if (full) render::vertical_line(render::kVertical, x, y + 1, y + h);
    if (part == 1) render::vertical_line(render::kVertical, x, y + 1, y + h - 1);
    if (part == 3) render::vertical_line(render::kVertical, x, y + 2, y + h);
    if (full) render::vertical_line(render::kVertical, right, y + 1, y + h);
    if (part == 2) render::vertical_line(render::kVertical, right, y + 1, y + h - 1);
    if (part == 4) render::vertical_line(render::kVertical, right, y + 2, y + h);
    if (full) render::horizontal_line(render::kHorizontal, y, x + 1, x + w);
    if (part == 1) render::horizontal_line(render::kHorizontal, y, x + 1, x + w - 1);
    if (part == 2) render::horizontal_line(render::kHorizontal, y, x + 2, x + w);
    if (full) render::horizontal_line(render::kHorizontal, bottom, x + 1, x + w);
    if (part == 3) render::horizontal_line(render::kHorizontal, bottom, x + 1, x + w - 1);
    if (part == 4) render::horizontal_line(render::kHorizontal, bottom, x + 2, x + w);
}

int16_t k_drawbordw(int16_t h) {
    const wdw_rec *w = ts::core::window_at(h);
    if (!w || w->border == 0) return TS_NOTHING_TO_DO;
    if (!w->box) return 0;
    k_drawbox(w->x, w->y, w->height, w->width, static_cast<uint8_t>(w->border), w->box,
              w->attr & 0x0F, w->attr >> 4);
    uint8_t frame = ts::core::remapped(w->attr);
    // A frame type without lines draws no box, so the brackets are loaded here for the name.
    render::load_box(w->box, frame);
    if (w->name && w->width > 3 && w->border != 3 && w->border != 4)
        render::draw_name(*w, w->name, w->name_pos, w->y, render::kWindowNameLeft,
                          render::kWindowNameRight, frame);
    ts::core::for_each_open_tile(*w, [h](uint8_t t, const tile_rec &) { k_drawbordt(h, t); });
    return 0;
}

int16_t k_drawbordt(int16_t h, int16_t t) {
    const wdw_rec *w = ts::core::window_at(h);
    const tile_rec *tile = ts::core::tile_at(w, t);
    if (!tile || !w->box) return 0;
    uint8_t slot = ts::core::tile_byte(t);
    int b = w->border;
    long s = render::foot_row(*w, *tile);
    render::load_box(w->box, ts::core::remapped(w->attr));
    if (slot != w->last_tile) render::draw_separator(*w, s, b);
    bool no_bottom_line = slot == w->last_tile && (b == 1 || b == 2);
    if (tile->name && w->width > 2 && !no_bottom_line)
        render::draw_name(*w, tile->name, tile->name_pos, s, render::kTileNameLeft,
                          render::kTileNameRight, ts::core::remapped(tile->attr));
    k_drawscrollbars(h, t);
    return 0;
}

int16_t k_drawscrollbars(int16_t h, int16_t t) {
    const wdw_rec *w = ts::core::window_at(h);
    const tile_rec *tile = ts::core::tile_at(w, t);
    if (!tile || w->border != render::kFullBox || tile->scroll_bars == 0) return 0;
    uint8_t frame = ts::core::remapped(w->attr), own = ts::core::remapped(tile->attr);
    long right = w->x + w->width + 1, s = render::foot_row(*w, *tile);
    if (tile->scroll_bars != 1 && tile->height > 1) {
        render::put_char(sbd, frame, right, w->y + tile->row_off + tile->height);
        render::put_char(sbu, frame, right, w->y + tile->row_off + 1);
    }
    if (tile->scroll_bars != 2 && w->width > 1) {
        render::put_char(sbr, frame, w->x + w->width, s);
        render::put_char(sbl, frame, w->x + 1, s);
    }
    if (tile->height > 2 && tile->thumbwheels != 0 && tile->thumbwheels != 1)
        render::draw_vertical_thumbwheel(*w, *tile, own);
    if (w->width > 2 && tile->thumbwheels != 0 && tile->thumbwheels != 2 && !tile->name)
        render::draw_horizontal_thumbwheel(*w, s, own, *tile);
    return 0;
}

}  // extern "C"
