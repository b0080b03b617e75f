/* Files as windows: each file's lines go into the virtual screen of a tile, which the
 * viewport scrolls over; the help and status windows. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "demo.h"

#define MAX_COLS 200
#define MAX_CELLS 32767 /* the largest virtual screen */
#define TEXT_FG 7
#define TEXT_BG 1
#define TAB_WIDTH 8

/* The lines of a file, tabs expanded, each at most MAX_COLS characters. */
typedef struct lines {
    char **line;
    int count, width;
} lines;

static void free_lines(lines *l) {
    for (int i = 0; i < l->count; ++i) free(l->line[i]);
    free(l->line);
}

/* Reads at most `limit` lines of `path`; 0 when it cannot be read. */
static int read_lines(const char *path, lines *l, int limit) {
    FILE *f = fopen(path, "r");
    if (!f) return 0;
    l->line = calloc((size_t)limit, sizeof *l->line);
    l->count = 0;
    l->width = 1;
    char buffer[4096];
    while (l->count < limit && fgets(buffer, sizeof buffer, f)) {
        char *out = calloc(MAX_COLS + 1, 1);
        int n = 0;
        for (const char *p = buffer; *p && *p != '\n' && *p != '\r' && n < MAX_COLS; ++p) {
            if (*p == '\t') {
                do out[n++] = ' ';
                while (n % TAB_WIDTH && n < MAX_COLS);
            } else {
                out[n++] = *p;
            }
        }
        if (n > l->width) l->width = n;
        l->line[l->count++] = out;
    }
    fclose(f);
    if (l->count == 0) l->line[l->count++] = calloc(1, 1);
    return 1;
}

/* The name shown in a window's frame: the file name without its folders. */
static char *title_of(const char *path) {
    const char *base = strrchr(path, '/');
    base = base ? base + 1 : path;
    char *t = malloc(strlen(base) + 1);
    strcpy(t, base);
    return t;
}

/* A virtual screen for the lines; its rows are cut so that it stays within MAX_CELLS. */
static int16_t fill_tile(int16_t w, int16_t t, const lines *l) {
    for (int r = 0; r < l->count; ++r)
        vs_puts(w, t, 1, (int16_t)(r + 1), (int16_t)l->width, TEXT_FG, TEXT_BG, l->line[r]);
    return 0;
}

static int row_limit(int width) { return MAX_CELLS / (width < 1 ? 1 : width); }

int16_t demo_open_file(demo *d, const char *path, int16_t x, int16_t y) {
    lines l;
    if (!read_lines(path, &l, 2000)) return -1;
    if (l.count > row_limit(l.width)) l.count = row_limit(l.width);
    int16_t rows = (int16_t)l.count, cols = (int16_t)l.width;
    int16_t height = rows < 12 ? rows : 12, width = cols < 56 ? cols : 56;
    if (height < 3) height = 3;
    if (width < 20) width = 20;
    char *title = title_of(path);
    int16_t w = wn_createw(rows > height ? rows : height, cols > width ? cols : width, x, y, 1,
                           1, height, width, 0, 5, title, NULL);
    if (w < 0) {
        free(title);
        free_lines(&l);
        return w;
    }
    vs_clrvs(w, 0, TEXT_FG, TEXT_BG);
    fill_tile(w, 0, &l);
    free_lines(&l);
    d->titles[w] = title;
    d->paths[w] = malloc(strlen(path) + 1);
    strcpy(d->paths[w], path);
    const wdw_rec *r = wdw[w];
    wn_flybox(40, 12, 1, 1, (int16_t)(r->x - 1), (int16_t)(r->y - 1), r->height, r->width, 6, 600,
              box1, 15, 1);
    wn_openw(w);
    return w;
}

int16_t demo_add_tile(demo *d, int16_t w, const char *path) {
    lines l;
    if (w < 0 || !wdw[w] || !read_lines(path, &l, 2000)) return -1;
    if (l.count > row_limit(l.width)) l.count = row_limit(l.width);
    int16_t rows = (int16_t)(l.count < 3 ? 3 : l.count);
    int16_t cols = (int16_t)(l.width < wdw[w]->width ? wdw[w]->width : l.width);
    int16_t t = wn_createt(w, d->titles[w], cols, rows, 1, 1);
    if (t < 0) {
        free_lines(&l);
        return t;
    }
    vs_clrvs(w, t, TEXT_FG, TEXT_BG);
    fill_tile(w, t, &l);
    free_lines(&l);
    int16_t result = wn_actt(w, t);
    if (result < 0) wn_delt(w, t);
    return result;
}

static const char *const help_text[] = {
    "Arrows, PgUp, PgDn  scroll the active tile",
    "Tab                 next window",
    "F1                  this help (again: close)",
    "F2                  split into another tile",
    "F3                  close the active tile",
    "F4                  hide or show a window",
    "F5                  zoom and unzoom",
    "F6                  swap the two top windows",
    "F7                  box sets and colours",
    "F8                  type a file name to open",
    "F9                  suspend while a counter runs",
    "F10, Esc            quit",
    "Mouse: click to raise, drag the top bar to",
    "move, the lower-right corner to size, a",
    "thumbwheel to jump; double-click to zoom.",
    NULL,
};

void demo_open_help(demo *d) {
    if (d->help >= 0) {
        wn_delw(d->help);
        d->help = -1;
        return;
    }
    d->help = wn_putslist(help_text, 14, 4, 18, 4, 5, " Help ", NULL);
    if (d->help < 0) {
        d->help = -1;
        return;
    }
    wn_togscroll(d->help, 0, 0);
    wn_openw(d->help);
}

void demo_open_status(demo *d) {
    d->status = wn_createw(3, 80, 1, 23, 1, 1, 1, 78, 0, 0, NULL, NULL);
    if (d->status < 0) return;
    vs_clrvs(d->status, 0, 0, 7);
    wn_openw(d->status);
}

void demo_show_status(demo *d) {
    if (d->status < 0 || !wdw[d->status]) return;
    vs_fillchar(d->status, 0, 1, 2, 80, 2, ' ', 0, 7);
    vs_locatecur(d->status, 0, 2, 2);
    int16_t w = active_wdw;
    const char *name = (w < TS_MAX_WINDOWS && d->titles[w]) ? d->titles[w] : "-";
    vs_printf(d->status, 0, 0, 7, "Mouse: %-18s Window: %-14.14s (%d) Tile: %d   F1 help",
              d->where, name, w, w < TS_MAX_WINDOWS && wdw[w] ? wdw[w]->active_tile : 0);
}
