// The storage's failure hooks, figures and budgets, whichever variant
// serves the requests (storage/storage_variant.h).
#include "storage/storage.h"

#include "storage/available_memory.h"
#include "storage/storage_variant.h"

namespace storage_internal {

bool (*failureCheck)() = nullptr;

}  // namespace storage_internal

namespace {

using storage_internal::failureCheck;

// The bound of the budget in force: the bytes the storage may hold;
// INT64_MAX when no budget is in force.
int64_t heldLimit = INT64_MAX;

void Bound(int64_t limit) {
  heldLimit = limit;
  storage_internal::Bound(limit);
}

}  // namespace

bool GetAllocStats(SAllocStats* stats) {
  if (stats == nullptr) return false;
  return storage_internal::Figures(stats);
}

void SetAllocFailureCheck(bool (*check)()) { failureCheck = check; }

CStorageBudget::CStorageBudget() : m_nOuterLimit(heldLimit) {
  const int64_t available = AvailableMemory();
  const int64_t held = storage_internal::Held();
  // Three quarters, computed so that no figure can overflow.
  const int64_t share = available / 4 * 3 + available % 4 * 3 / 4;
  const int64_t limit = share < INT64_MAX - held ? held + share : INT64_MAX;
  Bound(limit < m_nOuterLimit ? limit : m_nOuterLimit);
}

CStorageBudget::~CStorageBudget() { Bound(m_nOuterLimit); }

bool CStorageBudget::Allows(int64_t bytes) const {
  return bytes >= 0 && bytes <= heldLimit - storage_internal::InUse();
}
