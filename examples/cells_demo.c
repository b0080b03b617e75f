/* A first look at Tessella: start the headless memory platform, write a few cells with
 * v_putchar and print the screen as text. */
#include <stdio.h>
#include <string.h>

#include <tessella_platform.h>

int main(void) {
    const char *greeting = "Hello from Tessella";
    const uint8_t *cells;
    int16_t col, row;

    ts_use_memory(40, 5, 1);
    for (col = 0; greeting[col] != '\0'; ++col)
        v_putchar((int16_t)(col + 3), 3, (uint8_t)greeting[col], 0x1F);
    v_putchar(1, 1, '+', 0x07);
    v_putchar(40, 1, '+', 0x07);
    v_putchar(1, 5, '+', 0x07);
    v_putchar(40, 5, '+', 0x07);

    cells = ts_mem_cells();
    for (row = 0; row < 5; ++row) {
        for (col = 0; col < 40; ++col) putchar(cells[(row * 40 + col) * 2]);
        putchar('\n');
    }
    ts_reset();
    return 0;
}
