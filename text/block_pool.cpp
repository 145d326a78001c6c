#include "text/block_pool.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace {

constexpr int64_t kHeaderBytes = 64;
constexpr int64_t kSmallLimit = 8192;
// A new region holds at least this many pages (4 MiB).
constexpr int64_t kRegionPages = 64;
// Regions are far smaller than this; it keeps page counts in 32 bits.
constexpr int64_t kLargestRequest = (int64_t(1) << 30) * 64;

enum : uint8_t { kFree, kSlab, kLarge };

// Size classes: steps of 8 bytes up to 128, then four steps per doubling up
// to 8192. A block's address is a multiple of 8 and of the largest power of
// two that divides its class, so an object of any size that rounds up to
// the class finds the alignment it needs.
int SizeClass(int64_t bytes) {
  if (bytes <= 128) return static_cast<int>((bytes + 7) >> 3) - 1;
  const uint64_t last = static_cast<uint64_t>(bytes - 1);
  const int shift = 61 - __builtin_clzll(last);  // the bit width of last, less 3
  return 16 + (shift - 5) * 4 + static_cast<int>(last >> shift) - 4;
}

constexpr int32_t ClassBytes(int sizeClass) {
  return sizeClass < 16 ? (sizeClass + 1) * 8 : (5 + (sizeClass - 16) % 4) << (5 + (sizeClass - 16) / 4);
}

}  // namespace

struct CBlockPool::SSpan {
  // Links in the list of a size class's slabs with room, or in a bin.
  SSpan* pNext;
  SSpan* pPrev;
  // Slab: freed blocks, each holding the address of the next.
  void* pFree;
  // Slab: the first block never handed out, and the end of the last one.
  char* pBump;
  char* pLimit;
  int32_t nPages;
  // The length of the span just before this one in its region; 0 for the
  // region's first span.
  int32_t nPrevPages;
  // Slab: blocks handed out, and their size.
  int32_t nLive;
  int32_t nBlockBytes;
  uint8_t nKind;
  uint8_t nClass;
  bool bLast;  // the last span of its region
  bool bListed;

  char* Bytes() { return reinterpret_cast<char*>(this); }
  int64_t SizeBytes() const { return nPages * kPageBytes; }
  SSpan* Next() { return reinterpret_cast<SSpan*>(Bytes() + SizeBytes()); }
  SSpan* Prev() { return reinterpret_cast<SSpan*>(Bytes() - nPrevPages * kPageBytes); }
  bool IsRegion() const { return nPrevPages == 0 && bLast; }
  bool HasRoom() const { return pFree != nullptr || pBump < pLimit; }
  static SSpan* Of(void* p) {
    return reinterpret_cast<SSpan*>(reinterpret_cast<uintptr_t>(p) &
                                    ~static_cast<uintptr_t>(kPageBytes - 1));
  }
};

void* CBlockPool::Allocate(int64_t bytes) {
  if (bytes > kSmallLimit) return AllocateLarge(bytes);
  const int sizeClass = SizeClass(bytes);
  SSpan* slab = m_pSlabs[sizeClass];
  if (slab == nullptr) return AllocateFromNewSlab(sizeClass);
  void* block = slab->pFree;
  if (block != nullptr) {
    slab->pFree = *static_cast<void**>(block);
  } else if (slab->pBump < slab->pLimit) {
    block = slab->pBump;
    slab->pBump += slab->nBlockBytes;
  } else {
    // The first slab is used up; the next in the list has room, since a
    // slab that runs out leaves the list the next time it is first.
    UnlistSlab(slab);
    return Allocate(bytes);
  }
  ++slab->nLive;
  m_nInUse += slab->nBlockBytes;
  return block;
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

void CBlockPool::Free(void* p) {
  if (p == nullptr) return;
  SSpan* span = SSpan::Of(p);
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
  // An empty slab that is its class's only one with room stays until the
  // pool trims, so that a block freed and asked for again and again costs
  // no span.
  if (m_pSlabs[slab->nClass] == slab && slab->pNext == nullptr) return;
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
  if (slab->pPrev != nullptr)
    slab->pPrev->pNext = slab->pNext;
  else
    m_pSlabs[slab->nClass] = slab->pNext;
  if (slab->pNext != nullptr) slab->pNext->pPrev = slab->pPrev;
  slab->bListed = false;
}

void CBlockPool::Bin(SSpan* span) {
  SSpan*& first = m_pBins[span->nPages < kBinCount - 1 ? span->nPages : kBinCount - 1];
  span->pPrev = nullptr;
  span->pNext = first;
  if (first != nullptr) first->pPrev = span;
  first = span;
}

void CBlockPool::Unbin(SSpan* span) {
  if (span->pPrev != nullptr)
    span->pPrev->pNext = span->pNext;
  else
    m_pBins[span->nPages < kBinCount - 1 ? span->nPages : kBinCount - 1] = span->pNext;
  if (span->pNext != nullptr) span->pNext->pPrev = span->pPrev;
}

CBlockPool::SSpan* CBlockPool::TakeSpan(int64_t pages) {
  SSpan* span = nullptr;
  for (int64_t bin = pages; bin < kBinCount - 1 && span == nullptr; ++bin) span = m_pBins[bin];
  // The longest spans share the last bin: the shortest that fits.
  if (span == nullptr) {
    for (SSpan* s = m_pBins[kBinCount - 1]; s != nullptr; s = s->pNext) {
      if (s->nPages >= pages && (span == nullptr || s->nPages < span->nPages)) span = s;
    }
  }
  if (span != nullptr) {
    Unbin(span);
  } else {
    span = NewRegion(pages);
    if (span == nullptr) return nullptr;
  }
  m_nIdle -= span->SizeBytes();
  if (span->nPages > pages) {
    SSpan* rest = reinterpret_cast<SSpan*>(span->Bytes() + pages * kPageBytes);
    rest->nKind = kFree;
    rest->nPages = static_cast<int32_t>(span->nPages - pages);
    rest->nPrevPages = static_cast<int32_t>(pages);
    rest->bLast = span->bLast;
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
  void* memory = ::operator new(static_cast<std::size_t>(regionPages * kPageBytes),
                                std::align_val_t(kPageBytes), std::nothrow);
  if (memory == nullptr) return nullptr;
  SSpan* span = static_cast<SSpan*>(memory);
  span->nKind = kFree;
  span->nPages = static_cast<int32_t>(regionPages);
  span->nPrevPages = 0;
  span->bLast = true;
  m_nHeld += span->SizeBytes();
  m_nIdle += span->SizeBytes();
  return span;
}

void CBlockPool::FreeSpan(SSpan* span) {
  span->nKind = kFree;
  m_nIdle += span->SizeBytes();
  if (!span->bLast && span->Next()->nKind == kFree) {
    SSpan* next = span->Next();
    Unbin(next);
    span->nPages += next->nPages;
    span->bLast = next->bLast;
  }
  if (span->nPrevPages > 0 && span->Prev()->nKind == kFree) {
    SSpan* prev = span->Prev();
    Unbin(prev);
    prev->nPages += span->nPages;
    prev->bLast = span->bLast;
    span = prev;
  }
  if (!span->bLast) span->Next()->nPrevPages = span->nPages;
  Bin(span);
}

bool CBlockPool::MayRelease() const {
  return m_nIdle > (m_nInUse > kIdleFloor ? m_nInUse : kIdleFloor);
}

// Every wholly free region is a span of at least kRegionPages pages, so it
// lies in the last bin.
void CBlockPool::TrimIdle() {
  FreeEmptySlabs();
  SSpan* span = m_pBins[kBinCount - 1];
  while (span != nullptr && MayRelease()) {
    SSpan* next = span->pNext;
    if (span->IsRegion()) ReleaseRegion(span);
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
  m_nIdle -= region->SizeBytes();
  m_nHeld -= region->SizeBytes();
  ::operator delete(region, std::align_val_t(kPageBytes));
}

CBlockPool::SStats CBlockPool::Stats() const { return {m_nInUse, m_nHeld}; }

void CBlockPool::ReleaseAll() {
  FreeEmptySlabs();
  for (SSpan*& first : m_pBins) {
    for (SSpan* span = first; span != nullptr;) {
      SSpan* next = span->pNext;
      if (span->IsRegion()) ReleaseRegion(span);
      span = next;
    }
  }
}
