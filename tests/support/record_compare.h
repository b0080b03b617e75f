// Field-by-field comparison of window and tile records, so that a failure names every field
// that differs instead of showing two blocks of bytes.
#pragma once

#include <gtest/gtest.h>

#include "tessella.h"

namespace ts::test {

// Success when every field of the two window records is equal (tile pointers included).
::testing::AssertionResult same_window(const wdw_rec &expected, const wdw_rec &actual);

// Success when every field of the two tile records is equal (the vs pointer included).
::testing::AssertionResult same_tile(const tile_rec &expected, const tile_rec &actual);

}  // namespace ts::test
