/* Hit testing: which window element lies under each point of a row across two windows. */
#include <stdio.h>
#include <tessella.h>

int main(void) {
    if (wn_init() != 0) return 1;
    int16_t a = wn_createw(10, 30, 5, 3, 1, 1, 8, 30, 0, 5, "Below", NULL);
    int16_t b = wn_createw(10, 30, 25, 6, 1, 1, 8, 30, 0, 5, "Above", NULL);
    if (a < 0 || b < 0) return 1;
    wn_openw(a);
    /* Opened last, this window lies on top where the two overlap. */
    wn_openw(b);
    static const int16_t points[][2] = {{5, 3}, {8, 3}, {20, 3}, {36, 5}, {26, 6}, {40, 10},
                                        {56, 15}, {60, 20}};
    for (unsigned i = 0; i < sizeof points / sizeof *points; ++i) {
        /* Set afresh for each point, because wn_whereon writes its answers over w, t, x and y; the
           printout takes the point itself from the table. */
        int16_t w = -1, x = points[i][0], y = points[i][1];
        uint8_t t = 0;
        int16_t code = wn_whereon(&w, &t, &x, &y);
        printf("(%2d, %2d): code %2d, window %d, tile %d", points[i][0], points[i][1], code,
               code ? w : -1, code ? t : -1);
        /* Code 17 means the text area, where x and y now hold a position in the tile's virtual
           screen. */
        if (code == 17) printf(", virtual-screen cell (%d, %d)", x, y);
        printf("\n");
    }
    wn_delw(b);
    wn_delw(a);
    return 0;
}
