// The painters of a window's frame, names, separators, scroll bars and viewports, on a
// canvas. Each draws its cells in the same order as a whole drawing, so later cells win where
// two land on the same place (a name over the top line, arrows over a name's brackets).
#include "render/painter.h"

#include <array>
#include <cmath>
#include <cstring>

#include "core/colour.h"
#include "core/handles.h"
#include "platform/platform.h"
#include "render/tile_mapping.h"

namespace ts::render {

namespace {

// Indexes into a box set, one character per part. The corners run clockwise here, while the corner
// pieces of paint_box are numbered 3 for bottom left and 4 for bottom right, so the two numberings
// must not be mixed.
enum BoxPart : int {
    kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3, kHorizontal = 4,
    kVertical = 5, kWindowNameLeft = 6, kWindowNameRight = 7, kTileNameLeft = 8,
    kTileNameRight = 9, kSeparator = 10, kJunctionLeft = 11, kJunctionRight = 12,
};

constexpr int kFullBox = 5;

uint8_t box_char(const char *set, int part) noexcept { return static_cast<uint8_t>(set[part]); }

// Column of the left bracket of a name of `len` characters placed by `pos` in a frame row.
long bracket_column(const wdw_rec &w, long len, uint8_t pos) noexcept {
    switch (pos) {
        // Centres the name with its two brackets in the interior: with width 20 and 6 letters the
        // left bracket is at x + 7 and the right one at x + 14, leaving six interior cells on each
        // side.
        case 1: return w.x + 1 + (w.width - len - 2) / 2;
        case 2: return w.x + w.width - len - 1;
        default: return w.x + 1;
    }
}

// A name between its brackets: brackets in `bracket_attr`, letters in `name_attr`.
void paint_name(Canvas &c, const wdw_rec &w, const char *name, uint8_t pos, long row, int left,
                int right, uint8_t bracket_attr, uint8_t name_attr) noexcept {
    if (row < c.clip.top || row > c.clip.bottom) return;
    long len = static_cast<long>(std::strlen(name));
    // A long name is cut so that both brackets still fit in the interior; the callers ask for a
    // width above 2, which leaves room for at least one letter.
    if (len > w.width - 2) len = w.width - 2;
    long col = bracket_column(w, len, pos);
    c.put(col, row, box_char(w.box, left), bracket_attr);
    c.put(col + len + 1, row, box_char(w.box, right), bracket_attr);
    // Limits the loop to the letters whose columns fall inside the clip; a name wholly to one side
    // gives from > to and no letters.
    long from = std::max<long>(0, c.clip.left - (col + 1));
    long to = std::min<long>(len - 1, c.clip.right - (col + 1));
    for (long i = from; i <= to; ++i)
        c.put(col + 1 + i, row, static_cast<uint8_t>(name[i]), name_attr);
}

// A thumb position: the fraction scaled to the track, truncated toward zero; false when it
// is no number a screen position can hold.
bool thumb_cell(double value, long *cell) noexcept {
    // The negated form also turns away NaN, for which every comparison is false. The range is
    // tested before the cast because converting a double that does not fit is undefined; what
    // passes truncates into -32768 to 32767.
    if (!(value > -32769.0 && value < 32768.0)) return false;
    *cell = static_cast<long>(std::trunc(value));
    return true;
}

// The row below a tile: its separator, or the bottom frame row for the last tile.
long foot_row(const wdw_rec &w, const tile_rec &tile) noexcept {
    // Interior rows begin at y + 1, so a tile with row_off 0 and height 5 fills y + 1 to y + 5 and
    // its foot is y + 6.
    return static_cast<long>(w.y) + tile.row_off + tile.height + 1;
}

void paint_separator(Canvas &c, const wdw_rec &w, long s, int b, uint8_t attr) noexcept {
    long right = w.x + w.width + 1;
    // Borders 1 and 3 are left corner pieces and 2 and 4 right ones, so a junction is left out on
    // the side where the piece has no vertical line. The line below also stops one cell short on
    // that side, as the horizontal lines of paint_box do.
    if (b != 2 && b != 4) c.put(w.x, s, box_char(w.box, kJunctionLeft), attr);
    if (b != 1 && b != 3) c.put(right, s, box_char(w.box, kJunctionRight), attr);
    long from = w.x + 1, to = w.x + w.width;
    if (b == 1 || b == 3) to = w.x + w.width - 1;
    if (b == 2 || b == 4) from = w.x + 2;
    c.fill_row(s, from, to, box_char(w.box, kSeparator), attr);
}

void paint_vertical_thumbwheel(Canvas &c, const wdw_rec &w, const tile_rec &tile,
                               uint8_t attr) noexcept {
    long col = w.x + w.width + 1;
    // The track runs between the two arrow cells, which paint_scroll_bars puts at the tile's first
    // and last rows.
    c.fill_column(col, w.y + tile.row_off + 2, w.y + tile.row_off + tile.height - 1,
                  thumbwheels_area, attr);
    long row;
    // Height - 3 is the distance from the first track row to the last. With y and row_off 0,
    // height 10 and vthumb 0.5 the sum is 3.5 + 2, so the thumb lands on row 5 of a track from 2
    // to 9. It is drawn after the track, which would otherwise cover it.
    if (thumb_cell((tile.height - 3) * tile.vthumb + tile.row_off + w.y + 2.0, &row))
        c.put(col, row, thumbwheels_char, attr);
}

void paint_horizontal_thumbwheel(Canvas &c, const wdw_rec &w, const tile_rec &tile, long foot,
                                 uint8_t attr) noexcept {
    // The same scheme turned sideways: the arrows take columns x + 1 and x + width of the foot
    // row, and the track takes those between.
    c.fill_row(foot, w.x + 2, w.x + w.width - 1, thumbwheels_area, attr);
    long col;
    if (thumb_cell(tile.hthumb * (w.width - 3) + w.x + 2.0, &col))
        c.put(col, foot, thumbwheels_char, attr);
}

bool fraction(double v) noexcept { return v >= 0.0 && v <= 1.0; }

// Whether a tile's rows lie inside the window's interior, with its thumbs on their tracks.
bool tile_inside_frame(const wdw_rec &w, const tile_rec &tile) noexcept {
    // A thumb outside 0 to 1 would be drawn off its track, perhaps beyond the frame, so it counts
    // against the tile as much as its rows do.
    return tile.row_off >= 0 && tile.height >= 1 && tile.row_off + tile.height <= w.height &&
           fraction(tile.vthumb) && fraction(tile.hthumb);
}

// Whether a viewport lies inside its virtual screen, so every row of it is drawn whole.
bool viewport_inside_vs(const wdw_rec &w, const tile_rec &tile, uint8_t slot) noexcept {
    // The far edges may touch the limit: view_col 1 with 80 visible columns needs vs_cols of at
    // least 80, as 1 + 80 - 1 = 80.
    return tile.vs && tile.view_col >= 1 && tile.view_row >= 1 &&
           tile.view_col + view_cols(w) - 1 <= tile.vs_cols &&
           tile.view_row + view_rows(w, tile, slot) - 1 <= tile.vs_rows;
}

}  // namespace

void paint_box(Canvas &c, long x, long y, long rows, long cols, int part, const char *set,
               uint8_t attr) noexcept {
    if (!set || part < 1 || part > kFullBox) return;
    long h = rows, w = cols, right = x + w + 1, bottom = y + h + 1;
    bool full = part == kFullBox;
    if (full || part == 1) c.put(x, y, box_char(set, kTopLeft), attr);
    if (full || part == 2) c.put(right, y, box_char(set, kTopRight), attr);
    if (full || part == 3) c.put(x, bottom, box_char(set, kBottomLeft), attr);
    if (full || part == 4) c.put(right, bottom, box_char(set, kBottomRight), attr);
    uint8_t v = box_char(set, kVertical), hz = box_char(set, kHorizontal);
    if (full) c.fill_column(x, y + 1, y + h, v, attr);
    // A corner piece's lines stop one cell before the opposite corner's neighbour cell is reached:
    // part 1 with 10 columns draws its top line from x + 1 to x + 9, and part 2 draws from x + 2
    // to x + 10.
    if (part == 1) c.fill_column(x, y + 1, y + h - 1, v, attr);
    if (part == 3) c.fill_column(x, y + 2, y + h, v, attr);
    if (full) c.fill_column(right, y + 1, y + h, v, attr);
    if (part == 2) c.fill_column(right, y + 1, y + h - 1, v, attr);
    if (part == 4) c.fill_column(right, y + 2, y + h, v, attr);
    if (full) c.fill_row(y, x + 1, x + w, hz, attr);
    if (part == 1) c.fill_row(y, x + 1, x + w - 1, hz, attr);
    if (part == 2) c.fill_row(y, x + 2, x + w, hz, attr);
    if (full) c.fill_row(bottom, x + 1, x + w, hz, attr);
    if (part == 3) c.fill_row(bottom, x + 1, x + w - 1, hz, attr);
    if (part == 4) c.fill_row(bottom, x + 2, x + w, hz, attr);
}

void paint_frame(Canvas &c, const wdw_rec &w) noexcept {
    if (w.border == 0 || !w.box) return;
    uint8_t frame = core::remapped(w.attr);
    // The interior sizes count unsigned, as k_drawbox takes them.
    paint_box(c, w.x, w.y, static_cast<uint16_t>(w.height), static_cast<uint16_t>(w.width),
              static_cast<uint8_t>(w.border), w.box, frame);
    // Borders 3 and 4 are bottom corner pieces with no top line to carry the name.
    if (w.name && w.width > 3 && w.border != 3 && w.border != 4)
        paint_name(c, w, w.name, w.name_pos, w.y, kWindowNameLeft, kWindowNameRight, frame, frame);
    core::for_each_open_tile(w, [&](uint8_t t, const tile_rec &tile) {
        paint_tile_border(c, w, tile, t);
    });
}

void paint_tile_border(Canvas &c, const wdw_rec &w, const tile_rec &tile, uint8_t slot) noexcept {
    if (!w.box) return;
    int b = w.border;
    long s = foot_row(w, tile);
    uint8_t frame = core::remapped(w.attr);
    // The last tile's foot is the bottom frame row, which paint_box has drawn already; a separator
    // would replace its corners and line.
    if (slot != w.last_tile) paint_separator(c, w, s, b, frame);
    // Borders 1 and 2 are top corner pieces, so the last tile has no bottom line for its name to
    // sit on.
    bool no_bottom_line = slot == w.last_tile && (b == 1 || b == 2);
    if (tile.name && w.width > 2 && !no_bottom_line)
        paint_name(c, w, tile.name, tile.name_pos, s, kTileNameLeft, kTileNameRight, frame,
                   core::remapped(tile.attr));
    paint_scroll_bars(c, w, tile);
}

void paint_scroll_bars(Canvas &c, const wdw_rec &w, const tile_rec &tile) noexcept {
    if (w.border != kFullBox || tile.scroll_bars == 0) return;
    uint8_t frame = core::remapped(w.attr), own = core::remapped(tile.attr);
    long right = w.x + w.width + 1, s = foot_row(w, tile);
    // A scroll_bars value of 1 leaves out the vertical arrows and 2 the horizontal ones; other
    // nonzero values give both. In a tile one row high the two vertical arrows would share a cell,
    // hence the height test.
    if (tile.scroll_bars != 1 && tile.height > 1) {
        c.put(right, w.y + tile.row_off + tile.height, sbd, frame);
        c.put(right, w.y + tile.row_off + 1, sbu, frame);
    }
    if (tile.scroll_bars != 2 && w.width > 1) {
        c.put(w.x + w.width, s, sbr, frame);
        c.put(w.x + 1, s, sbl, frame);
    }
    // Thumbwheels 1 means horizontal only and 2 vertical only. Three rows are needed for a track
    // cell between the arrows.
    if (tile.height > 2 && tile.thumbwheels != 0 && tile.thumbwheels != 1)
        paint_vertical_thumbwheel(c, w, tile, own);
    // The horizontal track fills the foot row, where the tile's name also stands, so a named tile
    // goes without it.
    if (w.width > 2 && tile.thumbwheels != 0 && tile.thumbwheels != 2 && !tile.name)
        paint_horizontal_thumbwheel(c, w, tile, s, own);
}

void paint_viewport(Canvas &c, const wdw_rec &w, const tile_rec &tile, uint8_t slot) noexcept {
    if (tile.closed || !tile.vs) return;
    // Columns of the viewport outside the virtual screen are cut off here and not drawn, so the
    // cells they would cover keep what the canvas held.
    int first = std::max<int>(tile.view_col, 1);
    int last = std::min<int>(last_column_on_screen(w, tile), tile.vs_cols);
    if (last < first) return;
    long col = screen_col(w, tile, static_cast<int16_t>(first));
    long width = physical_columns, count = last - first + 1;
    // The clip's rows as a range of cells counted from 0 across the screen. With 80 columns, clip
    // rows 3 to 5 give 160 up to 400; a run of 20 cells from row 2, column 71 covers 150 up to
    // 170, so it is kept although it starts above the clip.
    long clip_lo = (static_cast<long>(c.clip.top) - 1) * width;
    long clip_hi = static_cast<long>(c.clip.bottom) * width;
    int16_t rows = view_rows(w, tile, slot);
    for (int16_t i = 0; i < rows; ++i) {
        int16_t vs_row = core::add16(tile.view_row, i);
        if (vs_row < 1 || vs_row > tile.vs_rows) continue;
        long row = screen_row(w, tile, slot, vs_row);
        long start = (row - 1) * width + (col - 1);
        if (start + count <= clip_lo || start >= clip_hi) continue;  // misses the clip
        // Two bytes per cell: row 3, column 5 of a virtual screen 100 wide begins at (2 * 100 + 4)
        // * 2 = 408. The factors are widened first so that the product does not overflow a
        // narrower type.
        size_t from = (static_cast<size_t>(vs_row - 1) * static_cast<size_t>(tile.vs_cols) +
                       static_cast<size_t>(first - 1)) * 2;
        c.put_run(col, row, tile.vs + from, count);
    }
}

void paint_window(Canvas &c, const wdw_rec &w) noexcept {
    paint_frame(c, w);
    core::for_each_open_tile(w, [&](uint8_t t, const tile_rec &tile) {
        paint_viewport(c, w, tile, t);
    });
}

bool draws_inside_frame(const wdw_rec &w) noexcept {
    core::Rect f = core::frame_rect(w);
    // Negative sizes are refused as well as frames off the screen, since the tile tests below
    // compare against the window's height.
    if (w.width < 0 || w.height < 0 || f.left < 1 || f.top < 1 || f.right > physical_columns ||
        f.bottom > physical_rows)
        return false;
    bool inside = true;
    core::for_each_open_tile(w, [&](uint8_t, const tile_rec &tile) {
        if (!tile_inside_frame(w, tile)) inside = false;
    });
    return inside;
}

bool covers_its_frame(const wdw_rec &w) noexcept {
    if (!draws_inside_frame(w)) return false;
    // A full border without a box set draws nothing, as paint_frame returns early, so it cannot
    // cover the frame cells.
    if (w.border != 0 && (w.border != kFullBox || !w.box)) return false;
    // The open tiles, top to bottom, must follow each other with one separator row between.
    long next_off = 0;
    bool covers = true;
    uint8_t last = TS_NO_TILE;
    core::for_each_open_tile(w, [&](uint8_t t, const tile_rec &tile) {
        if (tile.closed || tile.row_off != next_off || !viewport_inside_vs(w, tile, t))
            covers = false;
        // Two tiles of heights 4 and 5 in a window of height 10 must start at 0 and 5; next_off
        // ends at 11, which is height + 1.
        next_off = static_cast<long>(tile.row_off) + tile.height + 1;
        last = t;
    });
    // The lowest open tile must be last_tile, because that one gets no separator: higher up it
    // would leave its foot row unwritten. A window with no open tile keeps TS_NO_TILE and gives
    // false.
    return covers && last != TS_NO_TILE && last == w.last_tile && next_off == w.height + 1;
}

// ---- Row-at-a-time transfer ----

BandScratch &band_scratch() noexcept {
    // One static buffer serves every caller, so a band must be sent before the next one is
    // composed in it. The marks have to be all zero at the start of each use, which
    // send_drawn_runs restores.
    constexpr long kCells = 64L * platform::kMaxScreenSide;
    static std::array<uint8_t, kCells * 2> cells;
    static std::array<uint8_t, kCells> drawn{};
    static BandScratch scratch{cells.data(), drawn.data(), kCells};
    return scratch;
}

void send_drawn_runs(Canvas &band) noexcept {
    const core::Rect d = band.drawn_area;
    for (long row = d.top; row <= d.bottom; ++row) {
        uint8_t *marks = band.drawn + static_cast<size_t>(row - band.top) * static_cast<size_t>(band.cols);
        const uint8_t *cells = band.cells + static_cast<size_t>(row - band.top) * static_cast<size_t>(band.cols) * 2;
        for (long col = d.left; col <= d.right;) {
            // Cells without a mark are never sent, so the screen keeps its contents there. Marks
            // at columns 3, 4, 5 and 9 give two transfers, of 6 and 2 bytes.
            if (!marks[col - band.left]) {
                ++col;
                continue;
            }
            long end = col;
            while (end + 1 <= d.right && marks[end + 1 - band.left]) ++end;
            k_scrmemcpy(cells + (col - band.left) * 2, curr_scr, static_cast<int16_t>(col),
                        static_cast<int16_t>(row), static_cast<uint16_t>((end - col + 1) * 2));
            col = end + 1;
        }
        // Only the drawn area is cleared, so it must enclose every mark set; one left outside
        // would send a stale cell with a later band.
        std::memset(marks + (d.left - band.left), 0, static_cast<size_t>(d.right - d.left + 1));
    }
    // An empty rectangle: sending again before anything is drawn runs no rows.
    band.drawn_area = {1, 1, 0, 0};
}

}  // namespace ts::render
