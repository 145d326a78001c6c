// Helpers of the open-file dialog that backends share with the core.
// Not part of the Win32 API; only the layer itself includes this.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "win32/win32.h"

namespace w32 {

// The block's filter list, pairs of NUL-terminated strings (display text,
// then patterns separated by ';') closed by an empty string, as (display,
// patterns) pairs in order: the filter at index i is nFilterIndex i + 1.
// A display text without a pattern before the closing empty string is
// dropped. Null gives an empty list.
std::vector<std::pair<std::string, std::string>> ParseFilters(const char* filters);

// The file name box's initial text: lpstrFile's content up to its first
// NUL, never reading past nMaxFile bytes. Empty without a buffer.
std::string InitialFileName(const OPENFILENAMEA& ofn);

}  // namespace w32
