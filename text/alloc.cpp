/*
 * Passes byte requests and releases straight through, keeping no state between calls.
 */
#include "text/alloc.h"

void* AllocBytes(int64_t count) { return TakeStorage(count); }

void FreeBytes(void* p) { ReturnStorage(p); }
