// The ts_mem_ controls of the memory platform: queueing input on its timelines, setting its
// devices, and reading its screen, cursor, clock and counters. Each does nothing (or reads
// as 0) while another platform is in use.
#include <algorithm>

#include "platform/memory_backend.h"
#include "platform/memory_machine.h"
#include "platform/settings.h"
#include "tessella_platform.h"

namespace mem = ts::platform::memory;

namespace {

// Inserts `item` after every element due no later than it, so equal times keep their order.
template <typename Queue, typename Item, typename Due>
void insert_in_time_order(Queue &queue, const Item &item, Due due) {
    auto at = std::upper_bound(queue.begin(), queue.end(), item,
                               [&](const Item &a, const Item &b) { return due(a) < due(b); });
    queue.insert(at, item);
}

// The machine, or null while the memory platform is not the one in use.
mem::Machine *machine() { return mem::in_use() ? &mem::state() : nullptr; }

// Notes an event queued for `at_ms`; one queued for a time already past counts as happening
// now, so the idle limit runs from the moment it was queued.
void note_event(mem::Machine &m, uint32_t at_ms) {
    m.last_event_at = std::max({m.last_event_at, at_ms, m.clock});
}

}  // namespace

extern "C" {

const uint8_t *ts_mem_cells(void) { return machine() ? mem::cells() : nullptr; }

void ts_mem_cursor(int16_t *col, int16_t *row, int16_t *first, int16_t *last, int16_t *attr) {
    if (machine()) {
        mem::cursor(col, row, first, last, attr);
        return;
    }
    for (int16_t *out : {col, row, first, last, attr})
        if (out) *out = 0;
}

void ts_mem_key(uint16_t code, uint32_t at_ms) {
    mem::Machine *m = machine();
    if (!m) return;
    insert_in_time_order(m->keys, mem::TimedKey{code, at_ms},
                         [](const mem::TimedKey &k) { return k.at; });
    note_event(*m, at_ms);
}

void ts_mem_mouse(uint16_t fs, uint32_t at_ms, uint16_t row, uint16_t col) {
    mem::Machine *m = machine();
    if (!m) return;
    insert_in_time_order(m->mouse, ts::platform::MouseEvent{fs, at_ms, row, col},
                         [](const ts::platform::MouseEvent &e) { return e.time; });
    note_event(*m, at_ms);
}

void ts_mem_wheel(int16_t dx, int16_t dy, uint16_t row, uint16_t col, uint32_t at_ms) {
    mem::Machine *m = machine();
    if (!m) return;
    insert_in_time_order(m->wheel, mem::TimedWheel{dx, dy, row, col, at_ms},
                         [](const mem::TimedWheel &w) { return w.at; });
    note_event(*m, at_ms);
}

void ts_mem_set_mouse(int16_t present) {
    if (mem::Machine *m = machine()) m->mouse_present = present != 0;
}

void ts_mem_set_shift(uint16_t state) {
    if (mem::Machine *m = machine()) m->shift = state;
}

void ts_mem_set_protected(int16_t on) {
    if (mem::Machine *m = machine()) m->protected_mode = on != 0;
}

uint32_t ts_mem_clock(void) { return machine() ? machine()->clock : 0; }

uint32_t ts_mem_slept(void) { return machine() ? machine()->slept : 0; }

uint16_t ts_mem_sleeps(void) { return machine() ? machine()->sleeps : 0; }

int16_t ts_mem_pointer(int16_t *row, int16_t *col) {
    mem::Machine *m = machine();
    if (row) *row = m ? static_cast<int16_t>(m->pointer_row) : 0;
    if (col) *col = m ? static_cast<int16_t>(m->pointer_col) : 0;
    return m && m->pointer_shown ? 1 : 0;
}

int16_t ts_mem_sem_created(void) { return machine() ? machine()->sem_created : 0; }

int16_t ts_mem_sem_cleared(void) { return machine() ? machine()->sem_cleared : 0; }

uint16_t ts_mem_underflows(void) { return machine() ? machine()->underflows : 0; }

// The screen changes size as a terminal's window would: the cells that fit stay, the library
// is told through take_resize and, when it asked to hear of resizes, by the resize key queued
// now, behind the keystrokes already due.
int16_t ts_mem_resize(int16_t columns, int16_t rows) {
    mem::Machine *m = machine();
    if (!m || columns < 1 || rows < 1) return -3;
    int16_t result = mem::resize(static_cast<uint16_t>(columns), static_cast<uint16_t>(rows));
    if (result != 0) return result;
    m->resized = true;
    if (ts::platform::resize_wakes()) {
        insert_in_time_order(m->keys, mem::TimedKey{ts::platform::kResizeKey, m->clock},
                             [](const mem::TimedKey &k) { return k.at; });
        note_event(*m, m->clock);
    }
    return 0;
}

}  // extern "C"
