/* What keys and mouse clicks do: every action goes through the library's own operations. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <tessella_platform.h>

#include "demo.h"

enum key_code {
    KEY_ESC = 0x011B, KEY_TAB = 0x0F09, KEY_UP = 0x4800, KEY_DOWN = 0x5000, KEY_LEFT = 0x4B00,
    KEY_RIGHT = 0x4D00, KEY_PGUP = 0x4900, KEY_PGDN = 0x5100, KEY_F1 = 0x3B00, KEY_F2 = 0x3C00,
    KEY_F3 = 0x3D00, KEY_F4 = 0x3E00, KEY_F5 = 0x3F00, KEY_F6 = 0x4000, KEY_F7 = 0x4100,
    KEY_F8 = 0x4200, KEY_F9 = 0x4300, KEY_F10 = 0x4400,
};

#define DOUBLE_CLICK_MS 400

static const char *const element_names[] = {
    "nothing",       "upper-left corner", "upper-right corner", "lower-right corner",
    "lower-left corner", "window name",   "top bar",            "tile name",
    "horizontal bar", "right bar",        "left bar",           "scroll up",
    "scroll down",   "scroll left",       "scroll right",       "line left end",
    "line right end", "text",             "vertical thumb",     "horizontal thumb",
};

const char *demo_element_name(int16_t code) {
    return code >= 0 && code < (int16_t)(sizeof element_names / sizeof *element_names)
               ? element_names[code]
               : "?";
}

/* The active window and its active tile, or 0 when there is none to act on. */
static int active(demo *d, int16_t *w, int16_t *t) {
    *w = active_wdw;
    if (*w >= TS_MAX_WINDOWS || !wdw[*w] || *w == d->status) return 0;
    *t = wdw[*w]->active_tile;
    return 1;
}

static void scroll(int16_t cols, int16_t rows) {
    int16_t w = active_wdw;
    if (w >= TS_MAX_WINDOWS || !wdw[w]) return;
    int16_t t = wdw[w]->active_tile;
    wn_scrollvs(w, t, cols, rows);
    wn_sync_tw_to_vs(w, t);
}

/* Tab: the bottom window of the list comes to the top. */
static void next_window(demo *d) {
    int16_t w = first_wdw;
    if (w == d->status && wdw[w]) w = wdw[w]->next_wdw;
    if (w < TS_MAX_WINDOWS && wdw[w] && w != last_wdw) wn_openw(w);
}

/* F7: the next box set and frame colours, over every window of the display list. */
static void next_style(demo *d) {
    static const struct { const char *box; int16_t fg, bg; } styles[] = {
        {box0, 15, 1}, {box1, 14, 1}, {box2, 15, 3}, {box3, 11, 5}, {box4, 10, 0},
    };
    d->style = (d->style + 1) % (int)(sizeof styles / sizeof *styles);
    if (first_wdw >= TS_MAX_WINDOWS) return;
    wn_chgbordrng(first_wdw, last_wdw, styles[d->style].box);
    active_attr = (uint8_t)(styles[d->style].bg * 16 + styles[d->style].fg);
    int16_t w;
    if (active_wdw < TS_MAX_WINDOWS && (w = active_wdw, wdw[w]))
        wn_chgcolor(w, styles[d->style].fg, styles[d->style].bg);
}

/* F8: a line-editor field for a file name; Enter opens it. */
static void ask_file(demo *d) {
    int16_t w = wn_createw(1, 60, 10, 10, 1, 1, 1, 60, 0, 5, " Open file (Enter opens, Esc cancels) ", NULL);
    if (w < 0) return;
    wn_togscroll(w, 0, 0);
    vs_clrvs(w, 0, 15, 1);
    wn_openw(w);
    char *name = malloc(1);
    if (!name) {
        wn_delw(w);
        return;
    }
    name[0] = 0;
    int16_t code = wn_edlin(w, 0, &name, 0, 60, 59, 0, 1, 1, 15, 1, default_ed_cmds);
    wn_delw(w);
    if ((code == 2 || code == 4) && name[0]) demo_open_file(d, name, 8, 3);
    free(name);
}

/* F9: the window is suspended while a counter writes into it, then resumed. */
static void suspend_and_count(demo *d) {
    int16_t w, t;
    if (!active(d, &w, &t)) return;
    wn_suspendw(w);
    const tile_rec *tile = wdw[w]->tiles[t];
    for (int i = 1; i <= 50; ++i) {
        vs_locatecur(w, t, tile->view_col, tile->view_row);
        vs_printf(w, t, 14, 4, " counter %3d ", i);
    }
    wn_suspendw(w);
}

void demo_key(demo *d, uint16_t key) {
    int16_t w, t;
    switch (key) {
        case KEY_ESC: case KEY_F10: d->quit = 1; break;
        case KEY_UP: scroll(0, -1); break;
        case KEY_DOWN: scroll(0, 1); break;
        case KEY_LEFT: scroll(-1, 0); break;
        case KEY_RIGHT: scroll(1, 0); break;
        case KEY_PGUP: scroll(0, -10); break;
        case KEY_PGDN: scroll(0, 10); break;
        case KEY_TAB: next_window(d); break;
        case KEY_F1: demo_open_help(d); break;
        case KEY_F2:
            if (active(d, &w, &t) && d->paths[w]) demo_add_tile(d, w, d->paths[w]);
            break;
        case KEY_F3:
            if (active(d, &w, &t)) wn_delt(w, t);
            break;
        case KEY_F4:
            if (d->hidden >= 0 && wdw[d->hidden] && wdw[d->hidden]->hidden) {
                wn_hidew(d->hidden);
                d->hidden = -1;
            } else if (active(d, &w, &t)) {
                wn_hidew(w);
                d->hidden = w;
            }
            break;
        case KEY_F5: wn_zoomw(); break;
        case KEY_F6:
            if (last_wdw < TS_MAX_WINDOWS && wdw[last_wdw] && wdw[last_wdw]->prev_wdw < TS_MAX_WINDOWS)
                wn_swapw(last_wdw, wdw[last_wdw]->prev_wdw);
            break;
        case KEY_F7: next_style(d); break;
        case KEY_F8: ask_file(d); break;
        case KEY_F9: suspend_and_count(d); break;
        default: break;
    }
}

/* A press starts what the element under it asks for. */
static void press(demo *d, int16_t w, uint8_t t, int16_t code, int16_t col, int16_t row) {
    long now = demo_now_ms(d);
    int double_click = now - d->last_press_ms < DOUBLE_CLICK_MS && col == d->last_press_col &&
                       row == d->last_press_row;
    d->last_press_ms = now;
    d->last_press_col = col;
    d->last_press_row = row;
    d->drag = DRAG_NONE;
    if (w == d->status) return;
    if (double_click && (code == 5 || code == 6)) {
        wn_zoomw();
        return;
    }
    if (w != active_wdw) wn_openw(w);
    if (t != wdw[w]->active_tile && wdw[w]->tiles[t] && !wdw[w]->tiles[t]->closed) wn_actt(w, t);
    d->drag_w = w;
    d->drag_t = t;
    switch (code) {
        case 5: case 6: d->drag = DRAG_MOVE; break;
        case 3: d->drag = DRAG_SIZE; break;
        case 18: d->drag = DRAG_VTHUMB; break;
        case 19: d->drag = DRAG_HTHUMB; break;
        case 11: scroll(0, -1); break;
        case 12: scroll(0, 1); break;
        case 13: scroll(-1, 0); break;
        case 14: scroll(1, 0); break;
        default: break;
    }
}

/* A drag moves, sizes or jumps by the distance from the last mouse event. */
static void drag_to(demo *d, int16_t col, int16_t row) {
    int16_t dx = (int16_t)(col - d->last_col), dy = (int16_t)(row - d->last_row);
    int16_t w = d->drag_w;
    if (w >= TS_MAX_WINDOWS || !wdw[w]) return;
    const wdw_rec *r = wdw[w];
    switch (d->drag) {
        case DRAG_MOVE: wn_movew(w, dx, dy); break;
        case DRAG_SIZE: wn_sizet(w, r->last_tile, dx, dy); break;
        case DRAG_VTHUMB: {
            const tile_rec *tile = r->tiles[d->drag_t];
            if (!tile) break;
            int16_t first = (int16_t)(r->y + tile->row_off + 2);
            wn_locatetwabs(w, d->drag_t, -1, (int16_t)(row - first));
            wn_sync_vs_to_tw(w, d->drag_t);
            break;
        }
        case DRAG_HTHUMB:
            wn_locatetwabs(w, d->drag_t, (int16_t)(col - (r->x + 2)), -1);
            wn_sync_vs_to_tw(w, d->drag_t);
            break;
        case DRAG_NONE: break;
    }
}

void demo_mouse(demo *d, int16_t click, int16_t col, int16_t row) {
    uint16_t c = (uint16_t)col, r = (uint16_t)row;
    kb_convertcoords(&c, &r);
    int16_t x = (int16_t)c, y = (int16_t)r, w = TS_NO_WINDOW;
    uint8_t t = 0;
    int16_t code = wn_whereon(&w, &t, &x, &y);
    snprintf(d->where, sizeof d->where, "%s", demo_element_name(code));
    if (click == 3 && code) press(d, w, t, code, (int16_t)c, (int16_t)r);
    else if (click == 5) drag_to(d, (int16_t)c, (int16_t)r);
    else if (click == 4) d->drag = DRAG_NONE;
    d->last_col = (int16_t)c;
    d->last_row = (int16_t)r;
}
