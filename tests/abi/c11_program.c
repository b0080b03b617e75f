/* A C11 program that uses the public headers alone: it reads and sets exported variables,
 * allocates through the library heap and writes and reads a screen cell. */
#include <stdio.h>
#include <string.h>

#include <tessella.h>
#include <tessella_platform.h>

/* A failed check only adds to this count and the run goes on, so one run shows all mismatches;
   main returns 1 when the count is not zero. */
static int failures = 0;

static void check(int ok, const char *what) {
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    void *block;
    wdw_rec record;
    tile_rec tile;
    blk_rec saved;

    check(ts_use_memory(80, 25, 5) == 0, "ts_use_memory");
    /* With no window open, both list ends hold 256, the index whose wdw entry the next check
       expects to be null. */
    check(active_wdw == TS_NO_WINDOW && first_wdw == 256 && last_wdw == 256, "list ends");
    check(wdw[256] == NULL, "wdw[256]");
    check(physical_columns == 80 && physical_rows == 25, "screen size");
    check(method == 1 && error_flag == 1 && tab_expansion == 10, "settings");
    /* Where plain char is signed, 0xC9 would read as -55 and never equal 201, hence the cast. */
    check((unsigned char)box0[0] == 0xC9 && box0[13] == '\0', "box0");
    check(default_ed_cmds[0] == 0x1C0D && default_ed_cmds[18] == 0xFFFF, "default_ed_cmds");
    check(strcmp(ansi_fcolor_table[7], "0;37") == 0, "ansi_fcolor_table");
    check(sizeof record.tiles / sizeof record.tiles[0] == 10, "wdw_rec tiles");
    check(sizeof tile.vthumb == sizeof(double), "tile_rec vthumb");
    saved.rows = 0;
    check(saved.rows == 0, "blk_rec");

    /* Left at 0 from here on, so the check after ts_reset proves that the reset put 1 back. */
    error_flag = 0;
    check(v_setmode(15) == TS_BAD_PARAMS, "v_setmode(15)");
    block = k_malloc(16);
    check(block != NULL && balance1 == 1, "k_malloc");
    check(k_free(block) == 0 && balance1 == 0, "k_free");

    v_putchar(3, 2, 'C', 0x1E);
    check(v_getchar(3, 2) == 'C', "v_getchar");
    /* Column 3, row 2 is offset 1 * 80 + 2 = 82 counted from zero; at two bytes a cell the
       attribute is byte 165, after the character. */
    check(ts_mem_cells()[(1 * 80 + 2) * 2 + 1] == 0x1E, "cell attribute");

    ts_reset();
    check(error_flag == 1, "ts_reset");
    if (failures == 0) printf("1 passed, 0 failed\n");
    return failures == 0 ? 0 : 1;
}
