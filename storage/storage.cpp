#include "storage/storage.h"

#include "storage/block_pool.h"

#include <cstddef>
#include <new>

namespace {

bool (*failureCheck)() = nullptr;
int32_t callsUntilFailure = 0;

bool CountdownFires() {
  if (--callsUntilFailure > 0) return false;
  failureCheck = nullptr;
  return true;
}

#ifdef QUORVANE_PLAIN_STORAGE
void* Obtain(int64_t count) {
  if (static_cast<uint64_t>(count) > PTRDIFF_MAX) return nullptr;
  return ::operator new(static_cast<std::size_t>(count), std::nothrow);
}
void Release(void* p) { ::operator delete(p); }
bool Figures(SAllocStats*) { return false; }
#else
// Constant-initialised, so that static objects of any source may use it
// before main, and never destroyed, so that they may free into it at exit.
CBlockPool pool;
void* Obtain(int64_t count) { return pool.Allocate(count); }
void Release(void* p) { pool.Free(p); }
bool Figures(SAllocStats* stats) {
  const CBlockPool::SStats figures = pool.Stats();
  stats->nInUse = figures.nInUse;
  stats->nHeld = figures.nHeld;
  return true;
}
#endif

}  // namespace

void* TakeStorage(int64_t count) {
  if (count < 1) return nullptr;
  if (failureCheck != nullptr && failureCheck()) return nullptr;
  return Obtain(count);
}

void ReturnStorage(void* p) { Release(p); }

bool GetAllocStats(SAllocStats* stats) {
  if (stats == nullptr) return false;
  return Figures(stats);
}

void SetAllocFailureHook(int32_t nth) {
  callsUntilFailure = nth < 0 ? 0 : nth;
  failureCheck = callsUntilFailure > 0 ? &CountdownFires : nullptr;
}

void SetAllocFailureCheck(bool (*check)()) {
  callsUntilFailure = 0;
  failureCheck = check;
}
