// The root of the score model: the bars in time order over the document's row
// list (row i owns cell i of every bar) and the drawing context new bars are
// made with. It is the one place where a position record is turned into the
// cell, event, part or box it addresses. The root owns its bars; the row list
// and the drawing context are shared with the rest of the document. At least
// one bar stays once the document has one: removePart never takes the last.
//
// element_reader.cpp holds the bar list and the row text; element_reader_properties.cpp
// the bar property text with its time-signature re-flow; element_reader_resolve.cpp
// the resolving of positions; the document XML readers live in element_reader_xml.cpp.
// Changed on the engine thread only.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "foundation/text.h"
#include "model/bar_change_range.h"

namespace vexnor {

class BoxValue;
class CommonUtil;
class ElementBuilder;
class ElementGroup;
class ElementOps;
class ElementPainter;
class ElementRecord;
class GraphicsHub;
class LayoutNode;
class PositionRecord;
class XmlNode;

class ElementReader {
 public:
  // Insert positions of insertPart: append, and insert at the front; any
  // other position is clamped to the bar list.
  static constexpr int kAppend = -4;
  static constexpr int kFront = -2;

  // An empty bar list over the row list and drawing context, both shared.
  ElementReader(CommonUtil& model, ElementBuilder& rows, GraphicsHub& graphics);
  ElementReader(const ElementReader&) = delete;
  ElementReader& operator=(const ElementReader&) = delete;
  ~ElementReader();

  // ---- The bar list (element_reader.cpp) ----
  int getPartCount() const { return static_cast<int>(bars_.size()); }
  // None when the index is negative or not below the count.
  ElementOps* getPart(int index) const;
  // A new bar with one cell per row on the time signature of the text (its
  // fraction up to the first space; the default fraction when it does not
  // read), laid out and inserted at the position (kAppend, kFront, else
  // clamped). The position used.
  int insertPart(int position, TextView timeSignatureText);
  // A new bar on the time signature of the bar before the position. A
  // position below 1 or past the bar list is returned as it is and nothing is
  // inserted.
  int insertPartLike(int position);
  // As insertPartLike, but the bar is not laid out: for a builder that lays
  // every bar out once it is done (an importer).
  int insertPartLikeUnlaid(int position);
  // Removes the bar when the index is valid and another bar stays.
  void removePart(int index);
  // Drops every bar (a document being replaced).
  void clearParts();
  // Hands every bar over, leaving the list empty, for the caller to free.
  std::vector<std::unique_ptr<ElementOps>> takeParts();
  // The bars changed since the last call, for the score's one page layout; the range starts
  // empty again.
  BarChangeRange takeChanges() { return std::exchange(changes_.layout, BarChangeRange{}); }
  // The same for the row text the panel's text bar keeps: bars added or removed count as a
  // change of every bar from the first of them on.
  BarChangeRange takeRowTextChanges() { return std::exchange(changes_.rowText, BarChangeRange{}); }
  // For every row with a cell in both bars, the source cell's events go to
  // the end of the target cell's.
  static void moveBarEvents(ElementOps& source, ElementOps& target);

  // ---- Bar properties (element_reader_properties.cpp) ----
  // Applies a bar property text to the bar at the index (nothing outside the
  // list); items with an empty value are skipped. A new time signature is
  // carried to the following bars that had the old one, and when the bar's
  // content no longer fits, the events of that run are poured into bars of
  // the new length, adding bars after the run or removing the run's bars left
  // over. A new key is carried to the following bars with the old key, a
  // cell's key text to the same row's following cells with the old one; the
  // group-copy key copies one bar's bar-line symbol to every bar. The row
  // index names the cell of the key text.
  void applyBarPropertiesText(int barIndex, int rowIndex, TextView text);
  // Which bars applyBarPropertiesText may change besides the one it is given:
  // those after it (a carried time signature, key or key text; the pouring
  // may add or remove bars there) or every bar (the group copy).
  enum class BarPropertiesReach { kThisBar, kFollowingBars, kEveryBar };
  static BarPropertiesReach barPropertiesReach(TextView text);

  // ---- Row text (element_reader.cpp) ----
  // Spreads the text over the row's events bar after bar and lays the bars
  // out again; nothing for a row outside the row list.
  void distributeText(int rowIndex, TextView text);
  // The row's cell texts joined back into one; empty for a row outside the
  // row list.
  Text collectRowText(int rowIndex) const;

  // ---- After an import (element_reader.cpp) ----
  // Drops the events of every cell that holds only fillers.
  void clearFillerCells();
  // Joins each head row (type 0) to the row carrying its content, run by run
  // of bars with content.
  void addImportConnectors();
  // Joins every cell to its bar's lines and shows the opening time
  // signature, which the layout hides where it is the document's own.
  void addImportPageMarks();

  // ---- Positions (element_reader_resolve.cpp) ----
  // Every level is checked against its list: a position that no longer
  // exists (after a delete or an undo) resolves to nothing.
  // The cell at levels 0 and 1.
  ElementRecord* resolveRecord(const PositionRecord& position) const;
  // The event at levels 0 to 2, or the cell's header node for level 2
  // PositionRecord::kHeaderNode. A position on a header part is worked with, so the node
  // of an implied header is made here (and in the part lookups below); that changes
  // nothing the document says.
  LayoutNode* resolveNode(const PositionRecord& position) const;
  // resolveNode of a position made from exactly seven levels; none for any
  // other count.
  LayoutNode* resolveNodeByPath(std::span<const int> levels) const;
  // The part at levels 0 to 3: an event's part (its main part for a negative
  // level 3), a header part, a part of the cell's first node, or a bar-line
  // group's part. A group part past the group's list is made and appended.
  ElementPainter* resolveElement(const PositionRecord* position);
  // As resolveElement, but a group part past the group's list is none: for readers that
  // must leave the document as it is (the view painting on the window's thread).
  ElementPainter* findElement(const PositionRecord& position) const;
  // The box of the addressed object: the bar's own box for a row code, a
  // group's box, part or mark box, a cell's, a header part's, an event's or
  // its part's or connector item's (an implied header's part box without making its
  // node). An event's box is first stretched to the next event's left edge, the last
  // event's to the cell's right edge.
  const BoxValue* resolveBox(const PositionRecord& position);
  // True when level 0 or 1 is unset or a code; otherwise whether the
  // addressed cell's box has a width or a height (false when the cell no
  // longer exists).
  bool hasExtent(const PositionRecord& position) const;

  // ---- Reading the document XML (element_reader_xml.cpp) ----
  // Reads a bar element into the bar (its attributes, its two groups and one
  // cell element per cell it has), then lays the bar out.
  void readBarXml(ElementOps& bar, XmlNode& node, TextView version) const;
  // Appends a bar with a cell per row and reads the bar element into it as
  // readBarXml does; the bar is laid out once, with what it read.
  ElementOps& appendBarXml(XmlNode& node, TextView version);
  // Reads a group element into the group; nothing without one.
  static void readGroupXml(ElementGroup& group, std::optional<TextView> elementText, TextView version);
  // Reads a cell element into the bar's cell at the row; nothing without a
  // bar or for a row outside its cells. A cell whose row is not in the row
  // list takes the attributes only.
  void readCellXml(ElementOps* bar, int row, XmlNode& node, TextView version) const;
  // Reads an event element into a new event of the cell at the position
  // (kAppend, kFront, else clamped); the header node's element replaces the
  // cell's header node instead. The event or header node read.
  static LayoutNode& readEventXml(ElementRecord& cell, int position, XmlNode& node, TextView version);
  // Reads a part element into a new part appended to the event.
  static ElementPainter& readPartXml(LayoutNode& event, const XmlNode& node, TextView version);

  CommonUtil& model;
  ElementBuilder& rows;
  GraphicsHub& graphics;

 private:
  // The bar's cell of each row in bar order; none where a bar has no cell
  // for the row.
  std::vector<ElementRecord*> rowCells(int rowIndex) const;
  // insertPart, the new bar laid out or not.
  int insertBar(int position, TextView timeSignatureText, bool layOut);
  // The time-signature item of applyBarPropertiesText.
  void applyTimeSignature(int barIndex, TextView value);
  // Pours the scratch bar's events into the bars from `first` on, through
  // `last` and into bars added after it; removes the run's unused bars.
  void reflowEvents(ElementOps& scratch, int first, int last, TextView timeSignatureText);
  void applyLabel(int barIndex, TextView value);
  void applyExtraText(int barIndex, int rowIndex, TextView value);
  void copyGroupSymbol(TextView value);
  // Lays the bar out against the row list.
  void layoutBar(ElementOps& bar) const;

  std::vector<std::unique_ptr<ElementOps>> bars_;
  BarChangeLog changes_;
  // After bars were added or removed: the bars from the index on report their new places.
  void placeBarsFrom(int index);
};

}  // namespace vexnor
