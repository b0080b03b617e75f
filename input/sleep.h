// The library's one way to pause: used by the click detector and the exploding box.
#pragma once

#include <cstdint>

namespace ts::input {

// Suspends the caller for `ms` milliseconds through the system's sleep service.
void sleep_ms(uint32_t ms) noexcept;

}  // namespace ts::input
