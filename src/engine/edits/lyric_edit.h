// Lyric-style entry: a text spread over a sub-row, one token per event of
// its group head, bar after bar, recorded as the bars it changes.
// ScoreEngine::distributeSubRowText runs it under the model lock.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class ElementOps;
class ElementRecord;
class LyricTokens;
class ScoreEngine;
struct ScoreDocument;

class LyricEdit {
 public:
  LyricEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // Spreads the text over the anchor's sub-row from its bar to the last.
  void run(TextView text);

 private:
  // Fills the sub-row cell with one event per event of the head cell, each
  // taking the next token after the position (events inside an open mark,
  // without duration or showing a rhythm dash or zero take the placeholder).
  // open carries a mark opened in one bar into the next. The new position.
  int distributeText(ElementOps& bar, const ElementRecord* headCell, ElementRecord* subCell,
                     const LyricTokens& tokens, int position, TextView defaultText, bool& open);

  ScoreEngine& engine_;
  ScoreDocument& doc_;
};

}  // namespace vexnor
