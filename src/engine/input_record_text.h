// The text form of input records, in which the window's input field posts committed
// input-method text to the engine as a property edit: each record's letter, shift, join, spare
// and mark codes in decimal, each followed by the field separator, then its symbol and the
// record separator.
#pragma once

#include <span>
#include <vector>

#include "engine/input_record.h"
#include "foundation/text.h"

namespace vexnor {

class InputRecordText {
 public:
  // The empty text for no records.
  static Text write(std::span<const InputRecord> records);
  // The records of a written text. The text comes from another thread's queue posting, so a
  // record without its six fields, with a code outside its range or another symbol is left
  // out rather than trusted.
  static std::vector<InputRecord> read(TextView text);
};

}  // namespace vexnor
