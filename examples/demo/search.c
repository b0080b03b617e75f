/* Questions in a field of the line editor: "/" asks for a text to search for (in the status
 * line), F8 for a file to open (in a window of its own). After either, the window that was
 * active is active again, zoomed again if it was. */
#include <stdlib.h>
#include <string.h>

#include "demo.h"

#define ASK_MAX 120

/* Asks with wn_edlin in a one-row window at (x, y) holding `label`; 1 with the answer in
 * `out` when the user accepted a text that is not empty. */
static int ask(demo *d, int16_t x, int16_t y, int16_t width, int framed, const char *label,
               char *out, size_t out_size) {
    int16_t before = active_wdw, was_zoomed = zoomed;
    int16_t label_cols = framed ? 0 : (int16_t)strlen(label);
    int16_t field = (int16_t)(width - label_cols - (framed ? 0 : 2));
    int16_t w = wn_createw(framed ? 1 : 3, (int16_t)(width + 2), x, y, 1, 1, 1, width, 0,
                           framed ? 5 : 0, framed ? label : NULL, NULL);
    if (w < 0) {
        demo_say(d, "no room to ask: %s", demo_result_text(w));
        return 0;
    }
    wn_togscroll(w, 0, 0);
    vs_clrvs(w, 0, framed ? 15 : 0, framed ? 1 : 7);
    int16_t row = framed ? 1 : 2, col = framed ? 1 : (int16_t)(label_cols + 2);
    if (!framed) vs_puts(w, 0, 2, 2, label_cols, 0, 7, label);
    char *text = malloc(1);
    int16_t code = -8;
    if (text && wn_openw(w) >= 0) {
        text[0] = 0;
        code = wn_edlin(w, 0, &text, 0, field, ASK_MAX, 0, col, row, 15, framed ? 1 : 0,
                        default_ed_cmds);
    }
    wn_delw(w);
    if (before < TS_MAX_WINDOWS && wdw[before] && before != active_wdw) wn_openw(before);
    if (was_zoomed && !zoomed && before == active_wdw) wn_zoomw();
    int accepted = code >= 2 && code != 3 && text && text[0];
    if (accepted) {
        strncpy(out, text, out_size - 1);
        out[out_size - 1] = 0;
    }
    if (code < 0) demo_say(d, "cannot ask: %s", demo_result_text(code));
    free(text);
    return accepted;
}

/* Searches from just after (line, col) and shows what it found. */
static void find_from(demo *d, int16_t w, int16_t t, long line, long col) {
    long found_col = 0;
    long found = doc_find(d->docs[w], line, col, d->search, &found_col);
    if (found < 0) {
        demo_say(d, "not found: %s", d->search);
        return;
    }
    demo_view_show(d, w, t, found, found_col);
    d->found_w = w;
    d->found_line = found;
    d->found_col = found_col;
    demo_say(d, "found \"%s\" in line %ld, column %ld", d->search, found + 1, found_col + 1);
}

void demo_search_ask(demo *d) {
    int16_t w, t;
    if (!demo_active_file(d, &w, &t)) {
        demo_say(d, "/ searches the active window's file");
        return;
    }
    char text[sizeof d->search];
    if (!ask(d, 1, (int16_t)(physical_rows - 2), (int16_t)(physical_columns - 2), 0,
             "Search for:", text, sizeof text))
        return;
    strcpy(d->search, text);
    if (!demo_active_file(d, &w, &t)) return;
    /* From the start of the first line shown. */
    find_from(d, w, t, d->panes[w][t].top, -1);
}

/* n: the next place after the one found last, when the viewport still shows it; else from
 * the first line shown. */
void demo_search_next(demo *d) {
    int16_t w, t;
    if (!d->search[0]) {
        demo_say(d, "nothing to search for yet: / asks");
        return;
    }
    if (!demo_active_file(d, &w, &t)) return;
    const pane *p = &d->panes[w][t];
    int seen = w == d->found_w && d->found_line >= p->top &&
               d->found_line < demo_view_last_line(d, w, t);
    if (seen) find_from(d, w, t, d->found_line, d->found_col);
    else find_from(d, w, t, p->top, -1);
}

/* F8: a file name; Enter opens it. On failure the status line says why and the windows stay
 * as they were. */
void demo_ask_file(demo *d) {
    char name[ASK_MAX + 1];
    if (!ask(d, 10, 10, 60, 1, "Open file (Enter opens, Esc cancels)", name, sizeof name)) return;
    char err[ASK_MAX + 160];
    int16_t before = active_wdw;
    if (demo_open_file(d, name, 8, 3, err, sizeof err) < 0) {
        demo_say(d, "%s", err);
        if (before < TS_MAX_WINDOWS && wdw[before] && before != active_wdw) wn_openw(before);
    }
}
