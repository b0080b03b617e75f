/* tessella-demo: a file viewer and a tour of the library. Shared state of its parts. */
#ifndef TESSELLA_DEMO_H
#define TESSELLA_DEMO_H

#include <stdint.h>

#include <tessella.h>

#include "document.h"

#define DEMO_MAX_FILES 64
#define DEMO_TEXT_FG 7
#define DEMO_TEXT_BG 1

/* What a mouse drag is doing. */
enum drag_kind { DRAG_NONE, DRAG_MOVE, DRAG_SIZE, DRAG_VTHUMB, DRAG_HTHUMB };

/* A file tile's viewport as a place in the whole file, and the part of the file its virtual
 * screen holds. Lines and display columns from 0. */
typedef struct pane {
    int file;              /* 1: the tile shows the window's file */
    long top, left;        /* file line and column in the viewport's first row and column */
    long vs_line, vs_col;  /* file line and column in the virtual screen's first row and column */
    int filled;            /* the virtual screen holds the part that vs_line and vs_col name */
    int at_end;            /* stays at the file's last line while the index grows */
} pane;

typedef struct demo {
    int headless;              /* memory platform, driven by a script */
    const char *script;        /* --script FILE */
    const char *shot;          /* --shot FILE.svg */
    int quit;
    int16_t status;            /* the status window at the bottom */
    int status_stale;          /* the status window waits for the end of a zoom to be refitted */
    int16_t help;              /* the help window, or -1 */
    int16_t hidden;            /* the window hidden with F4, or -1 */
    int style;                 /* F7: index of the colour set in use */
    char message[160];         /* said in the status line until the next key or click */
    char search[128];          /* the last text searched for with / */
    int16_t found_w;           /* where it was found last: window, file line and column */
    long found_line, found_col;
    char shown_status[512];    /* what the status line shows now */
    char *titles[TS_MAX_WINDOWS];  /* window names: they must outlive their windows */
    char *paths[TS_MAX_WINDOWS];   /* the file each window shows */
    document *docs[TS_MAX_WINDOWS];  /* the file each window shows, as lines */
    pane panes[TS_MAX_WINDOWS][TS_MAX_TILES];
    /* F9: the counter in a tile of its own */
    int16_t counter_w, counter_t;  /* its window and tile, or -1 */
    int counter_value;
    long counter_next_ms;
    /* the mouse */
    enum drag_kind drag;
    int16_t drag_w;
    uint8_t drag_t;
    int16_t last_col, last_row;     /* 1-based screen position of the last mouse event */
    long last_press_ms;
    int16_t last_press_col, last_press_row;
    int16_t repeat_code;            /* the scroll arrow held down, or 0 */
    long repeat_at_ms;              /* when it scrolls again */
    char where[40];                 /* name of the element under the mouse */
} demo;

/* main.c */
void demo_say(demo *d, const char *format, ...) __attribute__((format(printf, 2, 3)));
const char *demo_result_text(int16_t code);

/* files.c */
int16_t demo_open_file(demo *d, const char *path, int16_t x, int16_t y, char *err, size_t err_size);
int16_t demo_add_tile(demo *d, int16_t w);
void demo_close_window_files(demo *d, int16_t w);
void demo_open_help(demo *d);
void demo_open_status(demo *d);
void demo_fit_status(demo *d);
void demo_show_status(demo *d);

/* view.c */
int demo_is_file_tile(const demo *d, int16_t w, int16_t t);
void demo_view_place(demo *d, int16_t w, int16_t t);
void demo_view_all(demo *d);
void demo_view_scroll(demo *d, int16_t w, int16_t t, long cols, long rows);
void demo_view_home(demo *d, int16_t w, int16_t t);
void demo_view_end(demo *d, int16_t w, int16_t t);
void demo_view_page(demo *d, int16_t w, int16_t t, int down);
void demo_view_to_thumb(demo *d, int16_t w, int16_t t, int vertical, double fraction);
void demo_view_show(demo *d, int16_t w, int16_t t, long line, long col);
long demo_view_last_line(const demo *d, int16_t w, int16_t t);
int demo_view_step(demo *d);

/* actions.c */
int demo_active_file(demo *d, int16_t *w, int16_t *t);
void demo_key(demo *d, uint16_t key);
void demo_zoom(demo *d);
void demo_resized(demo *d);
void demo_tick(demo *d);

/* search.c */
void demo_search_ask(demo *d);
void demo_search_next(demo *d);
void demo_ask_file(demo *d);

/* counter.c */
void demo_counter_toggle(demo *d);
void demo_counter_step(demo *d);

/* mouse.c */
void demo_mouse(demo *d, int16_t click, int16_t col, int16_t row);
void demo_wheel(demo *d, int16_t dx, int16_t dy, int16_t col, int16_t row);
void demo_mouse_step(demo *d);
const char *demo_element_name(int16_t code);

/* script.c */
int demo_load_script(const char *path, long *bad_line);
void demo_script_step(void);
void demo_print_screen(void);
long demo_now_ms(demo *d);
void demo_idle(demo *d);

#endif
