// Whole-score operations on the line and page breaks: clearing and fixing
// the page breaks of the current paper size, and resetting the layout. The
// bars whose keyed number changes (and, for the reset, the index entries)
// are recorded first. The engine's whole-score operations run it under the
// model lock.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class ScoreEngine;
struct ScoreDocument;

class PageBreakEdit {
 public:
  PageBreakEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // As the ScoreEngine operations: run names one of the three below.
  void run(TextView name);
  void clearPageBreaks();
  void fixPageBreaks();
  void resetLayout();

 private:
  ScoreEngine& engine_;
  ScoreDocument& doc_;
};

}  // namespace vexnor
