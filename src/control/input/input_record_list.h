// The records of the last input-method text, read from its committed characters in a compact
// alphabet: 8, 9, * and ( set the shift; z x c (and v b n, m , . with a lower shift) set the
// letter; ! and # set the mark for the rest of the text (@ and $ clear it); ; joins the latest
// symbol; a colon is read as -; each of 0 to 7 and - makes a record. Other characters are
// ignored.
#pragma once

#include <vector>

#include "engine/input_record.h"
#include "foundation/text.h"

namespace vexnor {

class InputRecordList {
 public:
  // Empties the list and reads the first committedCount characters of the text.
  void read(TextView text, int committedCount);
  // The records in the engine's input-record text form; the empty text for an empty list.
  Text toText() const;

  const std::vector<InputRecord>& records() const { return records_; }

 private:
  std::vector<InputRecord> records_;
  // Whether the most recent record is the list's last; after the list is emptied it belongs to
  // an earlier text, and a join mark before any new symbol has no visible effect.
  bool recentInList_ = false;
};

}  // namespace vexnor
