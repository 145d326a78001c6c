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

namespace {

constexpr int32_t kRecordFields = 7;

// The text of a field for the number conversion; an empty field owns no
// storage and reads as no number.
const char* FieldText(CStringList* fields, int32_t index) {
  CByteString* field = fields->Get(index);
  return field != nullptr ? field->CStr() : nullptr;
}

void AppendRecord(CPriceSeries* series, CStringList* fields) {
  int32_t part1 = price_number::ParseInteger(FieldText(fields, 0));
  int32_t part2 = price_number::ParseInteger(FieldText(fields, 1));
  int32_t part3 = price_number::ParseInteger(FieldText(fields, 2));
  double open = price_number::ParseDecimal(FieldText(fields, 3));
  double high = price_number::ParseDecimal(FieldText(fields, 4));
  double low = price_number::ParseDecimal(FieldText(fields, 5));
  double close = price_number::ParseDecimal(FieldText(fields, 6));
  CPriceBar bar;
  bar.Set(part1, part2, part3, open, high, low, close);
  series->Append(&bar);
}

}  // namespace

bool CPriceSeries::ReadFile(const char* path) {
  if (path == nullptr) return false;
  CByteString text;
  if (!text.LoadFile(path)) return false;

  // From here on the call always succeeds: the series is cleared only now
  // that the file was read.
  Clear();
  text.ReplaceAll("\r\n", "\n");
  CStringList* lines = text.Split("\n");
  // The lines hold copies of the text; giving its storage back now keeps the
  // peak memory of a large file lower.
  text.Clear();
  if (lines == nullptr) return true;

  for (int32_t i = 0; i < lines->Count(); ++i) {
    CByteString* line = lines->Get(i);
    if (line == nullptr) continue;
    CStringList* fields = line->Split("\t");
    if (fields == nullptr) continue;
    if (fields->Count() == kRecordFields) AppendRecord(this, fields);
    delete fields;
  }
  delete lines;
  return true;
}
