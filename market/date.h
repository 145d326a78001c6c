#pragma once

#include <cstdint>

// The three date numbers of one line of a price file, in file order. Nothing
// interprets them; the one rule is that no part is ever negative.
class CDate {
 public:
  CDate() = default;

  void Clear();

  int32_t GetPart1() const { return m_nPart1; }
  int32_t GetPart2() const { return m_nPart2; }
  int32_t GetPart3() const { return m_nPart3; }

  // A negative value is refused: false, and the part keeps its old value.
  bool SetPart1(int32_t value);
  bool SetPart2(int32_t value);
  bool SetPart3(int32_t value);

  // A refused part 1 stops at once; otherwise parts 2 and 3 are both tried.
  bool Set(int32_t part1, int32_t part2, int32_t part3);
  bool CopyFrom(const CDate* source);

 private:
  int32_t m_nPart1 = 0;
  int32_t m_nPart2 = 0;
  int32_t m_nPart3 = 0;
};
