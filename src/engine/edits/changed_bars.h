// The bars one edit changes, each listed once with its text from before the
// change, so that one bars-changed record takes them all back.
#pragma once

#include <vector>

#include "engine/edit_record.h"

namespace vexnor {

class EditHistory;
class ElementBuilder;
class ElementReader;
class SelectionList;

class ChangedBars {
 public:
  // Lists the bar with its text as it is now; nothing for a bar listed
  // already or outside the bar list.
  void add(const ElementReader& root, int bar);
  bool empty() const { return bars_.empty(); }
  const std::vector<int>& bars() const { return bars_; }
  // The listed bars' indexes and texts in the bar slots.
  const EditSlots& slots() const { return slots_; }
  // One bars-changed record of the listed bars; none when none is listed.
  void record(EditHistory& history, const SelectionList& selection) const;
  // Lays every listed bar out against the rows.
  void layout(const ElementReader& root, const ElementBuilder& rows) const;

 private:
  std::vector<int> bars_;
  EditSlots slots_;
};

}  // namespace vexnor
