// The panel as the window's pointer tool layer: a press, drag and release work on the panel's
// buttons, a list entry, the text bar, an open view, the selection on the page (an element
// drag through the drag handle, or a band between the two markers) or nothing, and a release
// on a button leaves its command for the controller.
#include <algorithm>
#include <array>

#include "control/panel/panel_pointer_engine.h"
#include "control/panel/panel_texts.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "layout/drag_handle.h"

namespace vexnor {
namespace {

constexpr int kMainButton = 1;
constexpr int kSecondaryButton = 3;
// Modifier codes of the window: 1 starts a selection box; 2 and 8 change what a drag edits.
constexpr int kAreaModifier = 1;
// As a press or release code this is 2, and in a drag's modifier text it is the digit '2'. The two
// forms are tested separately.
constexpr int kFineModifier = 2;
constexpr int kKeepModifier = 8;
constexpr char16_t kFineDigit = u'2';
// Holds a drag at the y of the press, and '1' holds it at the x, but both take effect only
// together with '2'.
constexpr char16_t kKeepVerticalDigit = u'8';
constexpr char16_t kKeepHorizontalDigit = u'1';
// A drag of this many entries or more is not started.
constexpr int kDragLimit = 100;
// An area selection is widened by this many pixels each way.
constexpr float kAreaWidening = 1.0f;
constexpr float kPercent = 100.0f;
// The first edit of a drag goes out under its own code, so a release can take it off the queue
// without touching the later ones.
constexpr int kFirstDragCode = 2;
constexpr int kNextDragCode = 6;
constexpr int kDropCode = 68;
constexpr int kUiBase = 240;
// Handle placements: a box's corners, both at its left x, both at its right x.
constexpr int kPlaceAtLeft = 1;
constexpr int kPlaceAtRight = 2;

// The verb and argument of a command holding '=' after its first character.
bool splitVerb(TextView command, TextView& verb, TextView& argument) {
  // Only the first '=' splits, so "a=b=c" gives "a" and "b=c", and "a=" gives an empty argument.
  // Both results are views into the command, which has to outlive them. On false they are left as
  // they were.
  const std::size_t equals = command.find(u'=');
  if (equals == TextView::npos || equals == 0) return false;
  verb = command.substr(0, equals);
  argument = command.substr(equals + 1);
  return true;
}

void appendProperty(Text& text, TextView key, float value) {
  text += key;
  text += u'=';
  text += numbers::formatFloat(value);
  text += texts::kPropertyItemSeparator;
}

}  // namespace

void WindowPanel::setPointerEngine(PanelPointerEngine* engine) {
  std::scoped_lock guard(mutex_);
  // The engine is held by plain pointer and may be null. It has to stay alive for as long as it is
  // set here.
  engine_ = engine;
}

void WindowPanel::setDragHandle(DragHandle* handle) {
  std::scoped_lock guard(mutex_);
  dragHandle_ = handle;
}

// In mode 0 a press places the markers. In any other mode paintMarkersLocked places them from the
// pointer box while they are not drawn.
void WindowPanel::setHandleMode(int mode) {
  std::scoped_lock guard(mutex_);
  handleMode_ = mode;
}

int WindowPanel::handleMode() const {
  std::scoped_lock guard(mutex_);
  return handleMode_;
}

// Besides choosing the markers' side, a value other than 0 lets a release post the drop message.
void WindowPanel::setHandlePlacement(int placement) {
  std::scoped_lock guard(mutex_);
  handlePlacement_ = placement;
}

// Stores where a later release with the area modifier starts its selection. An empty value forgets
// it.
void WindowPanel::setAreaStart(std::optional<BoxValue> box) {
  std::scoped_lock guard(mutex_);
  areaStart_ = box;
}

bool WindowPanel::hasAreaStart() const {
  std::scoped_lock guard(mutex_);
  return areaStart_.has_value();
}

// viewLayer selects what is tested: true takes only items that belong to a view, false only the
// panel's own items and then its whole area. Bare panel background therefore counts as a hit only
// when it is false.
bool WindowPanel::isOverPanel(float x, float y, bool viewLayer) const {
  std::scoped_lock guard(mutex_);
  for (const PanelItem& item : items_) {
    if (!item.shown || item.viewName.empty() == viewLayer) continue;
    if (item.bounds.hitTest(x, y)) return true;
  }
  return !viewLayer && bounds_.isSet && bounds_.hitTest(x, y);
}

// Finds what lies under the point in order of priority: an item, then a list entry, then the text
// bar. The result stays in lastCommand_, and a miss leaves that empty.
Text WindowPanel::commandAt(float x, float y, std::span<int> outIndex, bool toggle) {
  std::scoped_lock guard(mutex_);
  lastCommand_.clear();
  int best = -1;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const PanelItem& item = items_[i];
    if (!item.shown || !item.bounds.hitTest(x, y)) continue;
    // The shown flag alone is not enough; the name also has to be among those drawn since the list
    // was last cleared.
    if (drawnNames_.find(item.name + texts::kPropertyItemSeparator) == Text::npos) continue;
    // The search goes on after a visible item, so of two overlapping ones the later in items_
    // wins. With hits at 3 and 7 the result is 7, unless one that is not visible at 5 ends the
    // loop there.
    best = static_cast<int>(i);
    if (!item.visible) break;  // a member or view item wins at once
  }
  int index = best;
  if (best >= 0) {
    lastCommand_ = texts::kItemCommandPrefix + items_[static_cast<std::size_t>(best)].name;
  } else if (entryList_.visible()) {
    // A press passes toggle as true and its release as false, so one click asks the list to toggle
    // only once.
    index = entryList_.hitEntry(x, y, toggle);
    if (index >= 0) lastCommand_ = texts::kListCommandPrefix + fromUtf8(std::to_string(index));
  }
  if (lastCommand_.empty() && textBar_.visible() && textBar_.editingBox().isSet &&
      textBar_.editingBox().hitTest(x, y)) {
    lastCommand_ = texts::kTextBarCommand;
  }
  // The index counts items or list entries, depending on the command's prefix. The text bar has
  // none, so only the command tells it from a miss.
  if (!outIndex.empty()) outIndex[0] = lastCommand_.empty() ? -1 : index;
  return lastCommand_;
}

float WindowPanel::toPage(float windowValue) const {
  // Zoom is a percentage: at 150 a window value of 300 is 200 on the page. Without an engine the
  // value passes through unchanged.
  const float zoom = engine_ != nullptr ? engine_->zoom() : 0.0f;
  // A zoom that is not above 0 leaves window and page points alike.
  return zoom > 0.0f ? windowValue / zoom * kPercent : windowValue;
}

void WindowPanel::placeMarkersAt(float x, float y) {
  markers_.placeAt(x, y, PanelMarkers::side(handleMode_, dpi_));
}

// Tries the possible targets in order: dragging the selection, the drag handle, an area start, the
// drawn marker handle, and last the panel's items. Each earlier one returns at once, so
// pressCommand_ is filled only when the press reaches the panel.
bool WindowPanel::onMousePressed(int modifierCode, int button, float x, float y, bool outsidePanel) {
  std::scoped_lock guard(mutex_);
  overPanel_ = false;
  pressCommand_.clear();
  // The release clears expandedGroup_ before choosing the new group, so the old value is kept for
  // telling a second click on the same head.
  expandedAtPress_ = expandedGroup_;
  // The box starts as a single point. Dragging moves only its second corner, so x1 and y1 keep the
  // press position.
  pointerBox_.set(x, y, x, y);

  if (!isOverPanel(x, y, outsidePanel) && button == kMainButton) {
    viewOpen_ = false;
    firstDragStep_ = true;
    // The posted offsets restart with each drag, otherwise the first step of a new one could look
    // like a repeat of the last.
    postedDragX_ = 0.0f;
    postedDragY_ = 0.0f;
    const float px = toPage(x);
    const float py = toPage(y);
    const float zoom = engine_ != nullptr ? engine_->zoom() : kPercent;
    if (engine_ != nullptr && dragHandle_ != nullptr && engine_->hitsSelection(px, py) &&
        engine_->selectionCount() < kDragLimit) {
      if (const auto dragged = engine_->draggedSelection()) {
        // The anchor's address points into the local result and is valid only until this block
        // ends.
        dragHandle_->beginDrag(dragged->kind, dragged->box, &dragged->anchor, zoom, true, x, y);
        dragHandle_->setReference(x, y);
        // overPanel_ here means that the press has been taken. It also keeps onMouseDragged from
        // starting a band when no markers are drawn.
        overPanel_ = true;
        markersInUse_ = false;
        return false;
      }
    }
    if (dragHandle_ != nullptr && dragHandle_->handleBox.isSet && dragHandle_->handleBox.hitTest(x, y)) {
      dragHandle_->beginDrag(DragHandle::handleKind(), dragHandle_->handleBox, nullptr, zoom, false, x, y);
      overPanel_ = true;
      markersInUse_ = false;
      return true;
    }
  }

  if (modifierCode == kAreaModifier) {
    placeMarkersAt(x, y);
    markersInUse_ = true;
    overPanel_ = true;
    return true;
  }
  // markersInUse_ stays as it was here, so grabbing the handle does not end the marker selection.
  if (markers_.drawn && markers_.centre.hitTest(x, y)) {
    overPanel_ = true;  // the user grabs the handle
    return true;
  }
  markersInUse_ = false;
  if (isOverPanel(x, y, outsidePanel)) {
    overPanel_ = true;
    std::array<int, 1> index{-1};
    pressCommand_ = commandAt(x, y, index, true);
    TextView verb;
    TextView argument;
    if (splitVerb(pressCommand_, verb, argument) && verb == texts::kGroupVerb) {
      // Names are searched from the end, as in applyReleaseVerb, so that with duplicates the item
      // pressed here is also the one released there.
      const auto found = std::find_if(items_.rbegin(), items_.rend(),
                                      [&](const PanelItem& item) { return item.name == argument; });
      if (found != items_.rend() && !found->text.empty()) found->pressed = true;
    }
  }
  markers_.drawn = false;
  if (handleMode_ == 0) placeMarkersAt(x, y);
  return overPanel_;
}

// Turns the drag so far into an edit message. The caller must have checked that dragHandle_ and
// engine_ are not null.
void WindowPanel::postDragEdit(TextView modifierText) {
  const float dragX = dragHandle_->getDragX();
  const float dragY = dragHandle_->getDragY();
  // A pointer event that leaves the offset unchanged posts nothing, so the engine gets no repeated
  // edits.
  if (!dragHandle_->isMoved() || (dragX == postedDragX_ && dragY == postedDragY_)) return;
  const float zoom = engine_->zoom();
  const bool fine = modifierText.find(kFineDigit) != TextView::npos;
  const bool keep = modifierText.find(kKeepVerticalDigit) != TextView::npos;
  Text edit;
  if (dragHandle_->isHandleDrag()) {
    float value = dragHandle_->getScaledOffset(zoom);
    if (fine && keep) {
      const float scale = engine_->documentScale() / kPercent;
      const float mm = UnitHelpers::pixelsToMmAt(dragY, dpi_);
      // The drawn distance is converted back to the document's own scale: 10 mm at a documentScale
      // of 50 is a value of 20.
      value = scale > 0.0f ? mm / scale : mm;
    }
    appendProperty(edit, texts::kDragHandleKey, value);
  } else {
    // Guards the divisions below. The step is not marked as posted, so the next one still counts
    // as the first.
    if (!(zoom > 0.0f)) return;
    // Offsets are sent in page units: 30 pixels at zoom 150 become 20.
    appendProperty(edit, texts::kDragOffsetXKey, dragX / zoom * kPercent);
    appendProperty(edit, texts::kDragOffsetYKey, dragY / zoom * kPercent);
  }
  engine_->postMessage(firstDragStep_ ? kFirstDragCode : kNextDragCode, dragHandle_->getKind(), edit);
  postedDragX_ = dragX;
  postedDragY_ = dragY;
  firstDragStep_ = false;
}

// Sorts the corners so that a drag in any direction works, while startX and endX keep their order
// and so the direction. Corners (50,80) and (20,40) give an area of 19,39 to 51,81 for the first
// call and 20,40 to 50,80 for the second.
void WindowPanel::selectArea(float x1, float y1, float x2, float y2, float startX, float endX) {
  if (engine_ == nullptr) return;
  const float left = std::min(x1, x2);
  const float right = std::max(x1, x2);
  const float top = std::min(y1, y2);
  const float bottom = std::max(y1, y2);
  engine_->selectInArea(left - kAreaWidening, top - kAreaWidening, right + kAreaWidening,
                        bottom + kAreaWidening, startX, endX);
  engine_->selectOverlapping(left, top, right, bottom);
}

bool WindowPanel::onMouseDragged(TextView modifierText, int button, float x, float y) {
  std::scoped_lock guard(mutex_);
  if (button != kMainButton) return false;
  pointerBox_.set(pointerBox_.x1, pointerBox_.y1, x, y);

  // An active drag handle has priority over the markers as long as the pointer is not over the
  // panel's own area.
  if (!isOverPanel(x, y, false) && dragHandle_ != nullptr && !dragHandle_->isIdle()) {
    float toX = x;
    float toY = y;
    if (modifierText.find(kFineDigit) != TextView::npos) {
      // "28" lets the drag move only sideways, and "21" only up and down.
      if (modifierText.find(kKeepVerticalDigit) != TextView::npos) toY = pointerBox_.y1;
      if (modifierText.find(kKeepHorizontalDigit) != TextView::npos) toX = pointerBox_.x1;
    }
    dragHandle_->moveTo(toX, toY, modifierText);
    if (engine_ != nullptr) {
      // The target is looked up at the real pointer position, not at the held one.
      if (!dragHandle_->isHandleDrag()) engine_->targetAt(toPage(x), toPage(y));
      postDragEdit(modifierText);
    }
    return true;
  }
  // A band needs markers already drawn, or in mode 0 a press that nothing else took.
  if (markers_.drawn || (!overPanel_ && handleMode_ == 0)) {
    viewOpen_ = false;
    markers_.moveCentreTo(x, y);
    markers_.bandActive = true;
    // With a modifier held the band still follows the pointer, but the selection is not changed.
    if (modifierText.empty()) {
      const float cornerX = markers_.corner.x2;
      const float cornerY = markers_.corner.y2;
      selectArea(cornerX, cornerY, x, y, cornerX, x);
    }
  }
  return true;
}

void WindowPanel::applyReleaseVerb(TextView command, TextView expandedBefore) {
  TextView verb;
  TextView argument;
  if (!splitVerb(command, verb, argument)) return;
  if (verb == texts::kGroupVerb) {
    // Cleared before the search, so an unknown name also closes the open group. expandedBefore has
    // to be a separate copy for the comparison below. With group A open, a click on A's head
    // leaves nothing open and one on B's head opens B.
    expandedGroup_.clear();
    const auto found = std::find_if(items_.rbegin(), items_.rend(),
                                    [&](const PanelItem& item) { return item.name == argument; });
    if (found == items_.rend()) return;
    found->pressed = false;
    // A second click on the head of the open group collapses it.
    if (found->groupText != expandedBefore) expandedGroup_ = found->groupText;
  } else if (verb == texts::kEntryCopyVerb) {
    const Text value = entryList_.getSelectedField(texts::kEntryKeyValue);
    textBar_.setText(value);
  } else if (verb == texts::kEntryModeVerb) {
    if (entryArea_ != nullptr) entryArea_->setEntryMode(0, 0);
  }
}

// Ends whatever the press began: an area selection, a band, a handle drag or a click on the panel.
// The order matters, since a finished area selection or a drag that moved returns before any
// command is looked up.
bool WindowPanel::onMouseReleased(int modifierCode, int button, float x, float y, bool isClick,
                                  bool firstPass) {
  std::scoped_lock guard(mutex_);
  releaseItems();
  pointerBox_.set(x, y, x, y);
  // Each release closes the pop-up; the end of this method opens it again when the click asks for
  // one.
  viewOpen_ = false;
  // Copied because ending a band clears the flag, and the choice to open a view is made after
  // that.
  bool markersWereInUse = markersInUse_;

  if (modifierCode == kAreaModifier && areaStart_ && engine_ != nullptr &&
      (!markers_.bandActive || engine_->selectionCount() == 0)) {
    selectArea(areaStart_->x1, areaStart_->y1, x, y, areaStart_->x1, x);
    // Returning here keeps areaStart_, so another release with the same modifier selects from the
    // same start.
    return true;
  }
  if (modifierCode != kAreaModifier) areaStart_.reset();

  if (markers_.bandActive) {
    lastCommand_.clear();
    markers_.bandActive = false;
    markersInUse_ = false;
    // A finished band has already made its selection, so it does not open the pop-up view as well.
    markersWereInUse = false;
  }

  if (!isOverPanel(x, y, firstPass)) {
    markers_.bandActive = false;
    if (dragHandle_ != nullptr && !dragHandle_->isIdle()) {
      const bool moved = dragHandle_->isMoved();
      if (moved && engine_ != nullptr) {
        // A first step still waiting in the queue is dropped before the drop message is posted.
        engine_->removeQueued(kFirstDragCode);
        const bool spanShape = dragHandle_->getPosition().shapeIndex != PositionRecord::kUnset;
        // The drop is posted only for an element drag without the 2 or 8 modifier, with a
        // placement set and a position that has no shape index.
        if (modifierCode != kKeepModifier && modifierCode != kFineModifier && !dragHandle_->isHandleDrag() &&
            handlePlacement_ != 0 && !spanShape) {
          engine_->postMessage(kDropCode, engine_->replacesOnDrop() ? texts::kDropReplaceWord : TextView(),
                               dragHandle_->getKind());
        }
      }
      dragHandle_->clear();
      lastCommand_.clear();
      // A handle that was grabbed but not moved goes on below and is treated as a click.
      if (moved) return true;
    }
  }

  requestedView_.clear();
  overPanel_ = isOverPanel(x, y, firstPass);
  std::array<int, 1> index{-1};
  commandAt(x, y, index, false);

  // A button acts only when press and release hit the same command, so sliding off it cancels the
  // action.
  if (overPanel_ && lastCommand_ == pressCommand_) {
    applyReleaseVerb(lastCommand_, expandedAtPress_);
  }
  if (!overPanel_) {
    lastCommand_.clear();
    releaseItems();
    // The view opens for a secondary click, or for any release while the markers were in use.
    // paintOverlay draws it later from the stored anchor.
    if ((isClick && button == kSecondaryButton) || markersWereInUse) {
      viewOpen_ = true;
      viewAnchorX_ = static_cast<float>(numbers::toInt(x));
      viewAnchorY_ = static_cast<float>(numbers::toInt(y));
    }
  }
  return overPanel_;
}

// Both flags are needed: drawn makes the next drag a band and stops painting from placing the
// markers again, and markersInUse_ keeps painting from switching drawn off.
void WindowPanel::setLongPress() {
  std::scoped_lock guard(mutex_);
  markersInUse_ = true;
  markers_.drawn = true;
}

void WindowPanel::paintMarkersLocked() {
  if (hub_ == nullptr) return;
  if (!markers_.drawn && handleMode_ != 0) {
    // The markers sit above the pointer by half of a scaled 40, which is 20 pixels at a dpi_ of
    // 240.
    const int lift = numbers::divide(numbers::divide(dpi_ * 40, kUiBase), 2);
    const int left = numbers::toInt(pointerBox_.x1);
    const int top = numbers::toInt(pointerBox_.y1) - lift;
    const int right = numbers::toInt(pointerBox_.x2);
    const int bottom = numbers::toInt(pointerBox_.y2) - lift;
    const float side = PanelMarkers::side(handleMode_, dpi_);
    // One side's x is used for both ends, so the markers line up vertically. Other placements span
    // the box's corners.
    if (handlePlacement_ == kPlaceAtLeft) {
      markers_.place(left, top, left, bottom, side);
    } else if (handlePlacement_ == kPlaceAtRight) {
      markers_.place(right, top, right, bottom, side);
    } else {
      markers_.place(left, top, right, bottom, side);
    }
  }
  const float stroke = static_cast<float>(numbers::divide(dpi_ * 3, kUiBase));
  // While the pop-up is open the handle is not painted, but the markers stay in use.
  if (markersInUse_ && !viewOpen_) {
    markers_.paintHandle(*hub_, stroke);
  } else if (!markersInUse_) {
    hideViewItems(texts::kHandlesView);
    // With drawn off, the next paint in a mode other than 0 places the markers again from the
    // current pointer box.
    markers_.drawn = false;
  }
  markers_.paintBand(*hub_, stroke, handleMode_ != 0);
}

// Returns a copy made under the lock, so another thread can keep it while the pointer methods
// change the original.
Text WindowPanel::lastCommand() const {
  std::scoped_lock guard(mutex_);
  return lastCommand_;
}

Text WindowPanel::pressCommand() const {
  std::scoped_lock guard(mutex_);
  return pressCommand_;
}

bool WindowPanel::overPanel() const {
  std::scoped_lock guard(mutex_);
  return overPanel_;
}

bool WindowPanel::markersInUse() const {
  std::scoped_lock guard(mutex_);
  return markersInUse_;
}

BoxValue WindowPanel::pointerBox() const {
  std::scoped_lock guard(mutex_);
  return pointerBox_;
}

PanelMarkers WindowPanel::markers() const {
  std::scoped_lock guard(mutex_);
  return markers_;
}

}  // namespace vexnor
