/* A program for the end-to-end test of the mouse wheel: it runs in a tmux pane, opens the
 * mouse and a framed window, asks that a notch end the click detector's wait, and then waits
 * without a time limit for the wheel, the mouse and the keyboard at once, appending to the
 * file named by its argument a line for each: "wheel dx dy col row" for the notches taken,
 * "click result col row" for a click result and "key code" for a key. The latest line is
 * shown in the window. The test ends it with a signal. */
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "tessella.h"
#include "tessella_platform.h"

static FILE *log_file;
static int16_t shown;

static void note(const char *text) {
    fprintf(log_file, "%s\n", text);
    fflush(log_file);
    vs_clrvs(shown, 0, 15, 1);
    vs_puts(shown, 0, 2, 2, (int16_t)strlen(text), 14, 1, text);
}

int main(int argc, char **argv) {
    if (argc < 2) return 2;
    log_file = fopen(argv[1], "w");
    if (!log_file) return 2;
    fprintf(log_file, "pid %ld\n", (long)getpid());
    fflush(log_file);
    if (ts_use_terminal() != 0 || wn_init() != 0) return 1;
    if (kb_ismouse() != 1) return 1;
    ts_mouse_wheel_wakes(1);
    shown = wn_createw(6, 40, 4, 3, 1, 1, 6, 40, 0, 5, " Wheel ", NULL);
    if (shown < 0) return 1;
    wn_openw(shown);
    note("Turn the wheel");
    fprintf(log_file, "ready\n");
    fflush(log_file);
    for (;;) {
        char text[64];
        int16_t col = 0, row = 0, dx = 0, dy = 0;
        int16_t click = kb_mouseclicks(1, -5, &col, &row); /* until an event, key or notch */
        if (click) {
            snprintf(text, sizeof text, "click %d %d %d", click, col, row);
            note(text);
        }
        if (ts_mouse_wheel(&dx, &dy, &col, &row)) {
            snprintf(text, sizeof text, "wheel %d %d %d %d", dx, dy, col, row);
            note(text);
        }
        if (ts_key_waiting()) {
            snprintf(text, sizeof text, "key %04X", (uint16_t)kb_getxc());
            note(text);
        }
    }
}
