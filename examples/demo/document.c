/* A text file seen as lines of screen characters, read in blocks with pread and never whole.
 *
 * The index. The file is indexed front to back in blocks of BLOCK_BYTES. Every line start
 * that lies ENTRY_STEP bytes or more past the previous entry becomes an entry (its offset and
 * its line number), so the entries cost 16 bytes per 16 KiB of file (about 1 MB per GB),
 * whatever the number of lines, and any line start is found by scanning less than
 * ENTRY_STEP bytes from its entry. While indexing, each line's display width is computed;
 * a line of LONG_LINE_BYTES or more also gets its width and, every LONG_LINE_BYTES, a
 * checkpoint (a byte offset where a cell starts, and its column), so that the cells at any
 * column of a 100 MB line are reached by reading less than LONG_LINE_BYTES. Shorter lines
 * are simply read whole when shown. Apart from the index, memory is a few fixed buffers.
 *
 * The cells. Each byte below 0x80 is its own code page 437 glyph (0x01 the smiley, 0x7F the
 * house), except the tab, which moves to the next multiple of 8, and NUL, which code page
 * 437 has no glyph for and is shown as a blank. A valid UTF-8 sequence is one cell, through
 * ts_utf8_to_cp437 ('?' for characters code page 437 lacks); each byte above 0x7F that is
 * not part of one is its own glyph. A CR just before a newline is dropped.
 *
 * The file may change while open: reads that come up short end the line there, lines whose
 * bytes are gone read as missing, and every scan is bounded by what the index knows. */
#define _POSIX_C_SOURCE 200809L
#define _GNU_SOURCE 1 /* SEEK_DATA, where the system has it */
#define _FILE_OFFSET_BITS 64

#include "document.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <tessella_platform.h>

_Static_assert(sizeof(off_t) == 8, "64-bit file offsets are needed");

enum {
    BLOCK_BYTES = 65536,      /* one read */
    ENTRY_STEP = 16384,       /* the least distance between two index entries */
    LONG_LINE_BYTES = 65536,  /* lines this long keep their width and checkpoints */
    TAB_WIDTH = 8,
    NUL_GLYPH = ' '           /* code page 437 has no glyph for 0 */
};

typedef struct line_entry {
    int64_t offset, line;  /* line `line` starts at `offset` */
} line_entry;

typedef struct checkpoint {
    int64_t offset, col;  /* a cell of a long line starts at `offset`, at column `col` */
} checkpoint;

typedef struct long_line {
    int64_t line, width;
    size_t first, count;  /* its checkpoints */
} long_line;

/* A growing array of `size`-byte items. */
typedef struct array {
    void *items;
    size_t count, capacity;
} array;

/* Turns bytes into cells, one byte at a time, carrying an unfinished UTF-8 sequence. */
typedef struct walker {
    int64_t col;        /* the column of the next cell */
    int64_t offset;     /* the offset of the next byte */
    uint8_t seq[4];     /* an unfinished UTF-8 sequence */
    int have, need;
    uint8_t low, high;  /* the range of its second byte */
    int last_cr;        /* the last byte was a CR */
} walker;

/* Where the cells go. Every field is optional: a NULL sink only counts columns. */
typedef struct sink {
    uint8_t *out;            /* cells of columns [from, stop) */
    int64_t from, stop;
    int stop_when_full;      /* the walk may end once column `stop` is reached */
    int64_t col_target;      /* >= 0: wanted, the offset of the first cell at or past it */
    int64_t found_offset;
    int64_t offset_target;   /* >= 0: wanted, the column of the cell holding that byte */
    int64_t found_col;
    int done;
} sink;

struct document {
    int fd;
    int64_t size;               /* as at open, less once the file is seen to have shrunk */
    uint8_t *block;             /* BLOCK_BYTES */
    array entries;              /* line_entry, by offset and line */
    array checkpoints;          /* checkpoint, by offset */
    array long_lines;           /* long_line, by line */
    /* the indexer */
    int64_t scan_offset;        /* the next byte to index */
    int64_t lines_done;         /* lines whose end has been seen */
    int64_t line_start;         /* where the line being indexed starts */
    walker line;                /* that line's cells so far */
    size_t line_checkpoints;    /* the index of its first checkpoint */
    int64_t next_checkpoint;    /* the offset where its next checkpoint is due */
    int64_t width;              /* the widest line seen */
    int last_line_open;         /* the last line has no newline; it ends at `size` */
    int indexed;
    /* the last line start looked up, where the next lookup often begins */
    line_entry recent;
};

/* ---- Small helpers ------------------------------------------------------------------------ */

static long to_long(int64_t v) {
    if (v > LONG_MAX) return LONG_MAX;
    if (v < LONG_MIN) return LONG_MIN;
    return (long)v;
}

static int64_t min64(int64_t a, int64_t b) { return a < b ? a : b; }

/* Room for one more item; 0 when memory runs out. */
static int array_grow(array *a, size_t size) {
    if (a->count < a->capacity) return 1;
    size_t capacity = a->capacity ? a->capacity * 2 : 64;
    if (capacity < a->capacity || capacity > SIZE_MAX / size) return 0;
    void *items = realloc(a->items, capacity * size);
    if (!items) return 0;
    a->items = items;
    a->capacity = capacity;
    return 1;
}

#define ITEMS(a, type) ((type *)(a).items)

/* Reads up to n bytes at offset; the count read, 0 at the end of the file or on an error. */
static size_t read_at(const document *d, uint8_t *buffer, size_t n, int64_t offset) {
    size_t total = 0;
    while (total < n) {
        ssize_t got = pread(d->fd, buffer + total, n - total, (off_t)(offset + (int64_t)total));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += (size_t)got;
    }
    return total;
}

/* Where data starts again when `offset` lies in a hole of a sparse file (bytes that read as
 * zeros without being stored), else `offset`. A hole that runs to the end of the file is not
 * reported: the file may have shrunk, which a read tells. */
static int64_t after_hole(const document *d, int64_t offset) {
#ifdef SEEK_DATA
    off_t data = lseek(d->fd, (off_t)offset, SEEK_DATA);
    if (data > (off_t)offset && (int64_t)data <= d->size) return (int64_t)data;
#else
    (void)d;
#endif
    return offset;
}

/* ---- Bytes to cells ----------------------------------------------------------------------- */

static uint8_t utf8_glyph(const uint8_t *seq, int n) {
    char text[5] = {0};
    memcpy(text, seq, (size_t)n);
    uint8_t glyph[2] = {'?', 0};
    ts_utf8_to_cp437(glyph, text, 2);
    return glyph[0];
}

static uint8_t byte_glyph(uint8_t b) { return b == 0 ? NUL_GLYPH : b; }

/* One cell whose bytes start at `src`. */
static void emit(walker *w, sink *s, uint8_t glyph, int64_t src) {
    int64_t width = 1;
    if (glyph == '\t') {
        width = TAB_WIDTH - w->col % TAB_WIDTH;
        glyph = ' ';
        if (w->col > INT64_MAX - TAB_WIDTH) width = 0;
    }
    if (s) {
        if (s->col_target >= 0 && s->found_offset < 0 && w->col >= s->col_target) {
            s->found_offset = src;
            s->done = 1;
        }
        if (s->offset_target >= 0 && src <= s->offset_target) s->found_col = w->col;
        if (s->out) {
            for (int64_t c = w->col; c < w->col + width && c < s->stop; ++c)
                if (c >= s->from) s->out[c - s->from] = glyph;
        }
        if (s->stop_when_full && w->col + width >= s->stop) s->done = 1;
    }
    w->col += width;
}

/* The bytes of an unfinished sequence, each as its own glyph. */
static void flush(walker *w, sink *s) {
    int64_t src = w->offset - w->have;
    int have = w->have;
    w->have = 0;
    for (int i = 0; i < have; ++i) emit(w, s, w->seq[i], src + i);
}

typedef struct utf8_lead {
    int need;          /* the sequence's length, 0 when the byte cannot start one */
    uint8_t low, high; /* the range of its second byte */
} utf8_lead;

/* The rules of strict UTF-8, as ts_utf8_to_cp437 reads it: the lead byte gives the length,
 * and the second byte's range rules out overlong forms, surrogates and code points beyond
 * U+10FFFF. */
static utf8_lead lead_of(uint8_t b) {
    utf8_lead l = {0, 0x80, 0xBF};
    if (b >= 0xC2 && b <= 0xDF) l.need = 2;
    else if (b >= 0xE0 && b <= 0xEF) l.need = 3;
    else if (b >= 0xF0 && b <= 0xF4) l.need = 4;
    if (b == 0xE0) l.low = 0xA0;   /* below: overlong */
    if (b == 0xED) l.high = 0x9F;  /* above: a surrogate */
    if (b == 0xF0) l.low = 0x90;   /* below: overlong */
    if (b == 0xF4) l.high = 0x8F;  /* above: beyond U+10FFFF */
    return l;
}

static void feed(walker *w, sink *s, uint8_t b) {
    int64_t src = w->offset++;
    if (w->have) {
        uint8_t low = w->have == 1 ? w->low : 0x80, high = w->have == 1 ? w->high : 0xBF;
        if (b >= low && b <= high) {
            w->seq[w->have++] = b;
            w->last_cr = 0;
            if (w->have == w->need) {
                w->have = 0;
                /* one cell; only a sink needs to know which */
                emit(w, s, s ? utf8_glyph(w->seq, w->need) : '?', src - (w->need - 1));
            }
            return;
        }
        --w->offset;  /* the pending bytes come before this one */
        flush(w, s);
        ++w->offset;
    }
    w->last_cr = b == '\r';
    utf8_lead lead = lead_of(b);
    if (!lead.need) {
        emit(w, s, byte_glyph(b), src);
        return;
    }
    w->seq[0] = b;
    w->have = 1;
    w->need = lead.need;
    w->low = lead.low;
    w->high = lead.high;
}

/* 1 when one of the 8 bytes of v is c. */
static int has_byte(uint64_t v, uint8_t c) {
    uint64_t x = v ^ (0x0101010101010101ull * c);
    return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0;
}

/* Plain bytes (below 0x80, not a tab) at the start of p: one cell each. */
static size_t plain_run(const uint8_t *p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        memcpy(&v, p + i, 8);
        if ((v & 0x8080808080808080ull) || has_byte(v, '\t')) break;
    }
    while (i < n && p[i] < 0x80 && p[i] != '\t') ++i;
    return i;
}

/* How many of the next `n` bytes may be counted without looking at each, when plain: all
 * when only columns are counted, or as long as their cells fall outside the columns wanted. */
static size_t countable(const walker *w, const sink *s, size_t n) {
    if (!s) return n;
    if (s->col_target >= 0 || s->offset_target >= 0) return 0;
    if (w->col >= s->stop) return s->stop_when_full ? 0 : n;
    if (w->col >= s->from) return 0;
    return (int64_t)n > s->from - w->col ? (size_t)(s->from - w->col) : n;
}

/* Feeds n bytes (no newline among them); stops early when the sink is done. */
static void feed_bytes(walker *w, sink *s, const uint8_t *p, size_t n) {
    size_t i = 0;
    while (i < n) {
        if (w->have == 0) {
            size_t limit = countable(w, s, n - i);
            size_t run = limit ? plain_run(p + i, limit) : 0;
            if (run) {
                w->col += (int64_t)run;
                w->offset += (int64_t)run;
                w->last_cr = p[i + run - 1] == '\r';
                i += run;
                continue;
            }
        }
        feed(w, s, p[i++]);
        if (s && s->done) return;
    }
}

/* Feeds the bytes [w->offset, end) of the file; 0 when the file ended before `end`. */
static int walk_to(document *d, walker *w, sink *s, int64_t end) {
    /* reads grow from a page: most walks need only the start of a line */
    int64_t chunk = 4096;
    while (w->offset < end && !(s && s->done)) {
        size_t want = (size_t)min64(chunk, end - w->offset);
        size_t got = read_at(d, d->block, want, w->offset);
        if (got == 0) return 0;
        feed_bytes(w, s, d->block, got);
        chunk = min64(chunk * 2, BLOCK_BYTES);
    }
    return 1;
}

static sink plain_sink(void) {
    sink s = {0};
    s.col_target = -1;
    s.found_offset = -1;
    s.offset_target = -1;
    s.found_col = -1;
    return s;
}

/* ---- Indexing ------------------------------------------------------------------------------ */

static void begin_line(document *d, int64_t start) {
    d->line_start = start;
    memset(&d->line, 0, sizeof d->line);
    d->line.offset = start;
    d->line_checkpoints = d->checkpoints.count;
    d->next_checkpoint = start + LONG_LINE_BYTES;
    const line_entry *last = &ITEMS(d->entries, line_entry)[d->entries.count - 1];
    if (start - last->offset >= ENTRY_STEP && array_grow(&d->entries, sizeof(line_entry))) {
        line_entry e = {start, d->lines_done};
        ITEMS(d->entries, line_entry)[d->entries.count++] = e;
    }
}

/* The line being indexed has ended: at a newline when `newline`, else at the end of the
 * file (where a last CR stays a cell). */
static void end_line(document *d, int newline) {
    flush(&d->line, NULL);
    int64_t width = d->line.col - (newline && d->line.last_cr ? 1 : 0);
    if (width > d->width) d->width = width;
    size_t checkpoints = d->checkpoints.count - d->line_checkpoints;
    if (checkpoints && array_grow(&d->long_lines, sizeof(long_line))) {
        long_line l = {d->lines_done, width, d->line_checkpoints, checkpoints};
        ITEMS(d->long_lines, long_line)[d->long_lines.count++] = l;
    }
    ++d->lines_done;
}

/* Bytes of the line being indexed, with a checkpoint every LONG_LINE_BYTES. */
static void index_segment(document *d, const uint8_t *p, size_t n) {
    walker *w = &d->line;
    while (n > 0) {
        int64_t due = d->next_checkpoint - w->offset;
        size_t take = due < (int64_t)n ? (size_t)due : n;
        feed_bytes(w, NULL, p, take);
        p += take;
        n -= take;
        if (w->offset == d->next_checkpoint) {
            if (array_grow(&d->checkpoints, sizeof(checkpoint))) {
                checkpoint c = {w->offset - w->have, w->col};
                ITEMS(d->checkpoints, checkpoint)[d->checkpoints.count++] = c;
            }
            d->next_checkpoint += LONG_LINE_BYTES;
        }
    }
}

static void finish_index(document *d) {
    if (d->indexed) return;
    d->size = d->scan_offset;  /* less than at open when the file shrank */
    if (d->line_start < d->scan_offset) {
        d->last_line_open = 1;
        end_line(d, 0);
    }
    d->indexed = 1;
}

/* Indexes one more block; 0 once the whole file is indexed. */
static int index_block(document *d) {
    if (d->indexed) return 0;
    int64_t hole = after_hole(d, d->scan_offset) - d->scan_offset;
    if (hole > 0) {
        /* zeros, not read: NULs are one cell each and end no line */
        static const uint8_t zeros[BLOCK_BYTES];
        size_t n = (size_t)min64(hole, BLOCK_BYTES);
        index_segment(d, zeros, n);
        d->scan_offset += (int64_t)n;
        if (d->scan_offset >= d->size) finish_index(d);
        return !d->indexed;
    }
    size_t want = (size_t)min64(BLOCK_BYTES, d->size - d->scan_offset);
    size_t got = want ? read_at(d, d->block, want, d->scan_offset) : 0;
    const uint8_t *p = d->block, *end = d->block + got;
    while (p < end) {
        const uint8_t *newline = memchr(p, '\n', (size_t)(end - p));
        index_segment(d, p, (size_t)((newline ? newline : end) - p));
        if (!newline) break;
        end_line(d, 1);
        p = newline + 1;
        begin_line(d, d->scan_offset + (p - d->block));
    }
    d->scan_offset += (int64_t)got;
    if (got < want || d->scan_offset >= d->size) finish_index(d);
    return !d->indexed;
}

/* ---- Finding lines -------------------------------------------------------------------------- */

/* Counts newlines in [from, limit) up to `wanted` of them; the offset after the last one
 * counted goes to *after. Returns the count. */
static int64_t count_newlines(document *d, int64_t from, int64_t limit, int64_t wanted,
                              int64_t *after) {
    int64_t count = 0;
    *after = from;
    while (from < limit && count < wanted) {
        size_t got = read_at(d, d->block, (size_t)min64(BLOCK_BYTES, limit - from), from);
        if (got == 0) break;
        const uint8_t *p = d->block, *end = d->block + got;
        while (count < wanted && p < end) {
            const uint8_t *newline = memchr(p, '\n', (size_t)(end - p));
            if (!newline) break;
            ++count;
            p = newline + 1;
            *after = from + (p - d->block);
        }
        from += (int64_t)got;
    }
    return count;
}

/* The last entry at or before line `line`, and where the next entry starts. */
static size_t entry_for_line(const document *d, int64_t line) {
    const line_entry *e = ITEMS(d->entries, line_entry);
    size_t lo = 0, hi = d->entries.count;  /* e[lo].line <= line < e[hi].line */
    while (hi - lo > 1) {
        size_t mid = lo + (hi - lo) / 2;
        if (e[mid].line <= line) lo = mid;
        else hi = mid;
    }
    return lo;
}

/* The offset where line `line` starts (0 <= line <= lines_done), or -1 when the file no
 * longer has it. */
static int64_t line_offset(document *d, int64_t line) {
    size_t i = entry_for_line(d, line);
    const line_entry *e = ITEMS(d->entries, line_entry);
    int64_t limit = i + 1 < d->entries.count ? e[i + 1].offset : d->line_start;
    line_entry from = e[i];
    if (d->recent.line >= from.line && d->recent.line <= line && d->recent.offset <= limit)
        from = d->recent;
    if (from.line == line) return from.offset;
    int64_t after;
    int64_t wanted = line - from.line;
    if (count_newlines(d, from.offset, limit, wanted, &after) != wanted) return -1;
    d->recent.line = line;
    d->recent.offset = after;
    return after;
}

typedef struct line_span {
    int64_t start, end;  /* the line's cells come from [start, end) */
    int newline;         /* a newline ends it (a CR before it is already left out) */
} line_span;

/* Where line `line` lies; 0 when the file does not have it (any more). */
static int locate_line(document *d, int64_t line, line_span *span) {
    if (line < 0) return 0;
    doc_reach(d, (long)min64(line, LONG_MAX));
    if (line >= d->lines_done) return 0;
    span->start = line_offset(d, line);
    if (span->start < 0) return 0;
    uint8_t last[2];
    if (d->last_line_open && line == d->lines_done - 1) {
        span->end = d->size;
        span->newline = 0;
        return read_at(d, last, 1, span->end - 1) == 1;
    }
    int64_t next = line_offset(d, line + 1);
    if (next <= span->start) return 0;
    span->end = next - 1;
    span->newline = 1;
    /* the newline must still be there; a CR before it is no cell */
    int64_t from = span->end > span->start ? span->end - 1 : span->end;
    size_t got = read_at(d, last, (size_t)(span->end - from + 1), from);
    if (got != (size_t)(span->end - from + 1) || last[got - 1] != '\n') return 0;
    if (got == 2 && last[0] == '\r') --span->end;
    return 1;
}

static const long_line *find_long_line(const document *d, int64_t line) {
    const long_line *l = ITEMS(d->long_lines, long_line);
    size_t lo = 0, hi = d->long_lines.count;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (l[mid].line < line) lo = mid + 1;
        else hi = mid;
    }
    return lo < d->long_lines.count && l[lo].line == line ? &l[lo] : NULL;
}

/* A walker at the start of the line, or at the latest checkpoint of a long line that comes
 * before both column `col` and offset `offset`. */
static walker walker_for(const document *d, const line_span *span, const long_line *l,
                         int64_t col, int64_t offset) {
    walker w;
    memset(&w, 0, sizeof w);
    w.offset = span->start;
    if (!l) return w;
    const checkpoint *c = ITEMS(d->checkpoints, checkpoint) + l->first;
    size_t lo = 0, hi = l->count;  /* checkpoints [0, lo) qualify */
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (c[mid].col <= col && c[mid].offset <= offset) lo = mid + 1;
        else hi = mid;
    }
    if (lo > 0 && c[lo - 1].offset <= span->end) {
        w.offset = c[lo - 1].offset;
        w.col = c[lo - 1].col;
    }
    return w;
}

/* The column of the cell that holds byte `offset` of the line (its width past the end). */
static int64_t col_of_offset(document *d, int64_t line, int64_t offset) {
    line_span span;
    if (!locate_line(d, line, &span)) return 0;
    const long_line *l = find_long_line(d, line);
    walker w = walker_for(d, &span, l, INT64_MAX, offset);
    sink s = plain_sink();
    s.offset_target = offset;
    /* a sequence holding the byte is settled (valid or not) within 3 bytes past it */
    walk_to(d, &w, &s, min64(span.end, offset > INT64_MAX - 4 ? INT64_MAX : offset + 4));
    if (w.have > 0 && w.offset >= span.end) flush(&w, &s);
    if (offset >= span.end || s.found_col < 0) return w.col;
    return s.found_col;
}

/* The offset of the first cell of the line at column `col` or past it (the line's end when
 * none). */
static int64_t offset_of_col(document *d, const line_span *span, int64_t line, int64_t col) {
    const long_line *l = find_long_line(d, line);
    walker w = walker_for(d, span, l, col, INT64_MAX);
    sink s = plain_sink();
    s.col_target = col;
    if (walk_to(d, &w, &s, span->end) && !s.done) flush(&w, &s);
    return s.found_offset >= 0 ? s.found_offset : span->end;
}

/* The line that holds byte `offset`. */
static int64_t line_of_offset(document *d, int64_t offset) {
    while (!d->indexed && d->scan_offset <= offset) index_block(d);
    const line_entry *e = ITEMS(d->entries, line_entry);
    size_t lo = 0, hi = d->entries.count;  /* e[lo].offset <= offset < e[hi].offset */
    while (hi - lo > 1) {
        size_t mid = lo + (hi - lo) / 2;
        if (e[mid].offset <= offset) lo = mid;
        else hi = mid;
    }
    int64_t after;
    return e[lo].line + count_newlines(d, e[lo].offset, offset, INT64_MAX, &after);
}

/* ---- The interface --------------------------------------------------------------------------- */

static void say(char *err, size_t err_size, const char *path, const char *what) {
    if (err && err_size > 0) snprintf(err, err_size, "%s: %s", path, what);
}

document *doc_open(const char *path, char *err, size_t err_size) {
    if (err && err_size > 0) err[0] = 0;
    if (!path || !*path) {
        say(err, err_size, "", strerror(ENOENT));
        return NULL;
    }
    struct stat st;
    if (stat(path, &st) != 0) {
        say(err, err_size, path, strerror(errno));
        return NULL;
    }
    if (S_ISDIR(st.st_mode)) {
        say(err, err_size, path, "is a directory");
        return NULL;
    }
    if (!S_ISREG(st.st_mode)) {
        say(err, err_size, path, "is not a regular file");
        return NULL;
    }
    /* no wait on a FIFO that replaced the file since stat */
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        say(err, err_size, path, strerror(errno));
        return NULL;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        say(err, err_size, path, "is not a regular file");
        close(fd);
        return NULL;
    }
    document *d = calloc(1, sizeof *d);
    uint8_t *block = malloc(BLOCK_BYTES);
    if (!d || !block || !array_grow(&d->entries, sizeof(line_entry))) {
        say(err, err_size, path, strerror(ENOMEM));
        if (d) free(d->entries.items);
        free(d);
        free(block);
        close(fd);
        return NULL;
    }
    d->fd = fd;
    d->size = (int64_t)st.st_size;
    d->block = block;
    line_entry first = {0, 0};
    ITEMS(d->entries, line_entry)[d->entries.count++] = first;
    begin_line(d, 0);
    if (d->size == 0) finish_index(d);
    return d;
}

void doc_close(document *doc) {
    if (!doc) return;
    close(doc->fd);
    free(doc->block);
    free(doc->entries.items);
    free(doc->checkpoints.items);
    free(doc->long_lines.items);
    free(doc);
}

int doc_index_more(document *doc, long budget) {
    if (!doc) return 0;
    for (long done = 0; done < budget && index_block(doc); done += BLOCK_BYTES) {
    }
    return !doc->indexed;
}

int doc_indexed(const document *doc) { return doc ? doc->indexed : 1; }

long doc_lines(const document *doc) { return doc ? to_long(doc->lines_done) : 0; }

long doc_reach(document *doc, long line) {
    if (!doc) return 0;
    while (!doc->indexed && doc->lines_done <= line) index_block(doc);
    return to_long(doc->lines_done);
}

long long doc_size(const document *doc) { return doc ? (long long)doc->size : 0; }

long doc_width(const document *doc) { return doc ? to_long(doc->width) : 0; }

size_t doc_index_bytes(const document *doc) {
    if (!doc) return 0;
    return doc->entries.capacity * sizeof(line_entry) +
           doc->checkpoints.capacity * sizeof(checkpoint) +
           doc->long_lines.capacity * sizeof(long_line);
}

long doc_line_cells(document *doc, long line, long col, uint8_t *out, int count) {
    if (count < 0) count = 0;
    if (out) memset(out, ' ', (size_t)count);
    line_span span;
    if (!doc || !locate_line(doc, line, &span)) return -1;
    const long_line *l = find_long_line(doc, line);
    sink s = plain_sink();
    s.out = out;
    s.from = col < -(long)count ? -(int64_t)count : col;
    s.stop = s.from > INT64_MAX - count ? INT64_MAX : s.from + count;
    s.stop_when_full = l != NULL;  /* a long line knows its width: no need to read it all */
    walker w = walker_for(doc, &span, l, s.from, INT64_MAX);
    if (walk_to(doc, &w, &s, span.end) && !s.done) flush(&w, &s);
    int64_t width = l ? l->width : w.col;
    /* the file may have changed under the index: nothing past the width */
    if (out) {
        for (int i = 0; i < count; ++i)
            if ((int64_t)i >= width - s.from) out[i] = ' ';
    }
    return to_long(width);
}

/* The first place in [from, limit) where `text` (n bytes) starts, or -1. */
static int64_t search_bytes(document *d, int64_t from, int64_t limit, const char *text,
                            size_t n) {
    size_t capacity = n > BLOCK_BYTES ? 2 * n : 2 * (size_t)BLOCK_BYTES;
    uint8_t *buffer = malloc(capacity);
    if (!buffer) return -1;
    int64_t found = -1;
    int64_t end = min64(d->size, limit > INT64_MAX - (int64_t)n ? INT64_MAX : limit + (int64_t)n - 1);
    while (found < 0 && from < limit && end - from >= (int64_t)n) {
        from = after_hole(d, from);  /* the text has no NUL: no match starts in a hole */
        if (from >= limit || end - from < (int64_t)n) break;
        size_t want = (size_t)min64((int64_t)capacity, end - from);
        size_t got = read_at(d, buffer, want, from);
        if (got < n) break;
        const uint8_t *p = buffer, *last = buffer + (got - n);
        while (p <= last) {
            p = memchr(p, (uint8_t)text[0], (size_t)(last - p) + 1);
            if (!p) break;
            if (memcmp(p, text, n) == 0) {
                found = from + (p - buffer);
                break;
            }
            ++p;
        }
        if (got < want) break;
        from += (int64_t)(got - n + 1);
    }
    free(buffer);
    return found < limit ? found : -1;
}

long doc_find(document *doc, long line, long col, const char *text, long *found_col) {
    if (found_col) *found_col = -1;
    if (!doc || !text || !*text) return -1;
    size_t n = strlen(text);
    int64_t start = 0;
    line_span span;
    if (locate_line(doc, line, &span)) {
        int64_t target = col < 0 ? 0 : col >= INT64_MAX ? INT64_MAX : (int64_t)col + 1;
        start = offset_of_col(doc, &span, line, target);
    }
    int64_t at = search_bytes(doc, start, INT64_MAX, text, n);
    if (at < 0 && start > 0) at = search_bytes(doc, 0, start, text, n);
    if (at < 0) return -1;
    int64_t found_line = line_of_offset(doc, at);
    if (found_col) *found_col = to_long(col_of_offset(doc, found_line, at));
    return to_long(found_line);
}
