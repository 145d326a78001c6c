// The storage as the pool of size classes serves it (storage/block_pool.h).
#include "storage/storage.h"

#include "storage/block_pool.h"
#include "storage/storage_variant.h"

namespace storage_internal {

// Constant-initialised, so that static objects of any source may use it
// before main, and never destroyed, so that they may free into it at exit.
CBlockPool pool;

bool Figures(SAllocStats* stats) {
  const CBlockPool::SStats figures = pool.Stats();
  stats->nInUse = figures.nInUse;
  stats->nHeld = figures.nHeld;
  return true;
}

void Bound(int64_t limit) { pool.SetHeldLimit(limit); }

int64_t Held() { return pool.Stats().nHeld; }

int64_t InUse() { return pool.Stats().nInUse; }

}  // namespace storage_internal
