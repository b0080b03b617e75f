/* The file a window shows: its lines read whole, at most 2,000 of at most 200 columns. */
#include "source.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#define MAX_LINES 2000
#define MAX_COLS 200
#define TAB_WIDTH 8

/* Owns the rows line[0] to line[count - 1]: each is a separate zero-terminated string with its
   tabs already turned into spaces, and width is the length of the longest. */
struct source {
    char **line;
    long count, width;
};

/* A path ending in a slash, such as "docs/", comes back whole rather than as an empty name. */
static const char *base_name(const char *path) {
    const char *slash = strrchr(path, '/');
    return slash && slash[1] ? slash + 1 : path;
}

source *src_open(const char *path, char *err, size_t err_size) {
    struct stat st;
    if (stat(path, &st) != 0) {
        snprintf(err, err_size, "%s: %s", base_name(path), strerror(errno));
        return NULL;
    }
    /* fopen can succeed on a directory in read mode, so this is ruled out first. */
    if (S_ISDIR(st.st_mode)) {
        snprintf(err, err_size, "%s: is a directory", base_name(path));
        return NULL;
    }
    FILE *f = fopen(path, "r");
    if (!f) {
        snprintf(err, err_size, "%s: %s", base_name(path), strerror(errno));
        return NULL;
    }
    source *s = calloc(1, sizeof *s);
    if (s) s->line = calloc(MAX_LINES, sizeof *s->line);
    if (!s || !s->line) {
        free(s);
        fclose(f);
        snprintf(err, err_size, "%s: out of memory", base_name(path));
        return NULL;
    }
    char buffer[4096];
    while (s->count < MAX_LINES && fgets(buffer, sizeof buffer, f)) {
        /* Zeroed and one byte longer than the limit, so the text stays terminated even at 200
           columns. When memory runs out, the lines read so far are kept. */
        char *out = calloc(MAX_COLS + 1, 1);
        if (!out) break;
        int n = 0;
        for (const char *p = buffer; *p && *p != '\n' && *p != '\r' && n < MAX_COLS; ++p) {
            if (*p == '\t') {
                /* Writes at least one space, then fills up to a multiple of 8: a tab at n = 3
                   gives five spaces, at n = 8 eight. */
                do out[n++] = ' ';
                while (n % TAB_WIDTH && n < MAX_COLS);
            } else {
                out[n++] = *p;
            }
        }
        if (n > s->width) s->width = n;
        s->line[s->count++] = out;
    }
    fclose(f);
    return s;
}

void src_close(source *s) {
    if (!s) return;
    for (long i = 0; i < s->count; ++i) free(s->line[i]);
    free(s->line);
    free(s);
}

/* src_open has already read the lines, so no work remains for an idle step. */
int src_index_more(source *s, long budget) {
    (void)s;
    (void)budget;
    return 0;
}

int src_indexed(const source *s) { (void)s; return 1; }
long src_lines(const source *s) { return s->count; }
long src_reach(source *s, long line) { (void)line; return s->count; }
long src_width(const source *s) { return s->width; }

long src_cells(source *s, long line, long col, uint8_t *out, int count) {
    memset(out, ' ', (size_t)count);
    if (line < 0 || line >= s->count) return -1;
    const char *text = s->line[line];
    long width = (long)strlen(text);
    /* Cells past the text keep the blanks set above. col must not be negative, since it indexes
       the text directly. */
    for (long i = col; i < width && i - col < count; ++i) out[i - col] = (uint8_t)text[i];
    return width;
}

long src_find(source *s, long line, long col, const char *text, long *found_col) {
    if (!text[0] || s->count == 0) return -1;
    for (long k = 0; k <= s->count; ++k) {
        long at = (line + k) % s->count;
        const char *from = s->line[at];
        long skip = k == 0 ? col + 1 : 0;
        if (skip > (long)strlen(from)) continue;
        const char *hit = strstr(from + (skip < 0 ? 0 : skip), text);
        if (hit) {
            *found_col = hit - from;
            return at;
        }
    }
    return -1;
}
