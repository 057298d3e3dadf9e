/*
 * Builds, edits and measures one ordered list of connector items that it owns. measureItems comes
 * before pairing and drawing: it settles each item's kind, which ConnectorPairing matches on, and
 * the widths, extents and offset units that drawBetween lays the labels out with. Property edits
 * go through typedOffset, which turns typed shifts into font-based units of the same sort. Partner
 * pointers are not owned, so removing an item has to unhook them.
 */
#include "layout/connector_painter.h"

#include <algorithm>
#include <optional>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/font_units.h"
#include "layout/layout_texts.h"
#include "model/property_item.h"

namespace vexnor {

ConnectorPainter::ConnectorPainter(const CommonUtil* state) : appState(state) {}

int ConnectorPainter::insertItem(int position, int lineCount, int level, int accidental, TextView text,
                                 TextView fontSpec, TextView sizeText) {
  auto spec = std::make_unique<ConnectorSpec>(appState);
  spec->fontSpec = Text(fontSpec);
  spec->text = Text(text);
  spec->accidental = accidental;
  spec->level = level;
  spec->lineCount = lineCount;
  if (auto size = numbers::parseFloat(sizeText)) spec->size = *size;

  const int count = this->size();
  int at = position;
  if (position == kAppend) {
    at = count;
  } else if (position == kFront) {
    at = 0;
  } else {
    // Both sentinels are negative and were taken out above; the rest clamps: with 3 items, 7
    // becomes 3 and -1 becomes 0.
    at = std::clamp(position, 0, count);
  }
  // The list holds pointers, so inserting moves no item itself and partner links stay good, but
  // indexes after this place go up by one.
  items.insert(items.begin() + at, std::move(spec));
  return at;
}

void ConnectorPainter::setItemProperties(GraphicsHub* hub, int index, TextView text) {
  ConnectorSpec* spec = item(index);
  if (spec == nullptr) return;
  spec->applyProperties(text, [this, hub, spec](const PropertyItem& entry, bool horizontal, float current) {
    return typedOffset(hub, *spec, entry, horizontal, current);
  });
}

Text ConnectorPainter::getItemProperty(int index, TextView key) const {
  const ConnectorSpec* spec = item(index);
  return spec == nullptr ? Text() : spec->attributeValue(key);
}

void ConnectorPainter::measureItems(GraphicsHub& hub, float sizeFactor, float scale) {
  totalWidth = 0.0f;
  aboveExtent = 0.0f;
  belowExtent = 0.0f;
  totalHeight = 0.0f;
  if (items.empty()) return;
  const float zoom = appState != nullptr ? appState->zoom.load() : 0.0f;
  const float hairLine = appState != nullptr ? CommonUtil::hairLineWidth(*appState) : 1.0f;
  for (auto& spec : items) {
    spec->parseKind();
    hub.setFont(spec->fontSpec);
    float fontSize = sizeFactor * spec->size;
    fontSize = fontSize * scale;
    hub.setFontSize(fontSize);
    offsetUnitX = static_cast<float>(hub.getTextWidth(texts::kWidthSampleText));
    offsetUnitY = static_cast<float>(hub.getFontHeight());
    // The accidental first: a tag text may leave another font selected.
    spec->accidentalWidth =
        spec->accidental >= 1 ? static_cast<float>(hub.getTextWidth(texts::kSharpGlyph)) : 0.0f;
    spec->textWidth = static_cast<float>(hub.measureTagText(spec->text));
    // Items of other styles add no width here, yet still raise the extents below.
    if (spec->style == 0 || spec->style == 2)
      totalWidth = totalWidth + (spec->accidentalWidth + spec->textWidth);

    // This spacing has to agree with drawLabel's, or the marks leave the measured extents. At font
    // size 36 and zoom 1 the unit is 1, so gap is 0.3, dot 0.62 and dotStep 0.92.
    float unit = fontSize * zoom;
    unit = unit / 36.0f;
    const float gap = 0.3f * unit;
    const float dot = 0.62f * unit;
    const float dotStep = gap + dot;
    float below = static_cast<float>(spec->lineCount) * (hairLine + 0.5f * unit);
    float above = offsetUnitY;
    if (spec->level > 0) {
      above = gap + static_cast<float>(spec->level) * dotStep;
      above = above + offsetUnitY;
    } else if (spec->level < 0) {
      // The level is negative, so subtracting adds room: level -2 with a dotStep of 0.92 adds 1.84
      // under the bars.
      below = below - static_cast<float>(spec->level) * dotStep;
    }
    belowExtent = std::max(belowExtent, below);
    aboveExtent = std::max(aboveExtent, above);
  }
  totalHeight = belowExtent + aboveExtent;
}

float ConnectorPainter::toWidthUnits(GraphicsHub& hub, const ConnectorSpec& item, float value) {
  offsetUnitX = FontUnits::sampleWidth(hub, appState, item.fontSpec, item.size);
  return offsetUnitX == 0.0f ? 0.0f : value / offsetUnitX;
}

float ConnectorPainter::toHeightUnits(GraphicsHub& hub, const ConnectorSpec& item, float value) {
  offsetUnitY = FontUnits::height(hub, appState, item.fontSpec, item.size);
  return offsetUnitY == 0.0f ? 0.0f : value / offsetUnitY;
}

std::optional<float> ConnectorPainter::typedOffset(GraphicsHub* hub, const ConnectorSpec& spec,
                                                   const PropertyItem& entry, bool horizontal,
                                                   float current) {
  const auto value = numbers::parseFloat(entry.stripped);
  if (!value) return std::nullopt;
  if (entry.mode == PropertyItem::Mode::kRaw) return *value;
  if (hub == nullptr) return std::nullopt;
  const float inUnits = horizontal ? toWidthUnits(*hub, spec, *value) : toHeightUnits(*hub, spec, *value);
  // A result of 0 can be a true zero offset, so the unit just refreshed by the call tells a font
  // of no size apart.
  if ((horizontal ? offsetUnitX : offsetUnitY) == 0.0f) return std::nullopt;
  // With a unit of 20, a typed 10 gives 0.5: relative takes a current 1.0 to 1.5, plain replaces
  // it.
  return entry.mode == PropertyItem::Mode::kRelative ? current + inUnits : inUnits;
}

// drawBetween draws a pair once it finds the partner's flag set, so flags left from an earlier
// pass would draw the connector too early, against old bounds.
void ConnectorPainter::clearDrawnFlags() {
  for (auto& spec : items) spec->drawn = false;
}

void ConnectorPainter::clearPartnerLinks() {
  for (auto& spec : items) {
    if (spec->partner != nullptr) spec->partner->partner = nullptr;
  }
}

void ConnectorPainter::removeItem(int index) {
  ConnectorSpec* gone = item(index);
  if (gone == nullptr) return;
  // Has to come before the erase, which destroys the item and would leave the partner pointing at
  // freed memory.
  if (gone->partner != nullptr) gone->partner->partner = nullptr;
  items.erase(items.begin() + index);
}

ConnectorSpec* ConnectorPainter::item(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return items[static_cast<std::size_t>(index)].get();
}

}  // namespace vexnor
