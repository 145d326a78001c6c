#pragma once

#include "text/byte_string.h"
#include "text/string_list.h"

#include <string>
#include <vector>

// A byte string whose capacity a test can read.
//
// A class derived from a byte string, this one included, names the base's
// operator= with a using-declaration: its own implicit copy assignment
// would otherwise hide the virtual assignments of the interface. So does a
// class that overrides one operation of an overloaded name (using
// CByteString::Find when it overrides one Find).
class CProbeString : public CByteString {
 public:
  CProbeString() = default;
  explicit CProbeString(const std::string& bytes)
      : CByteString(bytes.data(), static_cast<int32_t>(bytes.size())) {}
  using CByteString::operator=;
  int32_t Capacity() const { return m_nCapacity; }
};

// The bytes a string holds, zeros included.
inline std::string Bytes(const CByteString& s) {
  if (s.Data() == nullptr) return std::string();
  return std::string(s.Data(), static_cast<size_t>(s.Length()));
}

// The pieces of a list, in order; an entry that is null reads "<null>".
inline std::vector<std::string> Pieces(const CStringList& list) {
  std::vector<std::string> pieces;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const CByteString* piece = list.Get(i);
    pieces.push_back(piece == nullptr ? "<null>" : Bytes(*piece));
  }
  return pieces;
}

// Whether a string keeps its invariants: no storage exactly when empty, and a
// zero after the last byte otherwise.
inline bool KeepsInvariants(const CProbeString& s) {
  if (s.Length() == 0) return s.Capacity() == 0 && s.Data() == nullptr;
  return s.Capacity() >= s.Length() + 1 && s.Data() != nullptr && s.Data()[s.Length()] == 0;
}
