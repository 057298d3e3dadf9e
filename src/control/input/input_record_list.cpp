/*
 * Turns the committed part of an input-method text into records in one pass from left to right.
 * Setter characters change a pending letter, shift and mark, and a symbol character closes a
 * record with the values pending at that moment. toText hands the finished list to
 * InputRecordText.
 */
#include "control/input/input_record_list.h"

#include <algorithm>
#include <climits>

#include "engine/input_record_text.h"

namespace vexnor {
namespace {

// What a character of the alphabet sets before the next symbol; kKeep leaves a value as it is.
constexpr int kKeep = INT_MIN;
struct Setter {
  char16_t character;
  int letter;
  int shift;
  int mark;
};
constexpr Setter kSetters[] = {
    {u'8', kKeep, 1, kKeep}, {u'9', kKeep, 2, kKeep}, {u'*', kKeep, -1, kKeep}, {u'(', kKeep, -2, kKeep},
    {u'z', 1, kKeep, kKeep}, {u'x', 2, kKeep, kKeep}, {u'c', 3, kKeep, kKeep},  {u'v', 1, -1, kKeep},
    {u'b', 2, -1, kKeep},    {u'n', 3, -1, kKeep},    {u'm', 1, -2, kKeep},     {u',', 2, -2, kKeep},
    {u'.', 3, -2, kKeep},    {u'!', kKeep, kKeep, 1}, {u'#', kKeep, kKeep, 2},  {u'@', kKeep, kKeep, 0},
    {u'$', kKeep, kKeep, 0},
};

void apply(int setting, int& value) {
  if (setting != kKeep) value = setting;
}

}  // namespace

void InputRecordList::read(TextView text, int committedCount) {
  records_.clear();
  recentInList_ = false;
  // A negative count becomes 0 before the cast, which would otherwise wrap it to a huge size.
  const std::size_t count =
      std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(committedCount, 0)));
  int letter = 0;
  int shift = 0;
  int mark = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t ch = text[i] == u':' ? u'-' : text[i];
    const auto setter = std::find_if(std::begin(kSetters), std::end(kSetters),
                                     [ch](const Setter& s) { return s.character == ch; });
    if (setter != std::end(kSetters)) {
      apply(setter->letter, letter);
      apply(setter->shift, shift);
      apply(setter->mark, mark);
    } else if (ch == u';') {
      // The join goes into a record already made, so the flag also keeps back() off an empty list.
      if (recentInList_) records_.back().joined = 1;
    } else if ((ch >= u'0' && ch <= u'7') || ch == u'-') {
      records_.push_back(InputRecord{letter, shift, 0, 0, mark, Text(1, ch)});
      recentInList_ = true;
      // Letter and shift serve one symbol, while mark carries on: "z85!3" gives 5 with letter 1,
      // shift 1, mark 0, then 3 with 0, 0, 1.
      letter = 0;
      shift = 0;
    }
  }
}

Text InputRecordList::toText() const { return InputRecordText::write(records_); }

}  // namespace vexnor
