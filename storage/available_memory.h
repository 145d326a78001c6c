#pragma once

#include <cstdint>

// How much more memory this process may take before the system has to act:
// the least of the memory the system reports as available and the room left
// under the process's own limits (on Linux its address-space and data
// limits and the memory limit of its control group, and for a 32-bit
// process what is left of its address space; on Windows the available
// physical memory and commit). INT64_MAX when nothing is known.
int64_t AvailableMemory();

// For tests only: a function that AvailableMemory answers with instead of
// asking the system, so that a test can give a small figure without putting
// its machine under memory pressure. Null asks the system again.
void SetAvailableMemoryProbe(int64_t (*probe)());

// The system's figure, which AvailableMemory gives when no probe is set;
// each platform has a source of its own for it.
int64_t MeasureAvailableMemory();
