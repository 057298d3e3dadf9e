// The window's layout in millimetres turned into pixels: the top bar, the command panel
// centred below it and the overlay band centred on the content height. The content is the
// drawing area, so the frame's decorations never enter the numbers.
#pragma once

namespace vexnor {

class CommandController;
class CommonUtil;
class GraphicsHub;
class PanelItemTable;
class PanelLayoutStore;
class RenderWorker;
class ScoreEngine;
class WindowPanel;

struct WindowLayout {
  static constexpr float kTopBarMm = 6.0f;
  static constexpr float kPanelWidthMm = 150.0f;
  static constexpr float kPanelHeightMm = 36.0f;
  static constexpr int kPanelColumns = 6;
  static constexpr float kOverlayHeightMm = 35.0f;

  int contentWidth = 0;
  int contentHeight = 0;
  float topBarHeight = 0.0f;
  // Where the score view begins: below the top bar.
  float topOffset = 0.0f;
  float leftOffset = 0.0f;
  float panelWidth = 0.0f;
  float panelHeight = 0.0f;
  float panelX = 0.0f;
  float panelY = 0.0f;
  float canvasWidth = 0.0f;
  float canvasHeight = 0.0f;
  float canvasX = 0.0f;
  float canvasY = 0.0f;
  float contentWidthMm = 0.0f;
  float contentHeightMm = 0.0f;

  // The layout of a content area of width x height device pixels at the resolution.
  static WindowLayout compute(int width, int height, int dpi);
};

// Lets a layout pass through only for a new usable size, or when forced.
class ContentSizeGate {
 public:
  // True when the layout must run: the size is at least 1 x 1 and differs from the last one
  // let through, or force is set. The size is then kept.
  bool pass(int width, int height, bool force);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  // The window's size before its first layout.
  int width_ = 10;
  int height_ = 10;
};

// The objects a layout pass sets.
struct LayoutTargets {
  CommonUtil& appState;
  PanelItemTable& itemTable;
  WindowPanel& panel;
  GraphicsHub& windowHub;
  RenderWorker& overlay;
  ScoreEngine& engine;
  PanelLayoutStore& layouts;
};

// Applies a layout: the top bar, the view rectangle, the panel, the window surface, the
// overlay, the font scale, the engine's surfaces and page area (with one re-layout posted),
// the current panel layout again and the engine's current page. `firstLayout` shows the
// default panel layout and page 0 instead, as at start-up.
void applyWindowLayout(const WindowLayout& layout, LayoutTargets& targets, bool firstLayout);

}  // namespace vexnor
