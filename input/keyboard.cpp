// The keyboard functions: the next keystroke as one extended key code, the shift state, and
// the peek that tells whether a keystroke is waiting. They keep no state.
#include "input/keyboard.h"

#include "core/api.h"
#include "platform/platform.h"
#include "tessella.h"
#include "tessella_platform.h"

namespace ts::input {

// Peeks without taking: the status byte of the peeked record is nonzero when a key waits.
bool key_waiting() noexcept {
    platform::KeyInfo key;
    platform::kbd_peek(&key);
    return key.status != 0;
}

}  // namespace ts::input

extern "C" {

// Waits without limit for the next keystroke, takes it and returns scan code x 256 + character.
int16_t kb_getxc(void) {
    TS_ENTRY;
    ts::platform::KeyInfo key;
    ts::platform::kbd_char_in(&key, ts::platform::kWait);
    auto code = static_cast<uint16_t>((key.scan << 8) | key.ch);
    return static_cast<int16_t>(code);  // codes from scan 0x80 up read as negative, bits kept
}

// The keyboard's shift-state word as it stands now, bits passed through unchanged.
int16_t kb_getshift(void) {
    TS_ENTRY;
    ts::platform::KbdInfo info;
    ts::platform::kbd_get_status(&info);
    return static_cast<int16_t>(info.shift);
}

}  // extern "C"

// The keystroke peek, for applications that wait on the keyboard and the mouse at once.
extern "C" int16_t ts_key_waiting(void) {
    TS_ENTRY;
    return ts::input::key_waiting() ? 1 : 0;
}
