// Text rows: a member row added to a row group and filled bar by bar from a
// text whose lines are marked with bar indexes, one token per event of the
// group's head. ScoreEngine::buildTextElements runs it under the model lock.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class ScoreEngine;
struct ScoreDocument;

class TextRowEdit {
 public:
  TextRowEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // As ScoreEngine::buildTextElements: the new row's index, or -1.
  int run(TextView name, TextView rowText, int row, bool forImport);

 private:
  // Adds the row after the given one, attached to the group of the head
  // (recorded unless forImport); its index.
  int insertTextRow(TextView rowName, int row, int head, bool forImport);
  // Fills the new row's cell in every bar from the text's lines.
  void fillCells(TextView rowName, TextView rowText, int at, int head, bool forImport);

  [[maybe_unused]] ScoreEngine& engine_;
  ScoreDocument& doc_;
};

}  // namespace vexnor
