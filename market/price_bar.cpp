/*
 * Fills a bar from single values or another bar; copying goes through the Set that takes a date
 * pointer.
 */
#include "market/price_bar.h"

CPriceBar::CPriceBar(const CPriceBar* source) { CopyFrom(source); }

bool CPriceBar::SetDate(const CDate* date) { return m_date.CopyFrom(date); }

bool CPriceBar::SetOpen(double price) {
  m_dOpen = price;
  return true;
}

bool CPriceBar::SetHigh(double price) {
  m_dHigh = price;
  return true;
}

bool CPriceBar::SetLow(double price) {
  m_dLow = price;
  return true;
}

bool CPriceBar::SetClose(double price) {
  m_dClose = price;
  return true;
}

bool CPriceBar::Set(const CDate* date, double open, double high, double low, double close) {
  // The date goes first because it alone can fail, and && then stops before any price changes.
  return SetDate(date) && SetOpen(open) && SetHigh(high) && SetLow(low) && SetClose(close);
}

bool CPriceBar::Set(int32_t part1, int32_t part2, int32_t part3, double open, double high,
                    double low, double close) {
  // A fresh date starts at zeros, so a refused part cannot keep the bar's old number: parts 7, -1,
  // 3 are stored as 7, 0, 3.
  CDate date;
  date.Set(part1, part2, part3);
  SetDate(&date);
  SetOpen(open);
  SetHigh(high);
  SetLow(low);
  SetClose(close);
  return true;
}

bool CPriceBar::CopyFrom(const CPriceBar* source) {
  if (source == nullptr) return false;
  return Set(source->GetDate(), source->GetOpen(), source->GetHigh(), source->GetLow(),
             source->GetClose());
}
