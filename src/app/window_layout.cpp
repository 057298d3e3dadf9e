/*
 * Computes pixel geometry from a size and a resolution, filters out repeated sizes, and pushes a
 * finished layout into the objects that use it. The computation touches nothing outside its
 * result, so it can run before anything is applied. While applying, the view rectangle is stored
 * in the shared state before that state is passed on to the window surface and the font scale.
 */
#include "app/window_layout.h"

#include "control/panel/panel_item_table.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/panel_texts.h"
#include "control/panel/window_panel.h"
#include "control/render/render_worker.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "graphics/unit_drawing.h"

namespace vexnor {

WindowLayout WindowLayout::compute(int width, int height, int dpi) {
  WindowLayout l;
  l.contentWidth = width;
  l.contentHeight = height;
  l.topBarHeight = UnitHelpers::mmToPixelsAt(kTopBarMm, dpi);
  l.topOffset = l.topBarHeight;
  l.leftOffset = 0.0f;
  l.panelWidth = UnitHelpers::mmToPixelsAt(kPanelWidthMm, dpi);
  l.panelHeight = UnitHelpers::mmToPixelsAt(kPanelHeightMm, dpi);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // A width of 1000 with a panel of 600 gives 200; a width of 500 gives -50, so a panel wider than
  // the content overhangs equally on both sides.
  l.panelX = (w - l.panelWidth) / 2.0f;
  l.panelY = l.topOffset;
  l.canvasWidth = w;
  l.canvasHeight = UnitHelpers::mmToPixelsAt(kOverlayHeightMm, dpi);
  // The canvas spans the full width, so x comes to 0. In y the top offset and the top bar height
  // are equal and cancel out: a height of 1000 with a canvas of 200 gives 400.
  l.canvasX = (w - l.canvasWidth) / 2.0f;
  // Centred on the content height measured from the window's top edge.
  l.canvasY = l.topOffset + (h - l.canvasHeight) / 2.0f - l.topBarHeight;
  l.contentWidthMm = UnitHelpers::pixelsToMmAt(w, dpi);
  l.contentHeightMm = UnitHelpers::pixelsToMmAt(h, dpi);
  return l;
}

// A size below 1 x 1 is refused even when forced, and a refused size leaves the kept one
// unchanged. Unforced, a first size of exactly 10 x 10 is refused too, because it equals the
// initial values.
bool ContentSizeGate::pass(int width, int height, bool force) {
  if (width < 1 || height < 1) return false;
  if (width == width_ && height == height_ && !force) return false;
  width_ = width;
  height_ = height;
  return true;
}

void applyWindowLayout(const WindowLayout& layout, LayoutTargets& targets, bool firstLayout) {
  CommonUtil& state = targets.appState;
  targets.itemTable.setTopBarHeight(layout.topBarHeight);
  state.viewLeft = numbers::toInt(layout.leftOffset);
  state.viewTop = numbers::toInt(layout.topOffset);
  state.viewWidth = layout.contentWidth;
  state.viewHeight = layout.contentHeight;
  targets.panel.setGeometry(layout.panelWidth, layout.panelHeight, WindowLayout::kPanelColumns, false);
  targets.windowHub.setSizeForState(state, layout.contentWidthMm, layout.contentHeightMm);
  targets.panel.setPosition(layout.panelX, layout.panelY);
  targets.overlay.setCanvasSize(layout.canvasWidth, layout.canvasHeight);
  targets.overlay.setCanvasOrigin(layout.canvasX, layout.canvasY);
  UnitDrawing::initFontScale(state, targets.windowHub);
  // The engine's surfaces and page area, then one re-layout (coalesced in the queue).
  targets.engine.initDrawingSurfaces(layout.contentWidth, layout.contentHeight);
  if (firstLayout) {
    targets.layouts.showLayout(texts::kResetLayoutName, targets.panel);
    targets.engine.showPage(0);
  } else {
    targets.layouts.showLayout(targets.layouts.currentLayout(), targets.panel);
    targets.engine.showCurrentPage();
  }
}

}  // namespace vexnor
