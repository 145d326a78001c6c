// libFuzzer target: random sequences of operations on two byte strings and a
// string list, each run at the same time on a plain model: a std::string
// with the capacity the storage policy gives, and a std::vector of strings.
// After every step the results, the bytes, the capacities and the
// invariants (no storage exactly when empty, a zero after the last byte)
// must agree with the model.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/scratch_file.h"
#include "tests/support/string_probe.h"
#include "text/byte_string.h"
#include "text/string_list.h"

namespace {

// Strings stay short enough for many steps a second: an operation that
// lengthens a string runs only on strings shorter than this, and none takes
// a string beyond twice this.
constexpr size_t kLongest = 4096;

[[noreturn]] void Mismatch(const char* what, int step) {
  std::fprintf(stderr, "model mismatch at step %d: %s\n", step, what);
  std::abort();
}

// A string as the policy describes it: its bytes and its capacity.
struct SModel {
  std::string bytes;
  int64_t capacity = 0;

  int64_t Length() const { return int64_t(bytes.size()); }

  void Clear() {
    bytes.clear();
    capacity = 0;
  }

  // Sets the length, keeping the leading bytes; the bytes a growing string
  // gains are left to the caller. The first storage fits the length and its
  // terminator exactly; a string that outgrows its storage takes twice as
  // much, or as much as it needs if that is more; one that shrinks to half
  // its capacity or less moves into storage that fits exactly.
  bool Resize(int64_t n) {
    if (n < 0) return false;
    if (n == 0) {
      Clear();
      return true;
    }
    if (n == Length()) return true;
    if (Length() == 0) {
      capacity = n + 1;
    } else if (!(capacity / 2 < n && n < capacity)) {
      const int64_t bytesNeeded = n + 1;
      if (bytesNeeded < capacity) {
        capacity = bytesNeeded;
      } else if (bytesNeeded > capacity) {
        capacity = std::max(2 * capacity, bytesNeeded);
      }
    }
    bytes.resize(size_t(n));
    return true;
  }

  bool Assign(const std::string& source) {
    Resize(int64_t(source.size()));
    bytes = source;
    return true;
  }

  bool Append(const std::string& source) {
    if (source.empty()) return false;
    const std::string joined = bytes + source;
    Resize(int64_t(joined.size()));
    bytes = joined;
    return true;
  }

  // Insert before an existing byte.
  bool Insert(int64_t pos, const std::string& source) {
    if (pos < 0 || pos >= Length() || source.empty()) return false;
    std::string joined = bytes;
    joined.insert(size_t(pos), source);
    Resize(int64_t(joined.size()));
    bytes = joined;
    return true;
  }

  bool Erase(int64_t pos, int64_t count) {
    if (pos == 0 && count == Length()) {
      Clear();
      return true;
    }
    if (pos < 0 || count < 1 || pos + count > Length()) return false;
    if (count == 1) return EraseOne(pos);
    if (pos + count == Length()) return Resize(Length() - count);
    bytes.erase(size_t(pos), size_t(count));
    return true;
  }

  bool EraseOne(int64_t pos) {
    if (pos < 0 || pos >= Length()) return false;
    if (Length() == 1) {
      Clear();
      return true;
    }
    bytes.erase(size_t(pos), 1);
    return true;
  }
};

std::vector<size_t> Cuts(const std::string& s, const std::string& separator) {
  std::vector<size_t> cuts;
  for (size_t q = s.find(separator); q != std::string::npos;
       q = s.find(separator, q + separator.size())) {
    cuts.push_back(q);
  }
  return cuts;
}

std::vector<std::string> Pieces(const std::string& s, const std::string& separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t cut : Cuts(s, separator)) {
    pieces.push_back(s.substr(start, cut - start));
    start = cut + separator.size();
  }
  pieces.push_back(s.substr(start));
  return pieces;
}

int32_t CountOverlapping(const std::string& s, int64_t from, const std::string& pattern) {
  if (from < 0 || pattern.empty() || from + int64_t(pattern.size()) > int64_t(s.size())) return 0;
  int32_t count = 0;
  for (size_t q = s.find(pattern, size_t(from)); q != std::string::npos;
       q = s.find(pattern, q + 1)) {
    ++count;
  }
  return count;
}

int32_t FindFrom(const std::string& s, int64_t from, const std::string& pattern) {
  if (from < 0 || pattern.empty() || from + int64_t(pattern.size()) > int64_t(s.size())) return -1;
  const size_t q = s.find(pattern, size_t(from));
  return q == std::string::npos ? -1 : int32_t(q);
}

std::string Text(const std::string& bytes) { return std::string(bytes.c_str()); }

// Bytes for an operation: from the input, or a range of the string itself,
// read from its own storage.
struct SSource {
  std::string bytes;
  int64_t own = -1;  // where in the string the range starts; -1: the input's

  const char* Pointer(const CByteString& s) const {
    return own >= 0 ? s.Data() + own : bytes.data();
  }
};

class CRun {
 public:
  explicit CRun(FuzzedDataProvider& in) : m_in(in) {}

  void Step(int step) {
    m_nStep = step;
    const int target = m_in.ConsumeIntegralInRange(0, 1);
    CProbeString& s = m_strings[target];
    SModel& m = m_models[target];
    CProbeString& other = m_strings[1 - target];
    const SModel& mo = m_models[1 - target];
    const bool roomy = m.bytes.size() < kLongest && mo.bytes.size() < kLongest;

    switch (m_in.ConsumeIntegralInRange(0, 31)) {
      case 0: {  // Assign(bytes, count), from the input or from this string itself
        const SSource source = Source(m);
        Expect(s.Assign(source.Pointer(s), int32_t(source.bytes.size())) == m.Assign(source.bytes),
               "Assign bytes");
        break;
      }
      case 1: {
        const char c = m_in.ConsumeIntegral<char>();
        Expect(s.Assign(c), "Assign byte");
        m.Assign(std::string(1, c));
        break;
      }
      case 2: {  // Assign(text): a null text empties the string too
        if (m_in.ConsumeBool()) {
          Expect(s.Assign(static_cast<const char*>(nullptr)), "Assign null text");
          m.Clear();
        } else {
          const std::string text = Text(Bytes());
          Expect(s.Assign(text.c_str()), "Assign text");
          m.Assign(text);
        }
        break;
      }
      case 3: {  // Assign(other string), the other one or this one
        if (m_in.ConsumeBool()) {
          Expect(s.Assign(&s), "Assign itself");
        } else {
          Expect(s.Assign(&other), "Assign other");
          if (mo.bytes.empty()) {
            m.Clear();
          } else {
            m.Assign(mo.bytes);
          }
        }
        break;
      }
      case 4: {  // Append(bytes, count)
        if (!roomy) break;
        const SSource source = Source(m);
        Expect(s.Append(source.Pointer(s), int32_t(source.bytes.size())) == m.Append(source.bytes),
               "Append bytes");
        break;
      }
      case 5: {
        if (!roomy) break;
        const char c = m_in.ConsumeIntegral<char>();
        Expect(s.Append(c), "Append byte");
        m.Append(std::string(1, c));
        break;
      }
      case 6: {  // Append(text): an empty text appends nothing and fails
        if (!roomy) break;
        const std::string text = Text(Bytes());
        Expect(s.Append(text.c_str()) == m.Append(text), "Append text");
        break;
      }
      case 7: {  // Append(string): itself doubles it
        if (!roomy) break;
        if (m_in.ConsumeBool()) {
          const std::string doubled = m.bytes;
          Expect(s.Append(&s) == m.Append(doubled), "Append itself");
        } else {
          Expect(s.Append(&other) == m.Append(mo.bytes), "Append other");
        }
        break;
      }
      case 8: {
        const int64_t pos = Position(m, 1);
        const int64_t count = m_in.ConsumeIntegralInRange<int64_t>(-1, m.Length() + 1);
        Expect(s.Erase(int32_t(pos), int32_t(count)) == m.Erase(pos, count), "Erase range");
        break;
      }
      case 9: {
        const int64_t pos = Position(m, 1);
        Expect(s.Erase(int32_t(pos)) == m.EraseOne(pos), "Erase byte");
        break;
      }
      case 10: {  // Insert(pos, bytes, count), from the input or from this string
        if (!roomy) break;
        const int64_t pos = Position(m, 1);
        const SSource source = Source(m);
        Expect(s.Insert(int32_t(pos), source.Pointer(s), int32_t(source.bytes.size())) ==
                   m.Insert(pos, source.bytes),
               "Insert bytes");
        break;
      }
      case 11: {
        if (!roomy) break;
        const int64_t pos = Position(m, 1);
        const char c = m_in.ConsumeIntegral<char>();
        Expect(s.Insert(int32_t(pos), c) == m.Insert(pos, std::string(1, c)), "Insert byte");
        break;
      }
      case 12: {
        const char c = SomeByte(m);
        size_t run = 0;
        while (run < m.bytes.size() && m.bytes[run] == c) ++run;
        Expect(s.TrimLeading(c) == int32_t(run), "TrimLeading count");
        if (run == m.bytes.size()) {
          m.Clear();
        } else {
          m.bytes.erase(0, run);
        }
        break;
      }
      case 13: {
        const char c = SomeByte(m);
        std::string collapsed;
        for (char b : m.bytes) {
          if (!(b == c && !collapsed.empty() && collapsed.back() == c)) collapsed += b;
        }
        Expect(s.CollapseRuns(c) == int32_t(m.bytes.size() - collapsed.size()),
               "CollapseRuns count");
        m.bytes = collapsed;
        break;
      }
      case 14: {
        const int64_t pos = Position(m, 1);
        const int64_t count = m_in.ConsumeIntegralInRange<int64_t>(-1, m.Length() + 1);
        std::unique_ptr<CByteString> part(s.Substring(int32_t(pos), int32_t(count)));
        const bool valid = pos >= 0 && count >= 1 && pos + count <= m.Length();
        Expect((part != nullptr) == valid, "Substring given");
        if (part) Compare(*part, m.bytes.substr(size_t(pos), size_t(count)), "Substring");
        break;
      }
      case 15: {  // ReplaceRange, all or nothing
        if (!roomy) break;
        const int64_t pos = Position(m, 1);
        const int64_t count = m_in.ConsumeIntegralInRange<int64_t>(-1, m.Length() + 1);
        const SSource source = Source(m);
        Expect(s.ReplaceRange(int32_t(pos), int32_t(count), source.Pointer(s),
                              int32_t(source.bytes.size())) ==
                   ReplaceRange(m, pos, count, source.bytes),
               "ReplaceRange");
        break;
      }
      case 16: {  // ReplaceAll, pattern and replacement from the input or this string
        if (!roomy) break;
        const SSource pattern = Source(m);
        const SSource replacement = Source(m);
        // A short pattern and a long replacement multiply the length, and
        // TrimLeading and CollapseRuns cost the square of it.
        const size_t cuts = pattern.bytes.empty() ? 0 : Cuts(m.bytes, pattern.bytes).size();
        if (m.bytes.size() + cuts * replacement.bytes.size() > 2 * kLongest) break;
        const int32_t replaced =
            s.ReplaceAll(pattern.Pointer(s), int32_t(pattern.bytes.size()), replacement.Pointer(s),
                         int32_t(replacement.bytes.size()));
        Expect(replaced == ReplaceAll(m, pattern.bytes, replacement.bytes), "ReplaceAll count");
        break;
      }
      case 17: {
        const int64_t from = Position(m, 2);
        const std::string pattern = Pattern(m);
        Expect(s.Find(int32_t(from), pattern.data(), int32_t(pattern.size())) ==
                   FindFrom(m.bytes, from, pattern),
               "Find");
        break;
      }
      case 18: {
        const int64_t from = Position(m, 2);
        const char c = SomeByte(m);
        int32_t expected = -1;
        if (from >= 0 && from < m.Length()) {
          const size_t q = m.bytes.find(c, size_t(from));
          expected = q == std::string::npos ? -1 : int32_t(q);
        }
        Expect(s.FindChar(int32_t(from), c) == expected, "FindChar");
        break;
      }
      case 19: {
        const int64_t from = Position(m, 2);
        const std::string pattern = Pattern(m);
        Expect(s.CountMatches(int32_t(from), pattern.data(), int32_t(pattern.size())) ==
                   CountOverlapping(m.bytes, from, pattern),
               "CountMatches");
        break;
      }
      case 20: {
        const std::string pattern = Pattern(m);
        const bool expected =
            !pattern.empty() && pattern.size() <= m.bytes.size() &&
            m.bytes.compare(m.bytes.size() - pattern.size(), pattern.size(), pattern) == 0;
        Expect(s.EndsWith(pattern.data(), int32_t(pattern.size())) == expected, "EndsWith");
        break;
      }
      case 21: {  // Split: no list for a string shorter than the separator
        const std::string separator = Pattern(m);
        std::unique_ptr<CStringList> list(s.Split(separator.data(), int32_t(separator.size())));
        const bool expected = !separator.empty() && separator.size() <= m.bytes.size();
        Expect((list != nullptr) == expected, "Split given");
        if (list) {
          const std::vector<std::string> pieces = Pieces(m.bytes, separator);
          Expect(list->Count() == int32_t(pieces.size()), "Split count");
          for (size_t i = 0; i < pieces.size(); ++i) {
            const CByteString* piece = list->Get(int32_t(i));
            Expect(piece != nullptr, "Split piece");
            Compare(*piece, pieces[i], "Split piece");
          }
        }
        break;
      }
      case 22: {
        const int64_t pos = Position(m, 1);
        const char c = m_in.ConsumeIntegral<char>();
        const bool inside = pos >= 0 && pos < m.Length();
        Expect(s.CharAt(int32_t(pos)) == (inside ? m.bytes[size_t(pos)] : 0), "CharAt");
        Expect(s.SetAt(int32_t(pos), c) == inside, "SetAt");
        if (inside) m.bytes[size_t(pos)] = c;
        break;
      }
      case 23: {
        const int32_t low = m_in.ConsumeIntegralInRange(-10, 265);
        const int32_t high = m_in.ConsumeIntegralInRange(-10, 265);
        const int32_t delta = m_in.ConsumeIntegralInRange(-300, 300);
        int32_t adjusted = 0;
        if (!(low > 255 || high < 0 || delta == 0)) {
          for (char& b : m.bytes) {
            const int32_t v = static_cast<unsigned char>(b);
            if (v < low || v > high) continue;
            b = static_cast<char>(std::clamp(v + delta, 0, 255));
            ++adjusted;
          }
        }
        Expect(s.AdjustBytes(low, high, delta) == adjusted, "AdjustBytes count");
        break;
      }
      case 24: {  // Resize; the bytes a growing string gains are then written
        if (!roomy) break;
        const int64_t n = m_in.ConsumeIntegralInRange<int64_t>(-1, m.Length() + 40);
        const int64_t old = m.Length();
        Expect(s.Resize(int32_t(n)) == m.Resize(n), "Resize");
        for (int64_t i = old; i < n; ++i) {
          s.SetAt(int32_t(i), char(i));
          m.bytes[size_t(i)] = char(i);
        }
        break;
      }
      case 25: {  // copy assignment: into an emptied string, so storage that fits
        if (m_in.ConsumeBool()) {
          s = static_cast<const CByteString&>(s);
        } else {
          s = other;
          m.Clear();
          if (!mo.bytes.empty()) m.Assign(mo.bytes);
        }
        break;
      }
      case 26: {
        if (!roomy) break;
        switch (m_in.ConsumeIntegralInRange(0, 3)) {
          case 0: {
            const std::string text = Text(Bytes());
            s = text.c_str();
            m.Assign(text);
            break;
          }
          case 1: {
            const std::string text = Text(Bytes());
            s += text.c_str();
            m.Append(text);
            break;
          }
          case 2: {
            const char c = m_in.ConsumeIntegral<char>();
            s += c;
            m.Append(std::string(1, c));
            break;
          }
          default:
            Expect(s.Concat(&other) == m.Append(mo.bytes), "Concat");
            break;
        }
        break;
      }
      case 27:
        Expect(s.Clear(), "Clear");
        m.Clear();
        break;
      case 28: {  // copy construction fits the copy exactly
        CProbeString copy(s);
        SModel expected;
        expected.Assign(m.bytes);
        Compare(copy, expected, "copy");
        break;
      }
      case 29: {  // a file round trip into the other string
        if (!s.SaveFile(m_path.c_str())) Mismatch("SaveFile", m_nStep);
        Expect(other.LoadFile(m_path.c_str()), "LoadFile");
        SModel& loaded = m_models[1 - target];
        if (m.bytes.empty()) {
          loaded.Clear();
        } else {
          loaded.Assign(m.bytes);
        }
        break;
      }
      case 30: {  // the list: a copy of a string, a null one refused, now and then emptied
        if (m_list.size() >= 64 || m_in.ConsumeIntegralInRange(0, 7) == 0) {
          Expect(m_stringList.Clear(), "list Clear");
          m_list.clear();
        } else if (m_in.ConsumeBool()) {
          Expect(!m_stringList.Add(nullptr), "list Add null");
        } else {
          Expect(m_stringList.Add(&s), "list Add");
          m_list.push_back(m.bytes);
        }
        break;
      }
      default: {  // lookups outside the list
        Expect(
            m_stringList.Get(-1) == nullptr && m_stringList.Get(int32_t(m_list.size())) == nullptr,
            "list Get outside");
        break;
      }
    }
    for (int i = 0; i < 2; ++i) Compare(m_strings[i], m_models[i], "string");
    Expect(m_stringList.Count() == int32_t(m_list.size()), "list Count");
    for (size_t i = 0; i < m_list.size(); ++i) {
      const CByteString* entry = m_stringList.Get(int32_t(i));
      Expect(entry != nullptr, "list entry");
      Compare(*entry, m_list[i], "list entry");
    }
  }

 private:
  void Expect(bool ok, const char* what) const {
    if (!ok) Mismatch(what, m_nStep);
  }

  // The bytes and the terminator of a string whose capacity is not known.
  void Compare(const CByteString& s, const std::string& bytes, const char* what) const {
    Expect(s.Length() == int32_t(bytes.size()), what);
    if (bytes.empty()) {
      Expect(s.Data() == nullptr && s.CStr() == nullptr, what);
      return;
    }
    Expect(s.Data() != nullptr && s.CStr() == s.Data(), what);
    Expect(std::memcmp(s.Data(), bytes.data(), bytes.size()) == 0, what);
    Expect(s.Data()[bytes.size()] == 0, what);
    Expect(s.LastIndex() == int32_t(bytes.size()) - 1, what);
  }

  void Compare(const CProbeString& s, const SModel& m, const char* what) const {
    Compare(static_cast<const CByteString&>(s), m.bytes, what);
    Expect(s.Capacity() == m.capacity, "capacity");
  }

  std::string Bytes() { return m_in.ConsumeRandomLengthString(32); }

  SSource Source(const SModel& m) {
    if (!m.bytes.empty() && m_in.ConsumeBool()) {
      const size_t pos = m_in.ConsumeIntegralInRange<size_t>(0, m.bytes.size() - 1);
      const size_t count = m_in.ConsumeIntegralInRange<size_t>(0, m.bytes.size() - pos);
      return {m.bytes.substr(pos, count), int64_t(pos)};
    }
    return {Bytes(), -1};
  }

  // A pattern, often taken from the string so that it occurs.
  std::string Pattern(const SModel& m) {
    if (!m.bytes.empty() && m_in.ConsumeBool()) {
      const size_t pos = m_in.ConsumeIntegralInRange<size_t>(0, m.bytes.size() - 1);
      const size_t count =
          m_in.ConsumeIntegralInRange<size_t>(0, std::min<size_t>(8, m.bytes.size() - pos));
      return m.bytes.substr(pos, count);
    }
    return m_in.ConsumeRandomLengthString(8);
  }

  // A position around the string: `margin` places before and after it too.
  int64_t Position(const SModel& m, int64_t margin) {
    return m_in.ConsumeIntegralInRange<int64_t>(-margin, m.Length() + margin);
  }

  char SomeByte(const SModel& m) {
    if (!m.bytes.empty() && m_in.ConsumeBool()) {
      return m.bytes[m_in.ConsumeIntegralInRange<size_t>(0, m.bytes.size() - 1)];
    }
    return m_in.ConsumeIntegral<char>();
  }

  // Works on a copy: the bytes erased first, then the new ones put in
  // their place, and the result assigned back.
  static bool ReplaceRange(SModel& m, int64_t pos, int64_t count, const std::string& source) {
    if (pos < 0 || count < 0 || pos + count > m.Length()) return false;
    if (source.empty()) return m.Erase(pos, count);
    SModel copy;
    copy.Assign(m.bytes);
    const bool atEnd = pos + count == m.Length();
    if (!copy.Erase(pos, count)) return false;
    if (!(atEnd ? copy.Append(source) : copy.Insert(pos, source))) return false;
    return m.Assign(copy.bytes);
  }

  // Rebuilt by appending each piece and, between pieces, the replacement to
  // the emptied string.
  static int32_t ReplaceAll(SModel& m, const std::string& pattern, const std::string& replacement) {
    if (CountOverlapping(m.bytes, 0, pattern) == 0) return 0;
    const std::vector<std::string> pieces = Pieces(m.bytes, pattern);
    m.Clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
      m.Append(pieces[i]);
      if (i + 1 < pieces.size()) m.Append(replacement);
    }
    return int32_t(pieces.size() - 1);
  }

  FuzzedDataProvider& m_in;
  CProbeString m_strings[2];
  SModel m_models[2];
  CStringList m_stringList;
  std::vector<std::string> m_list;
  int m_nStep = 0;
  static inline const std::string m_path = scratch_file::Path("text");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  CRun run(in);
  for (int step = 0; in.remaining_bytes() > 0 && step < 256; ++step) run.Step(step);
  return 0;
}
