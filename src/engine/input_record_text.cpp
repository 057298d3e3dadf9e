/*
 * Writes input records as separated decimal fields and reads them back. Reading splits the text
 * into records, then each record into fields, and drops a record that fails a test without giving
 * up the others. The field order in write, the indices in readRecord and the order of
 * InputRecord's members must stay the same.
 */
#include "engine/input_record_text.h"

#include <optional>

#include "engine/engine_texts.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

constexpr std::size_t kFieldCount = 6;

// Gives no value both for text that is no integer and for a number outside the bounds, which are
// themselves allowed.
std::optional<int> codeWithin(TextView field, int lowest, int highest) {
  const std::optional<int> value = TextHelpers::integerValue(field);
  if (!value || *value < lowest || *value > highest) return std::nullopt;
  return value;
}

bool isSymbol(TextView text) {
  return text.size() == 1 && ((text[0] >= u'0' && text[0] <= u'7') || text[0] == u'-');
}

std::optional<InputRecord> readRecord(TextView text) {
  const std::vector<Text> fields = TextHelpers::split(text, texts::kInputRecordFieldSeparator);
  // The count is tested first, so that fields[5] exists when the symbol is looked at.
  if (fields.size() != kFieldCount || !isSymbol(fields[5])) return std::nullopt;
  const std::optional<int> letter = codeWithin(fields[0], 0, 3);
  const std::optional<int> shift = codeWithin(fields[1], -2, 2);
  const std::optional<int> joined = codeWithin(fields[2], 0, 1);
  // Only 0 passes, matching the field's fixed value.
  const std::optional<int> spare = codeWithin(fields[3], 0, 0);
  const std::optional<int> mark = codeWithin(fields[4], 0, 2);
  if (!letter || !shift || !joined || !spare || !mark) return std::nullopt;
  return InputRecord{*letter, *shift, *joined, *spare, *mark, fields[5]};
}

}  // namespace

Text InputRecordText::write(std::span<const InputRecord> records) {
  Text text;
  for (const InputRecord& record : records) {
    // With , and ; standing for the two separators, letter 1, shift -1, not joined, mark 2 and
    // symbol 5 give "1,-1,0,0,2,5;".
    for (const int field : {record.letterCode, record.shift, record.joined, record.spare, record.markCode}) {
      text.append(numbers::formatInt(field)).append(texts::kInputRecordFieldSeparator);
    }
    text.append(record.symbol).append(texts::kInputRecordSeparator);
  }
  return text;
}

std::vector<InputRecord> InputRecordText::read(TextView text) {
  std::vector<InputRecord> records;
  for (const Text& piece : TextHelpers::split(text, texts::kInputRecordSeparator)) {
    // An empty piece, such as one after the last separator, fails the field count and adds
    // nothing.
    if (const std::optional<InputRecord> record = readRecord(piece)) records.push_back(*record);
  }
  return records;
}

}  // namespace vexnor
