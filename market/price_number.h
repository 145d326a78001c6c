// The number syntax of the price file, the same for every user and regional
// setting: the C library's conversions follow the process locale (which the
// GUI toolkit sets from the environment), so these never call them.
#pragma once

#include <cstdint>

namespace price_number {

// Leading white space (space, TAB, LF, VT, FF, CR), an optional sign and
// decimal digits; conversion stops at the first other byte. No digits gives
// 0; a value outside the 32-bit range saturates at its nearest end.
int32_t ParseInteger(const char* text);

// Leading white space, an optional sign, digits with at most one "." among
// them, and an optional exponent ("e" or "E", optional sign, digits): the
// longest such beginning is read, the rest ignored. No digits gives 0; the
// decimal point is always "." and a comma ends the number. Hexadecimal and
// the words for infinity and not-a-number are not numbers here (they read
// as the digits before them, or 0). A magnitude too large for a double
// gives an infinity of its sign, one too small a zero of its sign.
double ParseDecimal(const char* text);

}  // namespace price_number
