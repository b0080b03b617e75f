// The public headers compile alone as C++ and give C linkage and the interface's types.
#include <tessella.h>
#include <tessella_platform.h>

#include <cstdio>
#include <type_traits>

// decltype of a plain name gives its declared type, and is_same_v accepts no conversion, so a
// change of width or signedness stops the compilation.
static_assert(std::is_same_v<decltype(active_wdw), int16_t>);
static_assert(std::is_same_v<decltype(method), uint8_t>);
static_assert(std::is_same_v<decltype(tssemsys), uint32_t>);
// The array bound is part of the type, so a changed length fails here too.
static_assert(std::is_same_v<decltype(buf), uint8_t[1000]>);
static_assert(std::is_same_v<decltype(wdw), wdw_rec *[257]>);
static_assert(std::is_same_v<decltype(box0), char[14]>);
static_assert(std::is_same_v<decltype(default_ed_cmds), uint16_t[19]>);
// The address of a function carries its return type and parameter types, so one comparison covers
// the whole signature.
static_assert(std::is_same_v<decltype(&k_malloc), void *(*)(uint16_t)>);
static_assert(std::is_same_v<decltype(&wn_errorhandler), void (*)(int16_t, int16_t)>);
static_assert(std::is_same_v<decltype(&kb_mouseclicks),
                             int16_t (*)(uint8_t, int16_t, int16_t *, int16_t *)>);
static_assert(std::is_same_v<decltype(&wn_whereon),
                             int16_t (*)(int16_t *, uint8_t *, int16_t *, int16_t *)>);
static_assert(std::is_same_v<decltype(tile_rec::vthumb), double>);

int main() {
    // These calls also make the linker look the functions up by their C names.
    if (ts_use_memory(40, 25, 1) != 0 || v_getmode() != 0) return 1;
    ts_reset();
    std::puts("1 passed, 0 failed");
    return 0;
}
