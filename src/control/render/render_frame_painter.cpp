#include "control/render/render_frame_painter.h"

#include <algorithm>

#include "control/render/render_request.h"
#include "control/render/render_texts.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

constexpr ArgbColor kTextColour = 0xFFFFFFu;
// On a light background (the panel style's may be near white) the text is dark.
constexpr ArgbColor kDarkTextColour = 0x202020u;
// Backgrounds whose lightness (0..255, the eye's weights) is above this are light.
constexpr int kLightBackground = 140;
// The background when the colour text is not hexadecimal: dark, so the white text shows.
constexpr ArgbColor kDefaultBackground = 0x404040u;
// The text line fills a fifth of the canvas height, starting a fifth down; the seconds and
// the buttons end at four fifths.
constexpr float kLineShare = 0.2f;
constexpr float kLowerLine = 0.8f;
constexpr std::int64_t kMillisPerSecond = 1000;

ArgbColor textColourOn(ArgbColor background) {
  const int red = static_cast<int>((background >> 16) & 0xFFu);
  const int green = static_cast<int>((background >> 8) & 0xFFu);
  const int blue = static_cast<int>(background & 0xFFu);
  const int lightness = numbers::divide(299 * red + 587 * green + 114 * blue, 1000);
  return lightness > kLightBackground ? kDarkTextColour : kTextColour;
}

}  // namespace

void RenderFramePainter::paint(const RenderRequest& request, std::vector<PanelItem>& buttons,
                               TextView backgroundColour, std::int64_t nowMillis) {
  hub_.setPaintMode(0);
  paintBackground(backgroundColour);
  const float x = paintTextLine(request.text);
  if (request.start > 0 && buttons.empty()) paintElapsed(request.start, nowMillis, x);
  const float afterButtons = paintButtons(buttons, x);
  if (!request.codeText.empty()) paintCode(request.codeText, afterButtons);
}

void RenderFramePainter::paintBackground(TextView colour) {
  const ArgbColor background = UnitHelpers::colorFromText(colour).value_or(kDefaultBackground);
  textColour_ = textColourOn(background);
  hub_.setColor(background);
  hub_.drawRect(0.0f, 0.0f, canvas_.width, canvas_.height);
}

float RenderFramePainter::paintTextLine(TextView text) {
  hub_.setColor(textColour_);
  hub_.setFont(texts::kCommonFontSpec);
  hub_.fitFontSize(text, canvas_.width, canvas_.height * kLineShare, true);
  float x = 0.0f;
  if (canvas_.centred) {
    x = static_cast<float>(
        numbers::toInt((canvas_.width - static_cast<float>(hub_.getTextWidth(text))) / 2.0f));
  }
  hub_.drawText(text, x, kLineShare * canvas_.height + static_cast<float>(hub_.getFontHeight()));
  return x;
}

void RenderFramePainter::paintElapsed(std::int64_t startMillis, std::int64_t nowMillis, float x) {
  const std::int64_t seconds = numbers::divide(nowMillis - startMillis, kMillisPerSecond);
  Text elapsed(texts::kRenderElapsedPrefix);
  elapsed += numbers::formatInt(seconds);
  elapsed += texts::kRenderElapsedSuffix;
  hub_.drawText(elapsed, x, kLowerLine * canvas_.height);
}

float RenderFramePainter::paintButtons(std::vector<PanelItem>& buttons, float x) {
  const float least = UnitHelpers::mmToPixelsAt(kButtonWidthMm, canvas_.dpi);
  const float gap = UnitHelpers::mmToPixelsAt(kButtonGapMm, canvas_.dpi);
  const float bottom = kLowerLine * canvas_.height;
  const float top = bottom - canvas_.height * kLineShare;
  // Every label at the size the button's height gives: a long answer widens its button
  // rather than shrinking its words.
  const float labelHeight = (bottom - top) * kButtonLabelShare;
  hub_.setFont(texts::kCommonFontSpec);
  float left = x;
  for (PanelItem& button : buttons) {
    hub_.fitFontSize(button.text.empty() ? TextView(button.name) : TextView(button.text), canvas_.width,
                     labelHeight, false);
    const float needed = static_cast<float>(
        hub_.getTextWidth(button.text.empty() ? TextView(button.name) : TextView(button.text)));
    const float width = std::max(least, needed + 2.0f * gap + (bottom - top) * kButtonLabelShare);
    button.bounds.set(left, top, left + width, bottom);
    button.draw(hub_, texts::kRenderButtonFill, texts::kRenderButtonText, static_cast<float>(canvas_.dpi),
                texts::kCommonFontSpec, kButtonFontSize);
    left += width + gap;
  }
  return left;
}

void RenderFramePainter::paintCode(TextView code, float x) {
  const float side = canvas_.height;
  hub_.setColor(kTextColour);
  hub_.drawRect(x, 0.0f, x + side, side);
  Text content(texts::kRenderCodePrefix);
  content += code;
  // The hub draws the code's matrix, light margin included, twice the box width wide from
  // half a box left and up of the point it is given: a box of half the side at a quarter of
  // it puts the whole matrix on the white square.
  const float half = side / 2.0f;
  const float quarter = side / 4.0f;
  hub_.drawBarcodeBlack(x + quarter, quarter, half, half, content);
}

}  // namespace vexnor
