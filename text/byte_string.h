#pragma once

#include "text/alloc.h"
#include "text/string_base.h"

#include <cstdint>
#include <typeinfo>

// A growable byte string with an explicit length. Any byte value may occur,
// zero included; only the text arguments stop at their first zero byte. A
// non-empty string keeps a zero byte after its last byte, so CStr is always
// a valid text (one that ends at the first zero byte the string holds). An
// empty string owns no storage, and Data and CStr are then null.
//
// Positions are byte indices from 0. Erase, Insert and SetAt take the index
// of an existing byte: nothing is inserted at the end (Append does that).
// Failures are reported by the result alone: false, -1, 0 or null, with the
// string unchanged. Operations are built on one another through the virtual
// interface, whose order is part of the contract, so that a derived class
// that overrides one changes every operation built on it; an object that is
// a CByteString exactly takes shorter paths to the same results.
//
// Sources that lie inside the string's own storage are accepted by Assign,
// Append, Insert and ReplaceRange. A string made with new takes its storage
// from AllocBytes, as its bytes do.
class CByteString : public CStringBase, public CPooled {
 public:
  CByteString() = default;
  // `length` bytes of unspecified value; empty for a negative length or when
  // no storage can be had.
  explicit CByteString(int32_t length);
  // Empty when the bytes cannot be copied.
  CByteString(const char* bytes, int32_t count);
  // Empty when the bytes cannot be copied: compare the lengths to tell.
  CByteString(const CByteString& other);

  bool Clear() override;
  // Assigning an empty string empties this one.
  bool Assign(const CStringBase* other) override;
  bool Assign(char c) override;
  // A null or empty text empties the string.
  bool Assign(const char* text) override;
  bool Assign(const char* bytes, int32_t count) override;
  // Appending the string to itself doubles it; appending nothing fails.
  bool Append(const CStringBase* other) override;
  bool Append(char c) override;
  bool Append(const char* text) override;
  bool Append(const char* bytes, int32_t count) override;
  bool Erase(int32_t pos, int32_t count) override;
  bool Erase(int32_t pos) override;
  bool Insert(int32_t pos, const char* bytes, int32_t count) override;
  bool Insert(int32_t pos, char c) override;
  int32_t Find(int32_t from, const char* bytes, int32_t count) const override;
  int32_t Find(const char* bytes, int32_t count) const override;
  int32_t FindChar(int32_t from, char c) const override;
  // Overlapping occurrences count separately: "aa" occurs 3 times in "aaaa".
  int32_t CountMatches(int32_t from, const char* bytes, int32_t count) const override;
  int32_t CountMatches(const char* bytes, int32_t count) const override;
  // A new list of the pieces between separators, owned by the caller; empty
  // pieces are kept, so there is always one more piece than separators. Null
  // for a string shorter than the separator, or when the list or any piece
  // cannot be allocated.
  CStringList* Split(const char* separator, int32_t count) const override;
  CStringList* Split(const char* separator) const override;
  int32_t Length() const override;
  // The byte 0 outside the string.
  char CharAt(int32_t pos) const override;
  const char* Data() const override;
  // Keeps the leading bytes; the bytes a growing string gains are unspecified.
  bool Resize(int32_t length) override;
  const char* CStr() const override;
  bool SetAt(int32_t pos, char c) override;
  // Replaces the contents with the file's bytes, untranslated. Fails with the
  // string unchanged when the file cannot be opened, measured or read, or is
  // too long for a string.
  bool LoadFile(const char* path) override;
  // Writes the bytes untranslated, creating or truncating the file; fails
  // when it cannot be opened or not every byte reaches it.
  bool SaveFile(const char* path) const override;
  ~CByteString() override;

  virtual CByteString& operator=(const CByteString& other);
  virtual CByteString& operator=(const char* text);
  virtual CByteString& operator+=(const CByteString& other);
  virtual CByteString& operator+=(const char* text);
  virtual CByteString& operator+=(char c);
  virtual bool Concat(const CStringBase* other);
  // Removes the leading run of c; returns the number of bytes removed.
  virtual int32_t TrimLeading(char c);
  virtual int32_t Find(int32_t from, const char* text) const;
  virtual int32_t Find(const char* text) const;
  virtual int32_t FindChar(char c) const;
  // A new string owned by the caller, or null.
  virtual CByteString* Substring(int32_t pos, int32_t count) const;
  // Reduces every run of two or more c to one; returns the number removed.
  virtual int32_t CollapseRuns(char c);
  virtual bool EndsWith(const char* bytes, int32_t count) const;
  // Replaces `count` bytes at pos by `bytesCount` bytes, all or nothing.
  virtual bool ReplaceRange(int32_t pos, int32_t count, const char* bytes, int32_t bytesCount);
  // Replaces every occurrence, left to right; the replacement is not searched
  // again. Returns the number replaced.
  virtual int32_t ReplaceAll(const char* pattern, int32_t patternCount, const char* replacement,
                             int32_t replacementCount);
  virtual int32_t ReplaceAll(const char* pattern, const char* replacement);
  // Adds delta to every byte whose unsigned value lies in low..high, clamping
  // the result to 0..255; returns the number of bytes in the range.
  virtual int32_t AdjustBytes(int32_t low, int32_t high, int32_t delta);
  virtual int32_t LastIndex() const;

 private:
  // Storage taken out of a string while it is rebuilt, so that a failure can
  // put the old contents back.
  struct SStorage {
    char* pData;
    int32_t nCapacity;
    int32_t nLength;
  };
  SStorage Detach();
  void Restore(SStorage storage);
  // Takes the storage out and puts a copy of its bytes in its place, for an
  // operation of a derived class that must see the string as it is; false,
  // with nothing changed, when no copy can be had.
  bool DetachLeavingCopy(SStorage* storage);
  // Replaces the storage by `bytes` bytes, of which the first `keep` (at most
  // the length) are carried over; the old storage is released only once the
  // new one is had.
  bool Reallocate(int32_t bytes, int32_t keep);
  // Whether p points into this string's storage.
  bool PointsIntoStorage(const char* p) const;
  // Whether this is a CByteString exactly, whose operations no override
  // replaces, so that nothing can tell a shorter path from the operations
  // it stands for. The class's type information is made once, with its
  // first virtual operation, so its address tells it; a copy made elsewhere
  // would only send the string the longer way, to the same result.
  bool HasOwnOperations() const { return &typeid(*this) == &typeid(CByteString); }
  // ReplaceAll and the copy assignment for a derived class, through the
  // operations they are built on.
  int32_t ReplaceAllThroughInterface(const char* pattern, int32_t patternCount,
                                     const char* replacement, int32_t replacementCount);
  void AssignThroughInterface(const CByteString& other);
  // The length of a text up to its first zero byte, at most INT32_MAX.
  static int32_t TextLength(const char* text);

 protected:
  // Bytes of storage, counting the terminating zero; 0 without storage.
  int32_t m_nCapacity = 0;
  int32_t m_nLength = 0;
  char* m_pData = nullptr;
};
