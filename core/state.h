// Private state of the library core: what wn_init sets besides the exported variables, and
// the functions that put the library back to its state at load (ts_reset).
#pragma once

#include <cstdint>

namespace ts::core {

// Set once wn_init has run to its end; cleared by ts_reset.
inline bool started = false;

// How many times wn_init has run to its end: caches derived from the windows (the
// compositor's ownership map) start afresh when it changes.
inline uint32_t starts = 0;

// Machine mode found at start-up: 0 real mode, 1 protected mode.
inline uint16_t machine_mode = 0;

// Puts every exported variable back to its initial value. Frees nothing.
void reset_variables() noexcept;

// Frees every window, tile, virtual screen, saved block and screen array the library holds.
void free_everything() noexcept;

// Puts the exported variables, the start-up state and the heap's fault countdown back to
// their state at load. Frees nothing.
void reset_core_state() noexcept;

}  // namespace ts::core
