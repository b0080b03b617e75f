/* What the mouse does: presses, drags, a held scroll arrow, clicks on a scroll bar's track and
 * the wheel. */
#include <stdio.h>

#include <tessella_platform.h>

#include "demo.h"

#define DOUBLE_CLICK_MS 400
#define REPEAT_DELAY_MS 400 /* a held arrow starts repeating after this */
#define REPEAT_EVERY_MS 60
#define WHEEL_ROWS 3        /* rows scrolled by one notch */

enum element {
    ON_LOWER_RIGHT = 3, ON_NAME = 5, ON_TOP_BAR = 6, ON_BAR_BELOW = 8, ON_RIGHT_BAR = 9,
    ON_UP = 11, ON_DOWN = 12, ON_LEFT = 13, ON_RIGHT = 14, ON_TEXT = 17, ON_VTHUMB = 18,
    ON_HTHUMB = 19,
};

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

/* One step of a scroll arrow. */
static void arrow(demo *d, int16_t w, int16_t t, int16_t code) {
    switch (code) {
        case ON_UP: demo_view_scroll(d, w, t, 0, -1); break;
        case ON_DOWN: demo_view_scroll(d, w, t, 0, 1); break;
        case ON_LEFT: demo_view_scroll(d, w, t, -1, 0); break;
        case ON_RIGHT: demo_view_scroll(d, w, t, 1, 0); break;
        default: break;
    }
}

/* A click on a scroll bar's track pages toward the click: the vertical bar by the
 * viewport's height, the horizontal one by its width. */
static void page_on_track(demo *d, int16_t w, int16_t t, int16_t code, int16_t col, int16_t row) {
    const wdw_rec *r = wdw[w];
    const tile_rec *tile = r->tiles[t];
    if (!tile || !demo_is_file_tile(d, w, t)) return;
    if (code == ON_RIGHT_BAR && (tile->scroll_bars & 2) && tile->height >= 4) {
        int16_t thumb = (int16_t)((tile->height - 3) * tile->vthumb + tile->row_off + r->y + 2.0);
        if (row != thumb) demo_view_page(d, w, t, row > thumb);
    } else if (code == ON_BAR_BELOW && (tile->scroll_bars & 1) && t == r->last_tile &&
               r->width >= 4) {
        int16_t thumb = (int16_t)(tile->hthumb * (r->width - 3) + r->x + 2.0);
        if (col != thumb) demo_view_scroll(d, w, t, col > thumb ? r->width : -r->width, 0);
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
    d->repeat_code = 0;
    if (w == d->status) return;
    if (double_click && (code == ON_NAME || code == ON_TOP_BAR)) {
        demo_zoom(d);
        return;
    }
    if (w != active_wdw) {
        int16_t r = wn_openw(w);
        if (r < 0) {
            demo_say(d, "cannot raise the window: %s", demo_result_text(r));
            return;
        }
    }
    if (t != wdw[w]->active_tile && wdw[w]->tiles[t] && !wdw[w]->tiles[t]->closed) wn_actt(w, t);
    d->drag_w = w;
    d->drag_t = t;
    switch (code) {
        case ON_NAME: case ON_TOP_BAR: d->drag = DRAG_MOVE; break;
        case ON_LOWER_RIGHT: d->drag = DRAG_SIZE; break;
        case ON_VTHUMB: d->drag = DRAG_VTHUMB; break;
        case ON_HTHUMB: d->drag = DRAG_HTHUMB; break;
        case ON_UP: case ON_DOWN: case ON_LEFT: case ON_RIGHT:
            arrow(d, w, t, code);
            d->repeat_code = code;
            d->repeat_at_ms = now + REPEAT_DELAY_MS;
            break;
        case ON_RIGHT_BAR: case ON_BAR_BELOW: page_on_track(d, w, t, code, col, row); break;
        default: break;
    }
}

/* A held arrow scrolls again and again until the release. */
void demo_mouse_step(demo *d) {
    if (!d->repeat_code) return;
    long now = demo_now_ms(d);
    if (now < d->repeat_at_ms) return;
    d->repeat_at_ms = now + REPEAT_EVERY_MS;
    arrow(d, d->drag_w, (int16_t)d->drag_t, d->repeat_code);
}

/* A drag moves or sizes by the distance from the last mouse event, or puts the thumb (and
 * the viewport with it) under the pointer. */
static void drag_to(demo *d, int16_t col, int16_t row) {
    int16_t dx = (int16_t)(col - d->last_col), dy = (int16_t)(row - d->last_row);
    int16_t w = d->drag_w;
    if (w >= TS_MAX_WINDOWS || !wdw[w]) return;
    const wdw_rec *r = wdw[w];
    const tile_rec *tile = r->tiles[d->drag_t];
    int16_t result = 0;
    switch (d->drag) {
        case DRAG_MOVE: result = wn_movew(w, dx, dy); break;
        case DRAG_SIZE: result = wn_sizet(w, r->last_tile, dx, dy); break;
        case DRAG_VTHUMB:
            if (tile && tile->height >= 4) {
                int16_t first = (int16_t)(r->y + tile->row_off + 2);
                demo_view_to_thumb(d, w, d->drag_t, 1, (double)(row - first) / (tile->height - 3));
            }
            break;
        case DRAG_HTHUMB:
            if (r->width >= 4)
                demo_view_to_thumb(d, w, d->drag_t, 0, (double)(col - (r->x + 2)) / (r->width - 3));
            break;
        case DRAG_NONE: break;
    }
    if (result < 0 && result != TS_ADJUSTED) demo_say(d, "%s", demo_result_text(result));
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
    else if (click == 4 || click == 2 || click == 1) d->drag = DRAG_NONE, d->repeat_code = 0;
    d->last_col = (int16_t)c;
    d->last_row = (int16_t)r;
}

/* The wheel scrolls the file tile under the pointer, active or not. */
void demo_wheel(demo *d, int16_t dx, int16_t dy, int16_t col, int16_t row) {
    uint16_t c = (uint16_t)col, r = (uint16_t)row;
    kb_convertcoords(&c, &r);
    int16_t x = (int16_t)c, y = (int16_t)r, w = TS_NO_WINDOW;
    uint8_t t = 0;
    if (!wn_whereon(&w, &t, &x, &y) || !demo_is_file_tile(d, w, t)) return;
    demo_view_scroll(d, w, t, dx, (long)dy * WHEEL_ROWS);
}
