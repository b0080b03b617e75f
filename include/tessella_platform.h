/*
 * tessella_platform.h - the extensions of Tessella: the choice of platform, the reset that
 * ends a use of the library, the keystroke peek and the mouse wheel, and the controls of the
 * headless memory platform.
 */
#ifndef TESSELLA_PLATFORM_H
#define TESSELLA_PLATFORM_H

#include "tessella.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Platform choice, made before wn_init. Both return 0, or -3 after wn_init (until ts_reset). */
TS_API int16_t ts_use_terminal(void);
TS_API int16_t ts_use_memory(int16_t columns, int16_t rows, uint8_t type_bits);

/* Terminal settings, made before wn_init; 0, or -3 after wn_init (until ts_reset).
 * fit_screen: size the screen to the terminal instead of 80 x 25 (or ega_mlines rows).
 * utf8_ansi: under update method 3, write each character as its UTF-8 form. */
TS_API int16_t ts_terminal_fit_screen(int16_t on);
TS_API int16_t ts_terminal_utf8_ansi(int16_t on);

/* Input: 1 when a keystroke is waiting (it stays queued for kb_getxc), else 0. Lets an
 * application wait for either a key or a mouse click (kb_mouseclicks). */
TS_API int16_t ts_key_waiting(void);

/* Mouse wheel, once kb_ismouse has opened the mouse: takes the notches turned since the last
 * call and returns how many (0 when none). *dy is the net count down (toward the user;
 * negative: up), *dx right (negative: left), *col and *row the 0-based cell of the latest
 * notch, as kb_mouseclicks gives positions; any pointer may be NULL. The wheel never enters
 * kb_mouseclicks, the press and release counts or the buttons held. */
TS_API int16_t ts_mouse_wheel(int16_t *dx, int16_t *dy, int16_t *col, int16_t *row);
/* With on nonzero, a waiting wheel notch ends kb_mouseclicks' wait (it returns 0) as a
 * waiting key does; off at start and after ts_reset. Returns the setting before, 1 or 0. */
TS_API int16_t ts_mouse_wheel_wakes(int16_t on);

/* Frees everything the library holds and puts it back to its state at load. */
TS_API void ts_reset(void);

/* Memory platform controls. */
TS_API const uint8_t *ts_mem_cells(void);
TS_API void ts_mem_cursor(int16_t *col, int16_t *row, int16_t *first, int16_t *last,
                          int16_t *attr);
TS_API void ts_mem_key(uint16_t code, uint32_t at_ms);
TS_API void ts_mem_mouse(uint16_t fs, uint32_t at_ms, uint16_t row, uint16_t col);
/* Queues wheel notches (dx right, dy down; negative the other way) at a 0-based cell,
 * visible to ts_mouse_wheel from clock time at_ms. */
TS_API void ts_mem_wheel(int16_t dx, int16_t dy, uint16_t row, uint16_t col, uint32_t at_ms);
TS_API void ts_mem_set_mouse(int16_t present);
TS_API void ts_mem_set_shift(uint16_t state);
TS_API void ts_mem_set_protected(int16_t on);
TS_API uint32_t ts_mem_clock(void);
TS_API uint32_t ts_mem_slept(void);
TS_API uint16_t ts_mem_sleeps(void);
TS_API int16_t ts_mem_pointer(int16_t *row, int16_t *col);
TS_API int16_t ts_mem_sem_created(void);
TS_API int16_t ts_mem_sem_cleared(void);
TS_API uint16_t ts_mem_underflows(void);
TS_API int16_t ts_mem_save_svg(const char *path);

#ifdef __cplusplus
}
#endif

#endif /* TESSELLA_PLATFORM_H */
