/*
 * Holds the panel's items and works out where they sit and how high the panel is. Items are
 * appended in order; layoutItems then gives visible ones grid cells and places hidden ones beside
 * the head of their group. The height of its full rows goes into updateHeight together with the
 * bar's and the list's. Geometry and column counts therefore have to be set before the layout that
 * should use them. View calls record which view is wanted and whether it is open. One recursive
 * mutex, shared with the bar and the list, lets these methods call each other while holding it.
 */
#include "control/panel/window_panel.h"

#include <algorithm>

#include "control/panel/panel_texts.h"
#include "control/panel/text_entry_area.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"

namespace vexnor {
namespace {

constexpr int kUiBase = 240;

}  // namespace

WindowPanel::WindowPanel() : textBar_(*this, mutex_), entryList_(mutex_) {
  columnsPerRow_.fill(kDefaultColumns);
}

void WindowPanel::attach(CommonUtil& state, GraphicsHub& hub) {
  std::scoped_lock guard(mutex_);
  state_ = &state;
  hub_ = &hub;
  textBar_.attachHub(state, hub);
  entryList_.attach(state, hub);
}

void WindowPanel::setTextEntryArea(TextEntryArea* area) {
  std::scoped_lock guard(mutex_);
  entryArea_ = area;
  textBar_.setEntryArea(area);
}

void WindowPanel::setSelectionQueries(PanelSelectionQueries* queries) {
  std::scoped_lock guard(mutex_);
  selection_ = queries;
}

void WindowPanel::setFontText(TextView fontText) {
  std::scoped_lock guard(mutex_);
  fontText_ = Text(fontText);
}

// ---- Geometry ----

void WindowPanel::setGeometry(float width, float sixRowHeight, int /*columns*/, bool toolbarRow) {
  std::scoped_lock guard(mutex_);
  if (state_ != nullptr) dpi_ = state_->dpi.load();
  margin_ = static_cast<float>(numbers::divide(dpi_ * 10, kUiBase));
  width_ = width;
  // With a height of 500 and a margin of 10 this is 480 / 6 = 80. The margin has to be worked out
  // first, and layoutItems below needs both.
  rowHeight_ = static_cast<float>(numbers::roundToInt((sixRowHeight - 2.0f * margin_) / 6.0f));
  toolbarRowHeight_ = toolbarRow ? rowHeight_ : 0.0f;
  layoutItems();
  entryList_.updateRowHeight();
  // layoutItems has already updated the height, but the list's row height was updated after that,
  // so the sum is made again.
  updateHeight();
}

void WindowPanel::setPosition(float x, float y) {
  std::scoped_lock guard(mutex_);
  x_ = x;
  y_ = y;
}

void WindowPanel::updateHeight() {
  std::scoped_lock guard(mutex_);
  // A visible bar of 70 takes 71; with full rows of 160 and margins of 10 the panel is 71 + 160 +
  // 20 = 251 high, plus the list when shown.
  barShare_ = textBar_.visible() ? textBar_.height() + 1.0f : 0.0f;
  height_ = barShare_ + completedRowsHeight_ + 2.0f * margin_;
  if (entryList_.visible()) height_ += entryList_.height();
  layoutChanged_ = true;
}

void WindowPanel::setDocked(bool docked) {
  std::scoped_lock guard(mutex_);
  docked_ = docked;
}

bool WindowPanel::docked() const {
  std::scoped_lock guard(mutex_);
  return docked_;
}

void WindowPanel::setColumnsPerRow(int columns) {
  std::scoped_lock guard(mutex_);
  // Counts are stored unchecked; layoutItems replaces those below 1. Cells move only at the next
  // layoutItems, and clearItems puts the default back, so this has to follow a clear.
  columnsPerRow_.fill(columns);
}

float WindowPanel::lineHeight() const {
  std::scoped_lock guard(mutex_);
  return static_cast<float>(numbers::divide(dpi_ * static_cast<int>(kFontUnits), kUiBase));
}

// ---- Items ----

int WindowPanel::addItem(TextView name, TextView groupText, TextView text, TextView viewName, int modifiers,
                         int keyCode, bool ownColours, TextView textColour, TextView fillColour,
                         TextView stateColour, TextView fontText) {
  std::scoped_lock guard(mutex_);
  PanelItem& item = items_.emplace_back();
  item.name = Text(name);
  // Visibility comes from the raw text, before the marker is turned into an empty group: that is
  // how an item can be visible and have no group.
  item.visible = !groupText.empty();
  item.groupText = groupText == texts::kUnsetMarker ? Text() : Text(groupText);
  item.text = Text(text);
  item.viewName = Text(viewName);
  item.modifiers = modifiers;
  item.keyCode = keyCode;
  item.ownColours = ownColours;
  item.textColour = Text(textColour);
  item.fillColour = Text(fillColour);
  item.stateColour = Text(stateColour);
  item.fontText = Text(fontText);
  return static_cast<int>(items_.size()) - 1;
}

bool WindowPanel::appendItem(TextView name, TextView groupText, TextView text, int modifiers, int keyCode,
                             bool ownColours, TextView textColour, TextView fillColour, TextView stateColour,
                             TextView fontText) {
  addItem(name, groupText, text, TextView(), modifiers, keyCode, ownColours, textColour, fillColour,
          stateColour, fontText);
  return true;
}

bool WindowPanel::appendItem(TextView name, TextView groupText, TextView text) {
  return appendItem(name, groupText, text, -1, -1, false, TextView(), TextView(), TextView(), TextView());
}

void WindowPanel::clearItems() {
  std::scoped_lock guard(mutex_);
  CommonUtil::labelHeight.store(CommonUtil::kLabelHeightStart);
  items_.clear();
  textBar_.setVisible(false);
  textBar_.setItemIndex(-1);
  if (entryArea_ != nullptr) {
    entryArea_->setShown(false);
    if (!entryArea_->text().empty()) entryArea_->setText(TextView(), false);
  }
  entryList_.setVisible(false);
  columnsPerRow_.fill(kDefaultColumns);
  updateHeight();
}

void WindowPanel::layoutItems() {
  std::scoped_lock guard(mutex_);
  // A count below 1 would leave no cell to divide the width by: it counts as the default.
  const int firstColumns = columnsPerRow_[0] >= 1 ? columnsPerRow_[0] : kDefaultColumns;
  // The first row's count sets the cell width for every row: a width of 620 with margins of 10 and
  // 6 columns gives (620 - 20) / 6 = 100. Cells start at 0, so x and y do not include the margin.
  const float cellWidth = (width_ - 2.0f * margin_) / static_cast<float>(firstColumns);
  completedRowsHeight_ = 0.0f;
  int row = 0;
  int column = 0;
  float cellX = 0.0f;
  float cellY = 0.0f;
  for (PanelItem& item : items_) {
    // With 6 columns the first 42 items that take a cell are placed; later ones keep the position
    // they had.
    if (row >= kRowCount) break;
    if (!item.viewName.empty() || !item.visible) continue;
    item.w = cellWidth;
    item.h = rowHeight_;
    item.x = cellX;
    item.y = cellY;
    item.firstInRow = column == 0;
    // The head's own cell has to be set by now, because its members are placed from it. They are
    // hidden, so they use up no cell here.
    if (item.isGroupHead()) placeGroupMembers(item, cellWidth);
    ++column;
    const int columns = columnsPerRow_[static_cast<std::size_t>(row)] >= 1
                            ? columnsPerRow_[static_cast<std::size_t>(row)]
                            : kDefaultColumns;
    if (column < columns) {
      cellX += cellWidth;
    } else {
      // Only a full row adds height: 8 items in rows of 6 count as one row here.
      completedRowsHeight_ += rowHeight_;
      ++row;
      column = 0;
      cellX = 0.0f;
      cellY += rowHeight_;
    }
  }
  updateHeight();
}

// The members run right of the head; a run that would pass the panel's right edge moves one row
// down and turns left, once.
void WindowPanel::placeGroupMembers(const PanelItem& head, float cellWidth) {
  float nextX = head.x + cellWidth;
  float runY = head.y;
  bool goingLeft = false;
  for (PanelItem& member : items_) {
    // Each run overwrites the position, so a member listed under two heads stays with the one laid
    // out last.
    if (member.visible || !head.isGroupHead() || !member.isListedIn(head.groupText)) continue;
    if (!goingLeft && nextX + cellWidth > width_) {
      runY += rowHeight_;
      goingLeft = true;
    }
    if (goingLeft) {
      // nextX is one cell past the last placed item, so stepping back first puts the member right
      // below it. With a width of 620, cells of 100 and a head at 400, members go to 500, then to
      // 500 and 400 one row down.
      nextX -= cellWidth;
      member.x = nextX;
    } else {
      member.x = nextX;
      nextX += cellWidth;
    }
    member.y = runY;
    member.w = cellWidth;
    member.h = rowHeight_;
  }
}

void WindowPanel::setItemState(TextView name, int state) {
  std::scoped_lock guard(mutex_);
  for (PanelItem& item : items_) {
    // Items may share a name, and all of them get the state, so it does not matter that
    // getItemState reads the first match.
    if (item.name == name) item.state = state;
  }
}

void WindowPanel::clearItemState(TextView prefix) {
  std::scoped_lock guard(mutex_);
  for (PanelItem& item : items_) {
    if (TextView(item.name).starts_with(prefix)) item.state = 0;
  }
}

void WindowPanel::setItemText(TextView name, TextView text) {
  std::scoped_lock guard(mutex_);
  for (PanelItem& item : items_) {
    if (item.name == name) item.text = Text(text);
  }
}

void WindowPanel::setItemSecondText(TextView name, TextView text) {
  std::scoped_lock guard(mutex_);
  for (PanelItem& item : items_) {
    // Unlike addItem, this leaves visible alone and does not translate the unset marker.
    if (item.name == name) item.groupText = Text(text);
  }
}

int WindowPanel::getItemState(TextView name) const {
  std::scoped_lock guard(mutex_);
  const int index = indexOfItem(name);
  return index < 0 ? 0 : items_[static_cast<std::size_t>(index)].state;
}

Text WindowPanel::getItemText(TextView name) const {
  std::scoped_lock guard(mutex_);
  const std::optional<PanelItem> item = findItem(name);
  return item ? item->text : Text();
}

std::optional<PanelItem> WindowPanel::findItem(TextView name) const {
  std::scoped_lock guard(mutex_);
  // The search runs from the back, so among equal names the latest item wins, while indexOfItem
  // finds the first.
  const auto found =
      std::find_if(items_.rbegin(), items_.rend(), [&](const PanelItem& item) { return item.name == name; });
  if (found == items_.rend()) return std::nullopt;
  return *found;
}

int WindowPanel::indexOfItem(TextView name) const {
  std::scoped_lock guard(mutex_);
  const auto found =
      std::find_if(items_.begin(), items_.end(), [&](const PanelItem& item) { return item.name == name; });
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

Text WindowPanel::releaseItems() {
  std::scoped_lock guard(mutex_);
  clearPressedAndGroup();
  return Text();
}

// Takes no lock itself; releaseItems, showView and popView call it with the lock held.
void WindowPanel::clearPressedAndGroup() {
  for (PanelItem& item : items_) item.pressed = false;
  expandedGroup_.clear();
}

std::vector<PanelItem> WindowPanel::items() const {
  std::scoped_lock guard(mutex_);
  return items_;
}

std::optional<PanelItem> WindowPanel::itemAt(int index) const {
  std::scoped_lock guard(mutex_);
  if (index < 0 || index >= static_cast<int>(items_.size())) return std::nullopt;
  return items_[static_cast<std::size_t>(index)];
}

void WindowPanel::setExpandedGroup(TextView groupText) {
  std::scoped_lock guard(mutex_);
  expandedGroup_ = Text(groupText);
}

// ---- Views ----

void WindowPanel::showView(TextView name) {
  std::scoped_lock guard(mutex_);
  requestedView_ = Text(name);
  viewOpen_ = true;
  clearPressedAndGroup();
}

void WindowPanel::popView() {
  std::scoped_lock guard(mutex_);
  // The first pop drops the top entry and the second gives the view to show: with A below B on the
  // stack, A is requested and both are gone.
  viewHistory_.pop();
  requestedView_ = viewHistory_.pop();
  viewOpen_ = true;
  clearPressedAndGroup();
}

void WindowPanel::setViewAnchor(float x, float y, bool open) {
  std::scoped_lock guard(mutex_);
  viewOpen_ = open;
  if (!open) return;
  viewAnchorX_ = static_cast<float>(numbers::toInt(x));
  viewAnchorY_ = static_cast<float>(numbers::toInt(y));
}

void WindowPanel::closeView() {
  std::scoped_lock guard(mutex_);
  viewOpen_ = false;
}

void WindowPanel::openTextBar(int mode, int value, TextView caption) {
  std::scoped_lock guard(mutex_);
  textBar_.setCaption(caption);
  if (entryArea_ != nullptr) {
    entryArea_->setEntryMode(mode, value);
    // Goes to the area directly, since the bar's setEntryShown does nothing while the bar is still
    // hidden.
    entryArea_->setShown(true);
  }
  textBar_.setVisible(true);
  updateHeight();
}

// ---- Readers ----

float WindowPanel::x() const {
  // Each reader locks for its own value only; a caller that needs x, y and height to match holds
  // lock() across the calls.
  std::scoped_lock guard(mutex_);
  return x_;
}

float WindowPanel::y() const {
  std::scoped_lock guard(mutex_);
  return y_;
}

float WindowPanel::width() const {
  std::scoped_lock guard(mutex_);
  return width_;
}

float WindowPanel::height() const {
  std::scoped_lock guard(mutex_);
  return height_;
}

float WindowPanel::rowHeight() const {
  std::scoped_lock guard(mutex_);
  return rowHeight_;
}

float WindowPanel::margin() const {
  std::scoped_lock guard(mutex_);
  return margin_;
}

float WindowPanel::completedRowsHeight() const {
  std::scoped_lock guard(mutex_);
  return completedRowsHeight_;
}

int WindowPanel::columnsInRow(int row) const {
  std::scoped_lock guard(mutex_);
  if (row < 0 || row >= kRowCount) return 0;
  // The stored count is given as set, so it can be below 1 where layoutItems uses the default.
  return columnsPerRow_[static_cast<std::size_t>(row)];
}

Text WindowPanel::expandedGroup() const {
  std::scoped_lock guard(mutex_);
  return expandedGroup_;
}

Text WindowPanel::drawnNames() const {
  std::scoped_lock guard(mutex_);
  return drawnNames_;
}

Text WindowPanel::requestedView() const {
  std::scoped_lock guard(mutex_);
  return requestedView_;
}

bool WindowPanel::viewOpen() const {
  std::scoped_lock guard(mutex_);
  return viewOpen_;
}

bool WindowPanel::layoutChanged() const {
  std::scoped_lock guard(mutex_);
  return layoutChanged_;
}

BoxValue WindowPanel::bounds() const {
  std::scoped_lock guard(mutex_);
  return bounds_;
}

BoxValue WindowPanel::viewBox() const {
  std::scoped_lock guard(mutex_);
  return viewBox_;
}

Text WindowPanel::viewHistoryTop() const {
  std::scoped_lock guard(mutex_);
  // Peeking leaves the entry in place, unlike the two pops in popView.
  return viewHistory_.peek();
}

int WindowPanel::viewHistorySize() const {
  std::scoped_lock guard(mutex_);
  return viewHistory_.size();
}

void WindowPanel::setNonDefaultLayout(bool nonDefault) {
  std::scoped_lock guard(mutex_);
  nonDefaultLayout_ = nonDefault;
}

bool WindowPanel::nonDefaultLayout() const {
  std::scoped_lock guard(mutex_);
  return nonDefaultLayout_;
}

}  // namespace vexnor
