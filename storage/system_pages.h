#pragma once

#include <cstdint>

// Pages straight from the system, for the pool's regions: what is given back
// goes back to the system at once, whatever the C library's heap would keep.
namespace system_pages {

// `bytes` bytes (a multiple of `alignment`, a power of two of 64 KiB or
// less) at an address that is a multiple of `alignment`; null when the
// system has none.
void* Map(int64_t bytes, int64_t alignment);
// Gives back a whole mapping made by Map.
void Unmap(void* p, int64_t bytes);
// The system may take back the memory of these whole pages of a mapping;
// their contents are lost. Commit must be called before they are used
// again.
void Purge(void* p, int64_t bytes);
// Makes purged pages usable again; their contents are undefined.
bool Commit(void* p, int64_t bytes);

}  // namespace system_pages
