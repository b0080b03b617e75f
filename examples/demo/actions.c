/* What keys do: every action goes through the library's own operations, and every failure
 * is said in the status line. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <tessella_platform.h>

#include "demo.h"
#include "styles.h"

enum key_code {
    KEY_ESC = 0x011B, KEY_TAB = 0x0F09, KEY_UP = 0x4800, KEY_DOWN = 0x5000, KEY_LEFT = 0x4B00,
    KEY_RIGHT = 0x4D00, KEY_PGUP = 0x4900, KEY_PGDN = 0x5100, KEY_HOME = 0x4700, KEY_END = 0x4F00,
    KEY_F1 = 0x3B00, KEY_F2 = 0x3C00, KEY_F3 = 0x3D00, KEY_F4 = 0x3E00, KEY_F5 = 0x3F00,
    KEY_F6 = 0x4000, KEY_F7 = 0x4100, KEY_F8 = 0x4200, KEY_F9 = 0x4300, KEY_F10 = 0x4400,
    KEY_CTRL_C = 0x2E03,
};

static int shown_window(const demo *d, int16_t w) {
    return w >= 0 && w < TS_MAX_WINDOWS && wdw[w] && !wdw[w]->hidden && w != d->status;
}

/* The active window and its active tile, or 0 when there is none to act on. */
static int active(demo *d, int16_t *w, int16_t *t) {
    *w = active_wdw;
    if (*w >= TS_MAX_WINDOWS || !wdw[*w] || *w == d->status) return 0;
    *t = wdw[*w]->active_tile;
    return 1;
}

/* The active window and tile when the tile shows a file. */
int demo_active_file(demo *d, int16_t *w, int16_t *t) {
    return active(d, w, t) && demo_is_file_tile(d, *w, *t);
}

static void scroll(demo *d, long cols, long rows) {
    int16_t w, t;
    if (demo_active_file(d, &w, &t)) demo_view_scroll(d, w, t, cols, rows);
}

/* Tab: the lowest shown window (the status line aside) comes to the top. */
static void next_window(demo *d) {
    for (int16_t w = first_wdw; w < TS_MAX_WINDOWS && wdw[w]; w = wdw[w]->next_wdw) {
        if (!shown_window(d, w)) continue;
        if (w == last_wdw) return;
        int16_t r = wn_openw(w);
        if (r < 0) demo_say(d, "cannot raise the window: %s", demo_result_text(r));
        return;
    }
}

/* F6: the two top shown windows change places; the status line is never one of them. */
static void swap_top_two(demo *d) {
    int16_t a = TS_NO_WINDOW, b = TS_NO_WINDOW;
    for (int16_t w = last_wdw; w < TS_MAX_WINDOWS && wdw[w]; w = wdw[w]->prev_wdw) {
        if (!shown_window(d, w)) continue;
        if (a == TS_NO_WINDOW) a = w;
        else {
            b = w;
            break;
        }
    }
    if (b == TS_NO_WINDOW) {
        demo_say(d, "F6 swaps two windows: open another file with F8");
        return;
    }
    int16_t r = wn_swapw(a, b);
    if (r < 0) demo_say(d, "cannot swap the windows: %s", demo_result_text(r));
}

/* F7: the next box set and colour set, given to every window and tile; the records are
 * changed and the screen redrawn once, which keeps a zoom. */
static void next_style(demo *d) {
    static char *const boxes[] = {box0, box1, box2, box3, box4};
    d->style = (d->style + 1) % DEMO_STYLE_COUNT;
    const demo_style *s = &demo_styles[d->style];
    active_attr = s->active;
    inactive_attr = s->inactive;
    active_tile_attr = s->active_tile;
    inactive_tile_attr = s->inactive_tile;
    for (int16_t w = 0; w < TS_MAX_WINDOWS; ++w) {
        wdw_rec *r = wdw[w];
        if (!r || w == d->status) continue;
        r->box = boxes[s->box];
        r->attr = w == active_wdw ? s->active : s->inactive;
        for (int t = 0; t < TS_MAX_TILES; ++t)
            if (r->tiles[t]) r->tiles[t]->attr = t == r->active_tile ? s->active_tile : s->inactive_tile;
    }
    wn_freeze();
    wn_redraw();
    wn_defrost(1, 1, physical_columns, physical_rows);
}

/* F5: zoom or unzoom. Unzooming gives the bottom tile back its viewport from before the
 * zoom; the panes hold the place, which demo_view_all restores. */
void demo_zoom(demo *d) {
    int16_t w, t;
    if (!zoomed && !active(d, &w, &t)) {
        demo_say(d, "no window to zoom");
        return;
    }
    int16_t r = wn_zoomw();
    if (r < 0) demo_say(d, "cannot zoom: %s", demo_result_text(r));
    if (!zoomed && d->status_stale) demo_fit_status(d);
}

/* F3: the active tile closes; the counter's tile stops the counter. */
static void close_tile(demo *d) {
    int16_t w, t;
    if (!active(d, &w, &t)) return;
    int16_t r = wn_delt(w, t);
    if (r < 0) {
        demo_say(d, "%s", demo_result_text(r));
        return;
    }
    d->panes[w][t].file = 0;
    if (w == d->counter_w && t == d->counter_t) d->counter_w = d->counter_t = -1;
}

/* F4: hides the active window, or shows the window hidden last. */
static void hide_or_show(demo *d) {
    int16_t w, t;
    if (d->hidden >= 0 && wdw[d->hidden] && wdw[d->hidden]->hidden) {
        int16_t r = wn_hidew(d->hidden);
        if (r < 0) demo_say(d, "cannot show the window: %s", demo_result_text(r));
        d->hidden = -1;
    } else if (active(d, &w, &t)) {
        int16_t r = wn_hidew(w);
        if (r < 0) demo_say(d, "cannot hide the window: %s", demo_result_text(r));
        else d->hidden = w;
    }
}

static void split(demo *d) {
    int16_t w, t;
    if (!demo_active_file(d, &w, &t)) {
        demo_say(d, "F2 splits a file's tile");
        return;
    }
    int16_t r = demo_add_tile(d, w);
    if (r < 0) demo_say(d, "%s", demo_result_text(r));
}

static void move_in_file(demo *d, uint16_t key) {
    int16_t w, t;
    if (!demo_active_file(d, &w, &t)) return;
    switch (key) {
        case KEY_HOME: demo_view_home(d, w, t); break;
        case KEY_END: demo_view_end(d, w, t); break;
        case KEY_PGUP: demo_view_page(d, w, t, 0); break;
        case KEY_PGDN: demo_view_page(d, w, t, 1); break;
        default: break;
    }
}

/* After the screen changed size (the library has fitted every window already). */
void demo_resized(demo *d) {
    demo_fit_status(d);
    d->shown_status[0] = 0;
}

/* Idle work: the counter, a held scroll arrow, a step of indexing. */
void demo_tick(demo *d) {
    demo_counter_step(d);
    demo_mouse_step(d);
    demo_view_step(d);
}

static void typed(demo *d, uint8_t ch) {
    switch (ch) {
        case 'q': d->quit = 1; break;
        case '/': demo_search_ask(d); break;
        case 'n': demo_search_next(d); break;
        default: break;
    }
}

void demo_key(demo *d, uint16_t key) {
    if (key == TS_KEY_RESIZE) {
        demo_resized(d);
        return;
    }
    switch (key) {
        case KEY_ESC: case KEY_F10: case KEY_CTRL_C: d->quit = 1; break;
        case KEY_UP: scroll(d, 0, -1); break;
        case KEY_DOWN: scroll(d, 0, 1); break;
        case KEY_LEFT: scroll(d, -1, 0); break;
        case KEY_RIGHT: scroll(d, 1, 0); break;
        case KEY_PGUP: case KEY_PGDN: case KEY_HOME: case KEY_END: move_in_file(d, key); break;
        case KEY_TAB: next_window(d); break;
        case KEY_F1: demo_open_help(d); break;
        case KEY_F2: split(d); break;
        case KEY_F3: close_tile(d); break;
        case KEY_F4: hide_or_show(d); break;
        case KEY_F5: demo_zoom(d); break;
        case KEY_F6: swap_top_two(d); break;
        case KEY_F7: next_style(d); break;
        case KEY_F8: demo_ask_file(d); break;
        case KEY_F9: demo_counter_toggle(d); break;
        default:
            if ((key & 0xFF) >= 0x20 && (key & 0xFF) < 0x7F) typed(d, (uint8_t)(key & 0xFF));
            break;
    }
}
