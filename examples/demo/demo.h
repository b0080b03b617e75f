/* tessella-demo: a file viewer and a tour of the library. Shared state of its parts. */
#ifndef TESSELLA_DEMO_H
#define TESSELLA_DEMO_H

#include <tessella.h>

#define DEMO_MAX_FILES 64

/* What a mouse drag is doing. */
enum drag_kind { DRAG_NONE, DRAG_MOVE, DRAG_SIZE, DRAG_VTHUMB, DRAG_HTHUMB };

typedef struct demo {
    int headless;              /* memory platform, driven by a script */
    const char *script;        /* --script FILE */
    const char *shot;          /* --shot FILE.svg */
    int quit;
    int16_t status;            /* the status window at the bottom */
    int16_t help;              /* the help window, or -1 */
    int16_t hidden;            /* the window hidden with F4, or -1 */
    int style;                 /* F7: index of the box set and colours in use */
    char *titles[TS_MAX_WINDOWS];  /* window names: they must outlive their windows */
    char *paths[TS_MAX_WINDOWS];   /* the file each window shows */
    /* the mouse */
    enum drag_kind drag;
    int16_t drag_w;
    uint8_t drag_t;
    int16_t last_col, last_row;     /* 1-based screen position of the last mouse event */
    long last_press_ms;
    int16_t last_press_col, last_press_row;
    char where[40];                 /* name of the element under the mouse */
} demo;

/* files.c */
int16_t demo_open_file(demo *d, const char *path, int16_t x, int16_t y);
int16_t demo_add_tile(demo *d, int16_t w, const char *path);
void demo_open_help(demo *d);
void demo_open_status(demo *d);
void demo_show_status(demo *d);

/* actions.c */
void demo_key(demo *d, uint16_t key);
void demo_mouse(demo *d, int16_t click, int16_t col, int16_t row);
const char *demo_element_name(int16_t code);

/* script.c */
int demo_load_script(const char *path);
void demo_print_screen(void);
long demo_now_ms(demo *d);
void demo_idle(demo *d);

#endif
