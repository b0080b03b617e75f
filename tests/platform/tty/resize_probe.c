/* A program for the end-to-end test of resizing: it runs in a tmux pane with the screen
 * following the terminal's size and resize keys asked for, opens three overlapping framed
 * windows (the active one against the right edge) and then reads keys for ever. Each
 * TS_KEY_RESIZE is logged with the new screen size and every window's place and size; 'z'
 * zooms the active window or undoes the zoom. The log is the file named by its argument;
 * the test ends the program with a signal. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "tessella.h"
#include "tessella_platform.h"

/* A window showing `rows` x `cols` of a virtual screen `vs_rows` x `vs_cols`. */
static int16_t open_window(int16_t x, int16_t y, int16_t rows, int16_t cols, int16_t vs_rows,
                           int16_t vs_cols, const char *name, int16_t bg, const char *text) {
    int16_t w = wn_createw(vs_rows, vs_cols, x, y, 1, 1, rows, cols, 0, 5, name, NULL);
    if (w < 0) return w;
    vs_clrvs(w, 0, 15, bg);
    vs_puts(w, 0, 2, 2, (int16_t)strlen(text), 14, bg, text);
    wn_openw(w);
    return w;
}

static void log_windows(FILE *log, const int16_t *windows, int count) {
    for (int i = 0; i < count; ++i) {
        const wdw_rec *w = wdw[windows[i]];
        fprintf(log, "window %d %d %d %d %d\n", i, w->x, w->y, w->width, w->height);
    }
}

int main(int argc, char **argv) {
    if (argc < 2) return 2;
    FILE *log = fopen(argv[1], "w");
    if (!log) return 2;
    fprintf(log, "pid %ld\n", (long)getpid());
    fflush(log);
    if (ts_use_terminal() != 0 || ts_terminal_fit_screen(1) != 0 || wn_init() != 0) return 1;
    ts_resize_events(1);
    int16_t windows[3];
    windows[0] = open_window(2, 2, 12, 50, 12, 50, " Back ", 1, "The back window");
    windows[1] = open_window(20, 8, 12, 40, 12, 40, " Middle ", 2, "The middle window");
    /* Its virtual screen is larger than any screen of the test, so a zoom fills the screen. */
    windows[2] = open_window((int16_t)(physical_columns - 21), 3, 8, 20, 60, 150, " Edge ", 4,
                             "At the edge");
    fprintf(log, "ready %d %d\n", physical_columns, physical_rows);
    log_windows(log, windows, 3);
    fflush(log);
    for (;;) {
        uint16_t code = (uint16_t)kb_getxc();
        if (code == TS_KEY_RESIZE) {
            fprintf(log, "resize %d %d zoomed %d\n", physical_columns, physical_rows, zoomed);
            log_windows(log, windows, 3);
        } else if ((code & 0xFF) == 'z') {
            wn_zoomw();
            fprintf(log, "zoom %d\n", zoomed);
        } else {
            fprintf(log, "key %04X\n", code);
        }
        fflush(log);
    }
}
