/*
 * tessella_platform.h - the extensions of Tessella: the choice of platform, the reset that
 * ends a use of the library, and the controls of the headless memory platform.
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
 * fit_screen: size the screen to the terminal instead of 80 x 25 (or ega_mlines rows), and
 * follow the terminal's size on every resize (see ts_resize_screen).
 * utf8_ansi: under update method 3, write each character as its UTF-8 form. */
TS_API int16_t ts_terminal_fit_screen(int16_t on);
TS_API int16_t ts_terminal_utf8_ansi(int16_t on);

/* Input: 1 when a keystroke is waiting (it stays queued for kb_getxc), else 0. Lets an
 * application wait for either a key or a mouse click (kb_mouseclicks). */
TS_API int16_t ts_key_waiting(void);

/* Resizing at run time.
 * TS_KEY_RESIZE: the key code kb_getxc returns after the screen's display changed size (a
 * terminal's window, or ts_mem_resize), when the program asked for it with
 * ts_resize_events(1). No PC key has scan code 0xFF; kb_getxc returns it as a negative
 * int16_t, so compare (uint16_t)kb_getxc() == TS_KEY_RESIZE. While one is owed,
 * ts_key_waiting reports 1 and kb_mouseclicks returns 0. Resizes that come before the program
 * reads are told once. Programs that never call ts_resize_events(1) never see this code.
 * ts_resize_events: on nonzero turns delivery on, 0 off (an owed key is dropped); any time;
 * returns the setting before, 1 or 0.
 * ts_resize_screen: makes the screen cols x rows (3 up to 1024 each, and rows enough for
 * every window's open tiles at one row each): windows that no longer fit are moved, then
 * narrowed and shortened; a zoomed window is zoomed to the new size; the screen is
 * recomposed once. After wn_init only. 0; -3 before wn_init or for a size refused; -8 when
 * memory ran out. On -3 and -8 nothing changed.
 * With ts_terminal_fit_screen(1) the library calls ts_resize_screen itself with the
 * display's new size on every resize, when a key read or peek sees the resize, before it
 * hands out TS_KEY_RESIZE. */
#define TS_KEY_RESIZE 0xFF00u
TS_API int16_t ts_resize_events(int16_t on);
TS_API int16_t ts_resize_screen(int16_t cols, int16_t rows);

/* Frees everything the library holds and puts it back to its state at load. */
TS_API void ts_reset(void);

/* Memory platform controls. */
TS_API const uint8_t *ts_mem_cells(void);
TS_API void ts_mem_cursor(int16_t *col, int16_t *row, int16_t *first, int16_t *last,
                          int16_t *attr);
TS_API void ts_mem_key(uint16_t code, uint32_t at_ms);
TS_API void ts_mem_mouse(uint16_t fs, uint32_t at_ms, uint16_t row, uint16_t col);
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
/* Makes the memory screen columns x rows (1 to 1024 each), as a terminal's window changes
 * size: the cells that fit stay, the rest are blank, and the resize is posted as a terminal
 * posts one. 0, or -3 for a size out of range or when the memory screen is not in use. */
TS_API int16_t ts_mem_resize(int16_t columns, int16_t rows);

#ifdef __cplusplus
}
#endif

#endif /* TESSELLA_PLATFORM_H */
