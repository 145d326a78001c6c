#pragma once

// Lets a test make the n-th storage request from now fail, as an exhausted
// heap would. The text library, the price data and the chart take all
// their storage through AllocBytes, which asks the check installed here
// before every request.

#include "text/alloc.h"

namespace failing_allocator {

// Requests still to succeed before one fails; negative: none fails.
inline long allocationsBeforeFailure = -1;

inline bool Refuses() {
  if (allocationsBeforeFailure < 0) return false;
  if (allocationsBeforeFailure-- > 0) return false;
  return true;
}

// Makes the request after the next `count` ones fail, once.
inline void FailAfter(long count) {
  allocationsBeforeFailure = count;
  SetAllocFailureCheck(&Refuses);
}

inline void Disarm() {
  allocationsBeforeFailure = -1;
  SetAllocFailureCheck(nullptr);
}

}  // namespace failing_allocator
