// The symbol-name table: names as an element's text writes them (symbol names
// and chord names) and the texts drawn for them (a SMuFL character, a chord's
// fret text). Read once at start-up from the symbol-name file of the user data
// folder; afterwards only read, from any thread, so it takes no lock.
//
// A name missing from the table is looked up once more in its other spelling
// (Db7 under C#7). Four-string chord diagrams take the top four strings of the
// six-string chord a fourth below, unless the table names them itself.
#pragma once

#include <vector>

#include "foundation/text.h"
#include "model/tablature_text.h"

namespace vexnor {

class CommonUtil;

class GlyphNameTable {
 public:
  // The kind that asks for a four-string diagram.
  static constexpr int kFourStringKind = -2;

  // Reads the table (load).
  explicit GlyphNameTable(const CommonUtil& appState);
  GlyphNameTable(const GlyphNameTable&) = delete;
  GlyphNameTable& operator=(const GlyphNameTable&) = delete;

  // Empties the table and reads the file again: one entry per line with a
  // name and a value, in file order; other lines (the version line among
  // them) are skipped. A missing or empty file gives an empty table.
  void load();

  // The last entry of the name; else, for a name spelled from one root list,
  // the last entry of the name respelled from the other; else none.
  const TablatureText* lookup(TextView name) const;
  // The value of lookup, or the empty text.
  Text valueOf(TextView name) const;
  // The text drawn for a name of the given kind (defaultKind when kind is 0).
  // For a four-string diagram: the table's own four-string entry, else the
  // strings from the third on of the chord a fourth below, each followed by
  // a blank; the empty text when neither is there.
  Text resolve(TextView name, int defaultKind, int kind) const;

  const std::vector<TablatureText>& entries() const { return entries_; }

 private:
  const TablatureText* findExact(TextView name) const;
  Text fourStringText(TextView name) const;

  const CommonUtil& appState_;
  std::vector<TablatureText> entries_;
};

}  // namespace vexnor
