#pragma once

#include <cstdint>

class CStringList;

// The string interface. The order of the virtual operations is part of the
// contract; CByteString adds its own operations after the destructor.
//
// Positions and counts are signed 32-bit. A "text" argument is zero-terminated
// and measured up to its first zero byte; bytes with a count may hold zeros.
class CStringBase {
 public:
  virtual bool Clear() = 0;
  virtual bool Assign(const CStringBase* other) = 0;
  virtual bool Assign(char c) = 0;
  virtual bool Assign(const char* text) = 0;
  virtual bool Assign(const char* bytes, int32_t count) = 0;
  virtual bool Append(const CStringBase* other) = 0;
  virtual bool Append(char c) = 0;
  virtual bool Append(const char* text) = 0;
  virtual bool Append(const char* bytes, int32_t count) = 0;
  virtual bool Erase(int32_t pos, int32_t count) = 0;
  virtual bool Erase(int32_t pos) = 0;
  virtual bool Insert(int32_t pos, const char* bytes, int32_t count) = 0;
  virtual bool Insert(int32_t pos, char c) = 0;
  virtual int32_t Find(int32_t from, const char* bytes, int32_t count) const = 0;
  virtual int32_t Find(const char* bytes, int32_t count) const = 0;
  virtual int32_t FindChar(int32_t from, char c) const = 0;
  virtual int32_t CountMatches(int32_t from, const char* bytes, int32_t count) const = 0;
  virtual int32_t CountMatches(const char* bytes, int32_t count) const = 0;
  virtual CStringList* Split(const char* separator, int32_t count) const = 0;
  virtual CStringList* Split(const char* separator) const = 0;
  virtual int32_t Length() const = 0;
  virtual char CharAt(int32_t pos) const = 0;
  virtual const char* Data() const = 0;
  virtual bool Resize(int32_t length) = 0;
  virtual const char* CStr() const = 0;
  virtual bool SetAt(int32_t pos, char c) = 0;
  virtual bool LoadFile(const char* path) = 0;
  virtual bool SaveFile(const char* path) const = 0;
  virtual ~CStringBase() {}
};
