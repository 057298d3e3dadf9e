// The view of the engine: zoom, scroll offsets and the drawing surfaces'
// size, and the messages that change them (codes 72, 74 and 76).
#include <array>
#include <cmath>
#include <optional>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

// These values are fixed from outside: zoom messages carry them as text in their fourth field, and
// setPageArea passes -10 as a plain number.
constexpr int kAboutPointMode = -1;
constexpr int kAboutPointFromZeroMode = -11;
constexpr int kTruncatedMode = -10;
constexpr int kHundredPercentMode = -5;
constexpr float kLowestShownZoom = 10.0f;
constexpr float kHighestShownZoom = 8000.0f;

// None rather than a default, so each handler picks its own fallback: a zoom takes 100, a relative
// scroll 0, and an absolute scroll leaves that axis alone.
std::optional<float> numberOf(TextView text) {
  if (!TextHelpers::isNumber(text)) return std::nullopt;
  return numbers::parseFloat(text);
}

}  // namespace

ScoreEngine::ViewState ScoreEngine::view() const {
  const std::lock_guard lock(viewMutex_);
  return view_;
}

// The edit runs under viewMutex_. setZoom takes the model lock before this mutex, so an edit that
// took the model lock would reverse the order and could deadlock.
void ScoreEngine::editView(const std::function<void(ViewState&)>& edit) {
  const std::lock_guard lock(viewMutex_);
  edit(view_);
}

// The value is the percentage the user sees, and the zoom kept is scaled by the resolution: 100 at
// 192 dpi with a base of 96 is kept as 200. False means that nothing was changed.
bool ScoreEngine::setZoom(float value, int mode, float fixedX, float fixedY) {
  const float unitsPerInch = static_cast<float>(appState_.uiScaleBase);
  const int dpi = appState_.dpi;
  float g = 0.0f;
  bool aboutPoint = false;
  switch (mode) {
    case kAboutPointMode:
    case kAboutPointFromZeroMode: {
      const float lowest = mode == kAboutPointMode ? kLowestShownZoom : 0.0f;
      // Written as a negated range so that a NaN is refused too. A value of 0 passes here in the
      // from-zero mode and is stopped by the test on g below.
      if (!(value >= lowest && value <= kHighestShownZoom)) return false;
      g = value * static_cast<float>(dpi) / unitsPerInch;
      aboutPoint = true;
      break;
    }
    case kTruncatedMode:
      g = static_cast<float>(numbers::toInt(value * static_cast<float>(dpi) / unitsPerInch));
      break;
    case kHundredPercentMode:
      g = static_cast<float>(numbers::divide(dpi * 100, appState_.uiScaleBase));
      break;
    default:
      return false;
  }
  // A zoom of 0 (or one that is not finite) would scale the page away and
  // divide by zero at the next zoom about a point.
  if (!std::isfinite(g) || g <= 0.0f) return false;

  const ModelLock::Hold hold = modelLock_.hold();
  bool changed = true;
  editView([&](ViewState& v) {
    if (aboutPoint) {
      // Two zooms with the same whole number count as equal, and the view then keeps its old zoom
      // and offsets.
      if (numbers::toInt(g) == numbers::toInt(v.zoom)) {
        changed = false;
        return;
      }
      // Keeps the fixed point where it is on the window: with fixedX 100, viewX 20 and a zoom
      // going from 100 to 200, viewX becomes 100 - 80 * 2 = -60. It needs the old zoom, so v.zoom
      // is set afterwards.
      v.viewX = fixedX - (fixedX - v.viewX) * g / v.zoom;
      v.viewY = fixedY - (fixedY - v.viewY) * g / v.zoom;
    } else {
      v.drawnZoom = g;
    }
    v.zoom = g;
  });
  if (!changed) return false;
  backHub_.undoZoom();
  backHub_.setZoom(g);
  doc_.renderer.zoomPercent = g;
  return true;
}

float ScoreEngine::getDisplayScale() const { return displayScaleOf(view().zoom); }

// The reverse of setZoom's scaling, rounded to a whole percent: 200 at 192 dpi with a base of 96
// shows as 100.
float ScoreEngine::displayScaleOf(float zoom) const {
  const float shown = zoom * static_cast<float>(appState_.uiScaleBase) / static_cast<float>(appState_.dpi);
  return static_cast<float>(numbers::roundToInt(shown));
}

void ScoreEngine::initZoom() {
  const float zoom = static_cast<float>(numbers::divide(appState_.dpi * 100, appState_.uiScaleBase));
  editView([zoom](ViewState& v) { v.zoom = zoom; });
  newDocument();
}

void ScoreEngine::initDrawingSurfaces(int contentWidthPx, int contentHeightPx) {
  const float dpi = static_cast<float>(appState_.dpi);
  // Whole millimetres from pixels: 1920 pixels at 96 dpi are 20 inches, so 508 mm.
  const float widthMm =
      static_cast<float>(numbers::roundToInt(static_cast<float>(contentWidthPx) / dpi * 25.4f));
  const float heightMm =
      static_cast<float>(numbers::roundToInt(static_cast<float>(contentHeightPx) / dpi * 25.4f));
  {
    const ModelLock::Hold hold = modelLock_.hold();
    // setSize re-opens a surface, at zoom 100, only when its size changes.
    backHub_.setSize(widthMm, heightMm);
    frontHub_.setSize(widthMm, heightMm);
    if (doc_.paperWidthMm > 0 && doc_.paperHeightMm > 0) {
      // The same paper laid out again for a new window size is no edit of the document.
      const bool wasModified = modified_.load();
      setPageAreaFromRecord(static_cast<float>(doc_.paperWidthMm), static_cast<float>(doc_.paperHeightMm),
                            doc_.areas.getOrCreateArea(doc_.paperWidthMm, doc_.paperHeightMm));
      // Put back because setPageArea ends in markChanged.
      modified_ = wasModified;
    }
  }
  postCode(kRelayoutCode);
}

void ScoreEngine::registerViewHandlers() {
  setHandler(kZoomCode, [this](const WorkMessage& message) {
    if (message.a.empty()) return;
    std::array<Text, 4> items;
    // The fields are value, fixed x, fixed y and mode; a field that does not read as a number
    // takes the fallback given with it.
    TextHelpers::splitOnChar(message.a, texts::kZoomTextSeparator, items, false);
    const float value = numberOf(items[0]).value_or(100.0f);
    const float fixedX = numberOf(items[1]).value_or(0.0f);
    const float fixedY = numberOf(items[2]).value_or(0.0f);
    const int mode = TextHelpers::integerValue(items[3]).value_or(kAboutPointMode);
    setZoom(value, mode, fixedX, fixedY);
  });
  setHandler(kScrollCode, [this](const WorkMessage& message) {
    const std::optional<float> x = numberOf(message.value);
    const std::optional<float> y = numberOf(message.a);
    editView([&](ViewState& v) {
      if (x) v.viewX = *x;
      if (y) v.viewY = *y;
    });
    postCode(kRelayoutCode);
  });
  setHandler(kScrollByCode, [this](const WorkMessage& message) {
    const float dx = numberOf(message.value).value_or(0.0f);
    const float dy = numberOf(message.a).value_or(0.0f);
    editView([&](ViewState& v) {
      v.viewX += dx;
      v.viewY += dy;
    });
    postCode(kRelayoutCode);
  });
}

}  // namespace vexnor
