/*
 * Makes random calls on the window library from two tables, in which each row pairs a name and a
 * weight with a lambda that scales raw numbers into that call's arguments. draw_step picks a row
 * by weight and fills a StepArgs from the same generator; run_step later makes the call and turns
 * it into text. Drawing never touches the library, so steps can be collected first and run or
 * replayed afterwards. A DrawnStep points into its table, which is why both tables live until the
 * program ends.
 */
#include "session_steps.h"

#include <vector>

#include "tessella.h"

namespace ts::test {

namespace {

// The null entry makes the calls that take a name also run with no name at all. The users index
// with % 4, so a fifth name would never be picked until those moduli change too.
const char *const kNames[] = {"one", "two", nullptr, "a rather long window name"};

// The fields of StepArgs promote to int in arithmetic, so each scaled argument has to be narrowed
// back. Drawn numbers end at 999, so the scaled values here fit in 16 bits.
int16_t s16(int v) { return static_cast<int16_t>(v); }

// The order and weights of the rows decide which call a seed leads to, so inserting, moving or
// reweighting a row changes the recorded sequence of existing seeds. The weights here add up to
// 30: a window is created in 3 draws of 30 and opened in 2, which keeps windows coming while other
// rows close and delete them.
const Step kSessionSteps[] = {
    {"wn_createw", [](const StepArgs &x) {
         // One drawn number feeds several arguments, so these vary together: a = 45 gives 5 + 45 %
         // 40 = 10 for the first argument and 3 + 45 % 20 = 8 for the seventh.
         return wn_createw(s16(5 + x.a % 40), s16(5 + x.b % 90), s16(x.c % 70), s16(x.d % 20), 1, 1,
                           s16(3 + x.a % 20), s16(3 + x.b % 70), 0, s16(x.c % 6), kNames[x.d % 4],
                           kNames[x.a % 4]);
     }, 3},
    {"wn_createt", [](const StepArgs &x) {
         // The added 1 keeps both sizes at 1 or more: 1 to 90 and 1 to 40.
         return wn_createt(x.w, kNames[x.a % 4], s16(1 + x.b % 90), s16(1 + x.c % 40), 1, 1);
     }, 1},
    {"wn_openw", [](const StepArgs &x) { return wn_openw(x.w); }, 2},
    {"wn_opent", [](const StepArgs &x) { return wn_opent(x.w, x.t); }, 1},
    {"wn_closet", [](const StepArgs &x) { return wn_closet(x.w, x.t); }, 1},
    {"wn_delt", [](const StepArgs &x) { return wn_delt(x.w, x.t); }, 1},
    {"wn_closew", [](const StepArgs &x) { return wn_closew(x.w); }, 1},
    {"wn_hidew", [](const StepArgs &x) { return wn_hidew(x.w); }, 1},
    {"wn_actw", [](const StepArgs &x) { return wn_actw(x.w); }, 1},
    {"vs_printf", [](const StepArgs &x) { return vs_printf(x.w, x.t, 7, 1, "line %d of %d\n", x.a, x.w); }, 1},
    {"vs_puts", [](const StepArgs &x) { return vs_puts(x.w, x.t, 1, 1, 20, 14, 0, "written by vs_puts"); }, 1},
    {"wn_copyw", [](const StepArgs &x) { return wn_copyw(x.w); }, 1},
    {"wn_copyt", [](const StepArgs &x) { return wn_copyt(x.w, x.t, x.w2); }, 1},
    {"wn_suspendw", [](const StepArgs &x) { return wn_suspendw(x.w); }, 1},
    {"wn_zoomw", [](const StepArgs &) { return wn_zoomw(); }, 1},
    {"wn_movew", [](const StepArgs &x) { return wn_movew(x.w, s16(x.a % 21 - 10), s16(x.b % 11 - 5)); }, 1},
    {"wn_sizet", [](const StepArgs &x) { return wn_sizet(x.w, x.t, s16(x.a % 7 - 3), s16(x.b % 7 - 3)); }, 1},
    {"wn_suspendt", [](const StepArgs &x) { return wn_suspendt(x.w, x.t); }, 1},
    {"wn_swapw", [](const StepArgs &x) { return wn_swapw(x.w, x.w2); }, 1},
    {"wn_swapt", [](const StepArgs &x) { return wn_swapt(x.w, x.t, x.w2, x.t2); }, 1},
    {"wn_togborder", [](const StepArgs &x) { return wn_togborder(x.w, s16(x.a % 6)); }, 1},
    {"wn_scrollvs", [](const StepArgs &x) { return wn_scrollvs(x.w, x.t, s16(x.a % 9 - 4), s16(x.b % 9 - 4)); }, 1},
    {"wn_sizerng", [](const StepArgs &x) { return wn_sizerng(x.w, x.w2, s16(x.a % 9 - 4), s16(x.b % 7 - 3)); }, 1},
    {"wn_moverng", [](const StepArgs &x) { return wn_moverng(x.w, x.w2, s16(x.a % 21 - 10), s16(x.b % 11 - 5)); }, 1},
    {"wn_togbordrng", [](const StepArgs &x) { return wn_togbordrng(x.w, x.w2, s16(x.a % 6)); }, 1},
    {"wn_closerng", [](const StepArgs &x) { return wn_closerng(x.w, x.w2); }, 1},
    {"wn_delw", [](const StepArgs &x) { return wn_delw(x.w); }, 1},
};

// Calls that change mostly what is drawn: names, colours, frames, viewports and thumbwheels.
const Step kDrawingSteps[] = {
    {"wn_namew", [](const StepArgs &x) { return wn_namew(x.w, kNames[x.a % 4]); }, 1},
    {"wn_namet", [](const StepArgs &x) { return wn_namet(x.w, x.t, kNames[x.a % 4]); }, 1},
    {"wn_chgcolor", [](const StepArgs &x) { return wn_chgcolor(x.w, s16(x.a % 16), s16(x.b % 8)); }, 1},
    {"wn_chgbord", [](const StepArgs &x) {
         // The modulus below must match the number of sets listed here, or the index leaves the
         // array.
         const char *sets[] = {box0, box1, box2, box3, box4};
         return wn_chgbord(x.w, sets[x.a % 5]);
     }, 1},
    {"wn_locatew", [](const StepArgs &x) { return wn_locatew(x.w, s16(x.a % 80), s16(x.b % 40)); }, 1},
    {"wn_openabst", [](const StepArgs &x) { return wn_openabst(x.w, x.t, s16(x.a % 8)); }, 1},
    {"wn_openrelt", [](const StepArgs &x) { return wn_openrelt(x.w, x.t, (x.a % 11) / 10.0); }, 1},
    {"wn_actt", [](const StepArgs &x) { return wn_actt(x.w, x.t); }, 1},
    {"wn_swapt2", [](const StepArgs &x) { return wn_swapt2(x.w, x.t, x.t2); }, 1},
    {"wn_togthumb", [](const StepArgs &x) { return wn_togthumb(x.w, x.t, s16(x.a % 4)); }, 1},
    {"wn_togscroll", [](const StepArgs &x) { return wn_togscroll(x.w, x.t, static_cast<uint8_t>(x.a % 4)); }, 1},
    {"wn_togscrollallt", [](const StepArgs &x) { return wn_togscrollallt(x.w, static_cast<uint8_t>(x.a % 4)); }, 1},
    {"wn_locatevs", [](const StepArgs &x) { return wn_locatevs(x.w, x.t, s16(1 + x.a % 60), s16(1 + x.b % 30)); }, 1},
    {"wn_movetwrel", [](const StepArgs &x) { return wn_movetwrel(x.w, x.t, (x.a % 11) / 10.0, (x.b % 11) / 10.0); }, 1},
    {"wn_movetwabs", [](const StepArgs &x) { return wn_movetwabs(x.w, x.t, s16(x.a % 9 - 4), s16(x.b % 9 - 4)); }, 1},
    {"vs_locatecur", [](const StepArgs &x) { return vs_locatecur(x.w, x.t, s16(1 + x.a % 60), s16(1 + x.b % 30)); }, 1},
    {"vs_putc", [](const StepArgs &x) { return vs_putc(x.w, x.t, s16(1 + x.a % 60), s16(1 + x.b % 30), 15, s16(x.c % 8), s16('A' + x.d % 26)); }, 2},
    {"vs_fillchar", [](const StepArgs &x) {
         // The number a sets both a position and the character: a = 27 gives 1 + 27 % 30 = 28 and
         // 'a' + 27 % 26 = 'b'.
         return vs_fillchar(x.w, x.t, s16(1 + x.a % 30), s16(1 + x.b % 15), s16(1 + x.c % 60),
                            s16(1 + x.d % 30), s16('a' + x.a % 26), 14, s16(x.b % 8));
     }, 1},
    {"vs_insrow", [](const StepArgs &x) { return vs_insrow(x.w, x.t, 1, 1, s16(1 + x.a % 60), s16(1 + x.b % 30), s16(x.c % 3), 7, 1); }, 1},
    {"vs_clrvs", [](const StepArgs &x) { return vs_clrvs(x.w, x.t, s16(x.a % 16), s16(x.b % 8)); }, 1},
    {"vs_drawbox", [](const StepArgs &x) {
         // The type runs from 0 to 5, so the draws include type 0, which draws nothing, the four
         // corner pieces and the whole frame.
         return vs_drawbox(x.w, x.t, s16(1 + x.a % 20), s16(1 + x.b % 10), s16(x.c % 8), s16(x.d % 20),
                           s16(x.a % 6), box1, 11, 0);
     }, 1},
    {"wn_flybox", [](const StepArgs &x) {
         wn_flybox(s16(1 + x.a % 30), s16(1 + x.b % 10), s16(x.c % 8), s16(x.d % 30), s16(1 + x.c % 30),
                   s16(1 + x.d % 10), s16(x.a % 8), s16(x.b % 30), static_cast<uint16_t>(1 + x.a % 5), 0,
                   box2, 14, 1);
         // The result must be spelled as int16_t: a plain 0 would make the lambda return int, and
         // it would no longer convert to the function pointer in Step. The text of this step
         // therefore ends in "-> 0" each time.
         return int16_t{0};
     }, 1},
};

std::vector<Step> joined() {
    std::vector<Step> all(std::begin(kSessionSteps), std::end(kSessionSteps));
    all.insert(all.end(), std::begin(kDrawingSteps), std::end(kDrawingSteps));
    return all;
}

}  // namespace

std::span<const Step> session_steps() { return kSessionSteps; }

std::span<const Step> drawing_session_steps() {
    // Built at the first call and kept for the rest of the program. A local vector would leave the
    // returned span, and the step pointers in drawn steps, dangling.
    static const std::vector<Step> all = joined();
    return all;
}

// Takes nine numbers from `r` for each step, one for the row and eight for the arguments,
// whichever call is chosen. The weights must add up to more than zero, since the sum is used as a
// modulus; an empty table is therefore not allowed.
DrawnStep draw_step(std::mt19937 &r, std::span<const Step> steps) {
    int total = 0;
    for (const Step &s : steps) total += s.weight;
    int pick = static_cast<int>(r() % static_cast<unsigned>(total));
    const Step *chosen = &steps[0];
    for (const Step &s : steps) {
        // Each row owns as many values of pick as its weight. With the session table a pick of 5
        // fails 5 < 3 and becomes 2, fails 2 < 1 and becomes 1, then passes 1 < 2 at wn_openw.
        if (pick < s.weight) {
            chosen = &s;
            break;
        }
        pick -= s.weight;
    }
    StepArgs x;
    // The order of this list fixes which draw goes to which field. Drawing in a loop, not inside
    // an argument list, keeps that order independent of how a compiler evaluates arguments.
    int16_t *fields[] = {&x.w, &x.t, &x.w2, &x.t2, &x.a, &x.b, &x.c, &x.d};
    for (int16_t *f : fields) *f = s16(static_cast<int>(r() % 1000));
    // Handles are reduced after drawing, for example 500 % 7 = 3. Nothing checks that such a
    // window or tile exists, so calls on absent ones belong to the session.
    x.w = s16(x.w % 7);
    x.w2 = s16(x.w2 % 7);
    x.t = s16(x.t % 4);
    x.t2 = s16(x.t2 % 4);
    return {chosen, x};
}

// The text shows the drawn numbers, not the scaled arguments, and lists all eight even where the
// call uses fewer.
std::string run_step(const DrawnStep &drawn) {
    const StepArgs &x = drawn.args;
    int16_t result = drawn.step->call(x);
    return std::string(drawn.step->name) + "(w " + std::to_string(x.w) + ", t " + std::to_string(x.t) +
           ", w2 " + std::to_string(x.w2) + ", t2 " + std::to_string(x.t2) + ", a " + std::to_string(x.a) +
           ", b " + std::to_string(x.b) + ", c " + std::to_string(x.c) + ", d " + std::to_string(x.d) +
           ") -> " + std::to_string(result);
}

std::string random_step(std::mt19937 &r, std::span<const Step> steps) { return run_step(draw_step(r, steps)); }

}  // namespace ts::test
