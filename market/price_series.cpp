#include "market/price_series.h"

#include <cstddef>
#include <exception>
#include <limits>
#include <new>

namespace {

// A bar's copy in storage of the storage room; null when there is none.
CPriceBar* NewBar(const CPriceBar* source) {
  void* storage = TakeStorage(sizeof(CPriceBar));
  return storage != nullptr ? new (storage) CPriceBar(source) : nullptr;
}

void DeleteBar(CPriceBar* bar) {
  bar->~CPriceBar();
  ReturnStorage(bar);
}

}  // namespace

CPriceSeries::CPriceSeries(const CPriceSeries& source) { CopyFrom(&source); }

CPriceSeries::~CPriceSeries() { Clear(); }

bool CPriceSeries::Clear() {
  for (CPriceBar* bar : m_bars) DeleteBar(bar);
  m_bars.clear();
  return true;
}

bool CPriceSeries::Append(const CPriceBar* bar) {
  // LastIndex must stay representable.
  if (m_bars.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
  CPriceBar* copy = NewBar(bar);
  if (copy == nullptr) return false;
  try {
    m_bars.push_back(copy);
  } catch (const std::bad_alloc&) {
    DeleteBar(copy);
    return false;
  }
  return true;
}

int32_t CPriceSeries::LastIndex() const { return static_cast<int32_t>(m_bars.size()) - 1; }

CPriceBar* CPriceSeries::GetBar(int32_t index) {
  if (index < 0 || index > LastIndex()) return nullptr;
  return m_bars[static_cast<size_t>(index)];
}

const CPriceBar* CPriceSeries::GetBar(int32_t index) const {
  if (index < 0 || index > LastIndex()) return nullptr;
  return m_bars[static_cast<size_t>(index)];
}

double CPriceSeries::LowestLow() const {
  if (m_bars.empty()) return 0;
  double lowest = m_bars[0]->GetLow();
  for (size_t i = 1; i < m_bars.size(); ++i) {
    if (m_bars[i]->GetLow() < lowest) lowest = m_bars[i]->GetLow();
  }
  return lowest;
}

double CPriceSeries::HighestHigh() const {
  if (m_bars.empty()) return 0;
  double highest = m_bars[0]->GetHigh();
  for (size_t i = 1; i < m_bars.size(); ++i) {
    if (m_bars[i]->GetHigh() > highest) highest = m_bars[i]->GetHigh();
  }
  return highest;
}

double CPriceSeries::MovingAverage(int32_t endIndex, int32_t length) const {
  // An average over no bars has no value; answer as for a missing window
  // rather than divide by zero.
  if (length < 1) return 0;
  if (endIndex < 0 || endIndex < length || endIndex > LastIndex()) return 0;
  // Summed newest first: the order decides the last bits of the result.
  double sum = 0;
  for (int32_t i = endIndex; i > endIndex - length; --i) {
    sum += m_bars[static_cast<size_t>(i)]->GetClose();
  }
  return sum / length;
}

bool CPriceSeries::CopyFrom(const CPriceSeries* source) {
  if (source == nullptr) return false;
  if (source == this) return true;
  // The copies are made first and the old bars released only once all of
  // them exist, so running out of memory leaves this series as it was.
  CPriceSeries copy;
  try {
    copy.m_bars.reserve(source->m_bars.size());
  } catch (const std::exception&) {
    return false;
  }
  for (int32_t i = 0; i <= source->LastIndex(); ++i) {
    if (!copy.Append(source->GetBar(i))) return false;
  }
  m_bars.swap(copy.m_bars);
  return true;
}
