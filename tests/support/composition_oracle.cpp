/*
 * Works out from the window and tile records what the screen should look like, and reports where
 * the memory platform's cells disagree. composed_screen copies the background into a Canvas and
 * paints windows over it from the bottom up, so a later cell replaces an earlier one; that order
 * alone settles overlaps. For each window the FramePainter goes first and paint_viewport fills in
 * the tile contents after it. The library's globals are read directly and only read, so the
 * records and screen size must not change during a call. picture_diff turns two such pictures into
 * text.
 */
#include "composition_oracle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/memory_backend.h"
#include "tessella.h"
#include "tessella_platform.h"

namespace ts::oracle {

namespace {

// Positions of the roles in a box character set.
enum Role : int {
    // These values index the window's box string directly, so that string needs at least 13
    // characters. Bottom right comes before bottom left here, while the frame parts in box()
    // number bottom left 3 and bottom right 4.
    kCornerTopLeft = 0, kCornerTopRight = 1, kCornerBottomRight = 2, kCornerBottomLeft = 3,
    kLineHorizontal = 4, kLineVertical = 5, kWindowBracketLeft = 6, kWindowBracketRight = 7,
    kTileBracketLeft = 8, kTileBracketRight = 9, kSeparatorLine = 10, kJunctionLeft = 11,
    kJunctionRight = 12,
};

constexpr int kFullFrame = 5;

// A colour pair through the colour tables, as every frame cell is coloured.
uint8_t through_tables(uint8_t attr) {
    // The high four bits pick the background entry and the low four the foreground entry: 0x1F
    // gives ibm_bcolor_table[1] * 16 + ibm_fcolor_table[15].
    return static_cast<uint8_t>(ibm_bcolor_table[attr >> 4] * 16 + ibm_fcolor_table[attr & 0x0F]);
}

// The scratch screen being painted, in 1-based screen coordinates.
class Canvas {
  public:
    Canvas() : cols_(physical_columns), rows_(physical_rows) {
        cells_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_) * 2, 0);
    }

    // One cell; a cell off the screen is dropped, as single frame cells are.
    void cell(long col, long row, uint8_t ch, uint8_t attr) {
        // Column and row are tested separately, so a frame cell past the right edge vanishes
        // instead of turning up in the next row, as it would in run().
        if (col < 1 || row < 1 || col > cols_ || row > rows_) return;
        size_t at = (static_cast<size_t>(row - 1) * static_cast<size_t>(cols_) +
                     static_cast<size_t>(col - 1)) * 2;
        cells_[at] = ch;
        cells_[at + 1] = attr;
    }

    // A run of `count` cells from (col, row) in screen order: it goes on across the end of a
    // row into the next, and what falls outside the screen array is dropped.
    void run(long col, long row, const uint8_t *from, long count) {
        // On 80 columns, four cells from (79, 1) start at index 78 and fill 78 to 81: the last two
        // land in columns 1 and 2 of row 2. A start at column 0 of row 2 is index 79, the end of
        // row 1.
        long start = (row - 1) * cols_ + (col - 1);
        long total = static_cast<long>(cols_) * rows_;
        for (long i = 0; i < count; ++i) {
            long at = start + i;
            // Tested for each cell, not once for the run, so a run that begins before the array
            // still paints the part that reaches it.
            if (at < 0 || at >= total) continue;
            cells_[static_cast<size_t>(at) * 2] = from[i * 2];
            cells_[static_cast<size_t>(at) * 2 + 1] = from[i * 2 + 1];
        }
    }

    void background(const uint8_t *picture) {
        // Copies as many bytes as the canvas holds, so the picture must have been made for the
        // current physical_columns and physical_rows.
        std::memcpy(cells_.data(), picture, cells_.size());
    }

    // Moves the cells out and leaves the canvas without any, so this must be the last use of it.
    std::vector<uint8_t> take() { return std::move(cells_); }

  private:
    int cols_, rows_;
    std::vector<uint8_t> cells_;
};

// The frame of one window with its names, separators and scroll bars, as k_drawbordw paints it.
class FramePainter {
  public:
    // Keeps references to the canvas and the record, which must outlive the painter. The far edges
    // are computed as long, so they cannot wrap at 16 bits: x 1 and width 10 put the right line in
    // column 12.
    FramePainter(Canvas &canvas, const wdw_rec &w)
        : c_(canvas), w_(w), set_(w.box), frame_(through_tables(w.attr)),
          right_(static_cast<long>(w.x) + w.width + 1),
          bottom_(static_cast<long>(w.y) + w.height + 1) {}

    void paint() {
        // The order matters: the name overwrites part of the top line, and the tile parts
        // overwrite the side and bottom lines. Frame types 3 and 4 have no top line to carry a
        // name. A width above 3 leaves room for at least two letters between the brackets.
        if (w_.border == 0 || !set_) return;
        box(static_cast<uint8_t>(w_.border));
        if (w_.name && w_.width > 3 && w_.border != 3 && w_.border != 4)
            name(w_.name, w_.name_pos, w_.y, kWindowBracketLeft, kWindowBracketRight, frame_);
        for_each_open_tile([this](uint8_t t, const tile_rec &tile) { tile_parts(t, tile); });
    }

    template <typename Visit>
    static void for_each_open_tile(const wdw_rec &w, Visit visit) {
        // The walk ends at an index out of range or an empty slot, and after TS_MAX_TILES steps at
        // the latest, so a chain that loops cannot hang it.
        uint8_t t = w.first_tile;
        for (int left = TS_MAX_TILES; left > 0 && t < TS_MAX_TILES && w.tiles[t]; --left) {
            const tile_rec &tile = *w.tiles[t];
            visit(t, tile);
            t = tile.next_tile;
        }
    }

  private:
    template <typename Visit>
    void for_each_open_tile(Visit visit) const {
        for_each_open_tile(w_, visit);
    }

    void role(int r, long col, long row) { c_.cell(col, row, static_cast<uint8_t>(set_[r]), frame_); }

    // Both ends are included, and a start beyond the end draws nothing; the shortened lines of a
    // one-cell window rely on this.
    void column_of(int r, long col, long from, long to) {
        for (long row = from; row <= to; ++row) role(r, col, row);
    }

    void row_of(int r, long row, long from, long to) {
        for (long col = from; col <= to; ++col) role(r, col, row);
    }

    // The box of a frame type taken as a k_drawbox part: 5 the whole box, 1 to 4 one corner
    // with the two lines leaving it, each a cell short of the far end; others nothing.
    void box(uint8_t part) {
        if (part < 1 || part > kFullFrame) return;
        // With x 1, y 1, width 10 and height 5, the whole box has its top line in columns 2 to 11
        // and its left line in rows 2 to 6. Part 1 stops at column 10 and row 5.
        const long x = w_.x, y = w_.y, h = w_.height, w = w_.width;
        const bool all = part == kFullFrame;
        if (all || part == 1) role(kCornerTopLeft, x, y);
        if (all || part == 2) role(kCornerTopRight, right_, y);
        if (all || part == 3) role(kCornerBottomLeft, x, bottom_);
        if (all || part == 4) role(kCornerBottomRight, right_, bottom_);
        if (all) column_of(kLineVertical, x, y + 1, y + h);
        if (part == 1) column_of(kLineVertical, x, y + 1, y + h - 1);
        if (part == 3) column_of(kLineVertical, x, y + 2, y + h);
        if (all) column_of(kLineVertical, right_, y + 1, y + h);
        if (part == 2) column_of(kLineVertical, right_, y + 1, y + h - 1);
        if (part == 4) column_of(kLineVertical, right_, y + 2, y + h);
        if (all) row_of(kLineHorizontal, y, x + 1, x + w);
        if (part == 1) row_of(kLineHorizontal, y, x + 1, x + w - 1);
        if (part == 2) row_of(kLineHorizontal, y, x + 2, x + w);
        if (all) row_of(kLineHorizontal, bottom_, x + 1, x + w);
        if (part == 3) row_of(kLineHorizontal, bottom_, x + 1, x + w - 1);
        if (part == 4) row_of(kLineHorizontal, bottom_, x + 2, x + w);
    }

    // A name between its brackets in `row`, cut to the width less two, placed by `pos`.
    void name(const char *text, uint8_t pos, long row, int left, int right, uint8_t letters) {
        // Callers ensure a width of at least 3, so the limit leaves room for one letter or more.
        long len = std::min<long>(static_cast<long>(std::strlen(text)), w_.width - 2L);
        long col = w_.x + 1;
        // Any position other than 1 or 2 stays at the left. For "abc" with x 1 and width 10 the
        // left bracket is in column 2 at the left, 4 when centred and 7 at the right, where the
        // closing bracket takes column 11, the last one inside the frame.
        if (pos == 1) col = w_.x + 1 + (w_.width - len - 2) / 2;
        if (pos == 2) col = w_.x + w_.width - len - 1;
        role(left, col, row);
        role(right, col + len + 1, row);
        for (long i = 0; i < len; ++i)
            c_.cell(col + 1 + i, row, static_cast<uint8_t>(text[i]), letters);
    }

    void tile_parts(uint8_t t, const tile_rec &tile) {
        const int b = w_.border;
        // The row just below the tile: its separator or, for the last tile, the bottom frame line.
        // With y 1, offset 0 and height 5 that is row 7.
        const long foot = static_cast<long>(w_.y) + tile.row_off + tile.height + 1;
        const bool last = t == w_.last_tile;
        // The last tile ends on the frame itself and gets no separator. Its name is left out for
        // frame types 1 and 2, which have no bottom line, while a name on an inner separator is
        // drawn for any frame type.
        if (!last) separator(foot, b);
        if (tile.name && w_.width > 2 && !(last && (b == 1 || b == 2)))
            name(tile.name, tile.name_pos, foot, kTileBracketLeft, kTileBracketRight,
                 through_tables(tile.attr));
        // Scroll bars need both the right and the bottom line, so only the whole frame has them.
        // Coming after the name, their cells win where the two meet in the foot row.
        if (b == kFullFrame && tile.scroll_bars != 0) scroll_bars(tile, foot);
    }

    void separator(long foot, int b) {
        // Types 1 and 3 have only a left line, 2 and 4 only a right one, so a junction is drawn
        // just where a line exists, and the separator stops a cell short on the open side. For x 1
        // and width 10 it covers columns 2 to 11 for type 5, 2 to 10 for type 1 and 3 to 11 for
        // type 2.
        if (b != 2 && b != 4) role(kJunctionLeft, w_.x, foot);
        if (b != 1 && b != 3) role(kJunctionRight, right_, foot);
        long from = w_.x + 1, to = static_cast<long>(w_.x) + w_.width;
        if (b == 1 || b == 3) --to;
        if (b == 2 || b == 4) ++from;
        row_of(kSeparatorLine, foot, from, to);
    }

    // A thumb's cell: the position truncated toward zero, or none when it is no number a
    // screen position can hold.
    static bool thumb_at(double position, long *cell) {
        // Written as a negated range so that NaN, which fails every comparison, is refused too. On
        // refusal *cell is left as it was.
        if (!(position > -32769.0 && position < 32768.0)) return false;
        *cell = static_cast<long>(std::trunc(position));
        return true;
    }

    void scroll_bars(const tile_rec &tile, long foot) {
        const uint8_t own = through_tables(tile.attr);
        const long top = static_cast<long>(w_.y) + tile.row_off;
        // A value of 1 leaves out the vertical pair and 2 the horizontal pair; other nonzero
        // values give both. The two end cells need separate places, hence a size above 1.
        if (tile.scroll_bars != 1 && tile.height > 1) {
            c_.cell(right_, top + tile.height, sbd, frame_);
            c_.cell(right_, top + 1, sbu, frame_);
        }
        if (tile.scroll_bars != 2 && w_.width > 1) {
            c_.cell(static_cast<long>(w_.x) + w_.width, foot, sbr, frame_);
            c_.cell(w_.x + 1L, foot, sbl, frame_);
        }
        long at = 0;
        // The track lies between the end cells, so it needs a height of 3. For height 10, y 1 and
        // offset 0 it covers rows 3 to 10; vthumb 0 puts the thumb in row 3, 0.5 gives 6.5 and so
        // row 6, and 1 gives row 10. The thumb is painted after the track, or the track would
        // cover it.
        if (tile.height > 2 && tile.thumbwheels != 0 && tile.thumbwheels != 1) {
            for (long row = top + 2; row <= top + tile.height - 1; ++row)
                c_.cell(right_, row, thumbwheels_area, own);
            if (thumb_at((tile.height - 3) * tile.vthumb + tile.row_off + w_.y + 2.0, &at))
                c_.cell(right_, at, thumbwheels_char, own);
        }
        // The horizontal track shares the foot row with the tile's name, so a named tile has none.
        if (w_.width > 2 && tile.thumbwheels != 0 && tile.thumbwheels != 2 && !tile.name) {
            for (long col = w_.x + 2L; col <= static_cast<long>(w_.x) + w_.width - 1; ++col)
                c_.cell(col, foot, thumbwheels_area, own);
            if (thumb_at(tile.hthumb * (w_.width - 3) + w_.x + 2.0, &at))
                c_.cell(at, foot, thumbwheels_char, own);
        }
    }

    Canvas &c_;
    const wdw_rec &w_;
    const char *set_;
    uint8_t frame_;
    long right_, bottom_;
};

// The tile's viewport: each of its rows that lies in the virtual screen, cut to the columns
// the virtual screen has and to those on the screen, at the screen place the tile cell
// mapping gives.
void paint_viewport(Canvas &canvas, const wdw_rec &w, uint8_t t, const tile_rec &tile) {
    if (!tile.vs) return;
    const int f = w.border == 0 ? 1 : 0;           // frameless: the tile takes the frame cells
    const int top = t == w.first_tile ? 1 : 0;     // the topmost tile
    // Without a frame, the tile also fills the row at its foot, the topmost tile the row above it
    // too, and both side columns: a lone 10 x 5 tile shows 12 x 7 cells. The cast keeps the sum to
    // 16 bits; one that turns negative ends the loop before its first pass.
    const int rows = static_cast<int16_t>(tile.height + f + f * top);
    const int cols = static_cast<int16_t>(w.width + 2 * f);
    for (int i = 0; i < rows; ++i) {
        const int r = static_cast<int16_t>(tile.view_row + i);
        // Skipped rows are not cleared, so whatever was painted beneath stays visible there.
        if (r < 1 || r > tile.vs_rows) continue;
        // With view_col at -1 the first column copied is 1, and the place on the screen moves two
        // cells to the right to match.
        const int first = std::max<int>(tile.view_col, 1);
        // Cut at the screen's right edge: a screen narrower than the window shows no more.
        const int on_screen = physical_columns - (w.x + 1 - f) + tile.view_col;
        // The nearest of three limits wins. With view_col 5, 10 columns shown, a virtual screen 12
        // wide and x 1 in a frame on 80 columns, they are 14, 12 and 83, so columns 5 to 12 are
        // copied.
        const int last =
            std::min({tile.view_col + cols - 1, static_cast<int>(tile.vs_cols), on_screen});
        if (last < first) continue;
        const long col = static_cast<int16_t>(w.x + 1 - f + (first - tile.view_col));
        const long row = static_cast<int16_t>(w.y + tile.row_off + 1 + (r - tile.view_row) - f * top);
        // The virtual screen is stored row by row, two bytes a cell, with vs_cols as the stride
        // whatever the width of the viewport.
        const uint8_t *from = tile.vs + (static_cast<size_t>(r - 1) * static_cast<size_t>(tile.vs_cols) +
                                         static_cast<size_t>(first - 1)) * 2;
        canvas.run(col, row, from, last - first + 1);
    }
}

void paint_window(Canvas &canvas, const wdw_rec &w) {
    if (w.hidden) return;
    // Viewports follow the frame. In a frameless window the painter draws nothing and the
    // viewports take those cells.
    FramePainter(canvas, w).paint();
    FramePainter::for_each_open_tile(w, [&](uint8_t t, const tile_rec &tile) {
        if (!tile.closed) paint_viewport(canvas, w, t, tile);
    });
}

// Turns the end marker, a negative handle and an empty slot alike into null, so the list walk and
// the active window need one test only.
const wdw_rec *window(int16_t h) { return h >= 0 && h < TS_NO_WINDOW ? wdw[h] : nullptr; }

char shown_char(uint8_t c) {
    if (c == 0) return '.';
    return c < 0x20 || c >= 0x7F ? '?' : static_cast<char>(c);
}

}  // namespace

std::vector<uint8_t> composed_screen() {
    // Tested before the Canvas is built, because its constructor multiplies the screen sizes to
    // get the size of its buffer.
    if (!screen_buffer || physical_columns < 1 || physical_rows < 1) return {};
    Canvas canvas;
    canvas.background(screen_buffer);
    // Bounds the walk to TS_MAX_WINDOWS steps, so a display list that loops still ends.
    int guard = TS_MAX_WINDOWS;
    for (int16_t h = first_wdw; window(h) && guard-- > 0; h = wdw[h]->next_wdw)
        if (h != active_wdw) paint_window(canvas, *wdw[h]);
    // Painted last so that it lies on top wherever it stands in the list; paint_window still
    // leaves it out when it is hidden.
    if (const wdw_rec *a = window(active_wdw)) paint_window(canvas, *a);
    return canvas.take();
}

std::vector<uint8_t> displayed_screen() {
    const uint8_t *cells = ts_mem_cells();
    if (!cells || platform::memory::columns() != physical_columns ||
        platform::memory::rows() != physical_rows)
        return {};
    // A copy, so the result keeps its contents when the library draws again.
    return {cells, cells + static_cast<size_t>(physical_columns) * static_cast<size_t>(physical_rows) * 2};
}

long differing_cells(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    // -1 marks pictures that cannot be compared, which 0 would report as equal.
    if (a.size() != b.size()) return -1;
    long n = 0;
    // A cell counts once, whether its character, its attribute or both differ.
    for (size_t i = 0; i + 1 < a.size(); i += 2) n += a[i] != b[i] || a[i + 1] != b[i + 1];
    return n;
}

std::string picture_diff(const std::vector<uint8_t> &shown, const std::vector<uint8_t> &composed) {
    const int cols = physical_columns, rows = physical_rows;
    // Sizes are checked against each other only; the cells are then indexed by the physical screen
    // size, so both pictures must have been taken at that size.
    if (shown.size() != composed.size()) return "pictures of different sizes";
    if (shown == composed) return {};  // the common case, at the cost of one comparison
    auto differs = [&](int col, int row) {
        size_t at = (static_cast<size_t>(row - 1) * static_cast<size_t>(cols) + static_cast<size_t>(col - 1)) * 2;
        return shown[at] != composed[at] || shown[at + 1] != composed[at + 1];
    };
    long count = 0;
    // The bounds start inside out, so the first difference sets all four: on 80 x 25, a single one
    // at (10, 3) turns 81, 0, 26, 0 into 10, 10, 3, 3.
    int left = cols + 1, right = 0, top = rows + 1, bottom = 0;
    std::string first;
    char line[160];
    for (int row = 1; row <= rows; ++row)
        for (int col = 1; col <= cols; ++col) {
            if (!differs(col, row)) continue;
            size_t at = (static_cast<size_t>(row - 1) * static_cast<size_t>(cols) + static_cast<size_t>(col - 1)) * 2;
            // Only the listing stops after eight cells; the count and the bounds go on to the end.
            if (++count <= 8) {
                std::snprintf(line, sizeof line, "  (%d,%d) shown '%c' %02x/%02x, composed '%c' %02x/%02x\n",
                              col, row, shown_char(shown[at]), shown[at], shown[at + 1],
                              shown_char(composed[at]), composed[at], composed[at + 1]);
                first += line;
            }
            left = std::min(left, col), right = std::max(right, col);
            top = std::min(top, row), bottom = std::max(bottom, row);
        }
    if (count == 0) return {};
    std::string text = std::to_string(count) + " cells differ from the full recomposition, in columns " +
                       std::to_string(left) + "-" + std::to_string(right) + ", rows " +
                       std::to_string(top) + "-" + std::to_string(bottom) + "; the first:\n" + first;
    // The area around the differences, at most 60 x 16 cells: shown | composed | where.
    int from_col = std::max(1, left - 2), to_col = std::min(cols, std::min(right + 2, from_col + 59));
    // One row of margin, kept on the screen. Differences in rows 3 to 24 of 25 show rows 2 to 17,
    // the 16-row limit; those further down appear only in the count and bounds.
    int from_row = std::max(1, top - 1), to_row = std::min(rows, std::min(bottom + 1, from_row + 15));
    std::snprintf(line, sizeof line, "columns %d-%d, rows %d-%d: shown | composed | differing (x)\n",
                  from_col, to_col, from_row, to_row);
    text += line;
    for (int row = from_row; row <= to_row; ++row) {
        std::string a, b, d;
        for (int col = from_col; col <= to_col; ++col) {
            size_t at = (static_cast<size_t>(row - 1) * static_cast<size_t>(cols) + static_cast<size_t>(col - 1)) * 2;
            a += shown_char(shown[at]);
            b += shown_char(composed[at]);
            d += differs(col, row) ? 'x' : '.';
        }
        std::snprintf(line, sizeof line, "%3d ", row);
        text += line + a + " | " + b + " | " + d + "\n";
    }
    return text;
}

std::string display_vs_composition() {
    std::vector<uint8_t> composed = composed_screen();
    std::vector<uint8_t> shown = displayed_screen();
    // An empty result also covers this case, so a caller that must know a comparison took place
    // has to check the two pictures itself.
    if (composed.empty() || shown.empty()) return {};
    return picture_diff(shown, composed);
}

}  // namespace ts::oracle
