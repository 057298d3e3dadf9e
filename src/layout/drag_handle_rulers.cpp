// The rulers along the score view's top and left edges: a tick per page millimetre at the
// display scale, counted from the page origin, a long tick and a centimetre label on every
// tenth. The corner where they meet hides the ticks under it, which still count.
#include <cmath>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/drag_handle.h"
#include "layout/layout_texts.h"

namespace vexnor {
namespace {

constexpr ArgbColor kRulerBackground = 0xFFFFFFu;
constexpr ArgbColor kRulerInk = 0x000000u;
constexpr int kTicksPerLabel = 10;

// Calls tick(k, at) for the ticks k = 0, 1, 2 ... at origin + k x step (accumulated) while
// below limit, for those past `hidden` only. A step that is not positive, or that the origin's
// precision swallows, gives no ticks rather than a loop without end.
template <typename TickFunction>
void forEachTick(float origin, float limit, float hidden, float step, TickFunction tick) {
  if (!(step > 0.0f) || !std::isfinite(step)) return;
  float at = origin;
  for (int k = 0; at < limit; ++k) {
    const float next = at + step;
    if (!(next > at)) return;
    if (at > hidden) tick(k, at);
    at = next;
  }
}

bool isLabelled(int tick) { return numbers::remainder(tick, kTicksPerLabel) == 0; }

// Centimetres from the page origin.
Text labelOf(int tick) { return numbers::formatInt(numbers::divide(tick, kTicksPerLabel)); }

// The label size at which the sample fits twice the ruler width and half its height; a font
// without height or width keeps its size.
void fitLabelFont(GraphicsHub& hub, float rulerWidth, float halfWidth) {
  hub.fitFontSize(texts::kRulerLabelSample, 2.0f * rulerWidth, halfWidth, false);
}

}  // namespace

void DragHandle::drawRulers(GraphicsHub& hub, int originX, int originY, float displayScale) {
  const float left = static_cast<float>(appState_.viewLeft.load());
  const float top = static_cast<float>(appState_.viewTop.load());
  const float width = static_cast<float>(appState_.viewWidth.load());
  const float height = static_cast<float>(appState_.viewHeight.load());
  const float dpi = static_cast<float>(appState_.dpi.load());
  const int rulerWidth = numbers::toInt(dpi * 5.0f / 25.4f);
  const float e = static_cast<float>(rulerWidth);
  const float h = static_cast<float>(numbers::divide(rulerWidth, 2));
  // One millimetre of the page at the display scale.
  const float step = dpi / 25.4f * displayScale / 100.0f;
  hub.setFont(texts::kCommonFontSpec);

  hub.setColor(kRulerBackground);
  hub.setPaintMode(0);
  hub.drawRect(left, top, width, top + e);
  hub.setColor(kRulerInk);
  forEachTick(static_cast<float>(originX), width, left + e, step, [&](int k, float x) {
    if (!isLabelled(k)) {
      hub.drawLine(x, top, x, top + h);
      return;
    }
    hub.drawLine(x, top, x, top + e);
    fitLabelFont(hub, e, h);
    hub.drawText(labelOf(k), x + hub.strokeWidth(), top + e);
  });
  hub.drawLine(left + e, top + e, width, top + e);

  hub.setColor(kRulerBackground);
  hub.setPaintMode(0);
  hub.drawRect(left, top + e, left + e, height);
  hub.setColor(kRulerInk);
  forEachTick(static_cast<float>(originY), height, top + e, step, [&](int k, float y) {
    if (!isLabelled(k)) {
      hub.drawLine(left, y, left + h, y);
      return;
    }
    hub.drawLine(left, y, left + e, y);
    fitLabelFont(hub, e, h);
    // Turned a quarter so that it runs along the ruler.
    const float pivotX = left + e;
    const float pivotY = static_cast<float>(numbers::toInt(hub.strokeWidth() + y));
    hub.rotate(pivotX, pivotY, 90.0f);
    hub.drawText(labelOf(k), hub.strokeWidth() + left + e, h + y);
    hub.rotate(pivotX, pivotY, -90.0f);
  });
  hub.drawLine(left + e, top + e, left + e, height);

  appState_.rulerWidth = e;
}

}  // namespace vexnor
