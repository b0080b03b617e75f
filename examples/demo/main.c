/* tessella-demo: opens each file named on its command line (the README when none is given)
 * in its own overlapping framed window, and shows every capability of the library with the
 * mouse and the keyboard. F1 lists the keys.
 *
 *   tessella-demo [--ansi] [--headless --script FILE [--shot FILE.svg]] [FILE...]
 */
#define _POSIX_C_SOURCE 200809L
#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <tessella_platform.h>

#include "demo.h"

#ifndef DEMO_DEFAULT_FILE
#define DEMO_DEFAULT_FILE "README.md"
#endif

static const char usage_text[] =
    "usage: tessella-demo [--ansi] [--headless --script FILE [--shot FILE.svg]] [FILE...]\n"
    "  --ansi       draw with ANSI sequences written by the library itself\n"
    "  --headless   run on the memory screen, driven by a script\n"
    "  --script F   the script: lines such as \"100 key F1\" (see the README)\n"
    "  --shot F     write the final screen as an SVG picture\n"
    "  --help       this text\n"
    "Keys: F1 in the program.\n";

void demo_say(demo *d, const char *format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(d->message, sizeof d->message, format, args);
    va_end(args);
}

const char *demo_result_text(int16_t code) {
    switch (code) {
        case TS_BAD_WINDOW: return "no such window";
        case TS_BAD_TILE: return "no such tile";
        case TS_BAD_PARAMS: return "out of range";
        case TS_NO_ACTIVE_WINDOW: return "no active window";
        case TS_NO_ACTIVE_TILE: return "no active tile";
        case TS_OUT_OF_MEMORY: return "out of memory";
        case TS_LAST_TILE: return "a window keeps its last tile";
        case TS_TOO_MANY_WINDOWS: return "too many windows";
        case TS_TOO_MANY_TILES: return "a window has at most ten tiles";
        case TS_NO_ROOM_TO_SPLIT: return "no room for another tile";
        default: return "it did not work";
    }
}

/* The file opened when none is named: the installed README beside the program, else the
 * one the build knows of. NULL when neither can be read. */
static const char *default_file(char *buffer, size_t size) {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        char *slash = strrchr(exe, '/');
        if (slash) {
            *slash = 0;
            snprintf(buffer, size, "%s/../share/doc/tessella/README.md", exe);
            if (access(buffer, R_OK) == 0) return buffer;
        }
    }
    return access(DEMO_DEFAULT_FILE, R_OK) == 0 ? DEMO_DEFAULT_FILE : NULL;
}

/* UTF-8 output under --ansi when the user's locale is UTF-8. */
static int locale_is_utf8(void) {
    if (!setlocale(LC_CTYPE, "")) return 0;
    const char *set = nl_langinfo(CODESET);
    int utf8 = set && (strcmp(set, "UTF-8") == 0 || strcmp(set, "utf8") == 0);
    setlocale(LC_CTYPE, "C");
    return utf8;
}

enum event_kind { EVENT_NONE, EVENT_KEY, EVENT_CLICK, EVENT_WHEEL };

typedef struct event {
    enum event_kind kind;
    uint16_t key;
    int16_t click, col, row, dx, dy;
} event;

/* Waits for a key, a mouse event or a wheel notch, doing the idle work meanwhile; in headless
 * mode, 0 when the script has run out. */
static int next_event(demo *d, event *e) {
    for (;;) {
        if (d->headless) demo_script_step();
        if (d->headless && ts_mem_underflows() > 0) return 0;
        if (ts_key_waiting()) {
            e->kind = EVENT_KEY;
            e->key = (uint16_t)kb_getxc();
            return d->headless && ts_mem_underflows() > 0 ? 0 : 1;
        }
        if (mouse_installed) {
            e->click = kb_mouseclicks(1, 0, &e->col, &e->row);
            if (e->click) {
                e->kind = EVENT_CLICK;
                return 1;
            }
            if (ts_mouse_wheel(&e->dx, &e->dy, &e->col, &e->row)) {
                e->kind = EVENT_WHEEL;
                return 1;
            }
        }
        if (d->headless && ts_mem_clock() > 3600000) return 0; /* an hour of script at most */
        demo_tick(d);
        demo_show_status(d);
        demo_idle(d);
    }
}

typedef struct options {
    const char *files[DEMO_MAX_FILES];
    int nfiles, ansi;
} options;

/* -1 to go on, else the exit code. */
static int read_options(int argc, char **argv, demo *d, options *o) {
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        int more = i + 1 < argc;
        if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
            fputs(usage_text, stdout);
            return 0;
        }
        if (strcmp(a, "--ansi") == 0) o->ansi = 1;
        else if (strcmp(a, "--headless") == 0) d->headless = 1;
        else if (strcmp(a, "--script") == 0 && more) d->script = argv[++i];
        else if (strcmp(a, "--shot") == 0 && more) d->shot = argv[++i];
        else if (strcmp(a, "--") == 0) {
            while (++i < argc && o->nfiles < DEMO_MAX_FILES) o->files[o->nfiles++] = argv[i];
        } else if (a[0] == '-' && a[1]) {
            fprintf(stderr, "tessella-demo: %s %s\n", a,
                    strcmp(a, "--script") == 0 || strcmp(a, "--shot") == 0 ? "needs a file name"
                                                                           : "is not an option");
            fputs(usage_text, stderr);
            return 2;
        } else if (o->nfiles < DEMO_MAX_FILES) {
            o->files[o->nfiles++] = a;
        }
    }
    return -1;
}

static void set_up_library(demo *d, const options *o) {
    if (d->headless) ts_use_memory(80, 25, 5);
    ts_terminal_fit_screen(1);
    if (o->ansi) {
        method = 3;
        if (locale_is_utf8()) ts_terminal_utf8_ansi(1);
    }
    error_flag = 0; /* every result is looked at here, and said in the status line */
    scroll_bars_on = 3;
    thumbwheels_on = 3;
    active_attr = 0x1F;        /* frames: bright white on blue, grey on blue when inactive */
    inactive_attr = 0x17;
    active_tile_attr = 0x1E;   /* scroll bars and tile names: yellow on blue */
    inactive_tile_attr = 0x13;
}

static void open_files(demo *d, const options *o) {
    char fallback[PATH_MAX + 64];
    const char *files[DEMO_MAX_FILES];
    int n = o->nfiles;
    memcpy(files, o->files, sizeof files);
    if (n == 0) {
        const char *file = default_file(fallback, sizeof fallback);
        if (file) files[n++] = file;
    }
    int opened = 0;
    for (int i = 0; i < n; ++i) {
        char err[PATH_MAX + 64];
        int16_t x = (int16_t)(3 + 6 * opened), y = (int16_t)(2 + 2 * opened);
        if (demo_open_file(d, files[i], x, y, err, sizeof err) >= 0) {
            ++opened;
        } else {
            fprintf(stderr, "tessella-demo: %s\n", err);
            demo_say(d, "%s", err);
        }
    }
    if (!opened) demo_open_help(d);
}

static void run(demo *d) {
    while (!d->quit) {
        demo_show_status(d);
        event e;
        if (!next_event(d, &e)) break;
        if (e.kind == EVENT_KEY || (e.kind == EVENT_CLICK && e.click == 3)) d->message[0] = 0;
        if (e.kind == EVENT_KEY) demo_key(d, e.key);
        else if (e.kind == EVENT_CLICK) demo_mouse(d, e.click, e.col, e.row);
        else if (e.kind == EVENT_WHEEL) demo_wheel(d, e.dx, e.dy, e.col, e.row);
        demo_view_all(d);
        if (!zoomed && d->status_stale) demo_fit_status(d);
    }
}

int main(int argc, char **argv) {
    static demo d;
    static options o;
    memset(&d, 0, sizeof d);
    d.help = d.hidden = d.status = d.counter_w = d.counter_t = d.found_w = -1;
    strcpy(d.where, "-");
    int code = read_options(argc, argv, &d, &o);
    if (code >= 0) return code;
    set_up_library(&d, &o);
    if (wn_init() != 0) {
        fputs("tessella-demo: cannot start the screen\n", stderr);
        return 1;
    }
    error_flag = 0;
    ts_resize_events(1);
    ts_mouse_wheel_wakes(1);
    /* Without a terminal (or with TESSELLA_SCREEN=memory) the library runs on its memory
     * screen: then the demo runs as in headless mode, and ends when its (empty) script has
     * run out. */
    if (ts_mem_cells()) d.headless = 1;
    if (d.headless && d.script) {
        long bad_line = 0;
        if (!demo_load_script(d.script, &bad_line)) {
            ts_reset();
            if (bad_line > 0)
                fprintf(stderr, "tessella-demo: %s:%ld: cannot read this line\n", d.script, bad_line);
            else
                fprintf(stderr, "tessella-demo: cannot read %s\n", d.script);
            return 2;
        }
    }
    demo_open_status(&d);
    open_files(&d, &o);
    run(&d);
    int result = 0;
    if (d.headless) {
        demo_print_screen();
        if (d.shot && ts_mem_save_svg(d.shot) != 0) {
            fprintf(stderr, "tessella-demo: cannot write %s\n", d.shot);
            result = 1;
        }
    }
    ts_reset();
    for (int i = 0; i < TS_MAX_WINDOWS; ++i) demo_close_window_files(&d, (int16_t)i);
    return result;
}
