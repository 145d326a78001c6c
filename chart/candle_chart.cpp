#include "chart/candle_chart.h"

#include "market/price_series.h"

#include <cmath>
#include <limits>
#include <new>

namespace {

constexpr Color kBlack = 0x000000;
constexpr Color kBlue = 0x0000FF;

// Coordinates are worked out in 64 bits, where a far bar or a row next to
// the 32-bit limits cannot overflow, and handed to the canvas clamped: a
// clamped coordinate stays on the same side of the surface, so the pixels
// that are set do not change.
int ToCoordinate(int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

CCandleChart::CCandleChart() {
  Create(256, 256, kChartWhite);
  SetBackColor(kChartWhite);
}

CCandleChart::~CCandleChart() { delete m_pSeries; }

bool CCandleChart::SetSeries(const CPriceSeries* series) {
  if (series == nullptr) return false;
  CPriceSeries* copy = new (std::nothrow) CPriceSeries(*series);
  // A copy that ran out of memory holds fewer bars than its source, and a
  // chart of part of the series would pass for the whole of it. Refused, the
  // view keeps the series and the scale of the picture it shows.
  if (copy == nullptr || copy->LastIndex() != series->LastIndex()) {
    delete copy;
    return false;
  }
  delete m_pSeries;
  m_pSeries = copy;
  m_nFirstIndex = 0;

  const double lowest = series->LowestLow();
  const double highest = series->HighestHigh();
  m_dLowerBound = lowest - (highest - lowest);
  m_dUpperBound = highest + (highest - lowest);
  // Also true for a bound that is not a number.
  if (!(m_dLowerBound >= 0)) m_dLowerBound = 0;
  return true;
}

int32_t CCandleChart::PriceToY(double price, double lowerBound, double scale) {
  const double offset = price - lowerBound;
  const double product = offset * scale;
  // Truncation lands in the 64-bit range exactly for products in
  // [-2^63, 2^63): no double lies between -2^63 - 1 and -2^63.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (!std::isfinite(product) || !(product < kTwoTo63) || !(product >= -kTwoTo63)) return 0;
  const uint64_t bits = static_cast<uint64_t>(static_cast<int64_t>(product));
  const uint32_t low = static_cast<uint32_t>(bits);
  // Read the low half as a signed value without relying on how a
  // conversion out of range behaves.
  if (low <= 0x7FFFFFFFu) return static_cast<int32_t>(low);
  return -static_cast<int32_t>(~low) - 1;
}

bool CCandleChart::Draw() {
  if (m_pSeries == nullptr) return false;
  Clear();
  const double scale = static_cast<double>(GetHeight()) / (m_dUpperBound - m_dLowerBound);

  const int64_t width = GetWidth();
  const int32_t last = m_pSeries->LastIndex();
  for (int64_t i = m_nFirstIndex; i <= last; ++i) {
    const int64_t x = static_cast<int64_t>(m_nCandleWidth) * (i - m_nFirstIndex);
    // Every part of a candle lies at x or to its right, and x only grows:
    // from here on nothing can reach the surface.
    if (x >= width) break;
    const CPriceBar* bar = m_pSeries->GetBar(static_cast<int32_t>(i));
    if (bar != nullptr) DrawCandle(x, *bar, scale);
  }
  DrawAverage(5, kBlack, scale);
  DrawAverage(25, kBlue, scale);
  return true;
}

void CCandleChart::DrawCandle(int64_t x, const CPriceBar& bar, double scale) {
  const int64_t width = m_nCandleWidth;
  const int wickX = ToCoordinate(x + width / 2);
  DrawLine(wickX, PriceToY(bar.GetHigh(), m_dLowerBound, scale), wickX,
           PriceToY(bar.GetLow(), m_dLowerBound, scale), kBlack);

  const int64_t openY = PriceToY(bar.GetOpen(), m_dLowerBound, scale);
  const int64_t closeY = PriceToY(bar.GetClose(), m_dLowerBound, scale);
  if (bar.GetClose() > bar.GetOpen()) {
    // Rising: a white body inside a black frame one column wider than a
    // falling body, its right edge on the next candle's first column.
    FillBox(ToCoordinate(x + 1), ToCoordinate(openY + 1), ToCoordinate(x + width - 1),
            ToCoordinate(closeY - 1), kChartWhite);
    DrawFrame(ToCoordinate(x), ToCoordinate(openY), ToCoordinate(x + width), ToCoordinate(closeY),
              kBlack);
  } else {
    FillBox(ToCoordinate(x), ToCoordinate(closeY), ToCoordinate(x + width), ToCoordinate(openY),
            kBlack);
  }
}

void CCandleChart::DrawAverage(int32_t length, Color color, double scale) {
  const int64_t width = GetWidth();
  const int32_t last = m_pSeries->LastIndex();
  // A point on row 0 is not joined to the point after it.
  int64_t previousX = 0;
  int32_t previousY = 0;
  // Indices below the length have no average yet.
  for (int64_t j = m_nFirstIndex < length ? length : m_nFirstIndex; j <= last; ++j) {
    const int64_t x = static_cast<int64_t>(m_nCandleWidth) * (j - m_nFirstIndex);
    const int32_t y =
        PriceToY(m_pSeries->MovingAverage(static_cast<int32_t>(j), length), m_dLowerBound, scale);
    if (previousY != 0) DrawLine(ToCoordinate(previousX), previousY, ToCoordinate(x), y, color);
    // The segment into the first point beyond the right edge still crosses
    // the surface; every later one lies wholly beyond it.
    if (x >= width) break;
    previousX = x;
    previousY = y;
  }
}
