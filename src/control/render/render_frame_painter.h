// Draws one overlay request into a drawing context: the background, the text line fitted to a
// fifth of the canvas height, the seconds since posting (when there are no buttons), the row
// of buttons below the text and the QR code after the last button.
#pragma once

#include <cstdint>
#include <vector>

#include "control/panel/panel_item.h"
#include "foundation/text.h"
#include "platform/graphics/argb_color.h"

namespace vexnor {

class GraphicsHub;
struct RenderRequest;

struct RenderCanvas {
  // The overlay's size in device pixels.
  float width = 0.0f;
  float height = 0.0f;
  // Dots per inch of the button sizes and line widths.
  int dpi = 0;
  // The text line centred horizontally, else at the left edge.
  bool centred = false;
};

class RenderFramePainter {
 public:
  // Button size and gap in millimetres.
  static constexpr float kButtonWidthMm = 20.0f;
  static constexpr float kButtonGapMm = 1.0f;
  static constexpr float kButtonFontSize = 35.0f;
  // The share of a button's height its label's letters take.
  static constexpr float kButtonLabelShare = 0.5f;

  RenderFramePainter(GraphicsHub& hub, const RenderCanvas& canvas) : hub_(hub), canvas_(canvas) {}

  // Draws the request; the buttons get the bounds they are drawn at. backgroundColour is a
  // hexadecimal RRGGBB text; one that is not hexadecimal draws the fixed default background.
  void paint(const RenderRequest& request, std::vector<PanelItem>& buttons, TextView backgroundColour,
             std::int64_t nowMillis);

 private:
  void paintBackground(TextView colour);
  // The left edge of the text line.
  float paintTextLine(TextView text);
  void paintElapsed(std::int64_t startMillis, std::int64_t nowMillis, float x);
  // The x after the last button (x itself when there are none).
  float paintButtons(std::vector<PanelItem>& buttons, float x);
  void paintCode(TextView code, float x);

  GraphicsHub& hub_;
  RenderCanvas canvas_;
  // The text line's colour: light on a dark background, dark on a light one.
  ArgbColor textColour_ = 0xFFFFFFu;
};

}  // namespace vexnor
