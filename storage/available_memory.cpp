/*
 * Answers memory queries through one replaceable function pointer.
 */
#include "storage/available_memory.h"

namespace {

// Constant-initialized, so queries from static constructors already work.
int64_t (*probe)() = nullptr;

}  // namespace

int64_t AvailableMemory() { return probe != nullptr ? probe() : MeasureAvailableMemory(); }

void SetAvailableMemoryProbe(int64_t (*newProbe)()) { probe = newProbe; }
