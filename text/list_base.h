#pragma once

#include <cstdint>

class CByteString;

// The list interface: an ordered list of byte strings. The virtual order is
// part of the contract.
class CListBase {
 public:
  virtual bool Add(const CByteString* string) = 0;
  virtual CByteString* Get(int32_t index) const = 0;
  virtual int32_t Count() const = 0;
  virtual bool Clear() = 0;
  virtual ~CListBase() {}
};
