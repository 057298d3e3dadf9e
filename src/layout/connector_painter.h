// One of an element part's four link lists: an ordered list of connector
// items with the extents measured over all of them. Items are addressed by
// their index; the part reaches them through its sub-part codes.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/text.h"
#include "layout/connector_spec.h"
#include "model/property_item.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;

class ConnectorPainter {
 public:
  // Insert positions: append, and insert at the front.
  static constexpr int kAppend = -4;
  static constexpr int kFront = -2;

  explicit ConnectorPainter(const CommonUtil* appState);
  ConnectorPainter(const ConnectorPainter&) = delete;
  ConnectorPainter& operator=(const ConnectorPainter&) = delete;

  // Makes an item and inserts it before the item at the position: kAppend
  // appends, kFront inserts first, other positions are clamped to the list.
  // Returns the position used. A size text that is not a number keeps the
  // default size, so a damaged size never loses the item.
  int insertItem(int position, int lineCount, int level, int accidental, TextView text, TextView fontSpec,
                 TextView sizeText);
  // Takes the item at the index out; its partner forgets it. Nothing for an
  // index outside the list.
  void removeItem(int index);

  // Applies a key=value property text to one item; keys the item does not
  // know are ignored, so a part's whole property text can be handed on. An
  // item with a value that does not read is skipped, the rest still applies.
  // An index outside the list does nothing. Typed offsets (plain or
  // relative) are measured in the item's font on the hub; without a hub, or
  // in a font of no size, they are skipped. Raw offsets need no hub.
  void setItemProperties(GraphicsHub* hub, int index, TextView text);

  // One field of an item as text; the empty text for an index outside the
  // list or a key without an answer (the offsets among them).
  Text getItemProperty(int index, TextView key) const;

  // Measures every item (its kind, text and accidental widths, offset
  // units) in its font at sizeFactor x size x scale, and the list's total
  // width and extents above and below the items' baselines.
  void measureItems(GraphicsHub& hub, float sizeFactor, float scale);

  // A typed offset in the item's units: value / the sample width (or the
  // font height) of the item's font, which becomes the list's offset unit.
  // 0 for a font of no size.
  float toWidthUnits(GraphicsHub& hub, const ConnectorSpec& item, float value);
  float toHeightUnits(GraphicsHub& hub, const ConnectorSpec& item, float value);

  // ---- Drawing (connector_drawing.cpp) ----
  // Draws every item from (x, y) on, left to right, at sizeFactor x scale,
  // and records where each went (bounds, place text, drawn mark, the anchor
  // height). An item whose partner was drawn earlier in the pass draws the
  // pair's connector instead of a label; the other paired items draw nothing
  // yet. mode is the caller's placement code of the list (not used in
  // drawing). Leaves the stroke width at 2.5 x scale unless the list is empty.
  void drawBetween(GraphicsHub& hub, float sizeFactor, float scale, float anchorHeight, float x, float y,
                   int mode, bool highlight);
  // Draws item `index` again: at (x, y + aboveExtent) when relative, else at
  // the place its last pass recorded. A placeholder item draws its box
  // outlined; a paired one its pair's connector. Nothing for an index outside
  // the list or an item never drawn.
  void drawItem(GraphicsHub& hub, int index, bool relative, float x, float y);
  // drawItem at the recorded place; x and y are not used.
  void drawItemAt(GraphicsHub& hub, int index, float x, float y);
  // Aligns the boxes of a pair (first opens it) on one horizontal extent and
  // draws the connector shape of first's kind between the two anchor lines.
  static void drawConnector(GraphicsHub& hub, ConnectorSpec& first, ConnectorSpec& second);

  void clearDrawnFlags();
  // Clears the partner's back reference of every paired item, so that no
  // item elsewhere keeps pointing into this list.
  void clearPartnerLinks();

  // The item at the index, or none.
  ConnectorSpec* item(int index) const;
  int size() const { return static_cast<int>(items.size()); }
  bool empty() const { return items.empty(); }

  float totalWidth = 0.0f;
  std::vector<std::unique_ptr<ConnectorSpec>> items;
  // The first and second lists of an event's main part: above 0 shows the
  // event's fixed symbol; a suppress flag of 1 hides it all the same.
  float showValue = 0.0f;
  float positionValue = 0.0f;
  int suppressFlag = 0;
  float aboveExtent = 0.0f;
  float belowExtent = 0.0f;
  float totalHeight = 0.0f;
  // The sample width and the font height of the item measured or edited
  // last: the units of the items' offsets.
  float offsetUnitX = 0.0f;
  float offsetUnitY = 0.0f;
  const CommonUtil* appState;

 private:
  // The offset a width (horizontal) or height item gives: raw as it stands,
  // plain in the item's units, relative added to current. None when the
  // value does not read or cannot be measured.
  std::optional<float> typedOffset(GraphicsHub* hub, const ConnectorSpec& spec, const PropertyItem& entry,
                                   bool horizontal, float current);
};

}  // namespace vexnor
