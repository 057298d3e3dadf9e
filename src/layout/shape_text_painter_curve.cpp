// Span shapes of the curve kinds: slurs and ties, the curve halves of a span that crosses a
// line end, and tuplet brackets with their number.
#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "graphics/shape_paths.h"
#include "layout/layout_texts.h"
#include "layout/shape_text_painter.h"
#include "model/item_record.h"

namespace vexnor {

namespace {

constexpr float kCurveInset = 0.2f;      // the chord starts and ends this many size units in
constexpr float kEndTextShare = 0.8f;    // an end text is fitted to this much of the bow
constexpr float kSubTextShift = 1.5f;    // a sub-text moves this many tie thicknesses aside
constexpr float kTupletGapShare = 1.5f;  // the gap for the number, in number widths
constexpr float kTupletDepthUnits = 2.5f;
// The two-way path's forms: 0 chooses by length, 1 is the arch, 2 the hooked bracket.
constexpr int kChosenForm = 0;
constexpr int kArchForm = 1;
constexpr int kHooksForm = 2;
// The arch bulges towards the chord whichever way the curve opens, as the hooked form, the
// halves and the tie do: bulging away from it, a curve that opens downwards would arch the
// other way, out of its band and into the notes.
constexpr bool kArchTowardsChord = true;

bool holds(TextView text, TextView marker) { return text.find(marker) != TextView::npos; }

float widthOf(const GraphicsHub& hub, TextView text) { return static_cast<float>(hub.getTextWidth(text)); }

// The text between the sub-text marker and its end marker (or the label's end); none without
// the marker.
std::optional<TextView> subTextOf(TextView label) {
  const TextView marker = texts::kShapeSubTextMarker;
  const std::size_t at = label.find(marker);
  if (at == TextView::npos) return std::nullopt;
  const TextView rest = label.substr(at + marker.size());
  return rest.substr(0, rest.find(texts::kShapeSubTextEnd));
}

}  // namespace

void ShapeTextPainter::drawCurve(GraphicsHub& hub, const ShapeDrawing& shape) const {
  hub.setPaintMode(0);
  hub.setFont(shape.fontSpec);
  hub.setFontSize(shape.size);
  const float s = shape.bow;
  const float g = scaleBySize(shape.size, kCurveInset);
  const bool down = shape.direction < 0;
  const float chordY = down ? shape.y1 + s : shape.y1;
  const float outerY = down ? shape.y1 : shape.y1 + s;
  const bool tie = holds(shape.label, texts::kShapeTieMarker);
  const float thickness = tieThickness();
  const float a = shape.x1 + g;
  float b = shape.x2 - g;

  // An end text stands at the chord's end; the curve reaches over it.
  const TextView second = splitLabel(shape.label).second;
  if (!second.empty()) {
    hub.setFont(texts::kShapeEndTextFontSpec);
    hub.setFontSize(shape.size);
    // An empty sample fits the font by its height alone.
    hub.fitFontToBox(TextView(), 1.0f, kEndTextShare * s);
    drawCentredOn(hub, second, b, chordY);
    b = b + widthOf(hub, second);
    hub.setFont(shape.fontSpec);
    hub.setFontSize(shape.size);
  }

  if (const std::optional<TextView> subText = subTextOf(shape.label)) {
    const float aside = kSubTextShift * thickness;
    const float shift = down && !tie ? aside : -aside;
    const float x = a + (b - a - widthOf(hub, *subText)) / 2.0f + shift;
    const float middle = shape.y1 + s / 2.0f;
    drawCentredOn(hub, *subText, x, middle);
  }

  if (!shape.hasStart() && !shape.hasEnd()) {
    hub.drawKindPath(a, chordY, b, outerY, ShapePaths::kHookNone);
  } else if (!shape.hasStart() || !shape.hasEnd()) {
    // Half a curve: its hook at the end that lies on this line.
    if (tie) {
      hub.fillBoxPath(a, chordY, b, outerY, thickness);
    } else {
      hub.drawKindPath(a, chordY, b, outerY,
                       shape.hasStart() ? ShapePaths::kHookLeft : ShapePaths::kHookRight);
    }
  } else if (const int n = numbers::remainder(CommonUtil::parseIndexPair(shape.label), 1000); n >= 1) {
    drawTupletBracket(hub, shape, a, b, chordY, outerY, n);
  } else if (holds(shape.label, texts::kShapeHooksMarker)) {
    hub.drawTwoWayPath(a, chordY, b, outerY, kHooksForm, kArchTowardsChord);
  } else if (holds(shape.label, texts::kShapeArchMarker)) {
    hub.drawTwoWayPath(a, chordY, b, outerY, kArchForm, kArchTowardsChord);
  } else if (tie) {
    hub.fillBoxPath(a, chordY, b, outerY, thickness);
  } else {
    hub.drawTwoWayPath(a, chordY, b, outerY, kChosenForm, kArchTowardsChord);
  }
}

void ShapeTextPainter::drawTupletBracket(GraphicsHub& hub, const ShapeDrawing& shape, float a, float b,
                                         float chordY, float outerY, int n) const {
  if (!hub.drawingEnabled()) return;
  hub.setFont(texts::kTupletNumberFontSpec);
  hub.setFontSize(shape.size);
  const Text number = numbers::formatInt(n);
  const float numberWidth = widthOf(hub, number);
  const float middle = a + (b - a) / 2.0f;
  const float leftEnd = middle - kTupletGapShare * numberWidth / 2.0f;
  const float rightStart = middle + kTupletGapShare * numberWidth / 2.0f;
  if (ItemRecord::isNegativeType(shape.rowType)) {
    if (leftEnd > a) hub.drawKindPath(a, chordY, leftEnd, chordY, ShapePaths::kHookNone);
    if (b > rightStart) hub.drawKindPath(rightStart, chordY, b, chordY, ShapePaths::kHookNone);
  } else {
    // The arms bend towards the notes at their outer ends, no deeper than the bow.
    const float unitDepth = kTupletDepthUnits * widthOf(hub, texts::kTupletDepthText) / 2.0f;
    const float depth = std::min(std::fabs(outerY - chordY), unitDepth);
    const float hookY = outerY >= chordY ? chordY + depth : chordY - depth;
    if (leftEnd > a) hub.drawKindPath(a, chordY, leftEnd, hookY, ShapePaths::kHookLeft);
    if (b > rightStart) hub.drawKindPath(rightStart, chordY, b, hookY, ShapePaths::kHookRight);
  }
  drawCentredOn(hub, number, middle - numberWidth / 2.0f, chordY);
}

}  // namespace vexnor
