// The panel's paint on the window's thread: the docked panel with its text bar, entry list and
// grid items, and the pop-up views. Painting records which items are on screen (drawnNames,
// shown flags, bounds), which pointer handling tests against.
#include <algorithm>
#include <cmath>
#include <vector>

#include "control/panel/panel_selection_queries.h"
#include "control/panel/panel_texts.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

// Sizes are given for a dpi_ of 240 and scaled from there, so a length of 120 stays 120 at 240 and
// becomes 240 at 480.
constexpr int kUiBase = 240;
constexpr std::uint32_t kPanelBackground = 0xFFFFFFFFu;
constexpr std::uint32_t kFrameGrey = 0xFF888888u;
constexpr char16_t kGridFill[] = u"ff0000ff";
constexpr char16_t kGridFillOn[] = u"ff444444";
constexpr char16_t kMemberFill[] = u"ffff00ff";
constexpr char16_t kMemberFillOn[] = u"ff888888";
constexpr char16_t kItemText[] = u"ffffffff";
constexpr int kViewColumns = 6;
// The text bar's button: this far inside the bar, but never more than an eighth of its side.
constexpr float kBarButtonInset = 5.0f;
constexpr float kBarButtonInsetShare = 8.0f;

// A state of 1 selects the second fill; every other value falls back to the plain one.
TextView gridFill(const PanelItem& item) { return item.state == 1 ? kGridFillOn : kGridFill; }
TextView memberFill(const PanelItem& item) { return item.state == 1 ? kMemberFillOn : kMemberFill; }

// Appends the name with a trailing separator, because commandAt looks for name plus separator.
// Without it, an item "ab" would count as drawn when only "abc" was.
void appendDrawnName(Text& drawnNames, const PanelItem& item) {
  drawnNames += item.name;
  drawnNames += texts::kPropertyItemSeparator;
}

bool contains(TextView text, TextView word) { return text.find(word) != TextView::npos; }

}  // namespace

void WindowPanel::drawItem(int index, TextView fill) {
  std::scoped_lock guard(mutex_);
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  drawItemLocked(items_[static_cast<std::size_t>(index)], fill);
}

// The caller holds mutex_. With no hub nothing is drawn, and the caller remains responsible for
// the shown flag and the drawn name.
void WindowPanel::drawItemLocked(PanelItem& item, TextView fill) {
  if (hub_ == nullptr) return;
  item.draw(*hub_, fill, kItemText, static_cast<float>(dpi_), fontText_, kFontUnits);
}

// Clearing shown is enough to take the items away from the pointer, since isOverPanel and
// commandAt both skip items without it. paintMarkersLocked calls this with mutex_ already held, so
// the mutex has to let its owner lock it again.
void WindowPanel::hideViewItems(TextView viewName) {
  std::scoped_lock guard(mutex_);
  for (PanelItem& item : items_) {
    if (item.viewName == viewName) item.shown = false;
  }
}

void WindowPanel::paint() {
  std::scoped_lock guard(mutex_);
  // Dropped first, so that a panel which is not docked keeps no area for isOverPanel to hit.
  bounds_.reset();
  if (docked_ && hub_ != nullptr && state_ != nullptr) {
    GraphicsHub& hub = *hub_;
    // The panel hangs from the window's bottom edge and follows its height at each paint: a view
    // height of 1000 and a height_ of 300 put y_ at 700.
    y_ = static_cast<float>(state_->viewHeight.load()) - height_;
    layoutChanged_ = false;
    const float contentLeft = x_ + margin_;
    float contentTop = y_ + margin_;
    // paintView appends to this same list, so a pop-up's names last only if the overlay is painted
    // after this point.
    drawnNames_.clear();

    bounds_.set(x_, y_, x_ + width_, y_ + height_);
    hub.setPaintMode(0);
    hub.setColor(kPanelBackground);
    hub.drawRect(x_, y_, x_ + width_, y_ + height_);
    // The frame's line is 3 pixels wide at a dpi_ of 240, and the frame then sits 6 pixels inside
    // the panel's edge.
    const float stroke = static_cast<float>(numbers::divide(dpi_ * 3, kUiBase));
    hub.setStrokeWidth(stroke);
    hub.setColor(kFrameGrey);
    hub.setPaintMode(1);
    hub.drawRect(x_ + 2.0f * stroke, y_ + 2.0f * stroke, x_ + width_ - 2.0f * stroke,
                 y_ + height_ - 2.0f * stroke);
    // The mode and stroke width go back to plain filling, so that the frame's settings do not leak
    // into the items drawn next.
    hub.setPaintMode(0);
    hub.setStrokeWidth(1.0f);

    if (textBar_.visible()) {
      if (entryArea_ != nullptr) {
        entryArea_->setShown(true);
        entryArea_->setOrigin(contentLeft, contentTop);
      }
      const float barHeight = textBar_.height();
      float barWidth = width_ - 2.0f * margin_;
      const int itemIndex = textBar_.itemIndex();
      // An index outside items_ means the bar has no button and keeps the full content width.
      if (itemIndex >= 0 && itemIndex < static_cast<int>(items_.size())) {
        PanelItem& item = items_[static_cast<std::size_t>(itemIndex)];
        const float square = static_cast<float>(numbers::divide(dpi_ * 120, kUiBase));
        // The bar gives up exactly the button's square. With width_ 800, margin_ 10 and a square
        // of 120 it is 660 wide, and the button's left edge is also contentLeft + 660.
        barWidth = width_ - square - 2.0f * margin_;
        const float right = contentLeft + width_ - 2.0f * margin_;
        const float side = std::min(barHeight, square);
        // A colour text that does not parse leaves the frame out and the button is still drawn.
        if (const auto frame = UnitHelpers::opaqueColorFromText(textBar_.frameColour())) {
          hub.setColor(*frame);
          hub.drawRect(right - square, contentTop, right, contentTop + barHeight);
        }
        item.ownHeight = true;
        // The button keeps inside a low bar: its inset shrinks with the bar's height.
        const float inset = std::min(kBarButtonInset, side / kBarButtonInsetShare);
        // For a bar 24 high and a square of 120, side is 24 and the inset is 3, which makes the
        // button 114 wide and 18 high. From a side of 40 upwards the inset stays at 5.
        item.bounds.set(right - square + inset, contentTop + inset, right - inset, contentTop + side - inset);
        drawItemLocked(item, kGridFill);
        // The flag and bounds set here last only if the item has a viewName, because the grid loop
        // below places every item without one again.
        item.shown = true;
        appendDrawnName(drawnNames_, item);
      }
      textBar_.place(contentLeft, contentTop, barWidth);
      textBar_.paint();
      // Each visible part pushes contentTop down by its own height, so the grid items' y counts
      // from below the bar and the list, not from the panel's top.
      contentTop += barHeight;
    }

    if (entryList_.visible()) {
      entryList_.place(contentLeft, contentTop, width_ - 2.0f * margin_);
      entryList_.paint();
      contentTop += entryList_.height();
    }

    // The text handed to isListedIn starts with a separator, followed by the open group's text.
    Text expandedList(1, texts::kFieldSeparator[0]);
    expandedList += expandedGroup_;
    for (PanelItem& item : items_) {
      if (!item.viewName.empty()) continue;
      // Bounds are refreshed even for items that are not drawn, so only shown tells whether they
      // can be hit.
      item.bounds.set(contentLeft + item.x, contentTop + item.y, contentLeft + item.x + item.w,
                      contentTop + item.y + item.h);
      item.shown = false;
      if (item.visible) {
        drawItemLocked(item, gridFill(item));
        appendDrawnName(drawnNames_, item);
        item.shown = true;
      }
      // A member of the open group is drawn even when its visible flag is off. commandAt relies on
      // that combination, shown but not visible, to let members win over the items beneath them.
      if (!expandedGroup_.empty() && item.isListedIn(expandedList)) {
        drawItemLocked(item, memberFill(item));
        appendDrawnName(drawnNames_, item);
        item.shown = true;
      }
    }
  }
  // The handles' view shows only while the markers are in use.
  paintMarkersLocked();
}

// Builds the name of the pop-up view that fits the selection, by adding words to a base. The kinds
// are tested in a fixed order and the first match decides. Without a selection_ the description is
// empty and the name ends up as the page's.
Text WindowPanel::contextViewName() {
  Text name(texts::kContextViewBase);
  const Text description = selection_ != nullptr ? selection_->describeAnchor() : Text();
  if (contains(description, texts::kViewKindPart)) {
    name += texts::kViewWordPart;
    // A match above means the description was not empty, so selection_ is not null in this branch.
    const Text count =
        selection_->visitSelection(texts::kSelectionQueryOperation, texts::kSelectionQueryCount);
    const Text kind = selection_->visitSelection(texts::kSelectionQueryOperation, texts::kSelectionQueryKind);
    // A count that cannot be parsed is treated as 0 and leaves the name as it is.
    if (numbers::parseInt(count).value_or(0) > 0) {
      if (contains(kind, texts::kSelectionKindText)) {
        name += texts::kViewWordText;
      } else {
        // This changes every underscore of the name built so far, those of the base included.
        std::replace(name.begin(), name.end(), texts::kViewUnderscore, texts::kViewUnderscoreReplacement);
      }
    }
  } else if (contains(description, texts::kViewKindBlock) || contains(description, texts::kViewKindGroup)) {
    name += texts::kViewWordEvent;
  } else if (contains(description, texts::kViewKindEvent)) {
    name += texts::kViewWordBar;
    if (selection_->selectionMode() == 2) name += texts::kViewWordArea;
  } else {
    name += contains(description, texts::kViewKindShape) ? texts::kViewWordShape : texts::kViewWordPage;
  }
  if (contains(name, texts::kViewWordPasteable)) {
    const int count = selection_ != nullptr ? selection_->selectionCount() : 0;
    // Pasting is offered for two or more selected elements or when some text is stored. One
    // element and no stored text leave the name unchanged.
    if (count > 1 || (state_ != nullptr && !state_->storedText.get().empty())) name += texts::kViewWordPaste;
  }
  return name;
}

void WindowPanel::paintOverlay() {
  std::scoped_lock guard(mutex_);
  const Text name = contextViewName();
  // Entry mode 1 closes the pop-up for good, not just for this paint, since viewOpen_ is cleared.
  if (entryArea_ != nullptr && entryArea_->entryMode() == 1) {
    viewOpen_ = false;
  } else {
    for (PanelItem& item : items_) {
      // The text bar's button is left alone because paint() has already set its flag. The other
      // view items start hidden, and paintView shows again the ones it draws.
      if (!item.viewName.empty() && item.viewName != texts::kTextBarView) item.shown = false;
    }
    if (viewOpen_) {
      // The lift keeps the view clear of the pointer: with an anchor at y 600 and rows of 40 the
      // first row starts at 540 and ends at 580.
      paintView(static_cast<float>(numbers::toInt(viewAnchorX_)),
                static_cast<float>(numbers::toInt(viewAnchorY_)) - 1.5f * rowHeight_, name, false);
    }
  }
  if (toolbarRowHeight_ > 0.0f && state_ != nullptr) {
    const float topBar = UnitHelpers::mmToPixels(*state_, static_cast<float>(FileUtil::topBarHeightMm));
    paintView(0.0f, topBar, texts::kToolbarView, true);
  }
}

void WindowPanel::paintView(float x, float y, TextView viewName, bool toolbarRow) {
  std::scoped_lock guard(mutex_);
  if (hub_ == nullptr || state_ == nullptr) return;
  GraphicsHub& hub = *hub_;
  Text name(viewName);
  if (toolbarRow) {
    // The toolbar row ends up above the given y: 100 with a toolbarRowHeight_ of 40 gives 60.
    y -= toolbarRowHeight_;
  } else if (!requestedView_.empty()) {
    // A view asked for by name replaces the one the selection suggests, until the next release
    // clears it. The toolbar row ignores it.
    name = requestedView_;
  }
  viewHistory_.push(name);

  // The pointers stay valid because mutex_ is held and items_ does not change size in this method.
  std::vector<PanelItem*> members;
  for (PanelItem& item : items_) {
    if (item.viewName == name) members.push_back(&item);
  }
  if (members.empty()) return;
  const int count = static_cast<int>(members.size());

  const float windowWidth = static_cast<float>(state_->viewWidth.load());
  float cell = static_cast<float>(numbers::divide(dpi_ * 120, kUiBase));
  float blockWidth = kViewColumns * cell;
  if (blockWidth > windowWidth) {
    blockWidth = windowWidth;
    cell = windowWidth / kViewColumns;
  }
  // The block shrinks to its items when they fit in one row. With cells of 120 in a wide window, 4
  // items make it 480, while 8 keep it at 720 and wrap. In a window 600 wide the cells are 100 and
  // 8 items keep 600.
  if (!(blockWidth > 0.0f && blockWidth < static_cast<float>(count) * cell)) {
    blockWidth = static_cast<float>(count) * cell;
  }

  float itemWidth = cell;
  if (!toolbarRow) {
    const int columns = std::min(count, kViewColumns);
    // The margins come out of the items' width: 8 items in a block of 720 with margin_ 10 use 6
    // columns of about 116.7 each.
    itemWidth = (blockWidth - 2.0f * margin_) / static_cast<float>(columns);
    // Ends inside the window, and the top row stays below the top bar.
    x = std::min(x, windowWidth - blockWidth) + margin_;
    // Every row the block needs above the first, a part-filled one included.
    const int rowsAbove = numbers::divide(count + columns - 1, columns) - 1;
    const float topBar = UnitHelpers::mmToPixels(*state_, static_cast<float>(FileUtil::topBarHeightMm));
    // Rows grow upwards, so the first row moves down to make room. 8 items in 6 columns need 1 row
    // above; with topBar at 100 and rows of 40, y is at least 140.
    y = std::max(y, topBar + static_cast<float>(rowsAbove) * rowHeight_);
  } else {
    hub.setPaintMode(0);
    if (const auto strip = UnitHelpers::opaqueColorFromText(state_->defaultStyle.get())) hub.setColor(*strip);
    // The strip goes under the buttons, so it is filled before them.
    hub.drawRect(x, y, x + windowWidth, y + rowHeight_);
  }

  float cursorX = x;
  float rowY = y;
  float lastRight = x;
  for (PanelItem* item : members) {
    // Comparing whole pixels keeps a small rounding error in the summed widths from wrapping a row
    // early. The second test keeps an item wider than the block in its row instead of leaving that
    // row empty.
    if (std::floor(cursorX + itemWidth) > std::floor(x + blockWidth) && cursorX > x) {
      cursorX = x;
      rowY -= rowHeight_;
    }
    item->bounds.set(cursorX, rowY, cursorX + itemWidth, rowY + rowHeight_);
    item->shown = false;
    // An item that is not visible still takes up its cell, so the others keep their places.
    if (item->visible) {
      drawItemLocked(*item, gridFill(*item));
      appendDrawnName(drawnNames_, *item);
      item->shown = true;
    }
    lastRight = std::max(lastRight, cursorX + itemWidth);
    cursorX += itemWidth;
  }

  if (!toolbarRow) {
    // y is still the first and lowest row, while rowY has moved to the highest one, so the two
    // span the whole block.
    const float bottom = y + rowHeight_;
    hub.setPaintMode(1);
    hub.setColor(0xFFFFFF);
    hub.setStrokeWidth(margin_);
    hub.drawRect(x, rowY, lastRight, bottom);
    // The thin outline follows the wide one so that it stays on top of it.
    hub.setColor(kFrameGrey);
    hub.setStrokeWidth(static_cast<float>(numbers::divide(dpi_ * 3, kUiBase)));
    hub.drawRect(x, rowY, x + blockWidth - 2.0f * margin_, bottom);
    hub.setPaintMode(0);
    // Set for pop-ups only; the toolbar row leaves the last box untouched.
    viewBox_.set(x, rowY, lastRight, bottom);
  }
}

}  // namespace vexnor
