// The root of the score model: the bars in time order over the document's row
// list (row i owns cell i of every bar) and the drawing context new bars are
// made with. The root owns its bars; the row list and the drawing context are
// shared with the rest of the document. At least one bar stays once the
// document has one: removePart never takes the last.
//
// element_reader.cpp holds the bar list; the document XML readers live in
// element_reader_xml.cpp. Changed on the engine thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class CommonUtil;
class ElementBuilder;
class ElementGroup;
class ElementOps;
class ElementPainter;
class ElementRecord;
class GraphicsHub;
class LayoutNode;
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

  // ---- The bar list ----
  int getPartCount() const { return static_cast<int>(bars_.size()); }
  // None when the index is negative or not below the count.
  ElementOps* getPart(int index) const;
  // A new bar with one cell per row on the time signature of the text (its
  // fraction up to the first space; the default fraction when it does not
  // read), inserted at the position (kAppend, kFront, else clamped). The
  // position used.
  int insertPart(int position, TextView timeSignatureText);
  // Removes the bar when the index is valid and another bar stays.
  void removePart(int index);
  // Drops every bar (a document being replaced).
  void clearParts() { bars_.clear(); }

  // ---- Reading the document XML (element_reader_xml.cpp) ----
  // Reads a bar element into the bar (its attributes, its two groups and one
  // cell element per cell it has), then lays the bar out.
  void readBarXml(ElementOps& bar, XmlNode& node, TextView version) const;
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
  std::vector<std::unique_ptr<ElementOps>> bars_;
};

}  // namespace vexnor
