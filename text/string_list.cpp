#include "text/string_list.h"

#include "text/alloc.h"
#include "text/byte_string.h"

#include <cstdint>
#include <cstring>
#include <new>

bool CStringList::Add(const CByteString* string) {
  if (string == nullptr) return false;
  if (m_nCount == INT32_MAX) return false;
  if (m_nCount == m_nCapacity && !Grow(m_nCount + 1)) return false;
  // The copy starts empty and takes the bytes with an allocation of its own;
  // a copy shorter than the original is one whose storage could not be had.
  CByteString* copy = new (std::nothrow) CByteString(*string);
  if (copy == nullptr) return false;
  if (copy->Length() != string->Length()) {
    delete copy;
    return false;
  }
  m_ppItems[m_nCount++] = copy;
  return true;
}

bool CStringList::Adopt(CByteString* string) {
  if (string == nullptr || m_nCount == INT32_MAX) return false;
  if (m_nCount == m_nCapacity && !Grow(m_nCount + 1)) return false;
  m_ppItems[m_nCount++] = string;
  return true;
}

CByteString* CStringList::Get(int32_t index) const {
  if (index < 0 || index >= m_nCount) return nullptr;
  return m_ppItems[index];
}

int32_t CStringList::Count() const { return m_nCount; }

bool CStringList::Clear() {
  for (int32_t i = 0; i < m_nCount; ++i) delete m_ppItems[i];
  m_nCount = 0;
  return true;
}

CStringList::~CStringList() {
  Clear();
  FreeBytes(m_ppItems);
}

namespace {
constexpr int64_t kFirstCapacity = 8;
}  // namespace

bool CStringList::Grow(int32_t count) {
  if (count < 0) return false;
  if (count <= m_nCapacity) return true;
  // Room for eight entries at first: a line of a price file splits into
  // seven fields, and each growth would otherwise cost an allocation.
  int64_t capacity = 2 * static_cast<int64_t>(m_nCapacity);
  if (capacity < kFirstCapacity) capacity = kFirstCapacity;
  if (capacity < count) capacity = count;
  if (capacity > INT32_MAX) capacity = INT32_MAX;
  void* storage = AllocBytes(capacity * static_cast<int64_t>(sizeof(CByteString*)));
  if (storage == nullptr) return false;
  CByteString** items = static_cast<CByteString**>(storage);
  if (m_nCount > 0) std::memcpy(items, m_ppItems, m_nCount * sizeof(CByteString*));
  FreeBytes(m_ppItems);
  m_ppItems = items;
  m_nCapacity = static_cast<int32_t>(capacity);
  return true;
}
