/*
 * Tells whether an operation left the display up to date, either by recomposing the whole screen
 * and comparing the pictures before and after, or by marking single cells and looking whether the
 * mark survived.
 */
#include "repaint_checks.h"

#include "fixture.h"
#include "screens.h"
#include "tessella.h"

namespace ts::test {

::testing::AssertionResult display_matches_records() {
    // Has to be copied before the redraw changes the display; the Picture owns its cells.
    const Picture shown = Picture::of_display();
    wn_freeze();
    wn_redraw();
    wn_defrost(1, 1, physical_columns, physical_rows);
    const Picture recomposed = Picture::of_display();
    if (shown.text() == recomposed.text()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the display was\n"
                                         << shown.text() << "a full recomposition gives\n"
                                         << recomposed.text();
}

void poke(int col, int row) {
    v_putchar(static_cast<int16_t>(col), static_cast<int16_t>(row), kPokeChar, kPokeAttr);
}

bool poked(int col, int row) {
    return screen_char(col, row) == kPokeChar && screen_attr(col, row) == kPokeAttr;
}

}  // namespace ts::test
