// A style table: rows of four style values (text colour, background colour, state colour and
// font for panel items), numbered from 1, read from a style file of "n=label|v1|v2|v3|v4"
// lines. The panel, the settings boxes and the cascading item table each load one.
#pragma once

#include <array>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class CommonUtil;

class StyleTable {
 public:
  static constexpr int kColumns = 4;

  // The shipped style file of that name; a missing or short file gives no rows.
  static StyleTable load(TextView fileName, const CommonUtil& state);
  // Rows 1..n, n being the count of lines with an '=' after their first character. A line
  // whose number is not a whole number in 1..n, whose value text is empty or that has no
  // value after its label is skipped.
  static StyleTable parse(TextView text);

  int rowCount() const { return static_cast<int>(rows_.size()); }
  bool hasRow(int row) const { return row >= 1 && row <= rowCount(); }
  // Style column 1..4 of row 1..n; the empty text outside the table.
  Text value(int row, int column) const;

 private:
  std::vector<std::array<Text, kColumns>> rows_;
};

// The style values a definition line's style field sets, carried from line to line.
struct StyleValues {
  std::array<Text, StyleTable::kColumns> values;

  // A whole number takes that row of the table (no change outside it); other non-empty text
  // is "label|v1|v2|v3|v4", whose present parts replace the values; an empty field changes
  // nothing.
  void apply(TextView field, const StyleTable& table);
  const Text& text() const { return values[0]; }
  const Text& fill() const { return values[1]; }
  const Text& stateColour() const { return values[2]; }
  const Text& font() const { return values[3]; }
};

}  // namespace vexnor
