#include "text/byte_string.h"

#include "text/alloc.h"

#include <cstring>
#include <functional>

namespace {

// Copies the first and the last sizeof(Chunk) bytes of `count`, which
// together are all of them when count is at most twice the chunk.
template <typename Chunk>
[[gnu::always_inline]] inline void CopyEnds(char* to, const char* from, int32_t count) {
  Chunk head;
  Chunk tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + count - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + count - sizeof tail, &tail, sizeof tail);
}

struct SChunk16 {
  char bytes[16];
};

// Copies `count` bytes. The pieces a split makes and the appends that
// rebuild a text are mostly a few dozen bytes or fewer, and such a copy
// costs less as a few overlapping moves in place than as a call.
inline void CopyBytes(char* to, const char* from, int32_t count) {
  if (count < 4) {
    if (count < 1) return;
    const char first = from[0];
    const char middle = from[count / 2];
    const char last = from[count - 1];
    to[0] = first;
    to[count / 2] = middle;
    to[count - 1] = last;
  } else if (count < 8) {
    CopyEnds<uint32_t>(to, from, count);
  } else if (count <= 16) {
    CopyEnds<uint64_t>(to, from, count);
  } else if (count <= 32) {
    CopyEnds<SChunk16>(to, from, count);
  } else if (count <= 64) {
    // The first 32 bytes and the last 32, which overlap.
    CopyEnds<SChunk16>(to, from, 32);
    CopyEnds<SChunk16>(to + count - 32, from + count - 32, 32);
  } else {
    std::memcpy(to, from, static_cast<size_t>(count));
  }
}

}  // namespace

CByteString::CByteString(int32_t length) { Resize(length); }

// While a string is being made its own operations are the ones called, and
// an empty string's first storage fits its length and terminator exactly:
// Assign of the bytes comes to this.
CByteString::CByteString(const char* bytes, int32_t count) {
  if (bytes == nullptr || count < 1 || count == INT32_MAX) return;
  char* storage = static_cast<char*>(AllocBytes(int64_t(count) + 1));
  if (storage == nullptr) return;
  CopyBytes(storage, bytes, count);
  storage[count] = 0;
  m_pData = storage;
  m_nCapacity = count + 1;
  m_nLength = count;
}

CByteString::CByteString(const CByteString& other) : CStringBase() { Assign(&other); }

CByteString::~CByteString() { Clear(); }

bool CByteString::Clear() {
  if (m_nCapacity > 0) {
    FreeBytes(m_pData);
    m_pData = nullptr;
  }
  m_nCapacity = 0;
  m_nLength = 0;
  return true;
}

bool CByteString::Assign(const CStringBase* other) {
  if (other == nullptr) return false;
  if (other == this) return true;
  if (other->Length() == 0) return Clear();
  return Assign(other->Data(), other->Length());
}

bool CByteString::Assign(char c) {
  if (!Resize(1)) return false;
  m_pData[0] = c;
  return true;
}

bool CByteString::Assign(const char* text) {
  if (text == nullptr) return Clear();
  return Assign(text, TextLength(text));
}

bool CByteString::Assign(const char* bytes, int32_t count) {
  if (bytes == nullptr || count < 0) return false;
  if (count > 0 && PointsIntoStorage(bytes)) {
    // Resizing may release the storage the bytes are read from.
    char* copy = static_cast<char*>(AllocBytes(count));
    if (copy == nullptr) return false;
    std::memcpy(copy, bytes, count);
    const bool assigned = Assign(copy, count);
    FreeBytes(copy);
    return assigned;
  }
  if (!Resize(count)) return false;
  if (count == 0) return true;
  std::memcpy(m_pData, bytes, count);
  return true;
}

bool CByteString::Append(const CStringBase* other) {
  if (other == nullptr) return false;
  if (other != this) return Append(other->Data(), other->Length());
  const int32_t length = m_nLength;
  char* copy = static_cast<char*>(AllocBytes(length));
  if (copy == nullptr) return false;
  std::memcpy(copy, m_pData, length);
  const bool appended = Append(copy, length);
  FreeBytes(copy);
  return appended;
}

bool CByteString::Append(char c) {
  if (!Resize(m_nLength + 1)) return false;
  m_pData[m_nLength - 1] = c;
  return true;
}

bool CByteString::Append(const char* text) {
  if (text == nullptr) return false;
  return Append(text, TextLength(text));
}

bool CByteString::Append(const char* bytes, int32_t count) {
  if (bytes == nullptr || count < 1) return false;
  if (PointsIntoStorage(bytes)) {
    char* copy = static_cast<char*>(AllocBytes(count));
    if (copy == nullptr) return false;
    std::memcpy(copy, bytes, count);
    const bool appended = Append(copy, count);
    FreeBytes(copy);
    return appended;
  }
  const int32_t oldLength = m_nLength;
  if (count > INT32_MAX - oldLength) return false;
  if (!Resize(oldLength + count)) return false;
  CopyBytes(m_pData + oldLength, bytes, count);
  return true;
}

int32_t CByteString::Length() const { return m_nLength; }

char CByteString::CharAt(int32_t pos) const {
  if (pos < 0 || pos >= m_nLength) return 0;
  return m_pData[pos];
}

const char* CByteString::Data() const { return m_pData; }

// The capacity policy: the first storage fits the first length exactly; a
// string that outgrows its storage takes at least twice as much; one that
// shrinks to half its capacity or less moves into storage that fits exactly.
bool CByteString::Resize(int32_t length) {
  if (length < 0) return false;
  if (length == 0) return Clear();
  if (length == m_nLength) return true;
  // The terminating zero needs one byte more than the longest length.
  if (length == INT32_MAX) return false;
  if (m_nLength == 0) {
    if (!Reallocate(length + 1, 0)) return false;
    m_nLength = length;
    m_pData[length] = 0;
    return true;
  }
  const int32_t half = m_nCapacity / 2;
  if (half < length && length < m_nCapacity) {
    m_nLength = length;
    m_pData[length] = 0;
    return true;
  }
  const int32_t keep = m_nLength < length ? m_nLength : length;
  if (!Reallocate(length + 1, keep)) return false;
  m_nLength = length;
  m_pData[length] = 0;
  return true;
}

const char* CByteString::CStr() const { return m_pData; }

bool CByteString::SetAt(int32_t pos, char c) {
  if (pos < 0 || pos > LastIndex()) return false;
  m_pData[pos] = c;
  return true;
}

int32_t CByteString::LastIndex() const { return m_nLength - 1; }

// Kept out of Resize, so that a length that stays within the storage, the
// common case of appending, saves no registers for the allocation.
[[gnu::noinline]] bool CByteString::Reallocate(int32_t bytes, int32_t keep) {
  if (bytes < 0) return false;
  if (bytes == 0) return Clear();
  if (bytes == m_nCapacity) return true;
  int64_t capacity = bytes;
  if (bytes > m_nCapacity) {
    // Doubling is capped at the largest capacity the field can hold.
    const int64_t doubled = 2 * static_cast<int64_t>(m_nCapacity);
    if (bytes < doubled) capacity = doubled < INT32_MAX ? doubled : INT32_MAX;
  }
  char* storage = static_cast<char*>(AllocBytes(capacity));
  if (storage == nullptr) return false;
  if (keep > 0) std::memcpy(storage, m_pData, keep);
  FreeBytes(m_pData);
  m_pData = storage;
  m_nCapacity = static_cast<int32_t>(capacity);
  return true;
}

CByteString::SStorage CByteString::Detach() {
  const SStorage storage = {m_pData, m_nCapacity, m_nLength};
  m_pData = nullptr;
  m_nCapacity = 0;
  m_nLength = 0;
  return storage;
}

bool CByteString::DetachLeavingCopy(SStorage* storage) {
  CByteString copy(m_pData, m_nLength);
  if (copy.m_nLength != m_nLength) return false;
  *storage = Detach();
  Restore(copy.Detach());
  return true;
}

// Putting storage back undoes an operation that failed part way, and is no
// operation of the string's own: what it holds now is released directly.
void CByteString::Restore(SStorage storage) {
  FreeBytes(m_pData);
  m_pData = storage.pData;
  m_nCapacity = storage.nCapacity;
  m_nLength = storage.nLength;
}

bool CByteString::PointsIntoStorage(const char* p) const {
  if (m_pData == nullptr) return false;
  return !std::less<const char*>()(p, m_pData) &&
         std::less<const char*>()(p, m_pData + m_nCapacity);
}

int32_t CByteString::TextLength(const char* text) {
  const std::size_t length = std::strlen(text);
  return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}
