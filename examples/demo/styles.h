/* F7's colour sets: box set and the four frame attributes (background * 16 + foreground).
 * Each stays legible on a terminal of 8 colours, where a bright foreground shows as its dark
 * colour in bold and every background is one of the 8 dark ones: the background is dark
 * (0 to 7), the text is never the background's colour, and light text (white, yellow, cyan,
 * green, or any bright one) is kept for dark backgrounds (black, blue, red, magenta), dark
 * text for light ones. */
#ifndef TESSELLA_DEMO_STYLES_H
#define TESSELLA_DEMO_STYLES_H

#include <stdint.h>

typedef struct demo_style {
    int box;                     /* 0 to 4: box0 to box4 */
    uint8_t active, inactive;    /* frames of the active and the other windows */
    uint8_t active_tile, inactive_tile; /* scroll bars and tile names */
} demo_style;

static const demo_style demo_styles[] = {
    {0, 0x1F, 0x17, 0x1E, 0x13}, /* white on blue, yellow bars */
    {1, 0x1E, 0x17, 0x1F, 0x13}, /* yellow on blue */
    {2, 0x30, 0x31, 0x34, 0x31}, /* black on cyan: dark text on a light background */
    {3, 0x5B, 0x57, 0x5E, 0x5F}, /* light cyan on magenta */
    {4, 0x0A, 0x07, 0x0E, 0x02}, /* light green on black */
};

#define DEMO_STYLE_COUNT ((int)(sizeof demo_styles / sizeof *demo_styles))

#endif
