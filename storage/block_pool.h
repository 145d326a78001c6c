#pragma once

#include <array>
#include <cstdint>

// Storage for many small blocks and a few large ones, for one thread.
//
// The pool takes regions of 64 KiB pages from the system
// (storage/system_pages.h) and cuts them into spans of whole pages. A span
// is free, a slab of equal blocks of one size class (8 to 8192 bytes), or
// one large block.
// Every span starts with its header, and every block starts in the first
// page of its span, so the header of any block is found by rounding its
// address down to the page: Free needs no size.
//
// Regions are 4 MiB, or as large as a larger block needs, mapped from the
// system directly. A freed span merges with the free spans beside it and
// serves the next request of any kind, so that the pages of a text that was
// let go hold the strings made next; small requests go to the common
// regions first, so that what lives long does not keep the large regions
// from going back. Once the free spans would hold more than twice the bytes
// in use, or kIdleFloor if that is more, a region that became wholly free
// goes back to the system, and then the pages of the other free spans do
// (their address space stays, for the spans they join): the same work done
// again finds its storage, and after a large file is replaced by a small
// one the pool's memory is little beyond the floor and what the small one
// uses, though a few blocks that live long still sit in large regions.
class CBlockPool {
 public:
  struct SStats {
    // Bytes handed out: small blocks at their size class, large blocks in
    // whole pages.
    int64_t nInUse;
    // Bytes taken from the system and not given back.
    int64_t nHeld;
    // Of those, the bytes of free spans whose memory went back to the
    // system, their address space kept.
    int64_t nPurged;
  };

  // A page; also the alignment of every region.
  static constexpr int64_t kPageBytes = int64_t(64) << 10;
  // Free spans up to this many bytes stay however little is in use.
  static constexpr int64_t kIdleFloor = int64_t(4) << 20;

  constexpr CBlockPool() = default;
  CBlockPool(const CBlockPool&) = delete;
  CBlockPool& operator=(const CBlockPool&) = delete;

  // At least `bytes` bytes (1 or more), aligned to 8, and to 16 for a
  // multiple of 16; null when the system has no more storage.
  void* Allocate(int64_t bytes);
  // A block from this pool's Allocate; null is ignored.
  void Free(void* p);
  SStats Stats() const;
  // From now on no region is taken that would make the pool hold more than
  // `bytes` bytes; INT64_MAX lifts the bound. What the pool holds already
  // stays.
  void SetHeldLimit(int64_t bytes) { m_nHeldLimit = bytes; }
  // Gives every region back to the system; only once every block is
  // freed. The pool has no destructor: the program's pool outlives every
  // static object that gives storage back at exit.
  void ReleaseAll();

 private:
  static constexpr int64_t kHeaderBytes = 64;
  static constexpr int64_t kSmallLimit = 8192;
  static constexpr int kClassCount = 40;
  enum : uint8_t { kFree, kSlab, kLarge };

  // The header at the start of every span.
  struct SSpan {
    // Links in the list of a size class's slabs with room, or in a bin.
    SSpan* pNext;
    SSpan* pPrev;
    // Slab: freed blocks, each holding the address of the next.
    void* pFree;
    // Slab: the first block never handed out, and the end of the last one.
    char* pBump;
    char* pLimit;
    int32_t nPages;
    // The length of the span just before this one in its region; 0 for
    // the region's first span.
    int32_t nPrevPages;
    // Slab: blocks handed out, and their size.
    int32_t nLive;
    int32_t nBlockBytes;
    uint8_t nKind;
    uint8_t nClass;
    bool bLast;  // the last span of its region
    bool bListed;
    // Of a region made for a block larger than a common region.
    bool bBig;
    // Free: every page but the first was given back to the system.
    bool bPurged;
    // Some pages but the first may have been given back (a purged span, or
    // one merged with a purged one): they are committed before use.
    bool bMayBePurged;

    char* Bytes() { return reinterpret_cast<char*>(this); }
    int64_t SizeBytes() const { return nPages * kPageBytes; }
    // The bytes after the first page, which a purge gives back.
    int64_t InteriorBytes() const { return (nPages - 1) * kPageBytes; }
    SSpan* Next() { return reinterpret_cast<SSpan*>(Bytes() + SizeBytes()); }
    SSpan* Prev() { return reinterpret_cast<SSpan*>(Bytes() - nPrevPages * kPageBytes); }
    bool IsRegion() const { return nPrevPages == 0 && bLast; }
    static SSpan* Of(void* p) {
      return reinterpret_cast<SSpan*>(reinterpret_cast<uintptr_t>(p) &
                                      ~static_cast<uintptr_t>(kPageBytes - 1));
    }
  };

  // The size class of each request up to kSmallLimit, by its eighths.
  static const std::array<uint8_t, kSmallLimit / 8 + 1> kClassOfEighths;

  // Bins of free spans: one for each length below kLongBin pages and one
  // for the longer spans of the common regions; one for the free spans of
  // the regions made for large blocks, which serve small requests only when
  // the common regions have no room.
  static constexpr int kLongBin = 31;
  static constexpr int kBigBin = 32;
  static constexpr int kBinCount = 33;

  void* AllocateSlow(int64_t bytes);
  void* AllocateFromNewSlab(int sizeClass);
  void* AllocateLarge(int64_t bytes);
  void FreeSlow(SSpan* span, void* p);
  void FreeSlabBlock(SSpan* slab, void* block);
  // A span of exactly `pages` pages, cut from a free span or a new region.
  SSpan* TakeSpan(int64_t pages);
  SSpan* NewRegion(int64_t pages);
  void FreeSpan(SSpan* span);
  // Gives back wholly free regions while the free spans hold more than
  // they may.
  void TrimIdle();
  void ReleaseWholeRegions(int bin, bool onlyBeyondTheBound);
  void ReleaseRegion(SSpan* region);
  // Gives the memory of free spans back to the system, their address space
  // kept, while the free spans that keep their memory hold more than they
  // may.
  void PurgeIdle();
  void Purge(SSpan* span);
  void ForgetPurge(SSpan* span);
  static SSpan* ShortestFit(SSpan* first, int64_t pages);
  static int BinOf(const SSpan* span);
  // The slabs kept empty at the head of their class go back to the spans.
  void FreeEmptySlabs();
  bool MayRelease() const;
  void Bin(SSpan* span);
  void Unbin(SSpan* span);
  void ListSlab(SSpan* slab);
  void UnlistSlab(SSpan* slab);

  // For each size class, its slabs with room, the one handing out first.
  SSpan* m_pSlabs[kClassCount] = {};
  SSpan* m_pBins[kBinCount] = {};
  // Bit n is set when bin n, one of the bins of spans shorter than
  // kLongBin pages, holds a span.
  uint32_t m_nShortBins = 0;
  int64_t m_nInUse = 0;
  int64_t m_nHeld = 0;
  // Bytes in free spans, and of those the bytes given back to the system.
  int64_t m_nIdle = 0;
  int64_t m_nPurged = 0;
  int64_t m_nHeldLimit = INT64_MAX;
};

// The common cases inline: a block of a slab with room taken, or given back
// to a slab that had room and keeps blocks in use.
inline void* CBlockPool::Allocate(int64_t bytes) {
  if (bytes <= kSmallLimit) {
    SSpan* slab = m_pSlabs[kClassOfEighths[(bytes + 7) >> 3]];
    if (slab != nullptr) {
      void* block = slab->pFree;
      if (block != nullptr) {
        slab->pFree = *static_cast<void**>(block);
      } else if (slab->pBump < slab->pLimit) {
        block = slab->pBump;
        slab->pBump += slab->nBlockBytes;
      }
      if (block != nullptr) {
        ++slab->nLive;
        m_nInUse += slab->nBlockBytes;
        return block;
      }
    }
  }
  return AllocateSlow(bytes);
}

inline void CBlockPool::Free(void* p) {
  if (p == nullptr) return;
  SSpan* span = SSpan::Of(p);
  if (span->nKind == kSlab && span->bListed && span->nLive > 1) {
    *static_cast<void**>(p) = span->pFree;
    span->pFree = p;
    --span->nLive;
    m_nInUse -= span->nBlockBytes;
    return;
  }
  FreeSlow(span, p);
}
