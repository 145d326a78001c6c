// What each variant of the storage gives storage.cpp: storage_pool.cpp,
// where the pool serves every request, or storage_plain.cpp, where the
// global allocation operator does, for the sanitizer builds. The build
// picks one. Only the storage's sources include this.
#pragma once

#include <cstdint>

struct SAllocStats;

namespace storage_internal {

// The storage's own figures; false, with nothing stored, when it has none.
bool Figures(SAllocStats* stats);
// From now on a request that would make the storage hold more than `limit`
// bytes is refused; INT64_MAX lifts the bound.
void Bound(int64_t limit);
// The bytes the storage holds, and of those the bytes handed out.
int64_t Held();
int64_t InUse();

}  // namespace storage_internal
