// A free-standing block of text on the page: the header texts that the layout
// pass places (titles, page numbers) and texts anchored to elements. A block
// keeps its template with %name% placeholders, expands it into the text it
// shows, chooses its font, measures its lines and draws them through a
// drawing context.
//
// Blocks are changed and drawn on the engine thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "foundation/text.h"
#include "model/box_value.h"
#include "model/written_form.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class XmlNode;

class TextBlock {
 public:
  // Width and height of laid-out lines, or of one segment.
  struct Extent {
    float width = 0.0f;
    float height = 0.0f;
  };

  TextBlock();

  void attach(const CommonUtil* appState, GraphicsHub* hub);

  // ---- Attributes (text_block_attributes.cpp) ----
  // Applies "key=value" items split at the property item separator (unknown
  // keys and items without a key are ignored), then applyScaledFont. False
  // when a number key's value did not read: that item is skipped, the others
  // still apply, and the caller reports it.
  bool applyAttributes(TextView text);
  // One item, without the final applyScaledFont; for readers whose values may
  // hold the item separator themselves.
  bool applyAttribute(TextView key, TextView value);

  // ---- Text and font ----
  // Expands the template with the application state's values and then
  // valuesText ("name=value" items), into mainText and secondText, then
  // applyFont.
  void applySettings(TextView valuesText);
  void applyDefaultSettings();
  // Selects the font at fontSize x the symbol size percent / 100 and measures
  // the unit, the font height and the lines of both texts. Without a drawing
  // context only scale changes.
  void applyFont();
  // Selects the font at fontSize x scale and works out spacing.
  void applyScaledFont();

  // ---- Values and the block element (text_block_attributes.cpp) ----
  // For each known key among names (split at the item separator), in order,
  // the value as text goes into the next slot of out; unknown names take no
  // slot, and names beyond the slots are left out. Returns the first slot, or
  // the empty text when out has none.
  Text fillValues(TextView names, std::span<Text> out) const;
  // The block element with its eleven attributes.
  Text toAttributeText(attributes::WrittenForm form = attributes::WrittenForm::kShort) const;
  // Reads the attributes toAttributeText wrote, each applied on its own (a
  // template or a name may hold the item separator), then applyScaledFont.
  // Returns the keys whose stored value did not read; the others still apply.
  std::vector<Text> readAttributes(const XmlNode& node, TextView version);

  // ---- Nudges ----
  // A device length in units of the block's unit width (x) or font height
  // (y), selecting the font first; 0 when the font gives no unit.
  float unitsFromX(float length);
  float unitsFromY(float length);
  float nudgeWidth() const;
  float nudgeHeight() const;

  // ---- Drawing ----
  // Draws the content at (x + this->x + nudge, y + this->y + spacing +
  // nudge), remembered as lastX, lastY.
  void drawAt(GraphicsHub& target, float atX, float atY, bool drawFrame);
  // At (x, y), or at the last drawn place when useGiven is false; with the
  // frame of a block that shows nothing.
  void draw(GraphicsHub& target, bool useGiven, float atX, float atY);

  // ---- Lines (text_block_lines.cpp) ----
  // mainText splits into lines at the line separator. A line holds runs of
  // tag text and segments: a dollar sign, one of three codes (signs text,
  // stacked fractions, value marks) and the characters up to the next dollar
  // sign. A dollar sign without a code is an ordinary character.
  // Lays the lines out into one height per line; the widest line's width
  // and the sum of the heights.
  Extent layoutLines(std::span<const Text> lines, std::vector<float>& heightsOut);
  // 1, 2 or 3 for a segment whose dollar sign is at position, else 0.
  static int segmentKind(TextView chars, std::size_t position);
  // The next dollar sign at or after from, or the length.
  static std::size_t nextSegmentEnd(TextView chars, std::size_t from);
  Extent measureValueMarks(TextView chars, std::size_t start, std::size_t end);
  float drawValueMarks(GraphicsHub& target, TextView chars, std::size_t start, std::size_t end,
                       float lineHeight, float lineTop, float atX);
  // Draws mainText with its top-left corner at (x, y); the bottom of the box.
  float drawContent(GraphicsHub& target, float atX, float atY, bool drawFrame);

  // ---- Fields ----
  float x = 0.0f;
  // The element the block belongs to; 0 or negative for a free block.
  std::int64_t anchorId = 0;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  Text templateText;
  Text name;
  Text mainText;
  // The part after the split slash: laid out, not drawn.
  Text secondText;
  std::vector<float> lineHeights;
  std::vector<float> secondLineHeights;
  Text fontSpec;
  float fontSize = 36.0f;
  float scale = 1.0f;
  // 0 left, 1 centre, 2 right, 4 keep own position; others continue the row.
  int alignment = 0;
  // Kept and written back; the block does not use it.
  int auxValue = 0;
  // 1 ends the header row after this block.
  int rowEnd = 0;
  Text spacingSpec;
  float lastX = 0.0f;
  float lastY = 0.0f;
  float spacing = 20.0f;
  BoxValue box;
  // Where a click found the block drawn: the page and the slot of the page's placement list;
  // -1 when it was not picked from a page.
  int placedPage = -1;
  int placedSlot = -1;
  const CommonUtil* appState = nullptr;
  GraphicsHub* hub = nullptr;
  // In unit widths and font heights.
  float xNudge = 0.0f;
  float yNudge = 0.0f;
  float unitWidth = 0.0f;
  float fontHeight = 0.0f;
  // The template has placeholders and none of them found a value: the text shows their bare
  // names, a hint for the screen that exported and printed pages leave out.
  bool onlyUnfilledPlaceholders = false;

 private:
  int symbolSizePercent() const;
  // The value of the first values item named name, or none.
  static std::optional<Text> lookupValue(TextView values, TextView name);
  Text expandTemplate(TextView values);
  // One item with its value as it stands (an empty text stays empty).
  bool applyValue(TextView key, TextView value);
  bool applyNudge(float& nudge, TextView value, bool horizontal);
  // Selects fontSpec at size on the block's hub and reads unitWidth and
  // fontHeight from it; nothing without a hub.
  void selectFont(float size);
  // drawContent's lines, and the box it keeps (free blocks); the box's bottom.
  float drawLines(GraphicsHub& target, float atX, float atY, bool drawFrame);
  float placeBox(float atX, float atY);
  // Selects the block font, fontSpec at fontSize x scale, on target.
  void selectBlockFont(GraphicsHub& target) const;
  // The width and the line height of a segment of kind 1 or 2 at [start, end).
  Extent measureSigns(TextView chars, std::size_t start, std::size_t end);
  Extent measureFractions(TextView chars, std::size_t start, std::size_t end);
  // Each returns the x after the segment.
  float drawSigns(GraphicsHub& target, TextView chars, std::size_t start, std::size_t end, float lineHeight,
                  float lineTop, float atX) const;
  float drawFractions(GraphicsHub& target, TextView chars, std::size_t start, std::size_t end,
                      float lineHeight, float lineTop, float atX) const;
};

}  // namespace vexnor
