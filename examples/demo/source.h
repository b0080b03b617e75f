/* The file a window shows, as lines of display cells: what the viewer needs of it. */
#ifndef TESSELLA_DEMO_SOURCE_H
#define TESSELLA_DEMO_SOURCE_H

#include <stddef.h>
#include <stdint.h>

typedef struct source source;

/* NULL when the file cannot be shown, with the reason in `err`. */
source *src_open(const char *path, char *err, size_t err_size);
void src_close(source *s);
/* Learns more of the file's lines in a step of about `budget` bytes; 1 while some remain. */
int src_index_more(source *s, long budget);
int src_indexed(const source *s);
long src_lines(const source *s);
/* Makes sure lines 0..line are known when the file has them; the lines known then. */
long src_reach(source *s, long line);
long src_width(const source *s);
/* `count` cells of line `line` from display column `col`; the line's width, or -1. */
long src_cells(source *s, long line, long col, uint8_t *out, int count);
/* The first line from (line, col + 1) on holding `text`, wrapping once; -1 when none. */
long src_find(source *s, long line, long col, const char *text, long *found_col);

#endif
