#pragma once

#include "market/date.h"

#include <cstdint>

// One trading period: a date with its open, high, low and close. Prices are
// stored as given; a high below the low is kept as it is.
class CPriceBar {
 public:
  CPriceBar() = default;
  // A null source leaves the default values.
  explicit CPriceBar(const CPriceBar* source);

  CDate* GetDate() { return &m_date; }
  const CDate* GetDate() const { return &m_date; }
  bool SetDate(const CDate* date);

  double GetOpen() const { return m_dOpen; }
  double GetHigh() const { return m_dHigh; }
  double GetLow() const { return m_dLow; }
  double GetClose() const { return m_dClose; }

  bool SetOpen(double price);
  bool SetHigh(double price);
  bool SetLow(double price);
  bool SetClose(double price);

  // False, with the bar unchanged, only for a null date.
  bool Set(const CDate* date, double open, double high, double low, double close);
  // A negative date number becomes 0 in the bar's date (a negative part 1
  // clears the whole date); the prices are always stored.
  bool Set(int32_t part1, int32_t part2, int32_t part3, double open, double high, double low,
           double close);
  bool CopyFrom(const CPriceBar* source);

 private:
  CDate m_date;
  double m_dOpen = 0;
  double m_dHigh = 0;
  double m_dLow = 0;
  double m_dClose = 0;
};
