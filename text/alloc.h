#pragma once

#include "storage/storage.h"

#include <cstdint>

// All storage of the text library comes from here, so that an exhausted heap
// is reported as a null result instead of an exception. The storage room
// serves the requests (storage/storage.h).

// Returns `count` bytes of uninitialised storage, or null when `count` < 1 or
// the allocation fails.
inline void* AllocBytes(int64_t count) { return TakeStorage(count); }

// Releases storage obtained from AllocBytes; null is ignored.
inline void FreeBytes(void* p) { ReturnStorage(p); }
