// The document's line index: layout overrides per page size (IndexEntry), all
// of them in reading and creation order, and separately those of the current
// page size, which every lookup searches.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text.h"
#include "model/index_entry.h"

namespace vexnor {

class XmlNode;

class IndexTable {
 public:
  IndexTable() = default;

  // The current group becomes the entries of this page size, in table order.
  void selectGroup(int width, int height);

  // count - 1 of the first current entry with the key, else -1. The key -10
  // stands for the per-page key -n - 10 of page value n.
  int lookupValue(int n, int key) const;
  // base x piece / 100 for the entry's numeric piece at the index, else 0.0.
  float pieceValue(int key, float base, int index) const;
  // The entry's number text as a number, else 0.0.
  float numberValue(int key) const;

  // The index in the current group of the last entry with the key, or of a
  // new entry appended to both lists.
  int findOrAdd(int width, int height, int groupValue, int key);

  // One value per known name of the ';'-separated names, in order: the piece
  // at the index (empty when absent), the number text, or the count. The
  // first current entry with the key answers; it is made when missing.
  std::vector<Text> getValues(int width, int height, int groupValue, int key, int index, TextView names);

  // Applies "name=value;..." to the first current entry with the key (made
  // when missing): the piece at the index, the number text (a leading '+'
  // adds to the old number) and the count.
  void setEntryAttributes(int width, int height, int groupValue, int key, int index, TextView text);

  // Appends an entry with the group and key values unset (-1), as the
  // document reader fills it, and returns its index in the table.
  int appendUnreadEntry();
  // Reads an entry element's text into the entry at the index; texts of three
  // characters or fewer are passed over.
  bool loadEntryFromText(int index, TextView elementText, TextView version);
  // Reads the seven attributes into the entry at the index. False when the
  // index is out of range (nothing changes) or an integer attribute does not
  // read (that field keeps its value; the others are taken).
  bool readEntryXml(int index, const XmlNode& node, TextView version);

  // Removes the entry at the index of the whole table from both lists;
  // nothing outside the table.
  void removeEntry(int index);

  // Empties both lists, as clearing the document does.
  void clear();

  const std::vector<std::unique_ptr<IndexEntry>>& allEntries() const { return allEntries_; }
  const std::vector<IndexEntry*>& currentGroup() const { return currentGroup_; }

 private:
  IndexEntry* firstWithKey(int key) const;
  IndexEntry& firstOrNew(int width, int height, int groupValue, int key);
  IndexEntry& appendToBoth(int width, int height, int groupValue, int key);

  std::vector<std::unique_ptr<IndexEntry>> allEntries_;
  // Shares the entries of allEntries_; valid after selectGroup.
  std::vector<IndexEntry*> currentGroup_;
};

}  // namespace vexnor
