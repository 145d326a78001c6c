#include "text/alloc.h"

#include <cstddef>
#include <new>

namespace {

int32_t callsUntilFailure = 0;

bool FailureHookFires() {
  if (callsUntilFailure == 0) return false;
  return --callsUntilFailure == 0;
}

}  // namespace

void* AllocBytes(int64_t count) {
  if (count < 1) return nullptr;
  if (FailureHookFires()) return nullptr;
  if (static_cast<uint64_t>(count) > PTRDIFF_MAX) return nullptr;
  return ::operator new(static_cast<std::size_t>(count), std::nothrow);
}

void FreeBytes(void* p) { ::operator delete(p); }

void SetAllocFailureHook(int32_t nth) { callsUntilFailure = nth < 0 ? 0 : nth; }
