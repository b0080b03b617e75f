/* examples/demo/document.h: a text file seen as lines of screen characters, without reading
 * it whole. The index of line starts is built in steps, so a file of any size opens at once.
 * Lines are numbered from 0, display columns from 0. The index is sparse: one entry per
 * 16 KiB of file (about 1 MB per GB, whatever the number of lines), plus the width and a
 * checkpoint per 64 KiB of each line of 64 KiB or more; other memory is fixed. */
#ifndef TESSELLA_DEMO_DOCUMENT_H
#define TESSELLA_DEMO_DOCUMENT_H

#include <stddef.h>
#include <stdint.h>

typedef struct document document;

/* Opens `path` for reading. NULL when it cannot be shown, with a message for the user in
 * `err` (for example "notes.txt: No such file or directory", "src: is a directory",
 * "secret: Permission denied"). */
document *doc_open(const char *path, char *err, size_t err_size);
void doc_close(document *doc);

/* Indexes up to about `budget` more bytes of the file; 1 while some remain unindexed, else 0.
 * A viewer calls it while idle. */
int doc_index_more(document *doc, long budget);
/* 1 once the whole file is indexed. */
int doc_indexed(const document *doc);
/* Lines known so far: all of them once indexed (a last line without its newline counts; an
 * empty file has 0 lines). */
long doc_lines(const document *doc);
/* Makes sure lines 0..line are indexed when the file has them (indexing as far as needed);
 * returns doc_lines afterwards. */
long doc_reach(document *doc, long line);
/* The file's size in bytes, as at open (bytes added later are not shown); less once the
 * index has seen the file shrink. */
long long doc_size(const document *doc);
/* The widest display width among the lines seen so far (indexed or shown). */
long doc_width(const document *doc);
/* The bytes the index takes now (for measurements). */
size_t doc_index_bytes(const document *doc);

/* The display cells of line `line` from display column `col`: `count` code page 437
 * characters into `out` (tabs expanded to the next multiple of 8; NUL and other control
 * bytes as their code page 437 glyphs; valid UTF-8 sequences through ts_utf8_to_cp437, other
 * bytes above 0x7F as their code page 437 glyphs; NUL, which has no glyph, as a blank;
 * blanks past the end of the line; a CR before the newline dropped). Columns before 0 are
 * blanks. Indexes as far as the end of that line. Returns the line's whole display width,
 * or -1 for a line the file does not have, or no longer has when it shrank (then `out` is
 * all blanks). */
long doc_line_cells(document *doc, long line, long col, uint8_t *out, int count);

/* Searches forward for `text` (plain bytes, case-sensitive) starting at display column
 * `col` + 1 of line `line` (so that repeating a search moves on; col -1 starts at the line's
 * first column; a line the file does not have starts at the top), wrapping at most once
 * past the end to the start. Returns the line found, or -1 (also for an empty text);
 * `*found_col` gets the display column of the cell where the match starts (-1 when none). */
long doc_find(document *doc, long line, long col, const char *text, long *found_col);

#endif
