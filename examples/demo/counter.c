/* F9: a counter in a tile of its own below the active tile, counting to 50 about ten times a
 * second while the program goes on reading keys; F9 again closes it. */
#include <stdio.h>

#include "demo.h"

#define COUNT_TO 50
#define COUNT_EVERY_MS 100
#define COUNTER_COLS 1024

static void show(demo *d) {
    char text[64];
    int n = snprintf(text, sizeof text, " counter %3d of %d%s ", d->counter_value, COUNT_TO,
                     d->counter_value >= COUNT_TO ? ", done (F9 closes)" : "");
    /* Blanks the whole row in the text's colours first, so the columns beyond the text match it. */
    vs_fillchar(d->counter_w, d->counter_t, 1, 1, COUNTER_COLS, 1, ' ', 14, 4);
    vs_puts(d->counter_w, d->counter_t, 1, 1, (int16_t)n, 14, 4, text);
}

/* The sign test must come first: -1 means no counter and would index outside wdw. The tile is
   checked as well because its window can outlive it. */
static int counter_there(const demo *d) {
    return d->counter_w >= 0 && wdw[d->counter_w] && wdw[d->counter_w]->tiles[d->counter_t];
}

void demo_counter_toggle(demo *d) {
    if (counter_there(d)) {
        int16_t r = wn_delt(d->counter_w, d->counter_t);
        if (r < 0) demo_say(d, "cannot close the counter: %s", demo_result_text(r));
        d->counter_w = d->counter_t = -1;
        return;
    }
    d->counter_w = d->counter_t = -1;
    int16_t w = active_wdw, t;
    if (!demo_active_file(d, &w, &t)) {
        demo_say(d, "F9 puts a counter in a file's window");
        return;
    }
    int16_t c = wn_createt(w, NULL, COUNTER_COLS, 1, 1, 1);
    if (c < 0) {
        demo_say(d, "no counter: %s", demo_result_text(c));
        return;
    }
    int16_t r = wn_openabst(w, c, 1);
    if (r < 0) {
        /* The tile already exists here, so a failed opening has to delete it again; counter_w is
           still -1. */
        wn_delt(w, c);
        demo_say(d, "no counter: %s", demo_result_text(r));
        return;
    }
    wn_togscroll(w, c, 0);
    d->counter_w = w;
    d->counter_t = c;
    d->counter_value = 1;
    d->counter_next_ms = demo_now_ms(d) + COUNT_EVERY_MS;
    show(d);
}

void demo_counter_step(demo *d) {
    if (d->counter_w < 0) return;
    if (!counter_there(d)) {
        d->counter_w = d->counter_t = -1;
        return;
    }
    /* At 50 the counting stops but the tile stays, showing the closing hint. */
    if (d->counter_value >= COUNT_TO || demo_now_ms(d) < d->counter_next_ms) return;
    ++d->counter_value;
    /* Counts from the due time, not from now, so delays don't add up: a step due at 1100 but run
       at 1130 sets 1200, and after a long stall each call catches up one step. */
    d->counter_next_ms += COUNT_EVERY_MS;
    show(d);
}
