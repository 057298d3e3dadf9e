/*
 * Paints one frame from back to front and, on the way, settles the flags that pointer handling
 * reads afterwards. While the render overlay is active, the settings boxes and the panel are
 * skipped, the entry is closed and the veil goes on last. The steps after the menus depend on
 * their order: the entry's mode and shown flag are set first, then read back to place or hide its
 * area. Fonts pushed for measuring are popped again at once, so they do not leak into later
 * drawing.
 */
#include "app/frame_composer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/app_texts.h"
#include "control/input/key_input_handler.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/settings_store.h"
#include "control/panel/text_bar.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "control/render/render_worker.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

constexpr ArgbColor kBackground = 0xFF888888u;
constexpr ArgbColor kVeil = 0xFF444444u;
constexpr int kVeilAlpha = 200;
// Settings boxes keep this far from the content's edges, and from each other when stacked.
constexpr float kBoxGapMm = 1.0f;
constexpr float kBoxMargin = 0.0f;
// This 3 is compared with a box's alignY, the next one with its alignX; the equal values are
// unrelated.
constexpr int kStackingBelow = 3;
constexpr int kOwnPlaceKind = 3;
// The text bar's entry font: this many panel font units at the resolution, a little larger.
constexpr float kBarFontUnits = 35.0f;
constexpr float kFontUnitBase = 240.0f;
constexpr float kBarFontGrowth = 1.2f;
// An in-place entry: this size when the element gives none, rows this many font heights.
constexpr float kInPlaceDefaultSize = 24.0f;
constexpr float kInPlaceRowHeights = 1.9f;
// This value and the next are matched against the caller's edit mode, the one after them against
// the entry area's own mode.
constexpr int kInPlaceAtBox = 0;
constexpr int kInPlaceAfterBox = 2;
constexpr int kInPlaceEntryMode = 1;
constexpr int kPanelFontChoice = 1;

}  // namespace

void FrameComposer::compose(int width, int height, int editMode) {
  GraphicsHub& hub = parts_.hub;
  // Without a surface nothing is touched, so the flags of the last paint stay as they were; the
  // veil step relies on this check when it dereferences the target.
  if (hub.target() == nullptr) return;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  hub.setPaintMode(0);
  hub.setColor(kBackground);
  hub.drawRect(0.0f, 0.0f, w, h);
  parts_.sources.paintView(hub);

  // Cleared up front, because the box painting sets it again only when it reaches its end:
  // playback, a boxless layout or an active overlay leave the boxes marked as not drawn.
  parts_.boxes.setVisible(false);
  if (!parts_.overlay.isActive()) {
    paintSettingsBoxes(width, height);
    parts_.panel.paint();
    parts_.panel.paintOverlay();
  }
  paintMenus(width, height);
  showEntryState();
  placeEntryArea(editMode);
  if (parts_.overlay.isActive()) paintVeil(width, height);
}

void FrameComposer::paintSettingsBoxes(int width, int height) {
  if (parts_.sources.playbackRunning()) return;
  const Text layout = parts_.layouts.currentLayout();
  for (const TextView boxless : texts::kBoxlessLayoutNames) {
    if (layout == boxless) return;
  }
  const CommonUtil& state = parts_.state;
  const float gap = UnitHelpers::mmToPixels(state, kBoxGapMm);
  const auto left = static_cast<float>(state.viewLeft.load());
  const auto top = static_cast<float>(state.viewTop.load());
  const auto w = static_cast<float>(width);
  // Kinds 0 to 2 (left, centre, right) each keep a column of their own.
  const std::array<float, 3> columnX{left + kBoxMargin + gap, (w - gap) / 2.0f, w - gap};
  // The next free y of each column. Left and right begin one gap below the view's top, the centre
  // a quarter of the height below it: 200 pixels for a height of 800.
  std::array<float, 3> columnY{top + kBoxMargin + gap, top + static_cast<float>(numbers::divide(height, 4)),
                               top + kBoxMargin + gap};
  const auto draw = [&](SettingsEntry& entry) {
    const int kind = entry.alignX();
    // Such a box is given the origin instead of a column's place, and moves no column on.
    if (kind == kOwnPlaceKind) {
      entry.drawItems(parts_.hub, 0.0f, 0.0f);
      return;
    }
    // Any other kind is not drawn at all, which also keeps the array index below within 0 to 2.
    if (kind < 0 || kind >= kOwnPlaceKind) return;
    const auto column = static_cast<std::size_t>(kind);
    const float used = entry.drawItems(parts_.hub, columnX[column], columnY[column]);
    // Only stacking boxes push the column down: one at y 100 that uses 50 with a gap of 4 puts the
    // next at 154. After any other box the next one starts at the same y.
    if (entry.alignY() == kStackingBelow) columnY[column] += used + gap;
  };
  const std::shared_ptr<SettingsEntry> current = parts_.boxes.current();
  for (const std::shared_ptr<SettingsEntry>& entry : parts_.boxes.entries()) {
    if (entry != current && entry->visible()) draw(*entry);
  }
  // Drawn last, so the current box lies over the others; its visible flag is not asked here.
  if (current) draw(*current);
  parts_.boxes.setVisible(true);
}

void FrameComposer::paintMenus(int width, int height) {
  const CommonUtil& state = parts_.state;
  const float bar = parts_.menus.topBarHeight();
  const auto top = static_cast<float>(state.viewTop.load());
  // The area starts one bar height above the view's top but not above the window: a top of 60 and
  // a bar of 40 give 20, a top of 30 gives 0.
  PanelItemTable::MenuArea area;
  area.left = static_cast<float>(state.viewLeft.load());
  // The bar ends at the content top; the drawing area holds it whole.
  area.top = std::max(0.0f, top - bar);
  area.width = static_cast<float>(width);
  area.bottom = static_cast<float>(height);
  parts_.menus.paintMenus(parts_.hub, area, &KeyInputHandler::keyName);
}

void FrameComposer::showEntryState() {
  TextEntryArea& area = parts_.entryArea;
  if (parts_.overlay.isActive()) {
    // Closes the entry but hands its present font choice back, so that the choice survives the
    // overlay.
    area.setEntryMode(0, area.request().fontChoice);
    parts_.panel.textBar().setEntryShown(false);
  } else if (parts_.sources.awaitingKey()) {
    area.setShown(false);
  } else {
    parts_.panel.textBar().setEntryShown(true);
  }
}

void FrameComposer::placeEntryArea(int editMode) {
  TextEntryArea& area = parts_.entryArea;
  const TextEntryArea::Request request = area.request();
  // An in-place entry goes on even when its shown flag is off; whether it appears is decided by
  // the selection and the edit mode.
  if (!request.shown && request.mode != kInPlaceEntryMode) {
    area.hideArea();
    return;
  }
  // One read of the published selection, so font and box come from the same draw.
  const std::optional<SelectionView> selected = parts_.sources.selection();
  if (request.mode == kInPlaceEntryMode) {
    const std::optional<TextEntryArea::Placement> placement = placeOverSelection(selected, editMode);
    if (placement) {
      area.showArea(*placement);
    } else {
      area.hideArea();
    }
    return;
  }
  const Text selectionFont = selected ? selected->fontText : Text();
  TextEntryArea::Placement placement;
  // The panel's font serves when it is chosen outright, and also when there is no selection or the
  // selection names no font.
  placement.fontText = request.fontChoice == kPanelFontChoice || selectionFont.empty()
                           ? CommonUtil::textFontSpec.get()
                           : selectionFont;
  // At 96 dpi this gives 35 * 96 / 240 * 1.2 = 16.8.
  placement.fontSize =
      kBarFontUnits * static_cast<float>(parts_.state.dpi.load()) / kFontUnitBase * kBarFontGrowth;
  if (!std::isfinite(placement.fontSize) || placement.fontSize <= 0.0f)
    placement.fontSize = kInPlaceDefaultSize;
  // A low bar (one panel line) holds the entry's line only at a smaller font: the view would
  // otherwise grow out of the bar over the panel's buttons.
  GraphicsHub& hub = parts_.hub;
  hub.pushFont(placement.fontText, placement.fontSize);
  const float extent = static_cast<float>(hub.font().wholeAscent() + hub.font().wholeDescent());
  hub.popFont();
  // Shrinks in proportion: size 16.8 with an extent of 30 in a height of 20 becomes 11.2. A height
  // of 0 or less leaves the size alone, and the test keeps the divisor above zero.
  if (extent > request.height && request.height > 0.0f)
    placement.fontSize = placement.fontSize * request.height / extent;
  placement.x = request.x;
  placement.y = request.y;
  placement.width = request.width;
  placement.height = request.height;
  area.showArea(placement);
}

std::optional<TextEntryArea::Placement> FrameComposer::placeOverSelection(
    const std::optional<SelectionView>& selected, int editMode) {
  if (!selected || !selected->box.isSet) return std::nullopt;
  const SelectionView& view = *selected;
  const BoxValue& box = view.box;
  const bool noWidth = box.x2 - box.x1 <= 0.0f;
  // Mode 0 takes any box that is set, mode 2 only one without width; every other case yields no
  // place, and the caller hides the area.
  if (editMode != kInPlaceAtBox && !(editMode == kInPlaceAfterBox && noWidth)) return std::nullopt;

  TextEntryArea::Placement placement;
  // An element that names no font is written in the panel's.
  placement.fontText = view.fontText.empty() ? CommonUtil::textFontSpec.get() : view.fontText;
  const float size = CommonUtil::isNumber(view.sizeText)
                         ? numbers::parseFloat(view.sizeText).value_or(kInPlaceDefaultSize)
                         : kInPlaceDefaultSize;
  // Zoom and document scale multiply: size 24 at 150 percent zoom and 50 percent scale gives 18.
  placement.fontSize =
      size * view.zoomPercent / 100.0f * static_cast<float>(parts_.sources.scalePercent()) / 100.0f;
  if (!std::isfinite(placement.fontSize) || placement.fontSize <= 0.0f)
    placement.fontSize = kInPlaceDefaultSize;
  GraphicsHub& hub = parts_.hub;
  hub.pushFont(placement.fontText, placement.fontSize);
  placement.height = static_cast<float>(hub.getFontHeight()) * kInPlaceRowHeights;
  hub.popFont();
  // No width: the area follows its text.
  placement.width = 0.0f;
  if (editMode == kInPlaceAtBox) {
    placement.x = box.x1;
    // Without a width the area is centred on the box's height: y from 100 to 140 and an area 38
    // high give 101.
    placement.y = noWidth ? (box.y1 + box.y2 - placement.height) / 2.0f : box.y1;
  } else {
    placement.x = box.x2 + view.offset;
    placement.y = box.y1;
  }
  return placement;
}

void FrameComposer::paintVeil(int width, int height) {
  GraphicsHub& hub = parts_.hub;
  // The alpha lets the frame painted so far show through; the overlay's own content follows, so it
  // is not dimmed.
  hub.setColorAlpha(kVeil, kVeilAlpha);
  hub.drawRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  parts_.overlay.paint(*hub.target());
}

}  // namespace vexnor
