/* tessella-demo: opens each file named on its command line (the README when none is given)
 * in its own overlapping framed window, and shows every capability of the library with the
 * mouse and the keyboard. F1 lists the keys.
 *
 *   tessella-demo [--ansi] [--headless --script FILE [--shot FILE.svg]] [FILE...]
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <tessella_platform.h>

#include "demo.h"

#ifndef DEMO_DEFAULT_FILE
#define DEMO_DEFAULT_FILE "README.md"
#endif

static void usage(void) {
    fputs("usage: tessella-demo [--ansi] [--headless --script FILE [--shot FILE.svg]] [FILE...]\n",
          stderr);
}

/* Waits for a key or a mouse event; in headless mode, 0 when the script has run out. */
static int next_event(demo *d, uint16_t *key, int16_t *click, int16_t *col, int16_t *row) {
    for (;;) {
        if (d->headless && ts_mem_underflows() > 0) return 0;
        if (ts_key_waiting()) {
            *key = (uint16_t)kb_getxc();
            *click = 0;
            return d->headless && ts_mem_underflows() > 0 ? 0 : 1;
        }
        if (mouse_installed) {
            *click = kb_mouseclicks(1, 0, col, row);
            if (*click) return 1;
        }
        if (d->headless && ts_mem_clock() > 3600000) return 0;  /* an hour of script at most */
        demo_idle(d);
    }
}

int main(int argc, char **argv) {
    static demo d;
    memset(&d, 0, sizeof d);
    d.help = d.hidden = -1;
    d.status = -1;
    strcpy(d.where, "-");
    const char *files[DEMO_MAX_FILES];
    int nfiles = 0, ansi = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--ansi") == 0) ansi = 1;
        else if (strcmp(argv[i], "--headless") == 0) d.headless = 1;
        else if (strcmp(argv[i], "--script") == 0 && i + 1 < argc) d.script = argv[++i];
        else if (strcmp(argv[i], "--shot") == 0 && i + 1 < argc) d.shot = argv[++i];
        else if (argv[i][0] == '-') { usage(); return 2; }
        else if (nfiles < DEMO_MAX_FILES) files[nfiles++] = argv[i];
    }
    if (nfiles == 0) {
        FILE *here = fopen("README.md", "r");
        files[nfiles++] = here ? "README.md" : DEMO_DEFAULT_FILE;
        if (here) fclose(here);
    }
    if (d.headless) ts_use_memory(80, 25, 5);
    if (ansi) method = 3;
    scroll_bars_on = 3;
    thumbwheels_on = 3;
    active_attr = 0x1F;        /* frames: bright white on blue, grey on blue when inactive */
    inactive_attr = 0x17;
    active_tile_attr = 0x1E;   /* scroll bars and tile names: yellow on blue */
    inactive_tile_attr = 0x13;
    if (wn_init() != 0) {
        fputs("tessella-demo: cannot start the screen\n", stderr);
        return 1;
    }
    /* Without a terminal (or with TESSELLA_SCREEN=memory) the library runs on its memory
     * screen: then the demo runs as in headless mode, and ends when its (empty) script has
     * run out. */
    if (ts_mem_cells()) d.headless = 1;
    if (d.headless && d.script && !demo_load_script(d.script)) {
        fprintf(stderr, "tessella-demo: cannot read %s\n", d.script);
        return 1;
    }
    demo_open_status(&d);
    int opened = 0;
    for (int i = 0; i < nfiles; ++i)
        if (demo_open_file(&d, files[i], (int16_t)(3 + 6 * i), (int16_t)(2 + 2 * i)) >= 0) ++opened;
    if (!opened) demo_open_help(&d);
    while (!d.quit) {
        demo_show_status(&d);
        uint16_t key = 0;
        int16_t click = 0, col = 0, row = 0;
        if (!next_event(&d, &key, &click, &col, &row)) break;
        if (click) demo_mouse(&d, click, col, row);
        else demo_key(&d, key);
    }
    if (d.headless) {
        demo_print_screen();
        if (d.shot && ts_mem_save_svg(d.shot) != 0)
            fprintf(stderr, "tessella-demo: cannot write %s\n", d.shot);
    }
    ts_reset();
    for (int i = 0; i < TS_MAX_WINDOWS; ++i) {
        free(d.titles[i]);
        free(d.paths[i]);
    }
    return 0;
}
