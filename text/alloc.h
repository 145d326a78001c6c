#pragma once

#include <cstdint>

// All storage of the text library comes from here, so that an exhausted heap
// is reported as a null result instead of an exception.

// Returns `count` bytes of uninitialised storage, or null when `count` < 1 or
// the allocation fails.
void* AllocBytes(int64_t count);

// Releases storage obtained from AllocBytes; null is ignored.
void FreeBytes(void* p);

// For tests only: makes the nth call of AllocBytes from now on fail (1 is the
// next call), once. 0 disarms it.
void SetAllocFailureHook(int32_t nth);
