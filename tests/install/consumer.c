/* Built against an installed copy of the library: includes the header, links -ltessella. */
#include <stdio.h>
#include <tessella_platform.h>

int main(void) {
    ts_use_memory(80, 25, 5);
    v_putchar(1, 1, 'T', 0x07);
    if (v_getchar(1, 1) != 'T' || physical_columns != 80) {
        puts("installed library: FAILED");
        return 1;
    }
    ts_reset();
    puts("installed library: ok");
    return 0;
}
