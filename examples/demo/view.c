/* File tiles: the viewport is a place in the whole file; the tile's virtual screen holds the
 * part of the file around it and is refilled when the viewport would leave it. The
 * thumbwheels stand for the place in the whole file. Nothing here calls a thumbwheel
 * operation of the library, since each of them undoes a zoom: the thumb positions are set in
 * the tile record and only the scroll bars are redrawn. */
#include <string.h>

#include "demo.h"

#define INDEX_STEP_BYTES (4L << 20) /* indexed in one idle step */

static long clamp_long(long v, long lo, long hi) { return v < lo ? lo : v > hi ? hi : v; }

static tile_rec *tile_of(int16_t w, int16_t t) {
    if (w < 0 || w >= TS_MAX_WINDOWS || !wdw[w] || t < 0 || t >= TS_MAX_TILES) return NULL;
    tile_rec *tile = wdw[w]->tiles[t];
    return tile && !tile->closed ? tile : NULL;
}

int demo_is_file_tile(const demo *d, int16_t w, int16_t t) {
    return tile_of(w, t) && d->docs[w] && d->panes[w][t].file;
}

/* Writes the file's cells from (vs_line, vs_col) into the whole virtual screen. */
static void fill(demo *d, int16_t w, tile_rec *tile, const pane *p) {
    uint8_t row_cells[1024];
    int cols = tile->vs_cols < (int)sizeof row_cells ? tile->vs_cols : (int)sizeof row_cells;
    for (int r = 0; r < tile->vs_rows; ++r) {
        doc_line_cells(d->docs[w], p->vs_line + r, p->vs_col, row_cells, cols);
        uint8_t *cell = tile->vs + (size_t)r * (size_t)tile->vs_cols * 2;
        for (int c = 0; c < tile->vs_cols; ++c) {
            cell[2 * c] = c < cols ? row_cells[c] : ' ';
            cell[2 * c + 1] = DEMO_TEXT_BG * 16 + DEMO_TEXT_FG;
        }
    }
}

/* The virtual screen's start on one axis: the viewport about in its middle, within the file. */
static long window_start(long at, long shown, long held, long total) {
    long start = at - (held - shown) / 2;
    return clamp_long(start, 0, total > held ? total - held : 0);
}

static double fraction(long at, long total, long shown) {
    return total > shown ? (double)at / (double)(total - shown) : 0.0;
}

static void set_thumbs(int16_t w, int16_t t, tile_rec *tile, double h, double v) {
    if (tile->hthumb == h && tile->vthumb == v) return;
    tile->hthumb = h;
    tile->vthumb = v;
    if (w == active_wdw) k_drawscrollbars(w, t);
    else k_updatescr(w, 0, 0, 0, 0, 0, 0);
}

void demo_view_place(demo *d, int16_t w, int16_t t) {
    if (!demo_is_file_tile(d, w, t)) return;
    tile_rec *tile = tile_of(w, t);
    pane *p = &d->panes[w][t];
    document *s = d->docs[w];
    long rows = tile->height, cols = wdw[w]->width;
    if (p->at_end) doc_reach(s, p->top + 2 * rows);
    long lines = doc_lines(s), width = doc_width(s);
    if (p->at_end) p->top = lines - rows;
    p->top = clamp_long(p->top, 0, lines > rows ? lines - rows : 0);
    p->left = clamp_long(p->left, 0, width > cols ? width - cols : 0);
    long shown_rows = rows < tile->vs_rows ? rows : tile->vs_rows;
    long shown_cols = cols < tile->vs_cols ? cols : tile->vs_cols;
    int refill = !p->filled || p->top < p->vs_line ||
                 p->top + shown_rows > p->vs_line + tile->vs_rows || p->left < p->vs_col ||
                 p->left + shown_cols > p->vs_col + tile->vs_cols;
    if (refill) {
        p->vs_line = window_start(p->top, rows, tile->vs_rows, lines);
        p->vs_col = window_start(p->left, cols, tile->vs_cols, width);
        fill(d, w, tile, p);
        p->filled = 1;
    }
    int16_t col = (int16_t)(p->left - p->vs_col + 1), row = (int16_t)(p->top - p->vs_line + 1);
    if (refill || tile->view_col != col || tile->view_row != row) wn_locatevs(w, t, col, row);
    set_thumbs(w, t, tile, fraction(p->left, width, cols), fraction(p->top, lines, rows));
}

void demo_view_all(demo *d) {
    for (int16_t w = 0; w < TS_MAX_WINDOWS; ++w) {
        if (!d->docs[w] || !wdw[w]) continue;
        for (int16_t t = 0; t < TS_MAX_TILES; ++t) demo_view_place(d, w, t);
    }
}

void demo_view_scroll(demo *d, int16_t w, int16_t t, long cols, long rows) {
    if (!demo_is_file_tile(d, w, t)) return;
    pane *p = &d->panes[w][t];
    if (rows > 0) doc_reach(d->docs[w], p->top + rows + 2L * tile_of(w, t)->height);
    p->at_end = p->at_end && rows >= 0;
    p->top += rows;
    p->left += cols;
    demo_view_place(d, w, t);
}

void demo_view_home(demo *d, int16_t w, int16_t t) {
    if (!demo_is_file_tile(d, w, t)) return;
    d->panes[w][t].top = 0;
    d->panes[w][t].at_end = 0;
    demo_view_place(d, w, t);
}

/* The last line: as far as the file is indexed now, and further as the index grows. */
void demo_view_end(demo *d, int16_t w, int16_t t) {
    if (!demo_is_file_tile(d, w, t)) return;
    doc_index_more(d->docs[w], INDEX_STEP_BYTES);
    d->panes[w][t].at_end = 1;
    demo_view_place(d, w, t);
}

void demo_view_page(demo *d, int16_t w, int16_t t, int down) {
    if (!demo_is_file_tile(d, w, t)) return;
    long rows = tile_of(w, t)->height;
    demo_view_scroll(d, w, t, 0, down ? rows : -rows);
}

void demo_view_to_thumb(demo *d, int16_t w, int16_t t, int vertical, double at) {
    if (!demo_is_file_tile(d, w, t)) return;
    pane *p = &d->panes[w][t];
    at = at < 0.0 ? 0.0 : at > 1.0 ? 1.0 : at;
    if (vertical) {
        long lines = doc_lines(d->docs[w]), rows = tile_of(w, t)->height;
        p->at_end = at >= 1.0;
        if (p->at_end) doc_index_more(d->docs[w], INDEX_STEP_BYTES);
        p->top = lines > rows ? (long)(at * (double)(lines - rows) + 0.5) : 0;
    } else {
        long width = doc_width(d->docs[w]), cols = wdw[w]->width;
        p->left = width > cols ? (long)(at * (double)(width - cols) + 0.5) : 0;
    }
    demo_view_place(d, w, t);
}

/* Brings (line, col) into the viewport: the line in its first row, the column in view. */
void demo_view_show(demo *d, int16_t w, int16_t t, long line, long col) {
    if (!demo_is_file_tile(d, w, t)) return;
    pane *p = &d->panes[w][t];
    long cols = wdw[w]->width;
    doc_reach(d->docs[w], line + tile_of(w, t)->height);
    p->at_end = 0;
    p->top = line;
    if (col < p->left || col >= p->left + cols) p->left = col - cols / 2;
    demo_view_place(d, w, t);
}

/* The last file line the viewport shows, 1-based (0 for an empty file). */
long demo_view_last_line(const demo *d, int16_t w, int16_t t) {
    if (!demo_is_file_tile(d, w, t)) return 0;
    long last = d->panes[w][t].top + tile_of(w, t)->height;
    long lines = doc_lines(d->docs[w]);
    return last < lines ? last : lines;
}

/* One idle step of indexing, for the first window whose file is not indexed yet; the
 * viewports that follow the file's end move with it. 1 when something was done. */
int demo_view_step(demo *d) {
    for (int16_t w = 0; w < TS_MAX_WINDOWS; ++w) {
        if (!d->docs[w] || doc_indexed(d->docs[w])) continue;
        doc_index_more(d->docs[w], INDEX_STEP_BYTES);
        for (int16_t t = 0; t < TS_MAX_TILES; ++t)
            if (demo_is_file_tile(d, w, t)) demo_view_place(d, w, t);
        return 1;
    }
    return 0;
}
