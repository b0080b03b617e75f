// The operations an error is reported under. Each value is the index of the operation's name
// in the error reporter's name table (counted from 1), so a value and its name cannot drift
// apart: errors.cpp checks that the table has exactly one name per operation.
#pragma once

#include <cstdint>

namespace ts::core {

enum class Op : int16_t {
    delt = 1,
    actt,
    updatew,
    updatet,
    closet,
    openw,
    flybox,
    delw,
    freeze,
    defrost,
    init,
    suspw,
    actw,
    redraw,
    draww,
    movew,
    locatew,
    zoomw,
    createw,
    createt,
    suspt,
    opent,
    scrollvs,
    sizet,
    namew,
    namet,
    chgbord,
    closew,
    hidew,
    swapt,
    togborder,
    restorescr,
    savescr,
    locatevs,
    moverng,
    chgbordrng,
    sizerng,
    chgcolor,
    chgcolorrng,
    togbordrng,
    insrow,
    delcolumn,
    inscolumn,
    delrow,
    fillchar,
    puts,
    locatecur,
    printf,
    putc,
    gets,
    fillattr,
    smode,
    togscroll,
    togscrollrng,
    edlin,
    copyw,
    copyt,
    swapw,
    openrelt,
    openabst,
};

// The number of operations, the last one's index.
inline constexpr int16_t kOperationCount = static_cast<int16_t>(Op::openabst);

// The index the error reporter takes for `op`.
constexpr int16_t index_of(Op op) noexcept { return static_cast<int16_t>(op); }

}  // namespace ts::core
