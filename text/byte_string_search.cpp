#include "text/byte_string.h"

#include "text/alloc.h"
#include "text/string_list.h"

#include <cstring>
#include <new>

namespace {

// The index of the first byte c in data[from, length), or -1.
int32_t IndexOf(const char* data, int32_t length, int32_t from, char c) {
  const void* hit = std::memchr(data + from, c, static_cast<size_t>(length - from));
  if (hit == nullptr) return -1;
  return static_cast<int32_t>(static_cast<const char*>(hit) - data);
}

// Whether c is one of the count bytes.
bool ContainsByte(const char* bytes, int32_t count, char c) {
  for (int32_t i = 0; i < count; ++i) {
    if (bytes[i] == c) return true;
  }
  return false;
}

// Scans data[from, length) for the first pattern byte. When the window that
// starts there ends in a byte that the pattern does not contain, no
// occurrence can start anywhere in that window, and the scan skips it whole.
// Patterns are short (a line end, a separator), so the window is tested in
// place rather than through memchr and memcmp. Kept out of Find, whose
// one-byte search then needs no registers saved.
[[gnu::noinline]] int32_t IndexOfPattern(const char* data, int32_t length, int32_t from,
                                         const char* bytes, int32_t count) {
  const int32_t lastStart = length - count;
  int32_t p = from;
  while (p <= lastStart) {
    const void* hit = std::memchr(data + p, bytes[0], static_cast<size_t>(lastStart - p + 1));
    if (hit == nullptr) return -1;
    p = static_cast<int32_t>(static_cast<const char*>(hit) - data);
    if (!ContainsByte(bytes, count, data[p + count - 1])) {
      p += count;
      continue;
    }
    int32_t same = 1;
    while (same < count && data[p + same] == bytes[same]) ++same;
    if (same == count) return p;
    ++p;
  }
  return -1;
}

// Find on data[0, length): the leftmost occurrence at from or later, or -1.
int32_t Search(const char* data, int32_t length, int32_t from, const char* bytes, int32_t count) {
  if (from < 0 || bytes == nullptr || count < 1) return -1;
  if (count > length - from) return -1;
  // A window of one byte is that byte: the first match is the occurrence.
  if (count == 1) return IndexOf(data, length, from, bytes[0]);
  return IndexOfPattern(data, length, from, bytes, count);
}

// Appends to an emptied string the text of data[0, length) with every
// occurrence of the pattern, the first at `cut`, replaced; the later
// searches look at the old storage. The number of occurrences replaced, or
// -1 when an append fails. A function of its own, so that the loop keeps
// its registers whatever ReplaceAll holds besides.
[[gnu::noinline]] int32_t Rebuild(CByteString* s, const char* data, int32_t length, int32_t cut,
                                  const char* pattern, int32_t patternCount,
                                  const char* replacement, int32_t replacementCount) {
  int32_t cutCount = 0;
  int32_t start = 0;
  for (;;) {
    const int32_t end = cut >= 0 ? cut : length;
    if (end > start && !s->Append(data + start, end - start)) return -1;
    if (cut < 0) return cutCount;
    ++cutCount;
    if (replacementCount > 0 && !s->Append(replacement, replacementCount)) return -1;
    start = cut + patternCount;
    cut = Search(data, length, start, pattern, patternCount);
  }
}

}  // namespace

int32_t CByteString::FindChar(int32_t from, char c) const {
  if (from < 0 || from >= m_nLength) return -1;
  return IndexOf(m_pData, m_nLength, from, c);
}

int32_t CByteString::FindChar(char c) const { return FindChar(0, c); }

int32_t CByteString::Find(int32_t from, const char* bytes, int32_t count) const {
  return Search(m_pData, m_nLength, from, bytes, count);
}

int32_t CByteString::Find(const char* bytes, int32_t count) const { return Find(0, bytes, count); }

int32_t CByteString::Find(int32_t from, const char* text) const {
  if (text == nullptr) return -1;
  return Find(from, text, TextLength(text));
}

int32_t CByteString::Find(const char* text) const { return Find(0, text); }

int32_t CByteString::CountMatches(int32_t from, const char* bytes, int32_t count) const {
  if (from < 0 || bytes == nullptr || count < 1) return 0;
  if (count > m_nLength - from) return 0;
  int32_t matches = 0;
  for (int32_t p = from;; ++p) {
    p = Find(p, bytes, count);
    if (p < 0) break;
    ++matches;
  }
  return matches;
}

int32_t CByteString::CountMatches(const char* bytes, int32_t count) const {
  return CountMatches(0, bytes, count);
}

bool CByteString::EndsWith(const char* bytes, int32_t count) const {
  if (bytes == nullptr || count < 1 || count > m_nLength) return false;
  for (int32_t i = 1; i <= count; ++i) {
    if (m_pData[m_nLength - i] != bytes[count - i]) return false;
  }
  return true;
}

CStringList* CByteString::Split(const char* separator, int32_t count) const {
  if (separator == nullptr || count < 1 || m_nLength < count) return nullptr;
  CStringList* pieces = new (std::nothrow) CStringList;
  if (pieces == nullptr) return nullptr;
  // Each piece is made on the heap and handed to the list, which owns it as
  // it owns the copies Add makes: the list is made here, a CStringList
  // exactly, so no override of Add can tell the difference. A piece that
  // cannot be made fails the whole split: a list with a piece missing would
  // read as different text.
  int32_t start = 0;
  for (;;) {
    const int32_t q = Find(start, separator, count);
    const int32_t length = (q < 0 ? m_nLength : q) - start;
    CByteString* piece = new (std::nothrow) CByteString(m_pData + start, length);
    if (piece == nullptr || piece->Length() != length || !pieces->Adopt(piece)) {
      delete piece;
      delete pieces;
      return nullptr;
    }
    if (q < 0) return pieces;
    start = q + count;
  }
}

CStringList* CByteString::Split(const char* separator) const {
  if (separator == nullptr) return nullptr;
  return Split(separator, TextLength(separator));
}

// The text is rebuilt from the pieces between the occurrences that a split
// would cut at (each search starts right after the previous occurrence), so
// the replacement is never searched again. A text without an occurrence is
// left alone, storage included.
//
// A CByteString exactly does it in one scan: each search finds the next cut
// while the text is rebuilt, and the pieces are appended straight from the
// old storage, which is held back until the new text is complete: a failed
// append puts it back, and a pattern or a replacement that points into it
// stays readable. The new text grows by appends to an emptied string, so its
// capacity follows the string's growth policy.
int32_t CByteString::ReplaceAll(const char* pattern, int32_t patternCount, const char* replacement,
                                int32_t replacementCount) {
  if (pattern == nullptr || patternCount < 0 || replacement == nullptr || replacementCount < 0) {
    return 0;
  }
  if (!HasOwnOperations()) {
    return ReplaceAllThroughInterface(pattern, patternCount, replacement, replacementCount);
  }
  int32_t cut = Find(0, pattern, patternCount);
  if (cut < 0) return 0;
  const SStorage old = Detach();
  const int32_t cutCount = Rebuild(this, old.pData, old.nLength, cut, pattern, patternCount,
                                   replacement, replacementCount);
  if (cutCount < 0) {
    Restore(old);
    return 0;
  }
  FreeBytes(old.pData);
  return cutCount;
}

// The occurrences are counted, the text split at them, cleared and rebuilt
// from the pieces and the replacement, each step through the operation that
// a derived class may override. Its storage is held back meanwhile, as in
// the one scan, and a copy of its bytes is what is cleared: a failed append
// puts the storage back as it was, and a replacement that points into it
// stays readable. Kept out of ReplaceAll, which stays short.
[[gnu::noinline]] int32_t CByteString::ReplaceAllThroughInterface(const char* pattern,
                                                                  int32_t patternCount,
                                                                  const char* replacement,
                                                                  int32_t replacementCount) {
  if (CountMatches(pattern, patternCount) == 0) return 0;
  CStringList* pieces = Split(pattern, patternCount);
  if (pieces == nullptr) return 0;
  const int32_t pieceCount = pieces->Count();
  SStorage old = {};
  if (pieceCount < 1 || !DetachLeavingCopy(&old)) {
    delete pieces;
    return 0;
  }
  Clear();
  bool complete = true;
  for (int32_t i = 0; i < pieceCount && complete; ++i) {
    const CByteString* piece = pieces->Get(i);
    // A piece missing from the list would leave the text short.
    if (piece == nullptr) {
      complete = false;
    } else if (piece->Length() > 0) {
      complete = Append(piece);
    }
    if (complete && i + 1 < pieceCount && replacementCount > 0) {
      complete = Append(replacement, replacementCount);
    }
  }
  delete pieces;
  if (!complete) {
    Restore(old);
    return 0;
  }
  FreeBytes(old.pData);
  return pieceCount - 1;
}

int32_t CByteString::ReplaceAll(const char* pattern, const char* replacement) {
  if (pattern == nullptr || replacement == nullptr) return 0;
  return ReplaceAll(pattern, TextLength(pattern), replacement, TextLength(replacement));
}
