/* Files as windows: each file window's tiles show the file through a virtual screen that
 * holds the part around the viewport (view.c); the help and status windows. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "demo.h"

#define MAX_VS_COLS 1024   /* the widest virtual screen a file tile gets */
#define MIN_VS_COLS 256    /* the narrowest, so that a zoom fills a terminal that grew */
#define MAX_VS_CELLS 32767 /* the largest virtual screen the library makes */
#define STATUS_COLS 1024   /* the status line's virtual screen: as wide as any screen */

static char *copy_of(const char *text) {
    char *c = malloc(strlen(text) + 1);
    if (c) strcpy(c, text);
    return c;
}

/* The name shown in a window's frame: the file name without its folders. */
static char *title_of(const char *path) {
    const char *base = strrchr(path, '/');
    return copy_of(base && base[1] ? base + 1 : path);
}

/* A file tile's virtual screen: a window onto the file, refilled as the viewport moves, so it
 * need not be as wide as the file. It is wide enough for a zoom on a terminal that grows
 * later (at least MIN_VS_COLS, or the screen's width) and has as many rows as fit in the
 * library's largest one (127 at 256 columns). */
static void vs_size_for(const document *s, int16_t *rows, int16_t *cols) {
    long width = physical_columns > MIN_VS_COLS ? physical_columns : MIN_VS_COLS, lines = doc_lines(s);
    if (width > MAX_VS_COLS) width = MAX_VS_COLS;
    long most = MAX_VS_CELLS / width;
    if (doc_indexed(s) && lines < most) most = lines < 3 ? 3 : lines;
    *rows = (int16_t)most;
    *cols = (int16_t)width;
}

static void start_pane(pane *p, long top, long left) {
    memset(p, 0, sizeof *p);
    p->file = 1;
    p->top = top;
    p->left = left;
}

int16_t demo_open_file(demo *d, const char *path, int16_t x, int16_t y, char *err, size_t err_size) {
    document *s = doc_open(path, err, err_size);
    if (!s) return -1;
    doc_index_more(s, 1L << 20);
    int16_t rows, cols;
    vs_size_for(s, &rows, &cols);
    long lines = doc_lines(s), width = doc_width(s);
    int16_t height = (int16_t)(lines < 12 ? lines : 12), shown = (int16_t)(width < 56 ? width : 56);
    if (height < 3) height = 3;
    if (shown < 20) shown = 20;
    if (height > physical_rows - 6) height = (int16_t)(physical_rows - 6 > 1 ? physical_rows - 6 : 1);
    if (shown > physical_columns - 4) shown = (int16_t)(physical_columns - 4 > 1 ? physical_columns - 4 : 1);
    char *title = title_of(path), *kept = copy_of(path);
    int16_t w = title && kept ? wn_createw(rows, cols, x, y, 1, 1, height, shown, 0, 5, title, NULL)
                              : TS_OUT_OF_MEMORY;
    if (w < 0) {
        snprintf(err, err_size, "cannot open a window for %s: %s", title ? title : path,
                 demo_result_text(w));
        free(title);
        free(kept);
        doc_close(s);
        return w;
    }
    d->titles[w] = title;
    d->paths[w] = kept;
    d->docs[w] = s;
    start_pane(&d->panes[w][0], 0, 0);
    demo_view_place(d, w, 0);
    const wdw_rec *r = wdw[w];
    wn_flybox(40, 12, 1, 1, (int16_t)(r->x - 1), (int16_t)(r->y - 1), r->height, r->width, 6, 600,
              box1, 15, 1);
    int16_t opened = wn_openw(w);
    if (opened < 0) {
        snprintf(err, err_size, "cannot show %s: %s", title, demo_result_text(opened));
        demo_close_window_files(d, w);
        wn_delw(w);
        return opened;
    }
    return w;
}

/* Forgets what the demo keeps for window w (before or after it is deleted). */
void demo_close_window_files(demo *d, int16_t w) {
    doc_close(d->docs[w]);
    d->docs[w] = NULL;
    free(d->titles[w]);
    free(d->paths[w]);
    d->titles[w] = d->paths[w] = NULL;
    memset(d->panes[w], 0, sizeof d->panes[w]);
}

/* F2: another tile on the same file, split off the active one, at the same place. */
int16_t demo_add_tile(demo *d, int16_t w) {
    int16_t from = wdw[w]->active_tile;
    if (!demo_is_file_tile(d, w, from)) return TS_BAD_TILE;
    int16_t rows, cols;
    vs_size_for(d->docs[w], &rows, &cols);
    int16_t t = wn_createt(w, d->titles[w], cols, rows, 1, 1);
    if (t < 0) return t;
    start_pane(&d->panes[w][t], d->panes[w][from].top, d->panes[w][from].left);
    int16_t result = wn_actt(w, t);
    if (result < 0) {
        d->panes[w][t].file = 0;
        wn_delt(w, t);
        return result;
    }
    demo_view_place(d, w, t);
    return t;
}

static const char *const help_text[] = {
    "Arrows             scroll the active tile",
    "PgUp, PgDn         scroll by a page",
    "Home, End          top and bottom of the file",
    "/  n               search forward, again",
    "Tab                next window",
    "F1                 this help (again: close)",
    "F2                 split into another tile",
    "F3                 close the active tile",
    "F4                 hide or show a window",
    "F5                 zoom and unzoom",
    "F6                 swap the two top windows",
    "F7                 box sets and colours",
    "F8                 type a file name to open",
    "F9                 a counter in a tile",
    "F10, Esc, q        quit (Ctrl-C too)",
    "Mouse: click to raise, drag the top bar to",
    "move, the lower-right corner to size, a",
    "thumbwheel to jump, a bar to page, the",
    "wheel to scroll; double-click to zoom.",
    NULL,
};

void demo_open_help(demo *d) {
    if (d->help >= 0) {
        wn_delw(d->help);
        d->help = -1;
        return;
    }
    int16_t h = wn_putslist(help_text, 14, 4, 18, 3, 5, "Help", NULL);
    if (h < 0) {
        demo_say(d, "no room for the help: %s", demo_result_text(h));
        return;
    }
    d->help = h;
    wn_togscroll(h, 0, 0);
    int16_t shown = wn_openw(h);
    if (shown < 0) demo_say(d, "cannot show the help: %s", demo_result_text(shown));
}

/* The status line: a frameless window whose middle row is the screen's last but one row (the
 * rows above and below are its frame cells). */
void demo_open_status(demo *d) {
    int16_t w = wn_createw(3, STATUS_COLS, 1, (int16_t)(physical_rows - 2), 1, 1, 1,
                           (int16_t)(physical_columns - 2), 0, 0, NULL, NULL);
    if (w < 0) return;
    d->status = w;
    vs_clrvs(w, 0, 0, 7);
    wn_togscroll(w, 0, 0);
    wn_openw(w);
}

/* After a resize: the status line goes back to the bottom, as wide as the screen. Changing a
 * window's size undoes a zoom, so while zoomed (when the zoomed window covers the status
 * line anyway) this waits for the zoom to end. */
void demo_fit_status(demo *d) {
    int16_t w = d->status;
    if (w < 0 || !wdw[w]) return;
    if (zoomed) {
        d->status_stale = 1;
        return;
    }
    d->status_stale = 0;
    int16_t y = (int16_t)(physical_rows - 2), width = (int16_t)(physical_columns - 2);
    if (wdw[w]->width > width) wn_sizet(w, 0, (int16_t)(width - wdw[w]->width), 0);
    if (wdw[w]->x != 1 || wdw[w]->y != y) wn_locatew(w, 1, y);
    if (wdw[w]->width != width) wn_sizet(w, 0, (int16_t)(width - wdw[w]->width), 0);
    d->shown_status[0] = 0;
}

void demo_show_status(demo *d) {
    if (d->status < 0 || !wdw[d->status]) return;
    int16_t w = active_wdw;
    char text[sizeof d->shown_status], place[96] = "";
    int16_t t = w < TS_MAX_WINDOWS && wdw[w] ? wdw[w]->active_tile : 0;
    const char *name = w < TS_MAX_WINDOWS && d->titles[w] ? d->titles[w] : "-";
    if (demo_is_file_tile(d, w, t)) {
        const document *s = d->docs[w];
        snprintf(place, sizeof place, "  line %ld of %ld%s, column %ld", demo_view_last_line(d, w, t),
                 doc_lines(s), doc_indexed(s) ? "" : "+", d->panes[w][t].left + 1);
    }
    snprintf(text, sizeof text, "%s%sWindow: %s (%d) Tile: %d%s  Mouse: %s  F1 help", d->message,
             d->message[0] ? "  " : "", name, w, t, place, d->where);
    if (strcmp(text, d->shown_status) == 0) return;
    strcpy(d->shown_status, text);
    vs_fillchar(d->status, 0, 1, 2, STATUS_COLS, 2, ' ', 0, 7);
    vs_puts(d->status, 0, 2, 2, (int16_t)strlen(text), 0, 7, text);
}
