// An input edit at the selection: one input text applied to every selected
// object of the kinds a selector names, recorded as one input edit.
// ScoreEngine::applyInput runs it under the model lock.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class InputEditLists;
class ScoreEngine;
struct ScoreDocument;

class InputEdit {
 public:
  InputEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // The selector, input and record switch as ScoreEngine::applyInput takes them.
  void run(TextView selector, TextView input, bool record);

 private:
  // What one run has gathered so far, and the entry it is at.
  struct Pass;
  void applyToEntry(Pass& pass, int entry);
  void applyRowInput(Pass& pass, int row);
  void applyLineEntryInput(Pass& pass);
  void applyCellInput(Pass& pass);
  void applyBarInput(Pass& pass);
  void applyGroupInput(Pass& pass);
  void applyEventInput(Pass& pass);
  // Lays the touched bars (every bar after a refresh) out once.
  void layoutTouchedBars(const Pass& pass);
  // Records, in the input edit's group, the line entries it added and the
  // bars its time signatures added or removed.
  void recordAddedOrRemoved(const InputEditLists& lists, int barsBefore, int barsAfter);

  ScoreEngine& engine_;
  ScoreDocument& doc_;
};

}  // namespace vexnor
