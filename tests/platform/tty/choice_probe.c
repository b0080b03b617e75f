/* A program for the tests of the platform choice: run with its standard streams and its
 * controlling terminal arranged by the test, it reports to the file named by its first
 * argument which platform the library chose, which terminal descriptors it opened, and the
 * key it read; it shows a window with the text ON-THE-SCREEN and writes PROGRAM-OUTPUT to
 * its standard output. With a second argument "explicit" it calls ts_use_terminal first;
 * otherwise the library makes the default choice at wn_init.
 *
 * Report lines: "before P", "platform P", "open tty-fd F cloexec C" for each terminal
 * descriptor above 2 while the library runs, "key KKKK", "after-reset P", "reset tty-fd F
 * cloexec C" for each one still open after ts_reset, "done". */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "tessella.h"
#include "tessella_platform.h"

/* Every terminal descriptor above standard error, but the log's, and whether it closes on exec. */
static void report_terminal_fds(FILE *log, const char *when) {
    for (int fd = 3; fd < 1024; ++fd) {
        int flags = fcntl(fd, F_GETFD);
        if (flags < 0 || fd == fileno(log) || !isatty(fd)) continue;
        fprintf(log, "%s tty-fd %d cloexec %d\n", when, fd, (flags & FD_CLOEXEC) ? 1 : 0);
    }
}

int main(int argc, char **argv) {
    if (argc < 2) return 2;
    FILE *log = fopen(argv[1], "w");
    if (!log) return 2;
    fprintf(log, "before %d\n", ts_platform_in_use());
    if (argc > 2 && strcmp(argv[2], "explicit") == 0 && ts_use_terminal() != 0) return 1;
    if (wn_init() != 0) return 1;
    fprintf(log, "platform %d\n", ts_platform_in_use());
    report_terminal_fds(log, "open");
    fflush(log);
    int16_t w = wn_createw(5, 30, 10, 5, 1, 1, 5, 30, 0, 5, " Probe ", NULL);
    if (w < 0) return 1;
    vs_clrvs(w, 0, 15, 1);
    vs_puts(w, 0, 2, 2, 13, 14, 1, "ON-THE-SCREEN");
    wn_openw(w);
    printf("PROGRAM-OUTPUT\n");
    fflush(stdout);
    uint16_t key = (uint16_t)kb_getxc();
    fprintf(log, "key %04X\n", key);
    ts_reset();
    fprintf(log, "after-reset %d\n", ts_platform_in_use());
    report_terminal_fds(log, "reset");
    fprintf(log, "done\n");
    fclose(log);
    return 0;
}
