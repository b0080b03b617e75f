// The keyboard functions: the next keystroke as one extended key code, the shift state, and
// the peek that tells whether a keystroke is waiting. They keep no state.
#include "input/keyboard.h"

#include "input/resize_events.h"

#include "core/api.h"
#include "platform/platform.h"
#include "tessella.h"
#include "tessella_platform.h"

namespace ts::input {

// Peeks without taking: the status byte of the peeked record is nonzero when a key waits.
// The resize key is taken out of the queue and handled here; an owed TS_KEY_RESIZE waits too.
bool key_waiting() noexcept {
    for (;;) {
        if (resize_key_due()) return true;
        platform::KeyInfo key;
        platform::kbd_peek(&key);
        if (!is_resize_key(key)) return key.status != 0;
        platform::kbd_char_in(&key, platform::kNoWait);
        on_resize_key();
    }
}

}  // namespace ts::input

extern "C" {

// Waits without limit for the next keystroke, takes it and returns scan code x 256 + character.
// The backend's resize key is handled, not returned; TS_KEY_RESIZE comes out instead when the
// program asked for it.
int16_t kb_getxc(void) {
    TS_ENTRY;
    for (;;) {
        if (ts::input::take_resize_key()) return static_cast<int16_t>(TS_KEY_RESIZE);
        ts::platform::KeyInfo key;
        ts::platform::kbd_char_in(&key, ts::platform::kWait);
        if (ts::input::is_resize_key(key)) {
            ts::input::on_resize_key();
            continue;
        }
        auto code = static_cast<uint16_t>((key.scan << 8) | key.ch);
        return static_cast<int16_t>(code);  // codes from scan 0x80 up read as negative, bits kept
    }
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
