// Row groups: four-row groups of a kind inserted beside a row's group or
// appended for the importers, and a row or whole group duplicated. The
// engine's row-group operations run it under the model lock.
#pragma once

#include <cstdint>

#include "foundation/text.h"

namespace vexnor {

class ItemRecord;
class ScoreEngine;
struct ScoreDocument;

class RowGroupEdit {
 public:
  // When the bars are laid out again after a row is inserted: at once, or by
  // the caller once it is done (an importer that builds many rows and bars and
  // then lays every bar out once).
  enum class BarLayout { now, deferred };

  RowGroupEdit(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}

  // As the ScoreEngine operations of the same names.
  int insertRowGroup(int row, TextView style, TextView name);
  void insertFourRowGroup(int position, int type, TextView name, TextView secondText, TextView firstText,
                          int sizePoints, BarLayout layout = BarLayout::now);
  int insertRowWithCells(int position, int type, int kind, TextView name, TextView secondText,
                         TextView firstText, int sizePoints, std::int64_t groupId, TextView tail,
                         BarLayout layout = BarLayout::now);
  // Appends a four-row group of the kind the key names, not recorded; its
  // head row, or none for a key that names no kind.
  ItemRecord* appendGroup(TextView kindKey, TextView name, BarLayout layout = BarLayout::now);
  static bool isKind(TextView kindKey);

 private:
  // Copies the row (an attached row) or its whole group right after it.
  int duplicate(int row);

  [[maybe_unused]] ScoreEngine& engine_;
  ScoreDocument& doc_;
};

}  // namespace vexnor
