/* An editor field: the user edits a name in a window; Enter accepts, Esc cancels. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tessella.h>

int main(void) {
    if (wn_init() != 0) return 1;
    int16_t w = wn_createw(1, 40, 20, 10, 1, 1, 1, 40, 0, 5, "Your name", NULL);
    if (w < 0) return 1;
    vs_clrvs(w, 0, 15, 1);
    wn_openw(w);
    char *name = malloc(16);
    if (!name) return 1;
    strcpy(name, "Tessella");
    int16_t code = wn_edlin(w, 0, &name, 0, 40, 39, 8, 1, 1, 15, 1, default_ed_cmds);
    wn_delw(w);
    printf("exit code %d, text \"%s\"\n", code, name);
    free(name);
    return 0;
}
