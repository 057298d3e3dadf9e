// One new bar: a whole bar before or after the selected one (or at an
// index), or, with a shift-group list, room opened at the selection for the
// listed row groups only. ScoreEngine::insertBar runs it under the model lock.
#pragma once

namespace vexnor {

class ScoreEngine;
struct ScoreDocument;

class BarInsertEdit {
 public:
  BarInsertEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // The mode as ScoreEngine::insertBar takes it.
  void run(int mode);

 private:
  void insertBarShifting(int mode);
  void insertWholeBar(int mode);

  ScoreEngine& engine_;
  ScoreDocument& doc_;
};

}  // namespace vexnor
