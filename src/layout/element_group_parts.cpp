// The texts and symbols attached to a group, placed above and below its bar line once the bar
// line has been drawn.
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/element_group.h"
#include "layout/layout_texts.h"

namespace vexnor {

namespace {

// Edges are compared with this exact value, so an edge counts as unset only if it was never given
// a position or was reset.
constexpr float kUnset = BoxValue::kUnsetEdge;
constexpr ArgbColor kPlaceholderColor = 0xFFCCCCCC;
constexpr int kOpaque = 255;
constexpr int kLetterCount = 26;
// Numbers and letters stand this many of their own heights above their anchor.
constexpr float kLabelLift = 1.5f;

// Both are needed: kind 0 hides a part even if it still holds a text.
bool isShown(const ElementPainter& part) { return part.kind != 0 && !part.nameText.empty(); }

// Clearing the flag makes above() pass over the part. It also lets applyAttributes put the next
// text into a fixed part again and not into an added one.
void unset(ElementPainter& part) {
  part.bounds.reset();
  part.spanDrawn = false;
}

// The top of a part drawn in this pass replaces the anchor.
float above(const ElementPainter& part, float anchor) { return part.spanDrawn ? part.bounds.y1 : anchor; }

// Builds a single key and value item, which measure receives to fill in the part's text.
Text substitution(TextView key, TextView value) {
  Text text(key);
  text += texts::kValueSeparator;
  text += value;
  text += texts::kGroupSubstitutionEnd;
  return text;
}

}  // namespace

Text ElementGroup::rehearsalLetters(int number) {
  // Counting from 0 makes the split even: 26 gives q 0 and p 25, "Z"; 27 gives q 1 and p 0, "AA";
  // 53 gives q 2 and p 0, "BA". The character before 'A' is the base for q because q 0 means no
  // first letter. Two letters run from 27 to 676, "YZ".
  const int q = numbers::divide(number - 1, kLetterCount);
  const int p = numbers::remainder(number - 1, kLetterCount);
  Text letters;
  if (q >= 1 && q <= 25) letters += static_cast<char16_t>(u'@' + q);
  if (p >= 0 && p <= 25) letters += static_cast<char16_t>(u'A' + p);
  return letters.empty() ? Text(texts::kGroupLetterFallback) : letters;
}

void ElementGroup::drawAbovePart(GraphicsHub& drawHub, float x, float scale, bool highlight) {
  if (x == kUnset || box.y1 == kUnset || !isShown(abovePart)) {
    unset(abovePart);
    return;
  }
  // The text stands on the symbol if that was drawn, so the symbol's bounds must be settled before
  // this call.
  drawAttached(drawHub, abovePart, Placement::kAbove, x, above(symbolPart, box.y1), TextView(), scale,
               highlight);
}

void ElementGroup::drawBelowPart(GraphicsHub& drawHub, float x, float scale, bool highlight) {
  if (x == kUnset || box.y2 == kUnset || !isShown(belowPart)) {
    unset(belowPart);
    return;
  }
  drawAttached(drawHub, belowPart, Placement::kBelow, x, box.y2, TextView(), scale, highlight);
}

void ElementGroup::drawExtraParts(GraphicsHub& drawHub, float x, float scale, bool highlight) {
  for (int i = kFixedPartCount; i < partCount(); ++i) {
    ElementPainter& extra = *part(i);
    // Tested for each part separately, so an empty one does not keep the later ones from being
    // drawn.
    if (x == kUnset || box.y2 == kUnset || !isShown(extra)) {
      unset(extra);
      continue;
    }
    drawAttached(drawHub, extra, Placement::kExtra, x, box.y2, TextView(), scale, highlight);
  }
}

void ElementGroup::drawNumberPart(GraphicsHub& drawHub, float x, int barNumber, float scale, bool highlight) {
  if (x == kUnset || box.y1 == kUnset) {
    // The symbol is then no anchor for the parts above.
    unset(symbolPart);
    return;
  }
  // The inner call gives the symbol's top or else the bar line's, and the outer one replaces it
  // with the top of the text above. That text therefore has to be drawn before the number.
  const float anchor = above(abovePart, above(symbolPart, box.y1));
  numberPart.resetGlyph();
  drawAttached(drawHub, numberPart, Placement::kNumber, x, anchor,
               substitution(texts::kGroupNumberKey, numbers::formatInt(barNumber)), scale, highlight);
}

void ElementGroup::drawLetterPart(GraphicsHub& drawHub, float x, int rehearsalNumber, float scale,
                                  bool highlight) {
  if (x == kUnset || box.y1 == kUnset || rehearsalNumber < 0) return;
  float anchor = above(abovePart, above(symbolPart, box.y1));
  // Moves the anchor to the top of the number, which must be drawn first. With an anchor of 100
  // and a number 20 high it becomes 70, and letters 20 high then reach from 40 to 60, before any
  // height offset.
  if (numberPart.spanDrawn) anchor = anchor - kLabelLift * numberPart.bottomExtent;
  // The letters follow the number: the text shown last time is not kept.
  letterPart.resetGlyph();
  if (!drawAttached(drawHub, letterPart, Placement::kLetter, x, anchor,
                    substitution(texts::kGroupLetterKey, rehearsalLetters(rehearsalNumber)), scale,
                    highlight)) {
    return;
  }
  // Rehearsal letters are always framed.
  drawHub.setPaintMode(1);
  // The frame uses the bounds that drawAttached sets as its last step.
  drawHub.drawRect(letterPart.bounds.x1, letterPart.bounds.y1, letterPart.bounds.x2, letterPart.bounds.y2);
}

bool ElementGroup::drawAttached(GraphicsHub& drawHub, ElementPainter& target, Placement placement, float x,
                                float anchor, TextView substitutionText, float scale, bool highlight) {
  // Read before measuring, which may change it. The text below uses both values to keep its lower
  // edge: if the height grows from 20 to 26 at anchor 300, the text starts at 294 and still ends
  // at 320.
  const float bottomBefore = target.bottomExtent;
  target.measure(drawHub, scale, 0.0f, 0, 0, substitutionText);

  float textX = x + target.naturalWidth * target.scaleX;
  if (placement == Placement::kAbove || placement == Placement::kBelow || placement == Placement::kExtra) {
    // Centres the text on x - width / 2, the middle of a bar line that ends at x. With x 100,
    // width 10 and a text 30 wide, it runs from 80 to 110. Numbers and letters start at x instead.
    textX = x - (width + target.mainWidth + target.rightWidth) / 2.0f + target.naturalWidth * target.scaleX;
  }
  const float lift = target.naturalHeight() * target.scaleY;
  float textY = anchor - target.bottomExtent + lift;
  if (placement == Placement::kBelow) textY = anchor + bottomBefore - target.bottomExtent + lift;
  if (placement == Placement::kNumber || placement == Placement::kLetter) {
    // Half a height stays free under the label: at anchor 100 a label 20 high runs from 70 to 90.
    textY = anchor - kLabelLift * target.bottomExtent + lift;
  }

  drawHub.setPaintMode(0);
  target.setMarkDrawing(drawHub, {.scale = target.scale,
                                  .x = textX,
                                  .y = textY,
                                  .flag = highlight,
                                  .strokeWidth = drawHub.strokeWidth(),
                                  .terminated = true});
  // Only a number can be hidden this way, so the other placements always return true. The bounds
  // are not set for a hidden number.
  if (placement == Placement::kNumber &&
      (target.glyphText() == texts::kGroupNumberHiddenText ||
       target.glyphText().find(texts::kGroupNumberHideMarker) != Text::npos)) {
    return false;
  }

  if (highlight && target.glyphText() == texts::kPlaceholderText) {
    // A placeholder shows as a grey box where hidden things are shown.
    drawHub.setPaintMode(1);
    const ArgbColor saved = drawHub.getColor();
    drawHub.setColorAlpha(kPlaceholderColor, kOpaque);
    drawHub.drawRect(target.bounds.x1, target.bounds.y1, target.bounds.x2, target.bounds.y2);
    drawHub.setColorAlpha(saved, kOpaque);
  } else {
    target.drawGlyph(drawHub, textX, textY, 0.0f, highlight, false);
  }
  // Set for a placeholder as well, since parts placed later take their anchor from these bounds.
  target.bounds.set(textX, textY, textX + target.mainWidth + target.rightWidth, textY + target.bottomExtent);
  return true;
}

}  // namespace vexnor
