// Whether the program runs under AddressSanitizer, whose allocator stands in
// for every other and whose shadow memory changes what can be measured and
// how long it takes: the storage weighs its budgets by the sanitizer's
// figure then, and tests that measure memory or time allow for it.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_ASAN 1
#endif
#endif

#ifdef QUORVANE_ASAN
// The bytes the sanitizer's allocator has handed out and not had back;
// declared here, since GCC ships the runtime without its interface headers.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
