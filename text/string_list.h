#pragma once

#include "text/alloc.h"
#include "text/list_base.h"

// An ordered list that owns a heap copy of every string added to it. Get
// hands out pointers that stay the list's until it is cleared or deleted.
//
// The array keeps spare room and grows geometrically, so that building a
// list of n strings costs time proportional to n rather than n^2.
class CStringList : public CListBase, public CPooled {
 public:
  CStringList() = default;
  CStringList(const CStringList&) = delete;
  CStringList& operator=(const CStringList&) = delete;

  // Fails for a null string, and when the array or the copy cannot be
  // allocated; the list is then unchanged.
  bool Add(const CByteString* string) override;
  // Null outside 0..Count() - 1.
  CByteString* Get(int32_t index) const override;
  int32_t Count() const override;
  // Deletes every string; the array is kept for the next Add.
  bool Clear() override;
  ~CStringList() override;

 private:
  friend class CByteString;

  // Takes a heap string the list then owns, as Add does with its copies;
  // for Split, whose pieces need no second copy. Fails with the list
  // unchanged, and the string still the caller's, when there is no room.
  bool Adopt(CByteString* string);
  // Makes room for at least `count` entries, keeping the current ones.
  bool Grow(int32_t count);

  CByteString** m_ppItems = nullptr;
  int32_t m_nCount = 0;
  int32_t m_nCapacity = 0;
};
