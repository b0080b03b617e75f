/*
 * tessella_platform.h - the extensions of Tessella: the choice of platform and the terminal
 * settings, job control, resizing, the mouse wheel, UTF-8 text as screen characters, the
 * reset that ends a use of the library, and the controls of the headless memory platform.
 */
#ifndef TESSELLA_PLATFORM_H
#define TESSELLA_PLATFORM_H

#include "tessella.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Platform choice, made before wn_init. Both return 0, or -3 after wn_init (until ts_reset).
 *
 * ts_use_terminal: the real terminal: standard input and output when both are terminals,
 * else the controlling terminal (/dev/tty, opened for the screen and the keys and closed at
 * ts_reset or exit), so that standard output stays the program's own when it is redirected;
 * without a controlling terminal, standard output when it is a terminal, else standard input
 * and output as they are.
 * ts_use_memory: a headless screen of that many columns and rows (the ts_mem_ controls).
 *
 * Without either call, the first use of the library chooses: the terminal when there is one
 * (as ts_use_terminal finds it) whose type ($TERM) can place the cursor, else the memory
 * platform on 80 x 25 colour. The environment variable TESSELLA_SCREEN changes that default:
 * "memory" always takes the memory platform; "terminal" takes any terminal there is, and the
 * memory platform only when there is no terminal at all; any other value is ignored. An
 * explicit call is never overridden. */
TS_API int16_t ts_use_terminal(void);
TS_API int16_t ts_use_memory(int16_t columns, int16_t rows, uint8_t type_bits);

/* Which platform is in use: TS_PLATFORM_NONE before the choice is made (asking does not
 * make it), TS_PLATFORM_MEMORY or TS_PLATFORM_TERMINAL after. */
#define TS_PLATFORM_NONE 0
#define TS_PLATFORM_MEMORY 1
#define TS_PLATFORM_TERMINAL 2
TS_API int16_t ts_platform_in_use(void);

/* Terminal settings, made before wn_init; 0, or -3 after wn_init (until ts_reset).
 * fit_screen: size the screen to the terminal instead of 80 x 25 (or ega_mlines rows), and
 * follow the terminal's size on every resize (see ts_resize_screen).
 * utf8_ansi: under update method 3, write each character as its UTF-8 form. */
TS_API int16_t ts_terminal_fit_screen(int16_t on);
TS_API int16_t ts_terminal_utf8_ansi(int16_t on);
/* Synchronized update (on by default): each repaint reaches the terminal as one picture on
 * terminals that have it (their terminfo entry's Sync, or their answer to a query at wn_init,
 * awaited at most 100 ms, asked only of a terminal on both input and output whose type reads
 * unknown sequences silently). 0: never, and no query. */
TS_API int16_t ts_terminal_sync_updates(int16_t on);

/* Job control, on by default; may be changed at any time; returns 0. While on, the
 * terminal's suspend key (Ctrl-Z unless stty says otherwise) is not a keystroke: the
 * terminal is given back and the program stops as on SIGTSTP (a handler the program
 * installed for SIGTSTP runs instead of the stop); when continued, the terminal is taken
 * again and repainted whole. While off, Ctrl-Z arrives as the key 0x2C1A. Ctrl-C is always
 * the key 0x2E03. */
TS_API int16_t ts_terminal_job_control(int16_t on);

/* UTF-8 text as code page 437: writes at most n bytes to dst, always ending them with a NUL
 * when n >= 1, so at most n - 1 characters; n = strlen(src) + 1 always has room for all of
 * them. Each character that code page 437 has becomes its byte; any other, and each byte
 * that is not part of a valid UTF-8 sequence, becomes '?'. src ends at its NUL (NULL is
 * empty). Returns the number of characters written (the NUL not counted), or -3 when n < 0
 * or dst is NULL with n > 0. */
TS_API int16_t ts_utf8_to_cp437(uint8_t *dst, const char *src, int16_t n);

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

/* Mouse wheel, once kb_ismouse has opened the mouse: takes the notches turned since the last
 * call and returns how many (0 when none). *dy is the net count down (toward the user;
 * negative: up), *dx right (negative: left), *col and *row the 0-based cell of the latest
 * notch, as kb_mouseclicks gives positions; any pointer may be NULL. The wheel never enters
 * kb_mouseclicks, the press and release counts or the buttons held. */
TS_API int16_t ts_mouse_wheel(int16_t *dx, int16_t *dy, int16_t *col, int16_t *row);
/* With on nonzero, a waiting wheel notch ends kb_mouseclicks' wait (it returns 0) as a
 * waiting key does; off at start and after ts_reset. Returns the setting before, 1 or 0. */
TS_API int16_t ts_mouse_wheel_wakes(int16_t on);
/* The 0-based position of the last event kb_mouseclicks reported (a press, release or drag
 * that decided a result), also when the line editor made the call: after wn_edlin ended with
 * a click outside its field (exit code 5) this is where the user clicked. Returns 1, or 0
 * (and 0, 0) when none was reported since the library started (ts_reset forgets it). Any
 * pointer may be NULL. */
TS_API int16_t ts_mouse_last_position(int16_t *col, int16_t *row);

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
/* Makes the memory screen columns x rows (1 to 1024 each), as a terminal's window changes
 * size: the cells that fit stay, the rest are blank, and the resize is posted as a terminal
 * posts one. 0, or -3 for a size out of range or when the memory screen is not in use. */
TS_API int16_t ts_mem_resize(int16_t columns, int16_t rows);

#ifdef __cplusplus
}
#endif

#endif /* TESSELLA_PLATFORM_H */
