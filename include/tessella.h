/*
 * tessella.h - the public interface of the Tessella text-mode windowing library.
 *
 * Applications open overlapping framed windows on a character-cell screen, split them into
 * up to ten tiles, write into the virtual screen behind each tile and read keys and mouse
 * clicks. Everything is a function with C linkage over global tables and plain records.
 *
 * Coordinates: window x and y are 0-based (first interior cell); screen rectangles, transfer
 * positions, hit-test positions and virtual-screen positions are 1-based; v_gotoxy,
 * v_cursor_report, kb_putmouse and the positions kb_mouseclicks returns are 0-based.
 * Column always comes before row. See docs/coordinates.md.
 *
 * Results: 0 is success (creation and copy return the new handle). Codes -1 to -12 are
 * failures reported through wn_errorhandler first (silent when error_flag is 0);
 * TS_NOTHING_TO_DO (-100) and TS_ADJUSTED (-101) are returned without a report.
 */
#ifndef TESSELLA_H
#define TESSELLA_H

#include <stddef.h>
#include <stdint.h>

#if defined(TESSELLA_STATIC_DEFINE) || !defined(__GNUC__)
#define TS_API
#else
#define TS_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Handles. */
#define TS_MAX_WINDOWS 256
#define TS_NO_WINDOW 256 /* the no-window handle; wdw[256] is always NULL */
#define TS_MAX_TILES 10
#define TS_NO_TILE 10 /* the no-tile handle */

/* Result codes. */
#define TS_OK 0
#define TS_BAD_WINDOW (-1)        /* "Passed bad window handle to" */
#define TS_BAD_TILE (-2)          /* "Passed bad tile handle to" */
#define TS_BAD_PARAMS (-3)        /* "Passed bad parameters to" */
#define TS_NULL_POINTER (-4)      /* "Passed NULL pointer to" */
#define TS_NEEDS_FROZEN (-5)      /* never returned by the library */
#define TS_NO_ACTIVE_WINDOW (-6)  /* "No active window to operate on in" */
#define TS_NO_ACTIVE_TILE (-7)    /* "No active tile to operate on in" */
#define TS_OUT_OF_MEMORY (-8)     /* "Out of memory in" */
#define TS_LAST_TILE (-9)         /* "Can't close last tile in a window in" */
#define TS_TOO_MANY_WINDOWS (-10) /* "Exceeded maximum number of allowable windows in" */
#define TS_TOO_MANY_TILES (-11)   /* "Exceeded maximum number of allowable tiles in" */
#define TS_NO_ROOM_TO_SPLIT (-12) /* "Not enough space in active tile to split in" */
#define TS_NOTHING_TO_DO (-100)   /* hidden window, closed tile, frameless frame, null block */
#define TS_ADJUSTED (-101)        /* done, but a place, size or viewport was pulled into range */

/* A tile: one horizontal band of a window with its own virtual screen. */
typedef struct tile_rec {
    uint8_t *vs;          /* virtual screen: vs_rows x vs_cols cells (character, attribute) */
    const char *name;     /* caller-owned tile name, or NULL */
    uint8_t next_tile;    /* open tile below, TS_NO_TILE if none */
    uint8_t prev_tile;    /* open tile above, TS_NO_TILE if none */
    uint8_t scroll_bars;  /* bit 0 horizontal, bit 1 vertical */
    uint8_t thumbwheels;  /* same coding as scroll_bars */
    uint8_t suspended;    /* handle of the stand-in copy tile, 0 when not suspended */
    uint8_t attr;         /* attribute of separator, name and scroll bars */
    int16_t closed;       /* 1 created but not open, 0 open */
    int16_t height;       /* interior rows occupied (separator not counted) */
    int16_t vs_rows;
    int16_t vs_cols;
    int16_t cur_col;      /* cursor, 1-based virtual-screen cell */
    int16_t cur_row;
    int16_t view_col;     /* virtual-screen cell in the tile's first column and row, 1-based */
    int16_t view_row;
    int16_t row_off;      /* rows between the window's first interior row and the tile */
    double vthumb;        /* thumbwheel positions, 0.0 to 1.0 of their travel */
    double hthumb;
    uint8_t name_pos;     /* 0 left, 1 centred, 2 right */
} tile_rec;

/* A window: a framed rectangle of stacked tiles. */
typedef struct wdw_rec {
    int16_t x;            /* 0-based column of the first interior cell */
    int16_t y;            /* 0-based row of the first interior cell */
    int16_t susp_wdw;     /* handle of the copy kept while suspended, 0 when not suspended */
    int16_t hidden;       /* 1 not drawn, 0 shown */
    int16_t border;       /* frame type: 0 none, 1-4 one corner piece, 5 full frame */
    int16_t prev_wdw;     /* window just below in the display list, TS_NO_WINDOW if none */
    int16_t next_wdw;     /* window just above, TS_NO_WINDOW if none */
    uint8_t first_tile;   /* topmost open tile */
    uint8_t last_tile;    /* bottom open tile */
    uint8_t active_tile;  /* tile that receives the cursor */
    int16_t width;        /* interior columns */
    int16_t height;       /* interior rows */
    uint8_t attr;         /* attribute of frame and name */
    const char *box;      /* box character set of the frame */
    const char *name;     /* caller-owned window name, or NULL */
    tile_rec *tiles[10];  /* tile records by handle, NULL for a free slot */
    uint8_t name_pos;     /* 0 left, 1 centred, 2 right */
} wdw_rec;

/* A saved rectangle of screen cells. */
typedef struct blk_rec {
    int16_t left, top;    /* 1-based screen column and row of the first cell */
    uint16_t rows, cols;
    uint8_t *cells;       /* rows x cols cells, row by row */
} blk_rec;

/* ---- Exported variables ---------------------------------------------------------------- */

TS_API extern wdw_rec *wdw[257];
TS_API extern int16_t active_wdw;
TS_API extern int16_t first_wdw;
TS_API extern int16_t last_wdw;
TS_API extern int16_t physical_columns;
TS_API extern int16_t physical_rows;
TS_API extern const char *default_box;
TS_API extern char box0[14];
TS_API extern char box1[14];
TS_API extern char box2[14];
TS_API extern char box3[14];
TS_API extern char box4[14];
TS_API extern uint8_t active_attr;
TS_API extern uint8_t inactive_attr;
TS_API extern uint8_t active_tile_attr;
TS_API extern uint8_t inactive_tile_attr;
TS_API extern uint8_t scroll_bars_on;
TS_API extern uint8_t thumbwheels_on;
TS_API extern uint8_t error_flag;
TS_API extern uint8_t method;
TS_API extern int16_t frozen;
TS_API extern int16_t zoomed;
TS_API extern blk_rec *overlay;
TS_API extern uint8_t cursor_b;
TS_API extern uint8_t cursor_e;
TS_API extern uint8_t cursor_on;
TS_API extern uint8_t ega_mlines;
TS_API extern int16_t tab_expansion;
TS_API extern uint8_t ibm_fcolor_table[16];
TS_API extern uint8_t ibm_bcolor_table[16];
TS_API extern uint8_t sbu;
TS_API extern uint8_t sbd;
TS_API extern uint8_t sbr;
TS_API extern uint8_t sbl;
TS_API extern uint8_t thumbwheels_area;
TS_API extern uint8_t thumbwheels_char;
TS_API extern const char *ansi_fcolor_table[16];
TS_API extern const char *ansi_bcolor_table[16];
TS_API extern const char *position_cursor;
TS_API extern const char *change_color;
TS_API extern uint16_t default_ed_cmds[19];
TS_API extern int16_t mouse_installed;
TS_API extern int16_t horizontal_mouse_resolution;
TS_API extern int16_t vertical_mouse_resolution;
TS_API extern int16_t balance1;
TS_API extern uint8_t *curr_scr;
TS_API extern uint8_t *primary_scr;
TS_API extern uint8_t *alt_scr;
TS_API extern uint8_t *screen_buffer;
TS_API extern uint8_t buf[1000];
TS_API extern wdw_rec zoomed_wdw;
TS_API extern tile_rec zoomed_tile;
TS_API extern uint8_t vpage;
TS_API extern int16_t oldx;
TS_API extern int16_t oldy;
TS_API extern uint8_t oldb;
TS_API extern uint8_t olde;
TS_API extern uint32_t tssemsys;
TS_API extern int16_t snowspeed;
TS_API extern int16_t snowfree;

/* ---- Library core: errors, memory, start-up ---------------------------------------------- */

TS_API void wn_errorhandler(int16_t code, int16_t index);
TS_API void *k_malloc(uint16_t size);
TS_API int16_t k_free(void *block);
TS_API void k_fmemcpy(const void *src, void *dst, uint16_t n);
TS_API int16_t wn_init(void);
TS_API int16_t RetClrSem(int16_t value);

/* ---- Windows and tiles ---------------------------------------------------------------------- */

TS_API int16_t k_gethdlw(void);
TS_API int16_t wn_createw(int16_t vs_rows, int16_t vs_cols, int16_t x, int16_t y, int16_t view_col,
                          int16_t view_row, int16_t height, int16_t width, int16_t susp,
                          int16_t border, const char *window_name, const char *tile_name);
TS_API int16_t k_gethdlt(int16_t w);
TS_API int16_t wn_createt(int16_t w, const char *name, int16_t vs_cols, int16_t vs_rows,
                          int16_t col, int16_t row);
TS_API int16_t k_freet(int16_t w, int16_t t);
TS_API int16_t wn_openw(int16_t w);
TS_API int16_t wn_actw(int16_t w);
TS_API int16_t wn_hidew(int16_t w);
TS_API int16_t wn_closew(int16_t w);
TS_API int16_t wn_delw(int16_t w);
TS_API int16_t k_freeallt(int16_t w);
TS_API int16_t wn_opent(int16_t w, int16_t t);
TS_API int16_t wn_openrelt(int16_t w, int16_t t, double fraction);
TS_API int16_t wn_openabst(int16_t w, int16_t t, int16_t rows);
TS_API int16_t wn_actt(int16_t w, int16_t t);
TS_API int16_t wn_closet(int16_t w, int16_t t);
TS_API int16_t wn_delt(int16_t w, int16_t t);
TS_API int16_t wn_namew(int16_t w, const char *name);
TS_API int16_t wn_namet(int16_t w, int16_t t, const char *name);
TS_API int16_t wn_chgbord(int16_t w, const char *box);
TS_API int16_t wn_togborder(int16_t w, int16_t border);
TS_API int16_t wn_chgcolor(int16_t w, int16_t fg, int16_t bg);
TS_API int16_t k_checklocw(int16_t w);
TS_API int16_t k_checkvcoord(int16_t w, int16_t t);
TS_API int16_t wn_copyw(int16_t w);
TS_API int16_t k_copyt(int16_t src_w, int16_t t, int16_t dst_w);
TS_API int16_t wn_copyt(int16_t src_w, int16_t t, int16_t dst_w);
TS_API int16_t wn_suspendw(int16_t w);
TS_API int16_t wn_suspendt(int16_t w, int16_t t);
TS_API int16_t wn_movew(int16_t w, int16_t dx, int16_t dy);
TS_API int16_t wn_locatew(int16_t w, int16_t x, int16_t y);

/* ---- Screen composition and rendering ----------------------------------------------------- */

TS_API int16_t k_setcoordw(int16_t w, int16_t *left, int16_t *top, int16_t *right, int16_t *bottom);
TS_API int16_t k_in(int16_t al, int16_t at, int16_t ar, int16_t ab, int16_t bl, int16_t bt,
                    int16_t br, int16_t bb);
TS_API int16_t k_out(int16_t al, int16_t at, int16_t ar, int16_t ab, int16_t bl, int16_t bt,
                     int16_t br, int16_t bb);
TS_API int16_t k_coveredw(int16_t w);
TS_API int16_t k_showsw(int16_t w);
TS_API int16_t k_coveredt(int16_t w, int16_t t);
TS_API int16_t k_showst(int16_t w, int16_t t);
TS_API int16_t k_invport(int16_t w, int16_t t, int16_t col, int16_t row);
TS_API int16_t k_showslp(int16_t w, int16_t t, int16_t col, int16_t row);
TS_API int16_t k_coveredlp(int16_t w, int16_t t, int16_t col, int16_t row);
TS_API int16_t k_scrmemcpy(const uint8_t *src, uint8_t *dst, int16_t col, int16_t row,
                           uint16_t nbytes);
TS_API int16_t k_scrmemcpyout(const uint8_t *src, int16_t col, int16_t row, uint8_t *dst,
                              uint16_t nbytes);
TS_API void wn_freeze(void);
TS_API void wn_defrost(int16_t left, int16_t top, int16_t right, int16_t bottom);
TS_API void k_updatescr(int16_t w, int16_t t, int16_t dx, int16_t dy, int16_t dw, int16_t dh,
                        uint8_t tile_only);
TS_API void wn_redraw(void);
TS_API int16_t wn_draww(int16_t w);
TS_API int16_t wn_updatew(int16_t w);
TS_API int16_t wn_updatet(int16_t w, int16_t t);
TS_API int16_t k_savew(void);
TS_API void k_restorew(void);
TS_API void wn_savescr(void);
TS_API void wn_restorescr(void);
TS_API void k_drawbox(int16_t x, int16_t y, int16_t rows, int16_t cols, uint8_t part,
                      const char *box, uint8_t fg, uint8_t bg);
TS_API int16_t k_drawbordw(int16_t w);
TS_API int16_t k_drawbordt(int16_t w, int16_t t);
TS_API int16_t k_drawscrollbars(int16_t w, int16_t t);
TS_API int16_t k_dispcur(void);
TS_API void k_hidecur(void);
TS_API void k_showcur(void);
TS_API void wn_hidecur(void);
TS_API void wn_showcur(void);
TS_API void v_curshape(int8_t first, int8_t last);
TS_API blk_rec *k_saveblk(int16_t left, int16_t top, int16_t rows, int16_t cols);
TS_API int16_t k_restoreblk(blk_rec *block);
TS_API void k_freeblk(blk_rec *block);
TS_API void wn_flybox(int16_t from_left, int16_t from_top, int16_t from_rows, int16_t from_cols,
                      int16_t to_left, int16_t to_top, int16_t to_rows, int16_t to_cols,
                      uint16_t steps, uint16_t delay, const char *box, uint8_t fg, uint8_t bg);

/* ---- Virtual screens and viewports --------------------------------------------------------- */

TS_API int16_t vs_putc(int16_t w, int16_t t, int16_t col, int16_t row, int16_t fg, int16_t bg,
                       int16_t ch);
TS_API int16_t vs_puts(int16_t w, int16_t t, int16_t col, int16_t row, int16_t length, int16_t fg,
                       int16_t bg, const char *s);
TS_API int16_t vs_putscenter(int16_t w, int16_t t, const char *s, int16_t fg, int16_t bg,
                             int16_t row);
TS_API int16_t wn_putslist(const char *const *list, int16_t fg, int16_t bg, int16_t x, int16_t y,
                           int16_t frame, const char *window_name, const char *tile_name);
TS_API int16_t vs_format(int16_t w, int16_t t, int16_t fg, int16_t bg, const char *s);
TS_API int16_t vs_printf(int16_t w, int16_t t, int16_t fg, int16_t bg, const char *format, ...);
TS_API int16_t vs_fillchar(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           int16_t ch, int16_t fg, int16_t bg);
TS_API int16_t vs_fillattr(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                           int16_t fg, int16_t bg);
TS_API int16_t vs_insrow(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         int16_t count, int16_t fg, int16_t bg);
TS_API int16_t vs_delrow(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         int16_t count, int16_t fg, int16_t bg);
TS_API int16_t vs_inscolumn(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                            int16_t count, int16_t fg, int16_t bg);
TS_API int16_t vs_delcolumn(int16_t w, int16_t t, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                            int16_t count, int16_t fg, int16_t bg);
TS_API int16_t vs_clrvs(int16_t w, int16_t t, int16_t fg, int16_t bg);
TS_API int16_t vs_clreol(int16_t w, int16_t t, int16_t fg, int16_t bg);
TS_API int16_t vs_clrbol(int16_t w, int16_t t, int16_t fg, int16_t bg);
TS_API int16_t vs_clrtoend(int16_t w, int16_t t, int16_t fg, int16_t bg);
TS_API int16_t vs_drawbox(int16_t w, int16_t t, int16_t x, int16_t y, int16_t rows, int16_t cols,
                          int16_t type, const char *box, int16_t fg, int16_t bg);
TS_API int16_t wn_locatevs(int16_t w, int16_t t, int16_t col, int16_t row);
TS_API int16_t wn_scrollvs(int16_t w, int16_t t, int16_t cols, int16_t rows);
TS_API int16_t vs_locatecur(int16_t w, int16_t t, int16_t col, int16_t row);
TS_API int16_t wn_togthumb(int16_t w, int16_t t, int16_t flags);
TS_API int16_t wn_movetwabs(int16_t w, int16_t t, int16_t horizontal, int16_t vertical);
TS_API int16_t wn_movetwrel(int16_t w, int16_t t, double horizontal, double vertical);
TS_API int16_t wn_locatetwabs(int16_t w, int16_t t, int16_t horizontal, int16_t vertical);
TS_API int16_t wn_locatetwrel(int16_t w, int16_t t, double horizontal, double vertical);
TS_API int16_t wn_sync_tw_to_vs(int16_t w, int16_t t);
TS_API int16_t wn_sync_vs_to_tw(int16_t w, int16_t t);
TS_API int16_t vs_gets(int16_t w, int16_t t, int16_t scroll, char *buffer, int16_t fg, int16_t bg,
                       int16_t max);
TS_API int16_t wn_edlin(int16_t w, int16_t t, char **string, int16_t first, int16_t width,
                        int16_t max, int16_t position, int16_t col, int16_t row, int16_t fg,
                        int16_t bg, const uint16_t *keys);

/* ---- Input and hit testing ------------------------------------------------------------------ */

TS_API int16_t kb_getxc(void);
TS_API int16_t kb_getshift(void);
TS_API int16_t kb_ismouse(void);
TS_API void kb_showmouse(void);
TS_API void kb_hidemouse(void);
TS_API void kb_putmouse(int16_t col, int16_t row);
TS_API int16_t kb_convertcoords(uint16_t *col, uint16_t *row);
TS_API int16_t kb_mouseclicks(uint8_t buttons, int16_t timeout, int16_t *col, int16_t *row);
TS_API int16_t kb_mousepressed(uint8_t *mask);
TS_API int16_t kb_mousereleased(uint8_t *mask);
TS_API void kb_resetmouse(void);
TS_API void kb_mousestatus(void);
TS_API void kb_setmousexrange(void);
TS_API void kb_setmouseyrange(void);
TS_API void kb_setgraphicsicon(void);
TS_API void kb_settextcursor(void);
TS_API void kb_mousemotion(void);
TS_API void kb_mousemickeys(void);
TS_API void kb_mousedst(void);
TS_API int16_t wn_whereon(int16_t *w, uint8_t *t, int16_t *x, int16_t *y);
TS_API int16_t wn_isonwdw(int16_t x, int16_t y, int16_t *w);
TS_API int16_t wn_isontile(int16_t w, uint8_t *t, int16_t x, int16_t y);
TS_API int16_t wn_isonulc(int16_t w, int16_t x, int16_t y);
TS_API int16_t wn_isonurc(int16_t w, int16_t x, int16_t y);
TS_API int16_t wn_isonlrc(int16_t w, int16_t x, int16_t y);
TS_API int16_t wn_isonllc(int16_t w, int16_t x, int16_t y);
TS_API int16_t wn_isonubar(int16_t w, int16_t x, int16_t y);
TS_API int16_t wn_isonlbar(int16_t w, int16_t x, int16_t y);
TS_API int16_t wn_isonnamew(int16_t w, int16_t x, int16_t y);
TS_API int16_t wn_isonsbu(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonsbd(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonsbl(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonsbr(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonvtw(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonhtw(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonnamet(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonvlbar(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonvrbar(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonhbar(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonlelb(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonrelb(int16_t w, int16_t t, int16_t x, int16_t y);
TS_API int16_t wn_isonvs(int16_t w, int16_t t, int16_t *x, int16_t *y);

/* ---- Window arrangement --------------------------------------------------------------------- */

TS_API int16_t wn_zoomw(void);
TS_API int16_t wn_swapw(int16_t a, int16_t b);
TS_API int16_t wn_swapt(int16_t w1, int16_t t1, int16_t w2, int16_t t2);
TS_API int16_t wn_swapt2(int16_t w, int16_t t1, int16_t t2);
TS_API int16_t wn_sizet(int16_t w, int16_t t, int16_t dw, int16_t dh);
TS_API int16_t k_getcoordsrng(int16_t first, int16_t last, int16_t *left, int16_t *top,
                              int16_t *right, int16_t *bottom);
TS_API int16_t wn_moverng(int16_t first, int16_t last, int16_t dx, int16_t dy);
TS_API int16_t wn_sizerng(int16_t first, int16_t last, int16_t dw, int16_t dh);
TS_API int16_t wn_closerng(int16_t first, int16_t last);
TS_API int16_t wn_delrng(int16_t first, int16_t last);
TS_API int16_t wn_chgbordrng(int16_t first, int16_t last, const char *box);
TS_API int16_t wn_chgcolorrng(int16_t first, int16_t last, int16_t fg, int16_t bg);
TS_API int16_t wn_togbordrng(int16_t first, int16_t last, int16_t border);
TS_API int16_t wn_togscrollrng(int16_t first, int16_t last, uint8_t value);
TS_API int16_t wn_togscroll(int16_t w, int16_t t, uint8_t value);
TS_API int16_t wn_togscrollallt(int16_t w, uint8_t value);

/* ---- Direct video -------------------------------------------------------------------------- */

TS_API int16_t v_getmode(void);
TS_API int16_t v_setmode(int16_t mode);
TS_API int16_t v_getpage(void);
TS_API int16_t v_getwidth(void);
TS_API void v_gotoxy(int16_t col, int16_t row);
TS_API void v_putchar(int16_t col, int16_t row, uint8_t ch, uint8_t attr);
TS_API int16_t v_getchar(int16_t col, int16_t row);
TS_API void v_cursor_report(int16_t *col, int16_t *row, uint8_t *start, uint8_t *end);
TS_API void v_setega43(void);
TS_API void v_setega25(void);
TS_API void v_fixupega43cursor(void);
TS_API void v_fixupega25cursor(void);

#ifdef __cplusplus
}
#endif

#endif /* TESSELLA_H */
