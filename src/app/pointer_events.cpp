#include "app/pointer_events.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "app/app_texts.h"
#include "control/command_controller.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/settings_store.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "control/render/render_worker.h"
#include "control/workers/timer_thread.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/zoom_step.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/work_queue.h"
#include "foundation/worker_clock.h"

namespace vexnor {
namespace {

constexpr int kPrimaryButton = 1;
constexpr float kMmPerInch = 25.4f;
// The text-entry box's modes: closed, and open in place over the selection.
constexpr int kEntryClosed = 0;
constexpr int kEntryInPlace = 1;

// The first shown entry of the list whose box holds the point.
const PanelItem* shownEntryAt(const std::vector<PanelItem>& entries, float x, float y) {
  for (const PanelItem& entry : entries) {
    if (entry.shown && entry.bounds.isSet && entry.bounds.hitTest(x, y)) return &entry;
  }
  return nullptr;
}

bool contains(const BoxValue& box, float x, float y) { return box.isSet && box.hitTest(x, y); }

}  // namespace

PointerEvents::PointerEvents(Links links) : links_(std::move(links)) {}

void PointerEvents::pressed(const PointerEvent& event) {
  const float x = event.x;
  const float y = event.y;
  // A notice with buttons takes the pointer alone; its release answers it.
  if (links_.overlay.isActive()) {
    links_.overlay.markPressedAt(x, y);
    return;
  }
  pressedButton_ = event.button;
  pressX_ = x;
  pressY_ = y;
  const ScoreEngine::ViewState view = links_.engine.view();
  panX_ = view.viewX;
  panY_ = view.viewY;
  pageClick_ = false;
  if (links_.pressRecorded) links_.pressRecorded(event.button, x);

  if (pressMenus(x, y) || pressPanel(event)) return;
  if (!links_.boxes.press(x, y).empty()) {
    repaint();
    return;
  }
  links_.timerQueue.post(TimerThread::kDueCheckCode, numbers::formatInt(links_.clock.nowMillis()),
                         Text(texts::kLongPressDelayMillis));
  pressPage(x, y);
}

bool PointerEvents::pressMenus(float x, float y) {
  PanelItemTable& menus = links_.menus;
  const PanelItem* hit = nullptr;
  const std::vector<PanelItem> subList = menus.levelThreeItems();
  const std::vector<PanelItem> dropDown = menus.levelTwoItems();
  const std::vector<PanelItem> topBar = menus.rootItems();
  hit = shownEntryAt(subList, x, y);
  if (hit == nullptr) hit = shownEntryAt(dropDown, x, y);
  if (hit == nullptr && contains(menus.box(), x, y)) {
    hit = shownEntryAt(topBar, x, y);
    if (hit != nullptr) menus.setMenuOpen(true);
  }
  if (hit != nullptr) {
    menus.setPressedName(hit->name);
  } else {
    menus.setPressedName(Text());
    menus.reset();
  }
  if (menus.track(x, y).empty()) {
    // A press beside the menus closes them: the panel comes back.
    if (hit == nullptr) links_.layouts.leaveMenuLayout(links_.panel);
    return false;
  }
  // The menus take the window's bottom from the panel. The entry itself runs on the release
  // (the controller's pick), so it runs once.
  links_.layouts.showMenuLayout(links_.panel);
  links_.panel.closeView();
  repaint();
  return true;
}

bool PointerEvents::pressPanel(const PointerEvent& event) {
  WindowPanel& panel = links_.panel;
  const float x = event.x;
  const float y = event.y;
  const int code = event.modifiers.code();
  const bool inView = contains(panel.viewBox(), x, y);
  const bool inPanel = contains(panel.bounds(), x, y);
  if ((inView || (!inPanel && !links_.boxes.hitTest(x, y))) &&
      panel.onMousePressed(code, event.button, x, y, true)) {
    repaint();
    return true;
  }
  if (panel.onMousePressed(code, event.button, x, y, false)) {
    repaint();
    return true;
  }
  return false;
}

void PointerEvents::pressPage(float x, float y) {
  ScoreEngine& engine = links_.engine;
  const BoxValue viewBox = engine.view().viewRectangle;
  if (contains(viewBox, x, y)) {
    // A press beside the open editor ends it as Enter would, and selects nothing.
    if (links_.entryBox.entryMode() == kEntryInPlace) {
      if (links_.commitInPlace) links_.commitInPlace();
      links_.entryBox.setEntryMode(kEntryClosed, 0);
    } else {
      pageClick_ = true;
      engine.clickAt(x, y);
    }
    // Any press on the page, on an element or beside one, gives the keys back to the score
    // from an editing area that holds them.
    if (links_.focusKeys) links_.focusKeys();
    return;
  }
  engine.clickAt(x, y);
  // The pages were scrolled out of sight: bring the first one back.
  const std::shared_ptr<const FrameSnapshot> frame = engine.frame();
  if (frame && frame->drawnExtent.isSet && viewBox.isSet &&
      !frame->drawnExtent.intersects(viewBox.x1, viewBox.y1, viewBox.x2, viewBox.y2)) {
    engine.showPage(0);
  }
}

bool PointerEvents::dragged(const PointerEvent& event) {
  const float x = event.x;
  const float y = event.y;
  const Text marks = event.modifiers.text();
  const float deadZone = static_cast<float>(links_.state.dpi.load()) / kMmPerInch;
  if (marks.empty() && std::fabs(x - pressX_) < deadZone && std::fabs(y - pressY_) < deadZone) return false;
  links_.timerQueue.removeCode(TimerThread::kDueCheckCode);
  if (links_.overlay.isActive()) return true;
  if (!links_.menus.track(x, y).empty() || !links_.boxes.drag(x, y).empty()) {
    repaint();
    return true;
  }
  if (panView(event)) return true;
  links_.panel.onMouseDragged(marks, pressedButton_, x, y);
  repaint();
  return true;
}

bool PointerEvents::panView(const PointerEvent& event) {
  WindowPanel& panel = links_.panel;
  if (panel.overPanel() || (pressedButton_ == kPrimaryButton && panel.handleMode() == 0)) return false;
  // A press outside the view pans nothing, and the panel does not get the drag either.
  if (!pageClick_) return true;
  panX_ += event.x - pressX_;
  panY_ += event.y - pressY_;
  pressX_ = event.x;
  pressY_ = event.y;
  // Absolute offsets from the press's: only the newest of them matters.
  links_.engine.postMessage(ScoreEngine::kScrollCode, numbers::formatFloat(panX_),
                            numbers::formatFloat(panY_));
  return true;
}

void PointerEvents::moved(const PointerEvent& event) {
  if (links_.overlay.isActive()) return;
  if (!links_.menus.track(event.x, event.y).empty()) repaint();
}

void PointerEvents::released(const PointerEvent& event) {
  links_.controller.handlePointer(event.modifiers.code(), event.button, event.x, event.y);
}

void PointerEvents::clicked(int clickCount) {
  if (!pageClick_) return;
  switch (clickCount) {
    case 1:
      links_.entryBox.setEntryMode(kEntryClosed, 0);
      break;
    case 2:
      links_.entryBox.setEntryMode(kEntryInPlace, 0);
      break;
    case 3:
      links_.engine.selectRowCells(true);
      break;
    default:
      return;
  }
  repaint();
}

void PointerEvents::wheel(int notches, const PointerEvent& event) {
  ScoreEngine& engine = links_.engine;
  if (event.modifiers.onlyCtrl()) {
    Text a = numbers::formatFloat(ZoomStep::after(engine.getDisplayScale(), notches));
    a += texts::kZoomTextSeparator;
    a += numbers::formatInt(numbers::toInt(event.x));
    a += texts::kZoomTextSeparator;
    a += numbers::formatInt(numbers::toInt(event.y));
    engine.postMessage(ScoreEngine::kZoomCode, Text(), std::move(a));
  } else {
    // A step the engine applies to its own offsets: each notch counts, however many wait.
    engine.postMessage(ScoreEngine::kScrollByCode, numbers::formatFloat(0.0f),
                       numbers::formatFloat(-kScrollStep * static_cast<float>(notches)));
  }
  links_.entryBox.setEntryMode(kEntryClosed, 0);
  engine.postCode(ScoreEngine::kRelayoutCode);
}

void PointerEvents::repaint() {
  if (links_.repaint) links_.repaint();
}

}  // namespace vexnor
