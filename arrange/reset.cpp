// ts_reset: frees everything the library holds and puts it back to its state at load, so
// that tests start from scratch and a program can end its use of the library. It lives where
// the layers meet, as it calls the reset of each one in turn.
#include "arrange/zoom.h"
#include "core/state.h"
#include "input/mouse_state.h"
#include "input/resize_events.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "vscreen/run_buffer.h"
#include "tessella_platform.h"

extern "C" void ts_reset(void) {
    ts::platform::close_session();
    ts::core::free_everything();
    ts::vscreen::release_run_buffer();
    ts::core::reset_core_state();
    ts::input::reset_mouse_state();
    ts::input::reset_resize_events();
    ts::arrange::reset_zoom_state();
    ts::platform::settings = ts::platform::Settings{};
    ts::platform::unselect();
}
