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
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class CommonUtil;
class ElementBuilder;
class ElementOps;
class GraphicsHub;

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

  CommonUtil& model;
  ElementBuilder& rows;
  GraphicsHub& graphics;

 private:
  std::vector<std::unique_ptr<ElementOps>> bars_;
};

}  // namespace vexnor
