/* A program for the end-to-end test of the terminal backend: it runs in a real terminal
 * (a tmux pane), opens three overlapping framed windows and then reads keys for ever,
 * appending each key's code and shift state to the file named by its argument and showing
 * the latest one in the top window. The test ends it with a signal. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "tessella.h"
#include "tessella_platform.h"

static int16_t open_window(int16_t x, int16_t y, int16_t rows, int16_t cols, const char *name,
                           int16_t bg, const char *text) {
    int16_t w = wn_createw(rows, cols, x, y, 1, 1, rows, cols, 0, 5, name, NULL);
    if (w < 0) return w;
    vs_clrvs(w, 0, 15, bg);
    vs_puts(w, 0, 2, 2, (int16_t)strlen(text), 14, bg, text);
    wn_openw(w);
    return w;
}

int main(int argc, char **argv) {
    if (argc < 2) return 2;
    FILE *log = fopen(argv[1], "w");
    if (!log) return 2;
    fprintf(log, "pid %ld\n", (long)getpid());
    fflush(log);
    if (ts_use_terminal() != 0 || wn_init() != 0) return 1;
    open_window(2, 2, 10, 40, " First ", 1, "The first window");
    open_window(14, 6, 10, 40, " Second ", 2, "The second window");
    int16_t keys = open_window(26, 10, 8, 36, " Keys ", 4, "Press keys");
    fprintf(log, "ready\n");
    fflush(log);
    for (;;) {
        uint16_t code = (uint16_t)kb_getxc();
        uint16_t shift = (uint16_t)kb_getshift();
        fprintf(log, "%04X %04X\n", code, shift);
        fflush(log);
        char text[32];
        snprintf(text, sizeof text, "Key %04X", code);
        vs_puts(keys, 0, 2, 4, (int16_t)strlen(text), 15, 4, text);
    }
}
