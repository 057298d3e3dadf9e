// The lines of a text block: runs of tag text, and segments that start with a
// dollar sign and a three-character code (signs text, stacked fractions,
// value marks) and run to the next dollar sign.
#include <algorithm>

#include "foundation/common_util.h"
#include "foundation/text_helpers.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "layout/layout_texts.h"
#include "layout/text_block.h"

namespace vexnor {

namespace {

// These numbers are positions in kSegmentCodes plus one, as segmentKind returns them, so the
// table's order and these constants must change together.
constexpr int kSignsKind = 1;
constexpr int kFractionsKind = 2;
constexpr int kValueMarksKind = 3;

// The hint of a block whose placeholders are all unfilled: their names, greyed on the screen.
constexpr ArgbColor kHintColor = 0x999999;

// Where a segment's characters start: after the dollar sign and the code.
constexpr std::size_t kSegmentHeadLength = 1 + texts::kSegmentCodeLength;

// Both helpers measure in whatever font is selected on the target at that moment, so the font has
// to be chosen before the call.
float heightOf(const GraphicsHub& target) { return static_cast<float>(target.getFontHeight()); }
float widthOf(const GraphicsHub& target, TextView text) {
  return static_cast<float>(target.getTextWidth(text));
}

bool isBlankLine(TextView line) {
  // An empty line counts as blank too, as all_of holds for an empty range.
  return std::all_of(line.begin(), line.end(), [](char16_t c) { return c <= u' '; });
}

// One character of a value-marks segment: the text to draw and whether it is
// drawn in the symbol font; `consumed` is how many characters it stands for.
struct ValueMark {
  // May be a view into the line being read, so it must not outlive that line.
  TextView text;
  bool symbolFont = false;
  std::size_t consumed = 1;
};

ValueMark valueMarkAt(TextView chars, std::size_t i, std::size_t end) {
  // Bounded by the segment's end, so a character of the following segment cannot turn a digit into
  // a note value.
  const auto equalsAt = [&](std::size_t j) { return j < end && chars[j] == texts::kValueMarkEquals; };
  const char16_t c = chars[i];
  if (c == texts::kValueMarkEquals) return {chars.substr(i, 1), true, 1};
  // A digit becomes a note value only directly before an equals mark: in "8=" the 8 gives the
  // eighth, and the mark itself is returned by the next call.
  if (equalsAt(i + 1)) {
    if (c == u'2') return {texts::kValueMarkHalf, true, 1};
    if (c == u'4') return {texts::kValueMarkQuarter, true, 1};
    if (c == u'8') return {texts::kValueMarkEighth, true, 1};
  }
  // In "16=" the sixteenth stands for two characters, so the caller steps over the 6 as well. In
  // "18=" the 1 stays plain text and the 8 becomes an eighth.
  if (c == u'1' && i + 1 < end && chars[i + 1] == u'6' && equalsAt(i + 2)) {
    return {texts::kValueMarkSixteenth, true, 2};
  }
  return {chars.substr(i, 1), false, 1};
}

// A stacked fraction being collected.
struct Fraction {
  Text numerator;
  Text denominator;
  bool inDenominator = false;

  void add(char16_t c) {
    // The slash only switches sides and is not stored: "3/4" leaves "3" above and "4" below.
    if (c == texts::kFractionSlash) {
      inDenominator = true;
    } else {
      (inDenominator ? denominator : numerator).push_back(c);
    }
  }
  // Also resets inDenominator, so that the next fraction starts with its numerator again.
  void clear() { *this = Fraction(); }
};

}  // namespace

// Measuring and drawing both select the font here, so widths taken on the hub fit the size used on
// another target.
void TextBlock::selectBlockFont(GraphicsHub& target) const {
  target.setTextFont(fontSpec);
  target.setFontSize(fontSize * scale);
}

int TextBlock::segmentKind(TextView chars, std::size_t position) {
  if (position >= chars.size() || chars[position] != texts::kSegmentStart) return 0;
  // A dollar sign too near the end for a full code is ordinary text. The subtraction cannot wrap,
  // because position was checked against the size above.
  if (chars.size() - position - 1 < static_cast<std::size_t>(texts::kSegmentCodeLength)) return 0;
  const TextView code = chars.substr(position + 1, texts::kSegmentCodeLength);
  for (std::size_t k = 0; k < std::size(texts::kSegmentCodes); ++k) {
    if (code == texts::kSegmentCodes[k]) return static_cast<int>(k) + 1;
  }
  return 0;
}

std::size_t TextBlock::nextSegmentEnd(TextView chars, std::size_t from) {
  // A dollar sign ends the segment even when no code follows it. Starting right at the end of the
  // line is valid and gives an empty segment.
  const std::size_t found = chars.find(texts::kSegmentStart, from);
  return found == TextView::npos ? chars.size() : found;
}

// ---- Layout ----------------------------------------------------------------

TextBlock::Extent TextBlock::layoutLines(std::span<const Text> lines, std::vector<float>& heightsOut) {
  // Cleared before the hub check, so without a hub no old heights remain and drawLines falls back
  // to the font height.
  heightsOut.clear();
  Extent block;
  if (hub == nullptr) return block;
  GraphicsHub& target = *hub;
  for (const Text& line : lines) {
    selectBlockFont(target);
    // The block font's height is the minimum for a line, blank lines included. The block height
    // therefore already holds the room that drawLines spreads between the text lines.
    float lineHeight = heightOf(target);
    float lineWidth = 0.0f;
    Text run;
    const TextView chars(line);
    std::size_t i = 0;
    while (i < chars.size()) {
      const int kind = segmentKind(chars, i);
      if (kind == 0) {
        run.push_back(chars[i++]);
        continue;
      }
      // The pending run has to be measured before the segment's helper changes the font.
      if (!run.empty()) {
        lineWidth = lineWidth + static_cast<float>(target.measureTagText(run));
        run.clear();
      }
      const std::size_t start = i + kSegmentHeadLength;
      const std::size_t end = nextSegmentEnd(chars, start);
      // Runs after the segment are measured in the font they are drawn in.
      const Text spec = target.getFontSpec();
      Extent segment;
      if (kind == kSignsKind) {
        segment = measureSigns(chars, start, end);
      } else if (kind == kFractionsKind) {
        segment = measureFractions(chars, start, end);
      } else {
        segment = measureValueMarks(chars, start, end);
      }
      target.setFont(spec);
      lineWidth = lineWidth + segment.width;
      lineHeight = std::max(lineHeight, segment.height);
      // Continues at the closing dollar sign, which may itself open the next segment. The end lies
      // beyond i, so the loop moves forward.
      i = end;
    }
    if (!run.empty()) lineWidth = lineWidth + static_cast<float>(target.measureTagText(run));
    heightsOut.push_back(lineHeight);
    block.width = std::max(block.width, lineWidth);
    block.height = block.height + lineHeight;
  }
  return block;
}

TextBlock::Extent TextBlock::measureSigns(TextView chars, std::size_t start, std::size_t end) {
  Extent extent;
  // Needs a hub; layoutLines has checked it. The height stays 0, so a signs segment does not raise
  // its line, and the font is left changed for the caller to restore.
  for (std::size_t i = start; i < end; ++i) {
    const bool equals = chars[i] == texts::kValueMarkEquals;
    hub->setFont(equals ? texts::kFontSymbol : texts::kFontPlainText);
    extent.width = extent.width + widthOf(*hub, chars.substr(i, 1));
  }
  return extent;
}

TextBlock::Extent TextBlock::measureFractions(TextView chars, std::size_t start, std::size_t end) {
  GraphicsHub& target = *hub;
  target.setFont(texts::kFontSymbol);
  Extent extent;
  Fraction fraction;
  const auto addFraction = [&] {
    // The two parts share one column as wide as the wider one: widths of 8 and 16 add 16, not 24.
    extent.width =
        extent.width + std::max(widthOf(target, fraction.numerator), widthOf(target, fraction.denominator));
    fraction.clear();
  };
  for (std::size_t i = start; i < end; ++i) {
    if (chars[i] == texts::kFractionEnd) {
      addFraction();
      extent.width = extent.width + widthOf(target, texts::kBlankText);
    } else {
      fraction.add(chars[i]);
    }
  }
  // The last fraction needs no end mark, so what is still collected is added here.
  addFraction();
  // Numerator and denominator stand one above the other, hence two symbol font heights.
  extent.height = 2.0f * heightOf(target);
  return extent;
}

TextBlock::Extent TextBlock::measureValueMarks(TextView chars, std::size_t start, std::size_t end) {
  Extent extent;
  if (hub == nullptr) return extent;
  GraphicsHub& target = *hub;
  for (std::size_t i = start; i < end;) {
    // The previous mark may have left the symbol font selected, so the block font is chosen again
    // before the next one.
    selectBlockFont(target);
    const ValueMark mark = valueMarkAt(chars, i, end);
    if (mark.symbolFont) target.setFont(texts::kFontSymbol);
    extent.width = extent.width + widthOf(target, mark.text);
    i += mark.consumed;
  }
  extent.height = heightOf(target);
  return extent;
}

// ---- Drawing ---------------------------------------------------------------

float TextBlock::drawContent(GraphicsHub& target, float atX, float atY, bool drawFrame) {
  // Filled texts, and templates without placeholders, are drawn in the target's current colour on
  // any kind of target.
  if (!onlyUnfilledPlaceholders) return drawLines(target, atX, atY, drawFrame);
  // Exported and printed pages carry no hint; the block keeps its place on them, so that
  // they break and space as the screen shows.
  if (target.targetType() != GraphicsHub::kScreenTarget) return placeBox(atX, atY);
  // Kept so that the hint's grey does not carry over to what is drawn next; the alpha is handed
  // back along with the colour.
  const ArgbColor ink = target.getColor();
  target.setColor(kHintColor);
  const float bottom = drawLines(target, atX, atY, drawFrame);
  target.setColorAlpha(ink, argb::alpha(ink));
  return bottom;
}

float TextBlock::placeBox(float atX, float atY) {
  // Only free blocks move their box here. For an anchored block the box is left alone, and the
  // returned bottom is the one it already held.
  if (anchorId <= 0) {
    // The drawn area; the set mark stays as it is (hit tests skip set boxes).
    box.x1 = atX;
    box.y1 = atY;
    box.x2 = atX + width;
    box.y2 = atY + height;
  }
  return box.y2;
}

float TextBlock::drawLines(GraphicsHub& target, float atX, float atY, bool drawFrame) {
  selectBlockFont(target);
  target.setPaintMode(0);
  const float fh0 = heightOf(target);

  const std::vector<Text> lines = TextHelpers::split(mainText, texts::kBlockLineSeparator);
  const auto textLines = static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](const Text& line) { return !isBlankLine(line); }));
  const auto blankLines = static_cast<int>(lines.size()) - textLines;
  // The blank lines' height is spread between the text lines.
  const float extra = fh0 * static_cast<float>(blankLines);
  // With a font height of 20, three text lines and two blank ones, 40 units are shared by two gaps
  // of 20. With a single text line there is nothing to separate, and the gap moves nothing that is
  // drawn.
  const float gap = textLines >= 2 ? extra / static_cast<float>(textLines - 1) : extra;

  bool visible = false;
  float top = atY;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const TextView chars(lines[index]);
    if (isBlankLine(chars)) continue;
    // Heights are indexed by the line's place among all lines, so the skipped blank lines must
    // still be counted.
    const float lineHeight = index < lineHeights.size() ? lineHeights[index] : fh0;
    float cx = atX;
    const float baseline = top + fh0;
    Text run;
    // Draws the collected run in the current font and, when a segment follows, moves cx past it.
    // The last run of a line needs no advance, since cx starts afresh on the next line.
    const auto flushRun = [&](bool advance) {
      if (run.empty()) return;
      const float m = static_cast<float>(target.measureTagText(run));
      target.drawTagTextSpread(run, cx, baseline, width, m);
      if (advance) cx = cx + m;
      run.clear();
    };
    std::size_t i = 0;
    while (i < chars.size()) {
      const int kind = segmentKind(chars, i);
      if (kind == 0) {
        // Anything but a space marks the block as showing something, which decides about the frame
        // below.
        if (chars[i] != u' ') visible = true;
        run.push_back(chars[i++]);
        continue;
      }
      // The text before the segment goes out first, while its font is still selected and so that
      // the segment starts at the right x.
      flushRun(true);
      const Text spec = target.getFontSpec();
      const std::size_t start = i + kSegmentHeadLength;
      const std::size_t end = nextSegmentEnd(chars, start);
      if (end - start > 1) {
        visible = true;
        if (kind == kSignsKind) {
          cx = drawSigns(target, chars, start, end, lineHeight, top, cx);
        } else if (kind == kFractionsKind) {
          cx = drawFractions(target, chars, start, end, lineHeight, top, cx);
        } else {
          cx = drawValueMarks(target, chars, start, end, lineHeight, top, cx);
        }
      }
      // Text after the segment continues in the font that was active before it.
      target.setFont(spec);
      i = end;
    }
    flushRun(false);
    top = top + lineHeight + gap;
  }

  // Comes before the frame, which is drawn along the box's edges.
  placeBox(atX, atY);
  if (!visible && drawFrame) {
    target.setPaintMode(1);
    target.drawRect(box.x1, box.y1, box.x2, box.y2);
  }
  return box.y2;
}

float TextBlock::drawSigns(GraphicsHub& target, TextView chars, std::size_t start, std::size_t end,
                           float lineHeight, float lineTop, float atX) const {
  target.setFont(texts::kFontPlainText);
  const float fh1 = heightOf(target);
  // Centres the signs in the line: with a line top of 100, a line height of 40 and a font height
  // of 20, the top is 110 and the baseline 130. A sharp or flat is raised by 6, to 124.
  const float top1 = lineTop + (lineHeight - fh1) / 2.0f;
  float cx = atX;
  for (std::size_t i = start; i < end; ++i) {
    // Chosen again for each character, because an equals mark switches to the symbol font.
    target.setFont(texts::kFontPlainText);
    TextView text = chars.substr(i, 1);
    float raise = 0.0f;
    if (chars[i] == texts::kSignsSharpMark) {
      text = texts::kSharpText;
      raise = 0.3f * fh1;
    } else if (chars[i] == texts::kSignsFlatMark) {
      text = texts::kFlatText;
      raise = 0.3f * fh1;
    } else if (chars[i] == texts::kValueMarkEquals) {
      target.setFont(texts::kFontSymbol);
    }
    target.drawText(text, cx, top1 + fh1 - raise);
    // Advances by the text really drawn, which for a sharp or flat mark is its replacement and not
    // the character in the line.
    cx = cx + widthOf(target, text);
  }
  return cx;
}

float TextBlock::drawFractions(GraphicsHub& target, TextView chars, std::size_t start, std::size_t end,
                               float lineHeight, float lineTop, float atX) const {
  target.setFont(texts::kFontSymbol);
  const float fhS = heightOf(target);
  const float uiScale = appState != nullptr ? static_cast<float>(appState->uiScaleBase) : 240.0f;
  // The bar's thickness follows the interface scale: 240, also the value without an application
  // state, gives 1.5, and 480 gives 3.
  const float d = uiScale * 1.5f / 240.0f;
  target.setStrokeWidth(d);
  // The bar lies between two stacked rows that are centred together: line top 100, line height 50
  // and font height 20 put it at 125.
  const float mid = lineTop + (lineHeight - 2.0f * fhS) / 2.0f + fhS;
  float cx = atX;
  Fraction fraction;
  const auto drawFraction = [&] {
    // After a closing end mark the final call finds nothing collected; this test keeps it from
    // drawing a bar of no width.
    if (!fraction.numerator.empty()) {
      const float wn = widthOf(target, fraction.numerator);
      const float wd = widthOf(target, fraction.denominator);
      const float m = std::max(wn, wd);
      // The narrower part is centred over or under the wider one: widths of 8 and 16 shift the
      // numerator by 4. Its baseline sits one bar thickness above the bar.
      target.drawText(fraction.numerator, cx + (m - wn) / 2.0f, mid - d);
      target.drawText(fraction.denominator, cx + (m - wd) / 2.0f, mid + fhS + d / 2.0f);
      target.drawLine(cx, mid, cx + m, mid);
      cx = cx + m;
    }
    fraction.clear();
  };
  for (std::size_t i = start; i < end; ++i) {
    if (chars[i] == texts::kFractionEnd) {
      drawFraction();
      // The same blank is added in measureFractions, so the drawn advance agrees with the measured
      // width.
      cx = cx + widthOf(target, texts::kBlankText);
    } else {
      fraction.add(chars[i]);
    }
  }
  drawFraction();
  return cx;
}

float TextBlock::drawValueMarks(GraphicsHub& target, TextView chars, std::size_t start, std::size_t end,
                                float lineHeight, float lineTop, float atX) {
  // Taken from the font selected on entry, before the loop changes it, so that all marks share one
  // baseline. Line top 100, line height 30 and font height 20 give 125.
  const float fhC = heightOf(target);
  const float baseline = lineTop + (lineHeight - fhC) / 2.0f + fhC;
  float cx = atX;
  for (std::size_t i = start; i < end;) {
    selectBlockFont(target);
    const ValueMark mark = valueMarkAt(chars, i, end);
    if (mark.symbolFont) target.setFont(texts::kFontSymbol);
    target.drawText(mark.text, cx, baseline);
    // Measured while the mark's own font is still selected; the next pass switches back to the
    // block font.
    cx = cx + widthOf(target, mark.text);
    i += mark.consumed;
  }
  return cx;
}

}  // namespace vexnor
