#pragma once

#include "market/price_bar.h"
#include "storage/storage.h"

#include <cstdint>
#include <vector>

// An ordered series of price bars, index 0 being the bar appended first. The
// series owns a heap copy of every bar it was given; pointers it hands out
// stay valid until it is cleared, copied into or destroyed. The bars, their
// array and a series made with new take their storage from the storage room.
class CPriceSeries {
 public:
  QUORVANE_POOLED_OPERATORS

  CPriceSeries() = default;
  // A deep copy with bars of its own.
  CPriceSeries(const CPriceSeries& source);
  CPriceSeries& operator=(const CPriceSeries&) = delete;
  ~CPriceSeries();

  bool Clear();
  // Adds a copy of the bar (default values for null). False, with the
  // series unchanged, when memory for the copy cannot be obtained.
  bool Append(const CPriceBar* bar);
  int32_t LastIndex() const;
  CPriceBar* GetBar(int32_t index);
  const CPriceBar* GetBar(int32_t index) const;
  // Both scan every bar; 0 for an empty series.
  double LowestLow() const;
  double HighestHigh() const;
  // Mean close of bars endIndex - length + 1 to endIndex. The first end
  // index with an average is length itself, so bar 0 never contributes;
  // 0 outside that window and for a length below 1.
  double MovingAverage(int32_t endIndex, int32_t length) const;
  // A deep copy of the source. False for null, and false with the series
  // unchanged when memory runs out; copying a series into itself changes
  // nothing.
  bool CopyFrom(const CPriceSeries* source);
  // Replaces the bars with the records of a price file. False, with the
  // series unchanged, for a null path, a file that cannot be opened, and a
  // read that runs out of memory.
  bool ReadFile(const char* path);

 private:
  std::vector<CPriceBar*, CPoolAllocator<CPriceBar*>> m_bars;
};
