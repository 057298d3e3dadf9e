/*
 * Draws one panel item and tests its name against a member list and its filter against the running
 * build. draw settles colours, font and label first, then paints the box, the state mark and the
 * label over one another in that order. The label's height usually comes from
 * CommonUtil::labelHeight, which the first item to need it measures for the others.
 */
#include "control/panel/panel_item.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "control/panel/panel_texts.h"
#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

// Label measuring below this value is off: every label fits its own box.
constexpr float kLabelHeightOff = -1.0f;
constexpr float kLabelHeightShare = 0.9f;
constexpr int kUiBase = 240;

// False leaves the hub's previous colour in place, so callers must skip the shape or it would come
// out in that colour.
bool setDrawColour(GraphicsHub& hub, TextView colour) {
  const auto argb = UnitHelpers::opaqueColorFromText(colour);
  if (!argb) return false;
  hub.setColor(*argb);  // panels draw opaque whatever the text's alpha
  return true;
}

// The height the label is fitted into: its own box, the shared measured height, or a new
// measurement of the sample text that every later item shares.
float labelBandHeight(GraphicsHub& hub, bool ownHeight, float pad, float available) {
  // Below -1 sharing is off, 0 or more is a finished measurement, and anything from -1 up to 0
  // means none has been taken yet.
  const float shared = CommonUtil::labelHeight.load();
  if (shared < kLabelHeightOff || ownHeight) return available;
  if (shared >= 0.0f) return shared;
  // This measures in the font now on the hub, so draw has to set the font before it asks for the
  // band.
  hub.fitFontSize(texts::kLabelSampleText, 7.0f * pad, available, false);
  const float measured = kLabelHeightShare * static_cast<float>(hub.getFontHeight());
  CommonUtil::labelHeight.store(measured);
  return measured;
}

}  // namespace

bool PanelItem::isListedIn(TextView memberList) const {
  Text key(1, texts::kFieldSeparator[0]);
  key += name;
  key += texts::kFieldSeparator[0];
  // The separators on both sides keep ab from matching inside ,abc, while ,ab,cd, still lists it.
  return memberList.find(key) != TextView::npos;
}

bool PanelItem::isAvailable() const {
  if (filterText.empty()) return true;
  const Text key = u"*" + Text(FileUtil::titleText) + u"*";
  return filterText.find(key) != Text::npos;
}

void PanelItem::draw(GraphicsHub& hub, TextView fillColour, TextView textColour, float dpi, TextView fontText,
                     float fontSize) {
  const float x1 = bounds.x1;
  const float y1 = bounds.y1;
  const float x2 = bounds.x2;
  const float y2 = bounds.y2;
  if (ownColours) {
    textColour = this->textColour;
    fillColour = this->fillColour;
  }
  Text font(fontText);
  if (!this->fontText.empty()) font = this->fontText;

  std::array<Text, 2> parts;
  TextHelpers::splitOnChar(text.empty() ? TextView(name) : TextView(text), texts::kLabelFontSeparator, parts,
                           false);
  const Text label = parts[0];
  // A font given in the label outranks the item's own, which outranks the caller's; a part shorter
  // than two characters is ignored.
  if (parts[1].size() >= 2) font = parts[1];
  hub.setFont(font);
  if (hub.getFontSize() != fontSize) hub.setFontSize(fontSize);

  const TextView background = pressed ? textColour : fillColour;
  const TextView labelColour = pressed ? fillColour : textColour;

  const float stroke = std::max(0.0f, dpi * 3.0f / kUiBase);
  hub.setStrokeWidth(stroke);
  hub.setPaintMode(0);
  if (setDrawColour(hub, background)) hub.drawRect(x1, y1, x2, y2);
  if (TextHelpers::isUnset(labelColour)) return;

  if (state == 1 && !pressed && !stateColour.empty() && setDrawColour(hub, stateColour)) {
    // At dpi 240 the stroke is 3 and the inset 9, so a rim of the background stays visible round
    // the mark.
    const float inset = 3.0f * stroke;
    hub.drawRect(x1 + inset, y1 + inset, x2 - inset, y2 - inset);
  }

  const float pad = dpi * 10.0f / kUiBase;
  const float width = (x2 - x1) - 2.0f * pad;
  const float height = (y2 - y1) - 2.0f * pad;
  float band = labelBandHeight(hub, ownHeight, pad, height);
  if (font == texts::kLabelSymbolFont) band = band / 3.0f;

  hub.fitFontSize(label, width, band, false);
  const float textWidth = static_cast<float>(hub.getTextWidth(label));
  const float fontHeight = static_cast<float>(hub.getFontHeight());
  const float x = x1 + pad + (width - textWidth) / 2.0f;
  // With y1 0, pad 10, band 40 and font height 30 the baseline is 45, leaving 5 above and below
  // the text in its band.
  const float y = y1 + pad + fontHeight + (band - fontHeight) / 2.0f;
  if (!setDrawColour(hub, labelColour)) return;
  hub.setPaintMode(0);
  hub.drawText(label, static_cast<float>(numbers::roundToInt(x)), static_cast<float>(numbers::roundToInt(y)));
}

}  // namespace vexnor
