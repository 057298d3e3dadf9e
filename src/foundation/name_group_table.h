// Grouping patterns by time-signature name and group number: where inside a
// bar a group of notes ends. It belongs to the score model, but it lives in
// the foundation because the application state owns the one table and the
// foundation must not depend on the model.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

struct NameGroupEntry {
  Text name;
  Text pattern;  // step counts (eighths), each followed by ',' but the last
  int group = 0;
};

// Shared between the engine (layout, document settings) and the command
// controller's threads, so every operation takes the table's lock and
// lookups hand out copies.
class NameGroupTable {
 public:
  // Filled with the constant groups.
  NameGroupTable();

  // The constant pairs in the groups 0, -1, -2 and -3.
  void fillConstantGroups();

  // Stores (or replaces the pattern of) the entry of name and group. A
  // pattern text "n=p" (the '=' after its first character) names its own
  // entry. Pieces that are not integers are dropped; an empty pattern text
  // stores nothing.
  void addEntries(TextView name, TextView patternText, int group);

  // The entry of the name (aliases resolved) in the group; with wildcard, else
  // the group's "X/denominator" entry.
  std::optional<NameGroupEntry> findEntry(TextView name, int group, bool wildcard) const;

  // Whether a group of notes ends at the position (1/512 whole notes, snapped
  // to tenths of an eighth): at the running sums of the pattern, then every
  // quarter after it.
  bool isGroupBoundary(TextView name, int position, int group) const;
  // The pattern isGroupBoundary reads for the name and group, and whether a group ends at the
  // position under a pattern: a bar asks for many positions under one pattern.
  Text groupPattern(TextView name, int group) const;
  static bool endsGroup(TextView pattern, int position);

  // Reads the name-group text of the document settings: entries
  // "name=pattern:group", each followed by the entry separator. Falls back to
  // the constant groups when the table is still empty afterwards.
  void loadGroupsText(TextView text);

  // Names (patterns) of the group's entries, each followed by ';'.
  Text joinNames(int group) const;
  Text joinValues(int group) const;

  std::vector<NameGroupEntry> entries() const;

 private:
  void fillConstantGroupsLocked();
  void addEntriesLocked(TextView name, TextView patternText, int group);
  std::optional<std::size_t> findIndexLocked(TextView name, int group, bool wildcard) const;
  TextView groupPatternLocked(TextView name, int group) const;

  mutable std::mutex mutex_;
  std::vector<NameGroupEntry> entries_;
  // Index of the entry last stored under the default name; entries are never
  // removed, so the index stays valid.
  std::optional<std::size_t> defaultEntry_;
};

}  // namespace vexnor
