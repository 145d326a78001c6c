// A signed 128-bit integer of two 64-bit words, for compilers that have no
// such type (those of the 32-bit targets). It offers what the line maths
// does with its wide values, with the results of the compiler's own 128-bit
// type: two's complement, wrapping on overflow, division truncated towards
// zero and a remainder of the dividend's sign. Division by zero is as
// undefined as it is there.
#pragma once

#include <cstdint>

namespace linemath {

class CWideInt {
 public:
  constexpr CWideInt() = default;
  constexpr CWideInt(int64_t value)
      : m_nHigh(value < 0 ? ~uint64_t(0) : 0), m_nLow(static_cast<uint64_t>(value)) {}

  // The low 64 bits, as the built-in type converts.
  constexpr explicit operator int64_t() const { return static_cast<int64_t>(m_nLow); }

  constexpr CWideInt operator-() const { return Add(Words(~m_nHigh, ~m_nLow), Words(0, 1)); }

  friend constexpr CWideInt operator+(CWideInt a, CWideInt b) { return Add(a, b); }
  friend constexpr CWideInt operator-(CWideInt a, CWideInt b) { return Add(a, -b); }
  // The low 128 bits of the product, the same for signed and unsigned words.
  friend constexpr CWideInt operator*(CWideInt a, CWideInt b) {
    CWideInt product = MultiplyWords(a.m_nLow, b.m_nLow);
    product.m_nHigh += a.m_nHigh * b.m_nLow + a.m_nLow * b.m_nHigh;
    return product;
  }
  friend constexpr CWideInt operator/(CWideInt a, CWideInt b) {
    const CWideInt quotient = DivideMagnitudes(a.Magnitude(), b.Magnitude(), nullptr);
    return a.Negative() != b.Negative() ? -quotient : quotient;
  }
  friend constexpr CWideInt operator%(CWideInt a, CWideInt b) {
    CWideInt remainder;
    DivideMagnitudes(a.Magnitude(), b.Magnitude(), &remainder);
    return a.Negative() ? -remainder : remainder;
  }
  // For 0 <= bits < 128.
  friend constexpr CWideInt operator<<(CWideInt a, int bits) {
    if (bits == 0) return a;
    if (bits >= 64) return Words(a.m_nLow << (bits - 64), 0);
    return Words(a.m_nHigh << bits | a.m_nLow >> (64 - bits), a.m_nLow << bits);
  }
  constexpr CWideInt& operator/=(CWideInt divisor) { return *this = *this / divisor; }

  friend constexpr bool operator==(CWideInt a, CWideInt b) {
    return a.m_nHigh == b.m_nHigh && a.m_nLow == b.m_nLow;
  }
  friend constexpr bool operator!=(CWideInt a, CWideInt b) { return !(a == b); }
  friend constexpr bool operator<(CWideInt a, CWideInt b) {
    const int64_t highA = static_cast<int64_t>(a.m_nHigh);
    const int64_t highB = static_cast<int64_t>(b.m_nHigh);
    return highA != highB ? highA < highB : a.m_nLow < b.m_nLow;
  }
  friend constexpr bool operator>(CWideInt a, CWideInt b) { return b < a; }
  friend constexpr bool operator<=(CWideInt a, CWideInt b) { return !(b < a); }
  friend constexpr bool operator>=(CWideInt a, CWideInt b) { return !(a < b); }

 private:
  static constexpr CWideInt Words(uint64_t high, uint64_t low) {
    CWideInt value;
    value.m_nHigh = high;
    value.m_nLow = low;
    return value;
  }

  static constexpr CWideInt Add(CWideInt a, CWideInt b) {
    const uint64_t low = a.m_nLow + b.m_nLow;
    return Words(a.m_nHigh + b.m_nHigh + (low < a.m_nLow ? 1 : 0), low);
  }

  // The whole 128-bit product of two unsigned words, from their 32-bit
  // halves.
  static constexpr CWideInt MultiplyWords(uint64_t a, uint64_t b) {
    const uint64_t aLow = a & 0xFFFFFFFFu;
    const uint64_t aHigh = a >> 32;
    const uint64_t bLow = b & 0xFFFFFFFFu;
    const uint64_t bHigh = b >> 32;
    const uint64_t lowLow = aLow * bLow;
    const uint64_t lowHigh = aLow * bHigh;
    const uint64_t highLow = aHigh * bLow;
    const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    return Words(aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
                 middle << 32 | (lowLow & 0xFFFFFFFFu));
  }

  constexpr bool Negative() const { return static_cast<int64_t>(m_nHigh) < 0; }

  // The magnitude as an unsigned 128-bit value; the most negative value is
  // its own, 2^127.
  constexpr CWideInt Magnitude() const { return Negative() ? -*this : *this; }

  static constexpr bool UnsignedLess(CWideInt a, CWideInt b) {
    return a.m_nHigh != b.m_nHigh ? a.m_nHigh < b.m_nHigh : a.m_nLow < b.m_nLow;
  }

  // The quotient of two unsigned 128-bit values, and the remainder where
  // asked. Values of one word each, as most are, divide in one step; the
  // others bit by bit, from the dividend's highest set bit down.
  static constexpr CWideInt DivideMagnitudes(CWideInt n, CWideInt d, CWideInt* remainder) {
    if (n.m_nHigh == 0 && d.m_nHigh == 0) {
      if (remainder != nullptr) *remainder = Words(0, n.m_nLow % d.m_nLow);
      return Words(0, n.m_nLow / d.m_nLow);
    }
    int bit = 127;
    while (bit >= 0 && !n.Bit(bit)) --bit;
    CWideInt quotient;
    CWideInt rest;
    for (; bit >= 0; --bit) {
      rest = (rest << 1) + CWideInt(n.Bit(bit) ? 1 : 0);
      if (!UnsignedLess(rest, d)) {
        rest = Add(rest, -d);
        quotient = quotient + (CWideInt(1) << bit);
      }
    }
    if (remainder != nullptr) *remainder = rest;
    return quotient;
  }

  constexpr bool Bit(int bit) const {
    return ((bit >= 64 ? m_nHigh >> (bit - 64) : m_nLow >> bit) & 1) != 0;
  }

  uint64_t m_nHigh = 0;
  uint64_t m_nLow = 0;
};

}  // namespace linemath
