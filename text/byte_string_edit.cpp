#include "text/byte_string.h"

#include "text/alloc.h"

#include <cstring>
#include <new>

bool CByteString::Erase(int32_t pos, int32_t count) {
  if (pos == 0 && count == m_nLength) return Clear();
  // With pos known to be non-negative, the subtraction cannot overflow, as pos + count could.
  if (pos < 0 || count < 1 || count > m_nLength - pos) return false;
  if (count == 1) return Erase(pos);
  // Cutting the tail may shrink the storage, as any shorter length does.
  if (count == m_nLength - pos) return Resize(m_nLength - count);
  std::memmove(m_pData + pos, m_pData + pos + count, m_nLength - pos - count);
  m_nLength -= count;
  m_pData[m_nLength] = 0;
  return true;
}

bool CByteString::Erase(int32_t pos) {
  if (pos < 0 || pos > LastIndex()) return false;
  if (m_nLength == 1) return Clear();
  std::memmove(m_pData + pos, m_pData + pos + 1, m_nLength - pos - 1);
  --m_nLength;
  m_pData[m_nLength] = 0;
  return true;
}

bool CByteString::Insert(int32_t pos, const char* bytes, int32_t count) {
  if (pos < 0 || pos > LastIndex() || bytes == nullptr || count < 1) return false;
  if (PointsIntoStorage(bytes)) {
    // Resizing may release the storage the bytes are read from.
    char* copy = static_cast<char*>(AllocBytes(count));
    if (copy == nullptr) return false;
    std::memcpy(copy, bytes, count);
    // This recurses once at most, since the copy lies outside the string's storage.
    const bool inserted = Insert(pos, copy, count);
    FreeBytes(copy);
    return inserted;
  }
  const int32_t oldLength = m_nLength;
  if (count > INT32_MAX - oldLength) return false;
  if (!Resize(oldLength + count)) return false;
  // The tail moves before the new bytes go in, or they would overwrite it. Inserting 2 bytes at 1
  // in "abcd" moves "bcd" to index 3 and leaves 1 and 2 free.
  std::memmove(m_pData + pos + count, m_pData + pos, oldLength - pos);
  std::memcpy(m_pData + pos, bytes, count);
  return true;
}

bool CByteString::Insert(int32_t pos, char c) {
  if (pos < 0 || pos > LastIndex()) return false;
  const int32_t oldLength = m_nLength;
  if (!Resize(oldLength + 1)) return false;
  std::memmove(m_pData + pos + 1, m_pData + pos, oldLength - pos);
  m_pData[pos] = c;
  return true;
}

// The string is cleared, then assigned the other, so that the copy gets
// storage that fits it; if the assignment fails, the old storage comes back
// as it was. A CByteString exactly empties itself by taking its storage out,
// and calls its own Assign directly.
CByteString& CByteString::operator=(const CByteString& other) {
  if (&other == this) return *this;
  if (HasOwnOperations()) {
    const SStorage old = Detach();
    if (CByteString::Assign(&other)) {
      FreeBytes(old.pData);
    } else {
      Restore(old);
    }
  } else {
    AssignThroughInterface(other);
  }
  return *this;
}

// A derived class is cleared and assigned through its own operations, with
// its storage held back and a copy of its bytes in its place; when no copy
// can be had, it stays as it is. Kept out of the assignment, whose own
// path then saves no registers for it.
[[gnu::noinline]] void CByteString::AssignThroughInterface(const CByteString& other) {
  SStorage old = {};
  if (!DetachLeavingCopy(&old)) return;
  Clear();
  if (Assign(&other)) {
    FreeBytes(old.pData);
  } else {
    Restore(old);
  }
}

CByteString& CByteString::operator=(const char* text) {
  Assign(text);
  return *this;
}

CByteString& CByteString::operator+=(const CByteString& other) {
  Concat(&other);
  return *this;
}

CByteString& CByteString::operator+=(const char* text) {
  Append(text);
  return *this;
}

CByteString& CByteString::operator+=(char c) {
  Append(c);
  return *this;
}

bool CByteString::Concat(const CStringBase* other) { return Append(other); }

// Each removal shifts the rest down, so index 0 is tested again. A failed erase ends the loop.
int32_t CByteString::TrimLeading(char c) {
  int32_t removed = 0;
  while (Length() > 0 && CharAt(0) == c && Erase(0)) ++removed;
  return removed;
}

CByteString* CByteString::Substring(int32_t pos, int32_t count) const {
  if (pos < 0 || count < 1 || count > m_nLength - pos) return nullptr;
  CByteString* part = new (std::nothrow) CByteString(count);
  if (part == nullptr) return nullptr;
  if (!part->Assign(Data() + pos, count)) {
    delete part;
    return nullptr;
  }
  return part;
}

// Keeps the first c of every run and erases the ones that follow it.
int32_t CByteString::CollapseRuns(char c) {
  if (Length() < 2) return 0;
  int32_t removed = 0;
  int32_t i = 0;
  do {
    if (CharAt(i) == c && i < LastIndex()) {
      ++i;
      while (i <= LastIndex() && CharAt(i) == c && Erase(i)) ++removed;
    }
    // The byte at i is not c or lies past the end, so it can be stepped over. With c = 'a',
    // "aabaa" becomes "abaa", then "aba", and 2 is returned.
    ++i;
  } while (i < LastIndex());
  return removed;
}

// Works on a copy, so that a failing step leaves this string as it was.
bool CByteString::ReplaceRange(int32_t pos, int32_t count, const char* bytes, int32_t bytesCount) {
  if (pos < 0 || count < 0 || count > m_nLength - pos) return false;
  if (bytesCount == 0) return Erase(pos, count);
  if (bytes == nullptr) return false;
  CByteString copy(*this);
  if (copy.Length() != Length()) return false;
  const bool atEnd = count == m_nLength - pos;
  if (!copy.Erase(pos, count)) return false;
  const bool replaced =
      atEnd ? copy.Append(bytes, bytesCount) : copy.Insert(pos, bytes, bytesCount);
  if (!replaced) return false;
  return Assign(&copy);
}

int32_t CByteString::AdjustBytes(int32_t low, int32_t high, int32_t delta) {
  if (low > 255 || high < 0 || delta == 0 || Length() == 0) return 0;
  int32_t adjusted = 0;
  for (int32_t i = 0; i <= LastIndex(); ++i) {
    // Going through unsigned char keeps bytes above 127 from reading as negative where char is
    // signed.
    const int32_t value = static_cast<unsigned char>(CharAt(i));
    if (value < low || value > high) continue;
    // The 64-bit sum cannot overflow for any delta; 250 + 10 is then held at 255.
    int64_t result = static_cast<int64_t>(value) + delta;
    if (result < 0) result = 0;
    if (result > 255) result = 255;
    SetAt(i, static_cast<char>(static_cast<unsigned char>(result)));
    // Counts bytes within the range, even those the limits leave unchanged.
    ++adjusted;
  }
  return adjusted;
}
