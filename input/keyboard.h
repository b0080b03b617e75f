// Internal keyboard helper shared by the line editor and the click detector.
#pragma once

namespace ts::input {

// Whether a keystroke is waiting on the default keyboard; the keystroke stays queued, so the
// next kb_getxc returns it.
bool key_waiting() noexcept;

}  // namespace ts::input
