// The pause shared by the click detector and the exploding box.
#include "input/sleep.h"

#include "platform/platform.h"

namespace ts::input {

// Hands the pause to the platform, which on the memory backend only moves its clock.
void sleep_ms(uint32_t ms) noexcept { platform::dos_sleep(ms); }

}  // namespace ts::input
