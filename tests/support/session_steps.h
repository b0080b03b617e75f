// Random calls for long sessions: tables of exported calls with their argument makers, drawn
// from a seeded generator. The leak session runs the window, tile, output, arrangement, copy
// and suspension calls; the composition session adds the calls that mostly change what is
// drawn (names, colours, frames, viewports, thumbwheels, tile swaps and sizes, the exploding
// box). Arguments are drawn before the call, so a seed gives the same calls on every compiler.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>

namespace ts::test {

// The arguments of one call: window handles 0 to 6, tile handles 0 to 3 and numbers 0 to 999
// that each call scales to what it needs.
struct StepArgs {
    int16_t w, t, w2, t2, a, b, c, d;
};

struct Step {
    const char *name;
    int16_t (*call)(const StepArgs &);
    int weight;
};

// The leak session's calls.
std::span<const Step> session_steps();

// The leak session's calls and the drawing calls together.
std::span<const Step> drawing_session_steps();

// One step with its arguments, drawn but not yet run: a session can be kept and replayed.
struct DrawnStep {
    const Step *step;
    StepArgs args;
};

// Draws one step of `steps` and its arguments from `r`.
DrawnStep draw_step(std::mt19937 &r, std::span<const Step> steps);

// Runs a drawn step and returns it as text, with its result.
std::string run_step(const DrawnStep &drawn);

// draw_step, then run_step.
std::string random_step(std::mt19937 &r, std::span<const Step> steps);

}  // namespace ts::test
