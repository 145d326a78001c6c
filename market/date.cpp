/*
 * Keeps three numbers, each checked by its own setter, so a store that fails partway keeps the
 * parts already accepted.
 */
#include "market/date.h"

void CDate::Clear() {
  m_nPart1 = 0;
  m_nPart2 = 0;
  m_nPart3 = 0;
}

bool CDate::SetPart1(int32_t value) {
  if (value < 0) return false;
  m_nPart1 = value;
  return true;
}

bool CDate::SetPart2(int32_t value) {
  if (value < 0) return false;
  m_nPart2 = value;
  return true;
}

bool CDate::SetPart3(int32_t value) {
  if (value < 0) return false;
  m_nPart3 = value;
  return true;
}

bool CDate::Set(int32_t part1, int32_t part2, int32_t part3) {
  if (!SetPart1(part1)) return false;
  // Both setters run before the results are combined, as && on the calls would skip part 3: Set(5,
  // -1, 7) returns false but stores 5 and 7.
  bool storedPart2 = SetPart2(part2);
  bool storedPart3 = SetPart3(part3);
  return storedPart2 && storedPart3;
}

bool CDate::CopyFrom(const CDate* source) {
  if (source == nullptr) return false;
  return SetPart1(source->GetPart1()) && SetPart2(source->GetPart2()) &&
         SetPart3(source->GetPart3());
}
