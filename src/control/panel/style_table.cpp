/*
 * Parses a style text into rows numbered from 1 and uses them to fill a running set of style
 * values. load reads the text, parse builds the table, and apply takes a definition field as
 * either a row number or a list of values written out in place.
 */
#include "control/panel/style_table.h"

#include "foundation/common_util.h"
#include "foundation/file_util.h"

namespace vexnor {
namespace {

constexpr std::size_t kShortFileLength = 10;
constexpr char16_t kRowSeparator = u'=';

// The first '=' stands after the first character.
bool isStyleLine(TextView line) {
  const std::size_t at = line.find(kRowSeparator);
  return at != TextView::npos && at > 0;
}

}  // namespace

StyleTable StyleTable::load(TextView fileName, const CommonUtil& state) {
  return parse(FileUtil::readAppTextFile(fileName, state));
}

StyleTable StyleTable::parse(TextView text) {
  StyleTable table;
  if (text.size() <= kShortFileLength) return table;
  const std::vector<Text> lines = TextHelpers::splitLines(text);
  // The number of style lines is also the highest row number accepted: three such lines allow rows
  // 1 to 3, and a line for row 5 is dropped.
  int count = 0;
  for (const Text& line : lines) count += isStyleLine(line) ? 1 : 0;
  table.rows_.resize(static_cast<std::size_t>(count));
  for (const Text& line : lines) {
    if (!isStyleLine(line)) continue;
    const std::vector<Text> parts = TextHelpers::split(line, kRowSeparator);
    if (parts.size() < 2 || parts[1].empty()) continue;
    const std::optional<int> row = TextHelpers::integerValue(parts[0]);
    // Only rows the file declares: a number outside 1..n names no row.
    if (!row || !table.hasRow(*row)) continue;
    const std::vector<Text> values = TextHelpers::split(parts[1], texts::kStyleValueSeparator);
    if (values.size() < 2) continue;
    auto& target = table.rows_[static_cast<std::size_t>(*row - 1)];
    // Element 0 is passed over: x, a, b puts a in column 1 and b in column 2.
    for (std::size_t column = 1; column < values.size() && column <= kColumns; ++column) {
      target[column - 1] = values[column];
    }
  }
  return table;
}

Text StyleTable::value(int row, int column) const {
  if (!hasRow(row) || column < 1 || column > kColumns) return Text();
  return rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void StyleValues::apply(TextView field, const StyleTable& table) {
  if (field.empty()) return;
  if (const std::optional<int> row = TextHelpers::integerValue(field)) {
    if (!table.hasRow(*row)) return;
    // A row replaces every column, empty ones included, while the list below changes only the
    // columns it carries.
    for (int column = 1; column <= StyleTable::kColumns; ++column) {
      values[static_cast<std::size_t>(column - 1)] = table.value(*row, column);
    }
    return;
  }
  const std::vector<Text> parts = TextHelpers::split(field, texts::kStyleValueSeparator);
  for (std::size_t column = 1; column < parts.size() && column <= StyleTable::kColumns; ++column) {
    values[column - 1] = parts[column];
  }
}

}  // namespace vexnor
