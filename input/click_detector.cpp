// kb_mouseclicks, the click detector: turns the mouse events of one wait into one of six
// results (nothing, double click, single click, press, release, drag). Its memory between
// calls, the pending result and the last reported position, lives in mouse_state.
//
// Time is counted in steps of 56 ms: the idle wait sleeps one step at a time, and the time
// from the first event of the call to a press or release is measured in whole steps. Both are
// held against the countdown, timeout / 5 steps, which starts afresh at every event read.
#include <array>
#include <cstdint>

#include "core/api.h"
#include "input/keyboard.h"
#include "input/mouse_internal.h"
#include "input/sleep.h"
#include "platform/platform.h"
#include "tessella_platform.h"

namespace ts::input {

namespace {

enum ClickResult : int16_t {
    kNothing = 0,
    kDoubleClick = 1,
    kSingleClick = 2,
    kPress = 3,
    kRelease = 4,
    kDrag = 5,
};

constexpr uint32_t kStepMs = 56;
constexpr int32_t kTimeoutPerStep = 5;
// State bits an event read ignores: "moved, no button down" and the whole high byte.
constexpr uint16_t kIgnoredBits = 0xFF00 | kMovedNoButton;

// The final decision, tried in order: whether time passed between the events (elapsed not 0),
// the press and release counts, the result, and the result kept for the next call.
enum class Timing { on_time, late, any };

struct Rule {
    Timing timing;
    unsigned presses;
    unsigned releases;
    int16_t result;
    int16_t pending;
};

constexpr std::array<Rule, 5> kFinalRules = {{
    {Timing::on_time, 1, 1, kSingleClick, kNothing},
    {Timing::late, 2, 2, kSingleClick, kSingleClick},  // two clicks too far apart
    {Timing::late, 2, 1, kSingleClick, kPress},        // a click, then a press too late for it
    {Timing::any, 1, 0, kPress, kNothing},
    {Timing::any, 0, 1, kRelease, kNothing},
}};

// The state bits of the buttons selected in `buttons`, taken from `per_button`.
uint16_t selected_bits(uint8_t buttons, const std::array<uint16_t, kButtons> &per_button) noexcept {
    uint16_t bits = 0;
    for (int b = 0; b < kButtons; ++b)
        if (buttons & mask_bit(b)) bits |= per_button[b];
    return bits;
}

// What ends a wait at once: a waiting key, and, when the program asked for it, a waiting
// notch of the wheel.
bool wake_waiting() noexcept {
    return key_waiting() || (mouse_state.wheel_wakes && wheel_waiting());
}

// One call of the detector: its locals, and the steps of its loop as methods.
class ClickDetector {
  public:
    ClickDetector(uint8_t buttons, int16_t timeout, int16_t *col, int16_t *row) noexcept
        : down_bits_(selected_bits(buttons, kDownBits)),
          move_bits_(selected_bits(buttons, kMoveBits)),
          full_countdown_(static_cast<int32_t>(timeout) / kTimeoutPerStep),  // toward zero
          countdown_(full_countdown_),
          col_(col),
          row_(row) {}

    // Runs the whole detection and returns the click result.
    int16_t run() noexcept {
        if (mouse_state.pending != kNothing) return deliver_pending();
        if (!mouse_state.opened) return kNothing;
        for (;;) {
            if (wake_waiting()) return kNothing;
            uint16_t events = 0;
            if (!wait_for_events(events)) return kNothing;
            if (events != 0 && read_event()) return kDrag;
            switch (weigh_time()) {
                case Verdict::double_click: return kDoubleClick;
                case Verdict::keep_waiting: continue;
                case Verdict::decide_now: return final_decision();
            }
        }
    }

  private:
    enum class Verdict { keep_waiting, double_click, decide_now };

    // Hands out the result kept by the last call, with the position it reported.
    int16_t deliver_pending() noexcept {
        write_position(mouse_state.last_col, mouse_state.last_row);
        int16_t result = mouse_state.pending;
        mouse_state.pending = kNothing;
        return result;
    }

    // Sleeps one step at a time while the queue is empty and the countdown lasts; `events` is
    // the last count of queued events. False when a keystroke (or a waking notch) arrived.
    bool wait_for_events(uint16_t &events) noexcept {
        events = queued_events();
        while (events == 0 && countdown_ != 0) {
            sleep_ms(kStepMs);
            events = queued_events();
            --countdown_;
            if (wake_waiting()) return false;
        }
        return true;
    }

    // Takes the oldest event and counts it as a press or a release; true when it is a drag,
    // which ends the call.
    bool read_event() noexcept {
        countdown_ = full_countdown_;
        platform::MouseEvent event;
        platform::mou_read_event_que(&event, platform::kNoWait, mouse_state.handle);
        if (start_time_ == 0) start_time_ = event.time;  // 0 stands for "not taken yet"
        auto fs = static_cast<uint16_t>(event.fs & ~kIgnoredBits);
        if ((fs & move_bits_) == move_bits_) {  // always so when no button is selected
            report(event);
            return true;
        }
        if ((fs & down_bits_) == down_bits_) {
            measure(event);
            report(event);
            ++presses_;
        }
        if (fs == 0) {  // a release, or a move with no button down
            measure(event);
            report(event);
            ++releases_;
        }
        return false;
    }

    // Whole steps from the call's first event to this one, in unsigned 32-bit arithmetic.
    void measure(const platform::MouseEvent &event) noexcept {
        elapsed_ = (event.time - start_time_) / kStepMs;
    }

    // Writes the event's position to the caller and remembers it for a pending result.
    void report(const platform::MouseEvent &event) noexcept {
        mouse_state.last_col = static_cast<int16_t>(event.col);
        mouse_state.last_row = static_cast<int16_t>(event.row);
        mouse_state.reported = true;
        write_position(mouse_state.last_col, mouse_state.last_row);
    }

    // Stores a position through the caller's pointers, skipping a null one.
    void write_position(int16_t col, int16_t row) const noexcept {
        if (col_) *col_ = col;
        if (row_) *row_ = row;
    }

    // Holds the countdown against the elapsed steps: a pair of clicks in time ends the call,
    // time left keeps the wait going, otherwise the final decision is due.
    Verdict weigh_time() noexcept {
        // Unsigned on purpose: a negative countdown (timeout -5 or less) reads as very large,
        // so it is always at least the elapsed steps.
        if (static_cast<uint32_t>(countdown_) >= elapsed_) {
            elapsed_ = 0;
            if (presses_ == 2 && releases_ == 2) return Verdict::double_click;
            // Signed: a negative countdown ends the call after its one event.
            if (countdown_ > 0) return Verdict::keep_waiting;
        }
        return Verdict::decide_now;
    }

    // The first rule that fits the counts and the elapsed steps gives the result and what to
    // keep for the next call; when none fits, 0.
    int16_t final_decision() noexcept {
        Timing timing = elapsed_ == 0 ? Timing::on_time : Timing::late;
        for (const Rule &rule : kFinalRules) {
            if (rule.timing != Timing::any && rule.timing != timing) continue;
            if (rule.presses != presses_ || rule.releases != releases_) continue;
            mouse_state.pending = rule.pending;
            return rule.result;
        }
        return kNothing;
    }

    // The number of events waiting in the queue.
    static uint16_t queued_events() noexcept {
        uint16_t events = 0;
        platform::mou_get_num_que_el(&events, mouse_state.handle);
        return events;
    }

    const uint16_t down_bits_;       // down bits of the selected buttons
    const uint16_t move_bits_;       // move-with-button bits of the selected buttons
    const int32_t full_countdown_;   // timeout / 5 steps
    int32_t countdown_;              // steps left to wait
    uint32_t elapsed_ = 0;           // steps from the first event to the last press or release
    uint32_t start_time_ = 0;        // time stamp of the call's first event
    unsigned presses_ = 0;
    unsigned releases_ = 0;
    int16_t *const col_;
    int16_t *const row_;
};

}  // namespace

}  // namespace ts::input

extern "C" {

// Waits for mouse events and reports the click they make (0 to 5) and where it happened.
int16_t kb_mouseclicks(uint8_t buttons, int16_t timeout, int16_t *col, int16_t *row) {
    TS_ENTRY;
    return ts::input::ClickDetector(buttons, timeout, col, row).run();
}

}  // extern "C"

// The position the click detector last reported, also to the line editor, whose click away
// from the field ends the edit with its position out of the caller's reach otherwise.
extern "C" int16_t ts_mouse_last_position(int16_t *col, int16_t *row) {
    TS_ENTRY;
    using ts::input::mouse_state;
    if (col) *col = mouse_state.reported ? mouse_state.last_col : 0;
    if (row) *row = mouse_state.reported ? mouse_state.last_row : 0;
    return mouse_state.reported ? 1 : 0;
}
