#pragma once

#include <cstdint>

// Storage for many small blocks and a few large ones, for one thread.
//
// The pool takes regions of 64 KiB pages from the global allocation
// operator and cuts them into spans of whole pages. A span is free, a slab
// of equal blocks of one size class (8 to 8192 bytes), or one large block.
// Every span starts with its header, and every block starts in the first
// page of its span, so the header of any block is found by rounding its
// address down to the page: Free needs no size.
//
// A freed span merges with the free spans beside it and serves the next
// request of any kind, so the memory of a large text that was freed holds
// the small strings made next. A region that becomes wholly free goes back
// to the system once the free spans would otherwise hold more than the
// bytes in use, or kIdleFloor if that is more: after a large file is
// replaced by a small one the pool keeps about what the small one uses.
class CBlockPool {
 public:
  struct SStats {
    // Bytes handed out: small blocks at their size class, large blocks in
    // whole pages.
    int64_t nInUse;
    // Bytes taken from the system and not given back.
    int64_t nHeld;
  };

  // A page; also the alignment of every region.
  static constexpr int64_t kPageBytes = int64_t(64) << 10;
  // Free spans up to this many bytes stay whatever is in use.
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
  // Gives every region back to the system; only once every block is
  // freed. The pool has no destructor: the program's pool outlives every
  // static object that gives storage back at exit.
  void ReleaseAll();

 private:
  struct SSpan;
  static constexpr int kClassCount = 40;
  // Bins of free spans by length: one bin for each length below
  // kBinCount - 1 pages, the last for every longer span.
  static constexpr int kBinCount = 32;

  void* AllocateFromNewSlab(int sizeClass);
  void* AllocateLarge(int64_t bytes);
  void FreeSlabBlock(SSpan* slab, void* block);
  // A span of exactly `pages` pages, cut from a free span or a new region.
  SSpan* TakeSpan(int64_t pages);
  SSpan* NewRegion(int64_t pages);
  void FreeSpan(SSpan* span);
  // Gives back wholly free regions while the free spans hold more than
  // they may.
  void TrimIdle();
  void ReleaseRegion(SSpan* region);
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
  int64_t m_nInUse = 0;
  int64_t m_nHeld = 0;
  // Bytes in free spans.
  int64_t m_nIdle = 0;
};
