/*
 * Compares two records field by field and gathers the differences into one GoogleTest message.
 * Both checks hand their fields to a local collector, which ignores equal values and at the end
 * turns what it gathered into success or failure, so one run reports all the listed fields that
 * differ. The lists are written by hand: a field added to a record is compared only once it is
 * added here too.
 */
#include "record_compare.h"

#include <sstream>
#include <string>
#include <type_traits>

namespace ts::test {

namespace {

// Collects "field: expected X, actual Y" lines for the fields that differ.
class Differences {
  public:
    template <typename T>
    void field(const char *name, const T &expected, const T &actual) {
        // Pointers are compared by address, so two names with the same letters stored in different
        // places count as different.
        if (expected == actual) return;
        text_ << "\n  " << name << ": expected " << shown(expected) << ", actual " << shown(actual);
        any_ = true;
    }

    ::testing::AssertionResult result(const char *what) const {
        if (!any_) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " records differ:" << text_.str();
    }

  private:
    template <typename T>
    static std::string shown(const T &value) {
        std::ostringstream out;
        // A uint8_t would be streamed as a character, so it is widened first: 65 shows as "65",
        // not "A". Pointers are shown as addresses, because streaming a char pointer would read
        // the string behind it, which must not happen with null.
        if constexpr (sizeof(T) == 1 && std::is_integral_v<T>)
            out << static_cast<int>(value);
        else if constexpr (std::is_pointer_v<T>)
            out << static_cast<const void *>(value);
        else
            out << value;
        return out.str();
    }

    std::ostringstream text_;
    bool any_ = false;
};

}  // namespace

::testing::AssertionResult same_window(const wdw_rec &e, const wdw_rec &a) {
    Differences d;
    d.field("x", e.x, a.x);
    d.field("y", e.y, a.y);
    d.field("susp_wdw", e.susp_wdw, a.susp_wdw);
    d.field("hidden", e.hidden, a.hidden);
    d.field("border", e.border, a.border);
    d.field("prev_wdw", e.prev_wdw, a.prev_wdw);
    d.field("next_wdw", e.next_wdw, a.next_wdw);
    d.field("first_tile", e.first_tile, a.first_tile);
    d.field("last_tile", e.last_tile, a.last_tile);
    d.field("active_tile", e.active_tile, a.active_tile);
    d.field("width", e.width, a.width);
    d.field("height", e.height, a.height);
    d.field("attr", e.attr, a.attr);
    d.field("box", e.box, a.box);
    d.field("name", e.name, a.name);
    // The temporary string that holds the label, "tiles[0]" for the first slot, lives until the
    // call has returned, and field keeps no pointer to it.
    for (int i = 0; i < TS_MAX_TILES; ++i)
        d.field(("tiles[" + std::to_string(i) + "]").c_str(), e.tiles[i], a.tiles[i]);
    d.field("name_pos", e.name_pos, a.name_pos);
    return d.result("window");
}

::testing::AssertionResult same_tile(const tile_rec &e, const tile_rec &a) {
    Differences d;
    d.field("vs", e.vs, a.vs);
    d.field("name", e.name, a.name);
    d.field("next_tile", e.next_tile, a.next_tile);
    d.field("prev_tile", e.prev_tile, a.prev_tile);
    d.field("scroll_bars", e.scroll_bars, a.scroll_bars);
    d.field("thumbwheels", e.thumbwheels, a.thumbwheels);
    d.field("suspended", e.suspended, a.suspended);
    d.field("attr", e.attr, a.attr);
    d.field("closed", e.closed, a.closed);
    d.field("height", e.height, a.height);
    d.field("vs_rows", e.vs_rows, a.vs_rows);
    d.field("vs_cols", e.vs_cols, a.vs_cols);
    d.field("cur_col", e.cur_col, a.cur_col);
    d.field("cur_row", e.cur_row, a.cur_row);
    d.field("view_col", e.view_col, a.view_col);
    d.field("view_row", e.view_row, a.view_row);
    d.field("row_off", e.row_off, a.row_off);
    d.field("vthumb", e.vthumb, a.vthumb);
    d.field("hthumb", e.hthumb, a.hthumb);
    d.field("name_pos", e.name_pos, a.name_pos);
    return d.result("tile");
}

}  // namespace ts::test
