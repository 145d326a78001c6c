#include "storage/block_pool.h"

#include "storage/system_pages.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace {

// A new region holds at least this many pages (4 MiB).
constexpr int64_t kRegionPages = 64;
// Regions are far smaller than this; it keeps page counts in 32 bits.
constexpr int64_t kLargestRequest = (int64_t(1) << 30) * 64;

// Size classes: steps of 8 bytes up to 128, then four steps per doubling up
// to 8192. A block's address is a multiple of 8 and of the largest power of
// two that divides its class, so an object of any size that rounds up to
// the class finds the alignment it needs.
constexpr int32_t ClassBytes(int sizeClass) {
  return sizeClass < 16 ? (sizeClass + 1) * 8
                        : (5 + (sizeClass - 16) % 4) << (5 + (sizeClass - 16) / 4);
}

template <size_t kEntries>
constexpr std::array<uint8_t, kEntries> ClassesOfEighths() {
  std::array<uint8_t, kEntries> classes = {};
  int sizeClass = 0;
  for (size_t eighths = 1; eighths < kEntries; ++eighths) {
    while (ClassBytes(sizeClass) < int32_t(eighths * 8)) ++sizeClass;
    classes[eighths] = static_cast<uint8_t>(sizeClass);
  }
  return classes;
}

}  // namespace

const std::array<uint8_t, CBlockPool::kSmallLimit / 8 + 1> CBlockPool::kClassOfEighths =
    ClassesOfEighths<CBlockPool::kSmallLimit / 8 + 1>();
static_assert(ClassBytes(39) == 8192, "the last size class holds the largest small block");

void* CBlockPool::AllocateSlow(int64_t bytes) {
  if (bytes > kSmallLimit) return AllocateLarge(bytes);
  const int sizeClass = kClassOfEighths[(bytes + 7) >> 3];
  // The first slab is used up; the next in the list has room, since a slab
  // that runs out leaves the list the next time it is first.
  SSpan* slab = m_pSlabs[sizeClass];
  if (slab != nullptr) {
    UnlistSlab(slab);
    if (m_pSlabs[sizeClass] != nullptr) return Allocate(bytes);
  }
  return AllocateFromNewSlab(sizeClass);
}

void* CBlockPool::AllocateFromNewSlab(int sizeClass) {
  static_assert(sizeof(SSpan) <= kHeaderBytes, "a span's header fits before its blocks");
  SSpan* slab = TakeSpan(1);
  if (slab == nullptr) return nullptr;
  const int32_t blockBytes = ClassBytes(sizeClass);
  slab->nKind = kSlab;
  slab->nClass = static_cast<uint8_t>(sizeClass);
  slab->nBlockBytes = blockBytes;
  slab->nLive = 1;
  slab->pFree = nullptr;
  char* first = slab->Bytes() + kHeaderBytes;
  slab->pBump = first + blockBytes;
  slab->pLimit = first + (kPageBytes - kHeaderBytes) / blockBytes * blockBytes;
  slab->bListed = false;
  ListSlab(slab);
  m_nInUse += blockBytes;
  return first;
}

void* CBlockPool::AllocateLarge(int64_t bytes) {
  if (bytes > kLargestRequest) return nullptr;
  SSpan* span = TakeSpan((bytes + kHeaderBytes + kPageBytes - 1) / kPageBytes);
  if (span == nullptr) return nullptr;
  span->nKind = kLarge;
  m_nInUse += span->SizeBytes();
  return span->Bytes() + kHeaderBytes;
}

void CBlockPool::FreeSlow(SSpan* span, void* p) {
  if (span->nKind == kSlab) {
    FreeSlabBlock(span, p);
    return;
  }
  m_nInUse -= span->SizeBytes();
  FreeSpan(span);
  if (MayRelease()) TrimIdle();
}

void CBlockPool::FreeSlabBlock(SSpan* slab, void* block) {
  *static_cast<void**>(block) = slab->pFree;
  slab->pFree = block;
  m_nInUse -= slab->nBlockBytes;
  if (!slab->bListed) ListSlab(slab);
  if (--slab->nLive > 0) return;
  // An empty slab of a common region that is its class's only one with room
  // stays until the pool trims, so that a block freed and asked for again
  // and again costs no span. One in a large block's region goes, lest a
  // block that lives long settle there.
  if (!slab->bBig && m_pSlabs[slab->nClass] == slab && slab->pNext == nullptr) return;
  UnlistSlab(slab);
  FreeSpan(slab);
  if (MayRelease()) TrimIdle();
}

// A slab that gains room goes second, behind the one handing out now.
void CBlockPool::ListSlab(SSpan* slab) {
  SSpan*& first = m_pSlabs[slab->nClass];
  slab->bListed = true;
  if (first == nullptr) {
    slab->pNext = slab->pPrev = nullptr;
    first = slab;
    return;
  }
  slab->pPrev = first;
  slab->pNext = first->pNext;
  if (first->pNext != nullptr) first->pNext->pPrev = slab;
  first->pNext = slab;
}

void CBlockPool::UnlistSlab(SSpan* slab) {
  if (slab->pPrev != nullptr) {
    slab->pPrev->pNext = slab->pNext;
  } else {
    m_pSlabs[slab->nClass] = slab->pNext;
  }
  if (slab->pNext != nullptr) slab->pNext->pPrev = slab->pPrev;
  slab->bListed = false;
}

int CBlockPool::BinOf(const SSpan* span) {
  if (span->bBig) return kBigBin;
  return span->nPages < kLongBin ? span->nPages : kLongBin;
}

void CBlockPool::Bin(SSpan* span) {
  const int bin = BinOf(span);
  SSpan*& first = m_pBins[bin];
  span->pPrev = nullptr;
  span->pNext = first;
  if (first != nullptr) first->pPrev = span;
  first = span;
  if (bin < kLongBin) m_nShortBins |= uint32_t(1) << bin;
}

void CBlockPool::Unbin(SSpan* span) {
  if (span->pPrev != nullptr) {
    span->pPrev->pNext = span->pNext;
  } else {
    const int bin = BinOf(span);
    m_pBins[bin] = span->pNext;
    if (span->pNext == nullptr && bin < kLongBin) m_nShortBins &= ~(uint32_t(1) << bin);
  }
  if (span->pNext != nullptr) span->pNext->pPrev = span->pPrev;
}

CBlockPool::SSpan* CBlockPool::TakeSpan(int64_t pages) {
  SSpan* span = nullptr;
  // The shortest bin with a span long enough, found by its bit; the span
  // freed last in it, whose pages are likeliest still in the cache.
  if (pages < kLongBin) {
    const uint32_t longEnough = m_nShortBins & ~((uint32_t(1) << pages) - 1);
    if (longEnough != 0) span = m_pBins[__builtin_ctz(longEnough)];
  }
  if (span == nullptr) span = ShortestFit(m_pBins[kLongBin], pages);
  if (span == nullptr) span = ShortestFit(m_pBins[kBigBin], pages);
  if (span != nullptr) {
    // The pages taken, and the first page of what is left, must be usable.
    const int64_t used = span->nPages > pages ? pages + 1 : pages;
    if (span->bMayBePurged && !system_pages::Commit(span->Bytes(), used * kPageBytes)) {
      return nullptr;
    }
    Unbin(span);
  } else {
    span = NewRegion(pages);
    if (span == nullptr) return nullptr;
  }
  m_nIdle -= span->SizeBytes();
  const bool purged = span->bPurged;
  const bool mayBePurged = span->bMayBePurged;
  ForgetPurge(span);
  if (span->nPages > pages) {
    SSpan* rest = reinterpret_cast<SSpan*>(span->Bytes() + pages * kPageBytes);
    rest->nKind = kFree;
    rest->nPages = static_cast<int32_t>(span->nPages - pages);
    rest->nPrevPages = static_cast<int32_t>(pages);
    rest->bLast = span->bLast;
    rest->bBig = span->bBig;
    // The rest's first page now holds its header; the pages after it are
    // as they were.
    rest->bPurged = purged;
    rest->bMayBePurged = mayBePurged;
    if (purged) m_nPurged += rest->InteriorBytes();
    if (!rest->bLast) rest->Next()->nPrevPages = rest->nPages;
    span->nPages = static_cast<int32_t>(pages);
    span->bLast = false;
    m_nIdle += rest->SizeBytes();
    Bin(rest);
  }
  return span;
}

CBlockPool::SSpan* CBlockPool::NewRegion(int64_t pages) {
  const int64_t regionPages = pages > kRegionPages ? pages : kRegionPages;
  if (m_nHeld > m_nHeldLimit - regionPages * kPageBytes) return nullptr;
  void* memory = system_pages::Map(regionPages * kPageBytes, kPageBytes);
  if (memory == nullptr) return nullptr;
  SSpan* span = static_cast<SSpan*>(memory);
  span->nKind = kFree;
  span->bPurged = false;
  span->bMayBePurged = false;
  span->nPages = static_cast<int32_t>(regionPages);
  span->nPrevPages = 0;
  span->bLast = true;
  span->bBig = regionPages > kRegionPages;
  m_nHeld += span->SizeBytes();
  m_nIdle += span->SizeBytes();
  return span;
}

// A span merged of purged and used pages counts as not purged: a later purge
// gives back what it holds again.
void CBlockPool::FreeSpan(SSpan* span) {
  span->nKind = kFree;
  span->bPurged = false;
  span->bMayBePurged = false;
  m_nIdle += span->SizeBytes();
  if (!span->bLast && span->Next()->nKind == kFree) {
    SSpan* next = span->Next();
    Unbin(next);
    const bool nextMayBePurged = next->bMayBePurged;
    ForgetPurge(next);
    span->nPages += next->nPages;
    span->bLast = next->bLast;
    span->bMayBePurged = nextMayBePurged;
  }
  if (span->nPrevPages > 0 && span->Prev()->nKind == kFree) {
    SSpan* prev = span->Prev();
    Unbin(prev);
    const bool mayBePurged = prev->bMayBePurged || span->bMayBePurged;
    ForgetPurge(prev);
    prev->nPages += span->nPages;
    prev->bLast = span->bLast;
    prev->bMayBePurged = mayBePurged;
    span = prev;
  }
  if (!span->bLast) span->Next()->nPrevPages = span->nPages;
  Bin(span);
}

bool CBlockPool::MayRelease() const {
  return m_nIdle - m_nPurged > (2 * m_nInUse > kIdleFloor ? 2 * m_nInUse : kIdleFloor);
}

void CBlockPool::ForgetPurge(SSpan* span) {
  if (span->bPurged) m_nPurged -= span->InteriorBytes();
  span->bPurged = false;
  span->bMayBePurged = false;
}

void CBlockPool::Purge(SSpan* span) {
  system_pages::Purge(span->Bytes() + kPageBytes, span->InteriorBytes());
  span->bPurged = true;
  span->bMayBePurged = true;
  m_nPurged += span->InteriorBytes();
}

// The longest spans first, which give back the most for one call.
void CBlockPool::PurgeIdle() {
  for (int bin = kBinCount - 1; bin >= 2; --bin) {
    for (SSpan* span = m_pBins[bin]; span != nullptr; span = span->pNext) {
      if (!MayRelease()) return;
      if (!span->bPurged) Purge(span);
    }
  }
}

CBlockPool::SSpan* CBlockPool::ShortestFit(SSpan* first, int64_t pages) {
  SSpan* fit = nullptr;
  for (SSpan* span = first; span != nullptr; span = span->pNext) {
    if (span->nPages >= pages && (fit == nullptr || span->nPages < fit->nPages)) fit = span;
  }
  return fit;
}

// A wholly free common region is a span of kRegionPages pages, so it lies in
// the long bin. The regions of large blocks go first.
// A region whose pages were given back goes too, since that costs nothing.
void CBlockPool::TrimIdle() {
  FreeEmptySlabs();
  for (int bin : {kBigBin, kLongBin}) ReleaseWholeRegions(bin, true);
  if (MayRelease()) PurgeIdle();
}

void CBlockPool::ReleaseWholeRegions(int bin, bool onlyBeyondTheBound) {
  for (SSpan* span = m_pBins[bin]; span != nullptr;) {
    SSpan* next = span->pNext;
    if (span->IsRegion() && (!onlyBeyondTheBound || span->bPurged || MayRelease())) {
      ReleaseRegion(span);
    }
    span = next;
  }
}

void CBlockPool::FreeEmptySlabs() {
  for (SSpan* slab : m_pSlabs) {
    if (slab != nullptr && slab->nLive == 0) {
      UnlistSlab(slab);
      FreeSpan(slab);
    }
  }
}

void CBlockPool::ReleaseRegion(SSpan* region) {
  Unbin(region);
  ForgetPurge(region);
  m_nIdle -= region->SizeBytes();
  m_nHeld -= region->SizeBytes();
  system_pages::Unmap(region, region->SizeBytes());
}

CBlockPool::SStats CBlockPool::Stats() const { return {m_nInUse, m_nHeld, m_nPurged}; }

void CBlockPool::ReleaseAll() {
  FreeEmptySlabs();
  for (int bin = 0; bin < kBinCount; ++bin) ReleaseWholeRegions(bin, false);
}
