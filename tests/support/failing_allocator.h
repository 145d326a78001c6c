#pragma once

// Lets a test make the n-th storage request from now fail, as an exhausted
// heap would. The text library, the price data and the chart take all
// their storage from the storage room, which asks the check installed here
// before every request.

#include "storage/storage.h"

namespace failing_allocator {

// Requests still to succeed before one fails; negative: none fails.
inline long allocationsBeforeFailure = -1;

// Called at every request while set, before it is served or refused: for
// probes that look at who asks. It must not ask for storage itself.
inline void (*onAllocation)() = nullptr;

inline bool Refuses() {
  if (onAllocation != nullptr) onAllocation();
  if (allocationsBeforeFailure < 0) return false;
  if (allocationsBeforeFailure-- > 0) return false;
  return true;
}

// The check stays installed for the whole test program, so that a probe
// sees every request, armed or not.
inline const bool installed = (SetAllocFailureCheck(&Refuses), true);

// Makes the request after the next `count` ones fail, once.
inline void FailAfter(long count) {
  allocationsBeforeFailure = count;
  SetAllocFailureCheck(&Refuses);
}

inline void Disarm() { allocationsBeforeFailure = -1; }

}  // namespace failing_allocator
