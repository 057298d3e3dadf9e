// One connector item: a small labelled mark beside an element part (a tag
// text with optional octave dots, bars under it and an accidental in front).
// Items whose font and label form one of the fixed opening or closing labels
// get a signed connector kind; the bar layout pairs an opening item with the
// next closing item of the same kind, and the pair is drawn as one shape.
#pragma once

#include <functional>
#include <optional>

#include "foundation/text.h"
#include "model/box_value.h"
#include "model/property_item.h"
#include "model/written_form.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class XmlNode;

class ConnectorSpec {
 public:
  // Kind of an item that is only a label and never pairs.
  static constexpr int kLabelKind = 1;
  // More octave dots or bars than this never fit beside a label: a damaged
  // count draws this many rather than drawing for ever.
  static constexpr int kMostMarks = 64;

  explicit ConnectorSpec(const CommonUtil* appState);

  // Sets kind from the font spec and the label: a positive kind opens a
  // pair, the negative kind of the same magnitude closes it.
  void parseKind();

  // ---- Attributes (connector_spec_attributes.cpp) ----
  // The offset a width (horizontal) or height item gives, from the current
  // one; none when it cannot be worked out. The item's list supplies it: a
  // typed offset is measured in the list's units.
  using TypedOffset =
      std::function<std::optional<float>(const PropertyItem& item, bool horizontal, float current)>;

  // Applies a key=value property text; keys the item does not read are
  // ignored, so a part's whole property text can be handed on. An item
  // whose value does not read is skipped, the rest still applies.
  void applyProperties(TextView text, const TypedOffset& typedOffset);

  // One field as text; the empty text for a key without an answer (the
  // offsets among them).
  Text attributeValue(TextView key) const;

  // The item as one empty element of the document; listNumber (0 to 3) says
  // which of its part's four lists it belongs to.
  Text toAttributeText(int listNumber, attributes::WrittenForm form = attributes::WrittenForm::kShort) const;

  // The fields toAttributeText wrote, read back as stored (offsets are
  // already in units). A number that does not read keeps the field as it is;
  // an item without a font takes the default one.
  void readAttributes(const XmlNode& node, TextView version);

  // Draws the item as a label with its text baseline at y and its left edge at
  // x (the accidental in front of x), at font size scale x size: the
  // accidental, the text, the bars under it and the octave dots. A
  // placeholder label shows as a grey box when highlight is set. Leaves the
  // label's font and size, fill mode and the hair line width on the hub
  // (connector_drawing.cpp).
  void drawLabel(GraphicsHub& hub, float x, float y, float scale, bool highlight);

  Text fontSpec;
  float size = 36.0f;
  // n > 0: n octave dots above the label; n < 0: -n dots below it.
  int level = 0;
  // Thin bars under the label.
  int lineCount = 0;
  Text text;
  // 0 none, 1 sharp, 2 flat, 3 natural, drawn in front of the label.
  int accidental = 0;
  // 0 and 2: the item's width counts in its list's total width.
  int style = 0;
  // The other item of a pair, set by the bar layout's pairing; not owned.
  ConnectorSpec* partner = nullptr;
  // Set with partner: 1 when paired in a part's third list, 2 in its fourth.
  int alignCode = 0;
  float textWidth = 0.0f;
  float accidentalWidth = 0.0f;
  int kind = 0;
  // Shifts in units of the list's offset units.
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float anchorHeight = 0.0f;
  BoxValue bounds;
  // Where the item was last drawn.
  Text placeText;
  const CommonUtil* appState;
  bool drawn = false;
};

}  // namespace vexnor
