#include "storage/available_memory.h"

#include <windows.h>

// The physical memory not in use, and the commit the system can still
// grant (what a new allocation is charged against); a 32-bit process is
// bounded by its address space too.
int64_t MeasureAvailableMemory() {
  MEMORYSTATUSEX status = {};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return INT64_MAX;
  uint64_t least = status.ullAvailPhys;
  if (status.ullAvailPageFile < least) least = status.ullAvailPageFile;
  if (status.ullAvailVirtual < least) least = status.ullAvailVirtual;
  return least < uint64_t(INT64_MAX) ? static_cast<int64_t>(least) : INT64_MAX;
}
