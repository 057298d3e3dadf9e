// The document's rows in order (one ItemRecord each). Row i lines up with
// cell i of every bar, so callers that insert or remove a row make the same
// change in every bar's cell list. The list keeps each group together (a head
// row of kind 0, its sub-rows of kind 2 whose group id is the head's id, and
// rows attached to it), numbers the sub-rows, gives new rows their time-based
// ids and a linked text block, and prepares the rows for a layout pass under
// the document's row filter.
//
// One list per document, made by the engine; changed on the engine thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "model/item_record.h"

namespace vexnor {

class CommonUtil;
class ElementReader;
class ElementRecord;
class GraphicsHub;
class TextBlockList;
class XmlNode;

class ElementBuilder {
 public:
  // Insert positions of insertDefaultItem.
  static constexpr int kAppend = -4;
  static constexpr int kFront = -2;
  // The font size of a default row.
  static constexpr float kDefaultFontSize = 12.0f;

  ElementBuilder() = default;
  ElementBuilder(const ElementBuilder&) = delete;
  ElementBuilder& operator=(const ElementBuilder&) = delete;

  // ---- Access ----
  int itemCount() const { return static_cast<int>(items_.size()); }
  // None when the index is out of range.
  ItemRecord* getItem(int index) const;
  // 0 when the index is out of range.
  int getItemType(int index) const;
  // The index of that very row; -1 when it is not in the list.
  int indexOfItem(const ItemRecord* item) const;
  // The first row with the id, or none / -1.
  ItemRecord* findItemById(std::int64_t id) const;
  int findIndexById(std::int64_t id) const;
  int indexOfId(std::int64_t id) const { return findIndexById(id); }

  // ---- Insertion and removal ----
  // Makes a row with a new row id (the name, type, top gap text, font and
  // size as given; an empty name becomes the default row name) and inserts
  // it: a negative position becomes 0, otherwise the after flag 1 adds 1, and
  // the result is lowered to the row count. A text block linked to the row's
  // id and showing its name is added unless one exists. Returns the position.
  int insertItem(int position, int afterFlag, TextView name, int type, TextView topGapText, TextView fontSpec,
                 float fontSize, TextBlockList& textBlocks);
  // A default row: kAppend appends, kFront inserts first, other positions are
  // clamped to the list. Returns the position.
  int insertDefaultItem(int position, TextBlockList& textBlocks);
  // Nothing for an index out of range.
  void removeItem(int index);
  // Copies the row at the source index, and its cell in every bar of the
  // document that has one, to a new row right after the target index (at the
  // end past the rows). The copy keeps a new id of its own and its own name
  // block; a group id above 0 becomes its group id. The new row's id; 0,
  // with nothing copied, for a source index out of range.
  std::int64_t copyRow(int source, int target, ElementReader& document, TextBlockList& textBlocks,
                       std::int64_t groupId);
  // Drops every row.
  void clear() { items_.clear(); }

  // ---- Reading ----
  // ItemRecord::applyAttributes on the row, then renumberItems. False, with
  // nothing changed, for an index out of range. The returned properties of
  // the row's events (see ItemRecord::applyAttributes) go to eventProperties
  // when given.
  bool setItemValue(int index, TextView text, Text* eventProperties = nullptr);
  // Reads a row element text into the row at the index: texts of 3
  // characters or fewer and indexes out of range are ignored.
  void readItemXml(int index, TextView elementText, TextView version);
  // Reads a row element into the row at the index and renumbers; nothing for
  // an index out of range.
  void readItemNode(int index, const XmlNode& node, TextView version);

  // ---- Groups ----
  // Sub-row numbers (0 for a head, 1, 2 ... for its sub-rows, -1 for other
  // kinds) and the largest scaled text size.
  void renumberItems();
  // Mode 0: the index before the group's first member (the head when it
  // leads its members); mode 1: the group's last member; the index itself
  // when the group has no members or for other modes. 0 for a negative
  // index, the index itself past the end.
  int groupBoundary(int mode, int index) const;
  // The head of the row's group: the row itself when it has no group id;
  // none when out of range or the head is missing.
  ItemRecord* groupHead(int index) const;
  int groupHeadIndex(int index) const;
  // index + 1 when the next row is a sub-row of this head, else 0.
  int nextSubRow(int index) const;

  // ---- Row commands (element_builder_commands.cpp) ----
  // Applies a row command to the row at the index: items of the row's own
  // keys set its attributes (and reach its events in every bar); the top gap
  // key first turns the command to the group's head, the font and font size
  // keys spread over the group (applyToGroup), the move key moves the row (a
  // row of the attached kind) or its whole group by a signed count of places,
  // and the convert key converts the group's notation. The command text is
  // applied to the addressed row after each item, as the structural items
  // leave it; a toggle or relative item takes effect once per row and command.
  // The rows are renumbered. False for a negative index, a text without
  // items, or when no event update was made.
  bool applyItemCommand(int index, TextView text, ElementReader& root);
  // The item applied to the row and to each row of its group that follows
  // in list order while it is of the row's type and the head kind, or of the
  // sub-row kind. The count of rows that applied it.
  int applyToGroup(int index, TextView item, ElementReader& root);
  // Moves the row, with its cell in every bar, just before (or after) the
  // anchor row; without an anchor in the list it goes to the front. A row
  // that is not in the list stays out of it. Returns the row.
  ItemRecord* moveRow(bool before, ElementReader& root, ItemRecord* row, const ItemRecord* anchor);
  // moveRow for each row in order, each moved row the anchor of the next.
  // The count of rows given.
  int moveRows(bool before, ElementReader& root, std::span<ItemRecord* const> rows, const ItemRecord* anchor);
  // Group conversions; each returns the count of rows converted. Numbered
  // rows (type 0) to staff rows on the clef, their beats folded into long
  // values under each bar's key.
  int numberedRowsToStaff(ElementReader& root, TextView clef, int index);
  // Staff rows back to numbered ones; the rows lose their clef.
  int staffRowsToNumbered(ElementReader& root, int index);
  // The scale digits of numbered rows' heads renamed through the naming
  // system (selector) in the key (listName); renamed heads take the row's
  // font and size.
  int convertDigitParts(ElementReader& root, TextView selector, TextView listName, int index);
  // Tablature rows to numbered ones, read through their tunings.
  int tablatureRowsToNumbered(ElementReader& root, int index);

  // ---- Layout ----
  // False out of range; else ItemRecord::isShownFor(flag) of the row.
  bool isItemActive(bool flag, int index) const;
  // Before a layout pass: each row's name (the first row name that one of
  // its cells holds, bar by bar; barCells holds each bar's cells in row
  // order, and a bar short of a row's cell is passed over; a row whose cells
  // hold no name keeps its own), the shown flags
  // and the count of shown rows under the document's shown-rows list.
  void prepareLayout(std::span<const std::vector<const ElementRecord*>> barCells = {});
  // Whether the row passes the document's row filter: true without a filter
  // or out of range; otherwise whether the shown-rows list names the row's
  // group head (a missing or negative head passes).
  bool isRowListed(int index) const;
  // The sum of the line's sizes of the rows of the row's group in one bar:
  // lineSizes holds the line's size per row, emptyCells the empty mark of
  // each cell the bar has (one per row, in row order). 0 when the bar has no
  // cell for the row, or for a row other than a head whose cell is empty.
  float groupWidth(std::span<const float> lineSizes, const std::vector<bool>& emptyCells, int index) const;

  // ---- Id and index lists ----
  // The ids of the list's rows that the id-list text names, in row order, as
  // an id-list text.
  Text filterIds(TextView idList) const;
  // Adds the row's index (a kind-1 row) or the indexes of its group's head
  // and sub-rows to an index-list text; the empty text when the index is out
  // of range or nothing was added.
  Text addRowsToList(int index, TextView indexList) const;
  // The row elements of the listed rows, in list order; entries that are no
  // index of a row are skipped.
  Text itemsTextForList(TextView indexList) const;

  // ---- Fields ----
  // The largest scaled text size of any row, kept by renumberItems.
  float largestTextSize = 0.0f;
  // Gives the document settings, the zoom and the current sub-row; not owned.
  const CommonUtil* appState = nullptr;
  // Rows counted by prepareLayout.
  int shownRowCount = 0;
  // Measures the rows' fonts; not owned.
  GraphicsHub* drawingContext = nullptr;
  // True while the document's shown-rows list is in force; the line labels read it as the
  // single-row switch.
  bool filterActive = false;
  // Room between the row labels and the line's bars; cleared by prepareLayout.
  float labelGap = 0.0f;

 private:
  // The first row name the row's cells hold, bar by bar; empty when none does.
  static Text nameFromCells(std::span<const std::vector<const ElementRecord*>> barCells, int index);
  // The document's shown-rows list; empty without settings.
  Text shownRows() const;
  // A row id no row of the list has.
  std::int64_t newRowId() const;
  int scalePercent() const;

  // Row commands (element_builder_commands.cpp).
  // The indexes of the rows whose group key is the row's, in order; empty
  // out of range.
  std::vector<int> groupRows(int index) const;
  // Applies a property text to the row and, when it changes what the row's
  // events carry, to those events in every bar of the root (none: the events
  // are left alone). Whether the events were updated.
  bool applyToRow(int index, TextView text, ElementReader* root);
  void moveAttachedRow(ElementReader& root, ItemRecord& row, int count);
  void moveGroup(ElementReader& root, const ItemRecord& row, int count);
  // Runs the convert word of the value on the row's group.
  void runConversion(ElementReader& root, TextView value, int index);

  std::vector<std::unique_ptr<ItemRecord>> items_;
};

}  // namespace vexnor
