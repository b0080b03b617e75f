/* Tiles and scrolling: one window split into two tiles over one long text each; the lower
 * tile's viewport scrolls and its thumbwheels follow. */
#include <stdio.h>
#include <tessella.h>

int main(void) {
    if (wn_init() != 0) return 1;
    int16_t w = wn_createw(100, 60, 5, 2, 1, 1, 16, 40, 0, 5, "Two tiles", "upper");
    int16_t t = wn_createt(w, "lower", 60, 100, 1, 1);
    if (w < 0 || t < 0) return 1;
    for (int16_t row = 1; row <= 100; ++row) {
        char line[64];
        snprintf(line, sizeof line, "upper tile, line %d", row);
        vs_puts(w, 0, 1, row, 60, 7, 1, line);
        snprintf(line, sizeof line, "lower tile, line %d", row);
        vs_puts(w, t, 1, row, 60, 15, 4, line);
    }
    wn_openw(w);
    wn_opent(w, t);
    for (int step = 0; step < 20; ++step) {
        wn_scrollvs(w, t, 0, 3);
        wn_sync_tw_to_vs(w, t);
    }
    printf("lower tile shows row %d; its thumbwheel stands at %.2f\n", wdw[w]->tiles[t]->view_row,
           wdw[w]->tiles[t]->vthumb);
    wn_delw(w);
    return 0;
}
