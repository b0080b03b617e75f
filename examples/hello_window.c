/* A first window: create it, write into it, open it, wait for a key. */
#include <tessella.h>

int main(void) {
    if (wn_init() != 0) return 1;
    scroll_bars_on = thumbwheels_on = 0;  /* nothing to scroll in this window */
    int16_t w = wn_createw(5, 30, 10, 5, 1, 1, 5, 30, 0, 5, "Hello", NULL);
    if (w < 0) return 1;
    vs_clrvs(w, 0, 15, 1);
    vs_putscenter(w, 0, "Hello from Tessella", 14, 1, 3);
    wn_openw(w);
    kb_getxc();
    wn_delw(w);
    return 0;
}
