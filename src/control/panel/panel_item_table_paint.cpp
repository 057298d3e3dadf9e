// The menus' paint: the top bar, the open drop-down and its open sub-list. Each drawn entry
// keeps its rectangle for the pointer until the next paint.
#include <algorithm>
#include <vector>

#include "control/panel/panel_item_table.h"
#include "control/panel/panel_texts.h"
#include "foundation/common_util.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

// Drop-downs are this many bar heights wide, or this share of the content when that is too wide.
constexpr float kDropDownBars = 12.0f;
constexpr float kDropDownShare = 0.8f;
// Top-bar entries are this many bar heights wide when their labels do not all fit the bar.
constexpr float kTopItemBars = 2.0f;
// Labels fill this share of a row's height.
constexpr float kLabelShare = 0.6f;
// The frame of the open or hovered entry: this far inside it, this opaque.
constexpr float kHoverInsetMm = 1.0f;
constexpr int kHoverAlpha = 50;
// An unavailable entry's label and key are drawn this opaque.
constexpr int kUnavailableAlpha = 110;
// Lines are a tenth of a millimetre.
constexpr float kStrokeMm = 0.1f;

// False (and nothing set) for a colour text that does not parse: such a colour is not drawn.
bool useColour(GraphicsHub& hub, TextView colour) {
  const auto argb = UnitHelpers::opaqueColorFromText(colour);
  if (!argb) return false;
  hub.setColor(*argb);
  return true;
}

void fillIn(GraphicsHub& hub, TextView colour, const BoxValue& box) {
  if (useColour(hub, colour)) hub.drawRect(box.x1, box.y1, box.x2, box.y2);
}

void drawHoverFrame(GraphicsHub& hub, TextView colour, const BoxValue& box, float inset) {
  const auto argb = UnitHelpers::opaqueColorFromText(colour);
  if (!argb) return;
  hub.setColorAlpha(*argb, kHoverAlpha);
  hub.drawRect(box.x1 + inset, box.y1 + inset, box.x2 - inset, box.y2 - inset);
}

// The baseline that centres the font's height in a row.
float baselineIn(const GraphicsHub& hub, float rowTop, float rowHeight) {
  return rowTop + (rowHeight + static_cast<float>(hub.getFontHeight())) / 2.0f;
}

Text labelOf(const PanelItem& item) { return item.text.empty() ? item.name : item.text; }

// The size at which every one of the texts fits the box: the entries of one bar or one list
// read alike, none shrunk on its own for being long.
void fitAll(GraphicsHub& hub, const std::vector<Text>& shown, float width, float height) {
  float size = 0.0f;
  for (const Text& text : shown) {
    hub.fitFontSize(text, width, height, true);
    if (size <= 0.0f || hub.getFontSize() < size) size = hub.getFontSize();
  }
  if (size > 0.0f) hub.setFontSize(size);
}

}  // namespace

void PanelItemTable::paintTopBar(GraphicsHub& hub, const MenuArea& area) {
  const float bar = topBarHeight_;
  const float inset = UnitHelpers::mmToPixels(state_, kHoverInsetMm);
  const auto available = static_cast<float>(
      std::count_if(rootItems_.begin(), rootItems_.end(), [&](int i) { return items_[i].isAvailable(); }));
  float itemWidth = kTopItemBars * bar;
  // Too many to fit: the available entries share the bar.
  if (available > 0.0f && itemWidth * available > area.width) itemWidth = area.width / available;
  const auto labelText = [](const PanelItem& item) { return u" " + labelOf(item) + u" "; };
  std::vector<Text> labels;
  for (const int index : rootItems_) {
    if (items_[index].isAvailable()) labels.push_back(labelText(items_[index]));
  }
  // The labels at the bar's letter height, each entry as wide as its label, when they fit the
  // bar's width; else every entry takes its share and the letters shrink alike.
  fitAll(hub, labels, area.width, kLabelShare * bar);
  float needed = 0.0f;
  for (const Text& label : labels) needed += static_cast<float>(hub.getTextWidth(label));
  const bool ownWidths = needed <= area.width;
  if (!ownWidths) fitAll(hub, labels, itemWidth, kLabelShare * bar);
  Text barFill;
  float x = area.left;
  for (const int index : rootItems_) {
    PanelItem& item = items_[index];
    if (!item.isAvailable()) continue;
    const float width = ownWidths ? static_cast<float>(hub.getTextWidth(labelText(item))) : itemWidth;
    item.bounds.set(x, area.top, x + width, area.top + bar);
    const Text label = labelText(item);
    fillIn(hub, item.fillColour, item.bounds);
    if (index == selectedRoot_) drawHoverFrame(hub, item.textColour, item.bounds, inset);
    if (useColour(hub, item.textColour)) hub.drawText(label, x, baselineIn(hub, area.top, bar));
    item.shown = true;
    item.hitTestable = true;
    barFill = item.fillColour;
    x += width;
  }
  const float right = area.left + area.width;
  if (x >= right) return;
  if (barFill.empty()) {
    hub.setColorAlpha(0, 0);
  } else if (!useColour(hub, barFill)) {
    return;
  }
  hub.drawRect(x, area.top, right, area.top + bar);
}

void PanelItemTable::paintColumn(GraphicsHub& hub, const std::vector<int>& indexes, const Column& column,
                                 const KeyNamer& keyName) {
  const float bar = topBarHeight_;
  const float inset = UnitHelpers::mmToPixels(state_, kHoverInsetMm);
  const float right = column.x + column.width;
  const auto drawn = [&](const PanelItem& item) {
    return item.isAvailable() && !(column.onlyLabelled && item.text.empty());
  };
  const auto labelText = [](const PanelItem& item) { return u" " + labelOf(item) + u"  "; };
  const auto shortcutText = [&](const PanelItem& item) {
    Text shortcut = keyName ? keyName(item.modifiers, item.keyCode) : Text();
    if (item.name.starts_with(texts::kMenuLevelMarker)) shortcut += texts::kMenuSubListMark;
    return shortcut + u" ";
  };
  std::vector<Text> lines;
  for (const int index : indexes) {
    const PanelItem& item = items_[index];
    if (drawn(item) && item.name != texts::kMenuSeparatorName)
      lines.push_back(shortcutText(item) + labelText(item));
  }
  fitAll(hub, lines, column.width, kLabelShare * bar);
  float y = column.y;
  for (const int index : indexes) {
    PanelItem& item = items_[index];
    if (!drawn(item)) continue;
    if (item.name == texts::kMenuSeparatorName) {
      const float band = UnitHelpers::thinLineWidth(state_);
      item.bounds.set(column.x, y, right, y + band);
      fillIn(hub, item.textColour, item.bounds);
      item.shown = true;
      y += band;
      continue;
    }
    item.bounds.set(column.x, y, right, y + bar);
    const Text label = labelText(item);
    const Text shortcut = shortcutText(item);
    fillIn(hub, item.fillColour, item.bounds);
    const float baseline = baselineIn(hub, y, bar);
    const bool textDrawn = useColour(hub, item.textColour);
    if (textDrawn && item.state == 1) hub.drawText(texts::kMenuCheckMark, column.x, baseline);
    if (index == column.hovered) drawHoverFrame(hub, item.textColour, item.bounds, inset);
    // The hover frame left its own alpha: the label's colour is set again.
    const auto argb = UnitHelpers::opaqueColorFromText(item.textColour);
    const bool unavailable = item.state == PanelItem::kUnavailableState;
    if (textDrawn && argb &&
        (unavailable ? hub.setColorAlpha(*argb, kUnavailableAlpha) : useColour(hub, item.textColour))) {
      hub.drawText(label, column.x, baseline);
      hub.drawText(shortcut, right - static_cast<float>(hub.getTextWidth(shortcut)), baseline);
    }
    item.shown = true;
    item.hitTestable = true;
    y += bar;
  }
}

void PanelItemTable::paintMenus(GraphicsHub& hub, const MenuArea& area, const KeyNamer& keyName) {
  std::scoped_lock guard(mutex_);
  for (PanelItem& item : items_) {
    item.shown = false;
    item.hitTestable = false;
  }
  const float bar = topBarHeight_;
  box_.set(area.left, area.top, area.left + area.width, area.top + bar);
  hub.setFont(CommonUtil::textFontSpec.get());
  hub.setStrokeWidth(UnitHelpers::mmToPixels(state_, kStrokeMm));
  hub.setPaintMode(0);
  paintTopBar(hub, area);
  if (!menuOpen_ || selectedRoot_ < 0) {
    menuOpen_ = false;
    return;
  }
  const float dropWidth =
      kDropDownBars * bar < area.width ? kDropDownBars * bar : kDropDownShare * area.width;
  const float right = area.left + area.width;
  const float dropLeft = std::min(items_[selectedRoot_].bounds.x1, right - dropWidth);
  paintColumn(hub, levelTwoItems_, Column{dropLeft, area.top + bar, dropWidth, selectedLevelTwo_, false},
              keyName);
  if (selectedLevelTwo_ < 0 || !items_[selectedLevelTwo_].shown) return;
  const BoxValue& open = items_[selectedLevelTwo_].bounds;
  const auto rows =
      static_cast<float>(std::count_if(levelThreeItems_.begin(), levelThreeItems_.end(), [&](int i) {
        return items_[i].isAvailable() && !items_[i].text.empty();
      }));
  // The sub-list ends at the content's bottom edge when it would pass it.
  const float subTop = std::min(open.y1, area.bottom - rows * bar);
  paintColumn(hub, levelThreeItems_,
              Column{std::min(open.x2, right - dropWidth), subTop, dropWidth, selectedLevelThree_, true},
              keyName);
}

}  // namespace vexnor
