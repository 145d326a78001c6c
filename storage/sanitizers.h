// Whether the program runs under AddressSanitizer, whose allocator and shadow
// memory change what a test can measure and how long it takes.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_ASAN 1
#endif
#endif
