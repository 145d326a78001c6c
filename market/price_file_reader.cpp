// CPriceSeries::ReadFile: the price file format.
//
// Bytes, not characters: TAB separates fields, LF ends a line, CR counts only
// in the pair CR LF. A line is a record only when it has exactly 7 fields:
// three date numbers, then open, high, low and close. Every other line is
// skipped without notice.
#include "market/price_series.h"

#include "market/price_bar.h"
#include "market/price_number.h"
#include "text/byte_string.h"
#include "text/string_list.h"

#include <algorithm>

namespace {

constexpr int32_t kRecordFields = 7;
// The separators, with their lengths, so that no line measures them again.
constexpr char kLineEnd[] = "\n";
constexpr char kFieldSeparator[] = "\t";
constexpr int32_t kSeparatorBytes = 1;

// The least that splitting a text into lines takes: a string and a list slot
// for every line, and the bytes of the lines themselves.
int64_t LeastLineStorage(int64_t textBytes, int64_t lines) {
  return lines * int64_t(sizeof(CByteString) + sizeof(CByteString*)) + textBytes - (lines - 1);
}

// Whether the lines of a text fit the budget, judged before any is made: a
// file of short lines needs many times its size, and one of empty lines
// about 32 bytes for each of its own. The lines are counted only when even
// a text of nothing but line ends might not fit, so that a file that fits
// easily costs no extra scan.
bool LinesFit(const CByteString* text, const CStorageBudget& budget) {
  const int64_t length = text->Length();
  if (budget.Allows(LeastLineStorage(length, length + 1) + length)) return true;
  const int64_t lines = std::count(text->Data(), text->Data() + length, '\n') + 1;
  return budget.Allows(LeastLineStorage(length, lines));
}

// The lists here come from Split of the library's own strings, the text read
// and the lines cut from it, and are CStringList exactly; so their
// operations are called directly, since a read asks them once for every
// line and every field.

// The text of a field for the number conversion; an empty field owns no
// storage and reads as no number.
const char* FieldText(CStringList* fields, int32_t index) {
  CByteString* field = fields->CStringList::Get(index);
  return field != nullptr ? field->CStr() : nullptr;
}

bool AppendRecord(CPriceSeries* series, CStringList* fields) {
  int32_t part1 = price_number::ParseInteger(FieldText(fields, 0));
  int32_t part2 = price_number::ParseInteger(FieldText(fields, 1));
  int32_t part3 = price_number::ParseInteger(FieldText(fields, 2));
  double open = price_number::ParseDecimal(FieldText(fields, 3));
  double high = price_number::ParseDecimal(FieldText(fields, 4));
  double low = price_number::ParseDecimal(FieldText(fields, 5));
  double close = price_number::ParseDecimal(FieldText(fields, 6));
  CPriceBar bar;
  bar.Set(part1, part2, part3, open, high, low, close);
  return series->Append(&bar);
}

// The records of a text into an empty series. False when storage ran out
// on the way: the text's operations answer an exhausted heap as they answer
// a text with nothing to cut or replace, so each result is weighed against
// what the text holds.
bool ReadRecords(CByteString* text, CPriceSeries* series, const CStorageBudget& budget) {
  if (text->ReplaceAll("\r\n", "\n") == 0 && text->Find("\r\n") >= 0) return false;
  if (text->Length() == 0) return true;
  if (!LinesFit(text, budget)) return false;
  CStringList* lines = text->Split(kLineEnd, kSeparatorBytes);
  if (lines == nullptr) return false;
  // The lines hold copies of the text; giving its storage back now keeps the
  // peak memory of a large file lower.
  text->Clear();

  bool complete = true;
  const int32_t lineCount = lines->CStringList::Count();
  for (int32_t i = 0; i < lineCount && complete; ++i) {
    CByteString* line = lines->CStringList::Get(i);
    if (line == nullptr) {
      complete = false;
    } else if (line->Length() > 0) {
      CStringList* fields = line->Split(kFieldSeparator, kSeparatorBytes);
      if (fields == nullptr) {
        complete = false;
      } else if (fields->CStringList::Count() == kRecordFields) {
        complete = AppendRecord(series, fields);
      }
      delete fields;
    }
  }
  delete lines;
  return complete;
}

}  // namespace

// The file is read into a series of its own, and its bars take the place of
// this series' only once every record is in: a read that runs out of memory
// is refused like a file that cannot be opened, with the series as it was.
// The read runs within a budget of the memory available when it begins, so
// that on a system that promises more memory than it has (Linux overcommits)
// a file too large for the machine is refused before the system has to end
// the program.
bool CPriceSeries::ReadFile(const char* path) {
  if (path == nullptr) return false;
  const CStorageBudget budget;
  CByteString text;
  if (!text.LoadFile(path)) return false;
  CPriceSeries read;
  if (!ReadRecords(&text, &read, budget)) return false;
  m_bars.swap(read.m_bars);
  return true;
}
