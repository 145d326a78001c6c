#include "storage/storage.h"

#include "storage/available_memory.h"
#include "storage/block_pool.h"
#include "storage/sanitizers.h"

#include <cstddef>
#include <new>

namespace storage_internal {

bool (*failureCheck)() = nullptr;

#ifndef QUORVANE_PLAIN_STORAGE
// Constant-initialised, so that static objects of any source may use it
// before main, and never destroyed, so that they may free into it at exit.
CBlockPool pool;
#endif

}  // namespace storage_internal

namespace {

using storage_internal::failureCheck;

int32_t callsUntilFailure = 0;

bool CountdownFires() {
  if (--callsUntilFailure > 0) return false;
  failureCheck = nullptr;
  return true;
}

// The bound of the budget in force: the bytes the storage may hold;
// INT64_MAX when no budget is in force.
int64_t heldLimit = INT64_MAX;

#ifdef QUORVANE_PLAIN_STORAGE
// Every block is the global allocation operator's own, and the budget
// weighs the sanitizer's figure of the bytes allocated, where there is one.
int64_t Weighed() {
#ifdef QUORVANE_ASAN
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  return 0;
#endif
}
bool Figures(SAllocStats*) { return false; }
void Bound(int64_t limit) { heldLimit = limit; }
int64_t Held() { return Weighed(); }
int64_t InUse() { return Weighed(); }
#else
using storage_internal::pool;
bool Figures(SAllocStats* stats) {
  const CBlockPool::SStats figures = pool.Stats();
  stats->nInUse = figures.nInUse;
  stats->nHeld = figures.nHeld;
  return true;
}
void Bound(int64_t limit) {
  heldLimit = limit;
  pool.SetHeldLimit(limit);
}
int64_t Held() { return pool.Stats().nHeld; }
int64_t InUse() { return pool.Stats().nInUse; }
#endif

}  // namespace

#ifdef QUORVANE_PLAIN_STORAGE
void* storage_internal::TakePlain(int64_t count) {
  if (static_cast<uint64_t>(count) > PTRDIFF_MAX) return nullptr;
  if (heldLimit != INT64_MAX && Weighed() > heldLimit - count) return nullptr;
  return ::operator new(static_cast<std::size_t>(count), std::nothrow);
}

void storage_internal::ReturnPlain(void* p) { ::operator delete(p); }
#endif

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

CStorageBudget::CStorageBudget() : m_nOuterLimit(heldLimit) {
  const int64_t available = AvailableMemory();
  const int64_t held = Held();
  // Three quarters, computed so that no figure can overflow.
  const int64_t share = available / 4 * 3 + available % 4 * 3 / 4;
  const int64_t limit = share < INT64_MAX - held ? held + share : INT64_MAX;
  Bound(limit < m_nOuterLimit ? limit : m_nOuterLimit);
}

CStorageBudget::~CStorageBudget() { Bound(m_nOuterLimit); }

bool CStorageBudget::Allows(int64_t bytes) const {
  return bytes >= 0 && bytes <= heldLimit - InUse();
}
