/* The headless mode: a script of keystrokes and mouse events queued on the memory
 * platform's timeline, and the screen printed as text at the end. */
#define _POSIX_C_SOURCE 200809L
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <tessella_platform.h>

#include "demo.h"

static const struct { const char *name; uint16_t code; } key_names[] = {
    {"Enter", 0x1C0D}, {"Esc", 0x011B},   {"Tab", 0x0F09},  {"Backspace", 0x0E08},
    {"Up", 0x4800},    {"Down", 0x5000},  {"Left", 0x4B00}, {"Right", 0x4D00},
    {"PgUp", 0x4900},  {"PgDn", 0x5100},  {"Home", 0x4700}, {"End", 0x4F00},
    {"Del", 0x5300},   {"F1", 0x3B00},    {"F2", 0x3C00},   {"F3", 0x3D00},
    {"F4", 0x3E00},    {"F5", 0x3F00},    {"F6", 0x4000},   {"F7", 0x4100},
    {"F8", 0x4200},    {"F9", 0x4300},    {"F10", 0x4400},  {"Space", 0x3920},
};

/* Scan codes of the letters a to z and the digits 0 to 9 on a PC keyboard. */
static const uint8_t letter_scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
static const uint8_t digit_scan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

/* The key code of one typed character. */
static uint16_t char_key(char c) {
    unsigned char u = (unsigned char)c;
    if (isalpha(u)) return (uint16_t)(letter_scan[tolower(u) - 'a'] << 8 | u);
    if (isdigit(u)) return (uint16_t)(digit_scan[u - '0'] << 8 | u);
    if (c == ' ') return 0x3920;
    if (c == '.') return 0x342E;
    if (c == '/') return 0x352F;
    if (c == '-') return 0x0C2D;
    if (c == '_') return 0x0C5F;
    return u;
}

static int key_code(const char *word, uint16_t *code) {
    for (size_t i = 0; i < sizeof key_names / sizeof *key_names; ++i)
        if (strcmp(word, key_names[i].name) == 0) {
            *code = key_names[i].code;
            return 1;
        }
    if (strncmp(word, "0x", 2) == 0) {
        *code = (uint16_t)strtoul(word, NULL, 16);
        return 1;
    }
    if (strlen(word) == 1) {
        *code = char_key(word[0]);
        return 1;
    }
    return 0;
}

/* Resizes wait for their time: the memory screen changes size at once when told. */
#define MAX_RESIZES 64
static struct { unsigned long at; int cols, rows; } resizes[MAX_RESIZES];
static int resize_count, resize_done;

/* One script line; 0 when it cannot be read. */
static int script_line(const char *line) {
    unsigned long at;
    char verb[16], arg[400];
    int col, row, dx, dy, n = 0;
    const char *p = line;
    while (isspace((unsigned char)*p)) ++p;
    if (*p == 0 || *p == '#') return 1;
    if (sscanf(line, "%lu %15s %n", &at, verb, &n) < 2) return 0;
    if (sscanf(line + n, "%399[^\n]", arg) != 1) arg[0] = 0;
    if (strcmp(verb, "key") == 0) {
        uint16_t code;
        if (!key_code(arg, &code)) return 0;
        ts_mem_key(code, (uint32_t)at);
    } else if (strcmp(verb, "type") == 0) {
        if (!arg[0]) return 0;
        for (const char *c = arg; *c; ++c) ts_mem_key(char_key(*c), (uint32_t)at);
    } else if (strcmp(verb, "mouse") == 0) {
        char what[16];
        if (sscanf(arg, "%15s %d %d", what, &col, &row) != 3 || col < 1 || row < 1) return 0;
        int is_press = strcmp(what, "press") == 0, is_drag = strcmp(what, "drag") == 0;
        if (!is_press && !is_drag && strcmp(what, "release") != 0) return 0;
        uint16_t fs = is_press ? 0x04 : is_drag ? 0x02 : 0;
        ts_mem_mouse(fs, (uint32_t)at, (uint16_t)(row - 1), (uint16_t)(col - 1));
    } else if (strcmp(verb, "wheel") == 0) {
        if (sscanf(arg, "%d %d %d %d", &dx, &dy, &col, &row) != 4 || col < 1 || row < 1) return 0;
        ts_mem_wheel((int16_t)dx, (int16_t)dy, (uint16_t)(row - 1), (uint16_t)(col - 1), (uint32_t)at);
    } else if (strcmp(verb, "resize") == 0) {
        if (sscanf(arg, "%d %d", &col, &row) != 2 || col < 1 || row < 1 || col > 1024 ||
            row > 1024 || resize_count == MAX_RESIZES)
            return 0;
        resizes[resize_count].at = at;
        resizes[resize_count].cols = col;
        resizes[resize_count].rows = row;
        ++resize_count;
    } else {
        return 0;
    }
    return 1;
}

/* Lines: "<ms> key <name>", "<ms> type <text>", "<ms> mouse press|drag|release <col> <row>",
 * "<ms> wheel <dx> <dy> <col> <row>" (notches right and down), "<ms> resize <cols> <rows>"
 * (1-based screen cells); '#' starts a comment. 0 when the file cannot be read, with the
 * number of the first line that cannot be read in *bad_line (0 for the file itself). */
int demo_load_script(const char *path, long *bad_line) {
    *bad_line = 0;
    FILE *f = fopen(path, "r");
    if (!f) return 0;
    char line[512];
    long number = 0;
    while (fgets(line, sizeof line, f)) {
        ++number;
        if (!script_line(line)) {
            *bad_line = number;
            fclose(f);
            return 0;
        }
    }
    fclose(f);
    return 1;
}

/* Makes the resizes that are due. */
void demo_script_step(void) {
    while (resize_done < resize_count && resizes[resize_done].at <= ts_mem_clock()) {
        ts_mem_resize((int16_t)resizes[resize_done].cols, (int16_t)resizes[resize_done].rows);
        ++resize_done;
    }
}

/* A printable stand-in for each screen character: line drawing as + - = |, shades as #. */
static char shown(uint8_t c) {
    if (c == 0) return ' ';
    if (c >= 0x20 && c < 0x7F) return (char)c;
    if (c == 0xC4 || c == 0xCD) return c == 0xC4 ? '-' : '=';
    if (c == 0xB3 || c == 0xBA) return '|';
    if (c >= 0xB0 && c <= 0xB2) return '#';
    if ((c >= 0xB4 && c <= 0xDA) || c == 0xC5 || c == 0xCE) return '+';
    if (c == 0x1E) return '^';
    if (c == 0x1F) return 'v';
    if (c == 0x10) return '>';
    if (c == 0x11) return '<';
    return '.';
}

void demo_print_screen(void) {
    const uint8_t *cells = ts_mem_cells();
    if (!cells) return;
    for (int row = 0; row < physical_rows; ++row) {
        char text[512];
        int n = 0;
        for (int col = 0; col < physical_columns && n < (int)sizeof text - 1; ++col)
            text[n++] = shown(cells[(row * physical_columns + col) * 2]);
        while (n > 0 && text[n - 1] == ' ') --n;
        text[n] = 0;
        puts(text);
    }
}

long demo_now_ms(demo *d) {
    if (d->headless) return (long)ts_mem_clock();
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

/* Nothing to do: a real terminal waits a moment; the memory platform's clock moves anyway. */
void demo_idle(demo *d) {
    if (d->headless) return;
    struct timespec pause = {0, 15 * 1000000L};
    nanosleep(&pause, NULL);
}
