// Drawing note parts: a note name with its pieces, count bar, augmentation
// and octave dots, accidental and link texts; a placeholder note; the strike
// line; and the left edges of a note's link areas.
#include <algorithm>
#include <bit>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "graphics/unit_drawing.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/document_settings.h"
#include "model/item_record.h"

namespace vexnor {

namespace {

// Placeholder notes show in this grey (at the state's alpha) where hidden
// things are shown; the dots of group-member rows in the lighter one.
constexpr ArgbColor kHiddenGrey = argb::make(255, 136, 136, 136);
constexpr ArgbColor kMemberDotGrey = argb::make(255, 204, 204, 204);

// The small-note rows draw their names larger; zero-duration notes of the
// special rows smaller.
constexpr float kSmallRowNameScale = 1.2f;
constexpr float kZeroDurationScale = 0.7f;
// The staff-symbol font of a staff row's accidental, in note sizes.
constexpr float kStaffAccidentalScale = 4.4f;
// Augmentation dots: the dot diameter in size-36 units of the size unit.
constexpr float kDotDiameter = 0.62f;
// Octave dots sit at 0.6 of a wide name's width, else at its middle.
constexpr float kWideNameDotPlace = 0.6f;
constexpr float kNameDotPlace = 0.5f;
// Link lists before and after the main text are drawn smaller.
constexpr float kSideLinkSize = 0.7f;
constexpr float kOwnLinkSize = 1.0f;
// The placement codes of the four link lists.
constexpr int kLinks0Mode = 0;
constexpr int kLinks1Mode = 1;
constexpr int kLinks2Mode = 3;
constexpr int kLinks3Mode = 4;

bool contains(TextView text, TextView part) { return text.find(part) != TextView::npos; }

// Row -3 is left out on purpose of the test: it is a special row when measuring, but its names are
// not enlarged here.
bool isSmallNoteRow(int rowType) { return rowType == -1 || rowType == -2; }

float fontHeightOf(const GraphicsHub& hub) { return static_cast<float>(hub.getFontHeight()); }

// The colour as it was, alpha included.
void restoreColor(GraphicsHub& hub, ArgbColor color) { hub.setColorAlpha(color, argb::alpha(color)); }

}  // namespace

// ---- Note parts ----------------------------------------------------------------

bool ElementPainter::isPlaceholderName() const {
  return nameText == texts::kPlaceholderText || nameText == texts::kSecondPlaceholderText;
}

// Entry point for one note: it records the inputs for replay, then picks the placeholder or the
// named drawing by nameText, not by the glyph text.
void ElementPainter::drawNotePart(GraphicsHub& drawHub, const NoteDrawing& note) {
  // Floats are stored as their bit patterns, so a replay gets back exactly the same value with no
  // rounding.
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  const auto word = [](int value) { return static_cast<std::uint32_t>(value); };
  // Only the screen's drawings are replayed (selection and drag); an export's would only take memory.
  if (drawHub.targetType() == GraphicsHub::kScreenTarget) {
    lastDrawing().setNote({bits(scale), bits(note.x), bits(note.y), bits(note.nextX), word(note.dotCount),
                           bits(note.dotWidth), bits(note.columnWidth), word(note.showHidden ? 1 : 0),
                           word(note.rowType), word(note.rowKind), word(note.valueCode),
                           word(note.zeroDuration ? 1 : 0), bits(drawHub.strokeWidth()), word(note.lineMode),
                           bits(note.rightEdge), bits(note.leftEdge)});
  }
  if (isPlaceholderName()) {
    drawPlaceholderNote(drawHub, note);
  } else {
    drawNoteName(drawHub, note, false);
  }
}

// Creates the record on first use. Readers that must not allocate test rare_ themselves, as
// drawKey does.
LastDrawing& ElementPainter::lastDrawing() {
  std::unique_ptr<LastDrawing>& drawing = rare().lastDrawing;
  if (drawing == nullptr) drawing = std::make_unique<LastDrawing>();
  return *drawing;
}

Text ElementPainter::drawKey() const {
  return rare_ != nullptr && rare_->lastDrawing != nullptr ? rare_->lastDrawing->keyText() : Text();
}

// An empty key drops the record instead of storing an empty one, so drawKey returns an empty text
// afterwards.
void ElementPainter::setDrawKey(Text key) {
  if (key.empty()) {
    if (rare_ != nullptr) rare_->lastDrawing.reset();
  } else {
    lastDrawing().setText(std::move(key));
  }
}

void ElementPainter::setMarkDrawing(const GraphicsHub& drawHub, const LastDrawing::Mark& mark) {
  if (drawHub.targetType() == GraphicsHub::kScreenTarget) lastDrawing().setMark(mark);
}

// Draws the placeholder as a vertical bar or as a glyph from the special font. With showHidden the
// colour turns grey and the bounds are drawn first.
void ElementPainter::drawPlaceholderNote(GraphicsHub& drawHub, const NoteDrawing& note) {
  const ArgbColor kept = drawHub.getColor();
  if (note.showHidden) {
    drawHub.setPaintMode(1);
    drawHub.setColorAlpha(kHiddenGrey, appState != nullptr ? appState->alpha.load() : 255);
    bounds.drawOffset(drawHub, 0.0f, 0.0f);
  }
  if (glyphText() == texts::kPlaceholderBarText) {
    const float s = drawHub.strokeWidth();
    // Shifted left by half a stroke from the middle of the main width: x 100, main width 20 and
    // stroke 2 give 109.
    const float lineX = (note.x + mainWidth / 2.0f) - s / 2.0f;
    drawHub.drawLine(lineX, note.y, lineX, note.y + bottomExtent);
  } else {
    TextView shown = glyphText();
    // The two tables are parallel, so entry i of one must belong to entry i of the other. The
    // comparison uses the glyph text, not the text already replaced, so replacements do not chain.
    for (std::size_t i = 0; i < std::size(texts::kReplacedGlyphTexts); ++i) {
      if (glyphText() == texts::kReplacedGlyphTexts[i]) shown = texts::kReplacementGlyphTexts[i];
    }
    // A replacement may be empty, and then nothing is drawn.
    if (!shown.empty()) {
      drawHub.setFont(texts::kSpecialGlyphFontSpec);
      drawHub.setFontSize(size * scale);
      drawPieceText(drawHub, shown, note.x, note.y + topExtent, note.nextX, note.showHidden);
    }
  }
  drawHub.setColorAlpha(kept, 255);
}

// Sets font and size, adjusts the top for scaled rows, then draws the parts from the same
// baseline. rightWidth is changed while this runs, so an early return added in between would leave
// the part too narrow.
void ElementPainter::drawNoteName(GraphicsHub& drawHub, const NoteDrawing& note, bool skipLinks) {
  const float stroke = drawHub.strokeWidth();
  float n = size * scale;
  drawHub.setFont(fontSpec);
  drawHub.setFontSize(n);
  float top = note.y;
  if (isSmallNoteRow(note.rowType)) {
    const float before = fontHeightOf(drawHub);
    // Only the hub's size grows; n stays, so dots and accidental keep the normal size. Half the
    // height gained is added to the top.
    drawHub.setFontSize(kSmallRowNameScale * n);
    top = top + (fontHeightOf(drawHub) - before) / 2.0f;
  }
  if (note.rowType < 0 && note.zeroDuration) {
    const float before = fontHeightOf(drawHub);
    // Here n itself shrinks, so dots and accidental shrink too. In a small-note row this replaces
    // the enlargement rather than multiplying it: with heights 20 normal, 24 enlarged and 14
    // reduced, the top moves down 2 and up 5, so 3 up in all.
    n = kZeroDurationScale * n;
    drawHub.setFontSize(n);
    top = top - (before - fontHeightOf(drawHub)) / 2.0f;
  }
  const float dotSize = CommonUtil::scaleBySize(zoomUnit(), n, kDotDiameter);
  // The dots take their room out of the right-hand part while the note is drawn.
  const float keptRightWidth = rightWidth;
  rightWidth = rightWidth - note.dotWidth;

  // Parts of other kinds draw no name, dots or accidental here, only their link texts.
  if (isKindGroupB()) {
    const float baseline = top + topExtent;
    if (countValue() > 0) drawCountBar(drawHub, note.rowType, note.x, baseline);
    drawMainGlyph(drawHub, note, top, baseline, stroke);
    drawAugmentationDots(drawHub, note, baseline, dotSize);
    drawAccidental(drawHub, note, baseline, n);
    drawOctaveDots(drawHub, note.x, baseline, n);
  }
  if (!skipLinks) {
    drawLinkTexts(drawHub, note, top, note.showHidden);
    // The count bar leaves its own line width on the hub, so the width read at the start is put
    // back.
    drawHub.setStrokeWidth(stroke);
  }
  rightWidth = keptRightWidth;
}

// Negative value codes that pass the first test get a centred frame glyph if a special row's text
// holds the frame marker, and otherwise the glyph inside an oval.
void ElementPainter::drawMainGlyph(GraphicsHub& drawHub, const NoteDrawing& note, float top, float baseline,
                                   float stroke) {
  // Short values, the whole-bar default, line mode and the rows that show
  // long values otherwise draw the glyph as it is.
  if (note.valueCode >= 0 || note.valueCode == -10 || note.lineMode != 0 || note.rowType == -3 ||
      ItemRecord::isTypeOneOrThree(note.rowType)) {
    drawPieceText(drawHub, glyphText(), note.x, baseline, note.nextX, note.showHidden);
    return;
  }
  // The oval and the centring cover left, main and right widths together, with the dots' room
  // already taken off rightWidth by drawNoteName.
  const float left = note.x - leftWidth;
  const float width = rightWidth + mainWidth;
  const auto drawCentred = [&](TextView text) {
    // Measured when drawn, since the text may differ from the one measured for layout. With left
    // 100, width 40 and a text 30 wide it starts at 105.
    const float textWidth = static_cast<float>(drawHub.measureTagText(text));
    drawHub.drawTagText(text, left + (width - textWidth) / 2.0f, baseline, 1.0f, 1.0f);
  };
  const TextView named = kind == 3 ? TextView(glyphText()) : TextView(nameText);
  if (note.rowType < 0 && contains(named, texts::kFrameMarker)) {
    // The first marker found decides. A text with the frame marker but neither special one is
    // drawn as it is, without an oval.
    if (contains(named, texts::kFrameGlyphMarker)) {
      drawCentred(texts::kFrameGlyph);
    } else if (contains(named, texts::kSecondFrameGlyphMarker)) {
      drawCentred(texts::kSecondFrameGlyph);
    } else {
      drawCentred(glyphText());
    }
    return;
  }
  drawHub.setStrokeWidth(2.0f * stroke);
  drawHub.setPaintMode(1);
  drawHub.drawOval(left, top, left + width, top + bottomExtent);
  drawHub.setStrokeWidth(stroke);
  drawHub.setPaintMode(0);
  drawCentred(glyphText());
  if (kind == 3 && note.rowType == 0 && note.valueCode == -1) {
    // Two strokes below the oval: top 50, bottom extent 30 and stroke 1 give 82. The stroke is
    // back to its single width by now.
    const float lineY = (top + bottomExtent) + 2.0f * stroke;
    drawHub.drawLine(left, lineY, left + width, lineY);
  }
}

// Places the dots after the right-hand part. The width test is written as not greater than zero,
// so a NaN width draws nothing either.
void ElementPainter::drawAugmentationDots(GraphicsHub& drawHub, const NoteDrawing& note, float baseline,
                                          float dotSize) {
  // No count to share the room among draws no dot.
  if (!(note.dotWidth > 0.0f) || note.dotCount <= 0 || !(note.rowType < 1 || note.showHidden)) return;
  // The room of one dot, scaled by the size ratio: width 24 for 2 dots at ratio 0.5 gives 6.
  const float p = (note.dotWidth / static_cast<float>(note.dotCount)) * sizeRatio();
  // In the staff row the dot size serves as the radius, so those dots are twice as wide as the
  // others.
  const float radius = note.rowType == -3 ? dotSize : dotSize / 2.0f;
  const bool memberRow = ItemRecord::isTypeOneOrThree(note.rowType);
  if (!memberRow && note.rowType < 0 && contains(glyphText(), texts::kDotlessMarker)) return;

  float first = 0.0f;
  float centreY = baseline - 0.6f * p;
  const ArgbColor kept = drawHub.getColor();
  if (memberRow) {
    drawHub.setColor(kMemberDotGrey);
  } else {
    first = 0.3f * p;
    float lift = 0.0f;
    if (note.rowType == -3) {
      first = first + ((note.leftEdge - note.x) + p / 2.0f);
      // Together with the 0.4 below, a room of 10 puts the staff row's dots 10 above the baseline
      // on side 1 and 2 above it otherwise; other non-member rows get 4.
      lift = spanSide() == 1 ? -0.6f * p : 0.2f * p;
    }
    centreY = (baseline + lift) - 0.4f * p;
  }
  // rightWidth excludes the dots' room at this point, so the dots start where that room begins.
  const float start = ((note.x + mainWidth) + rightWidth) + first;
  // Centres are half a room apart: a room of 6 gives offsets 0, 3 and 6. The count is capped, but
  // the room was shared among the full count.
  for (int i = 0; i < std::min(note.dotCount, kMostDots); ++i) {
    drawHub.drawCircle(start + (static_cast<float>(i) * p) / 2.0f, centreY, radius);
  }
  if (memberRow) restoreColor(drawHub, kept);
}

void ElementPainter::drawAccidental(GraphicsHub& drawHub, const NoteDrawing& note, float baseline,
                                    float fontSize) {
  // Keeps the table index below within 0 to 2; other codes draw nothing.
  if (accidentalShown < 1 || accidentalShown > 3) return;
  const std::size_t glyph = static_cast<std::size_t>(accidentalShown - 1);
  if (note.rowType == 0) {
    drawHub.pushFont(texts::kNoteSymbolFontSpec, fontSize);
    const float ratio = sizeRatio();
    // The cubed ratio makes the lift fall quickly for small notes: with font height 40 it is 12 at
    // ratio 1 but 1.5 at ratio 0.5.
    const float lift = ((ratio * ratio) * ratio) * 0.3f * fontHeight;
    drawHub.drawText(texts::kAccidentalGlyphs[glyph], note.x - accidentalWidth, baseline - lift);
    drawHub.popFont();
  } else if (note.rowType == -3) {
    drawHub.pushFont(texts::kStaffSymbolFontSpec, kStaffAccidentalScale * fontSize);
    // The scale has to match the one used when accidentalWidth was measured for this row, or the
    // sign would not fit its column.
    drawHub.drawText(texts::kStaffAccidentalGlyphs[glyph], note.rightEdge - accidentalWidth,
                     baseline + kStaffAccidentalScale * fontHeight);
    drawHub.popFont();
  }
}

// The sign of level gives the side: negative draws below the baseline, positive above the text,
// zero nothing.
void ElementPainter::drawOctaveDots(GraphicsHub& drawHub, float x, float baseline, float fontSize) {
  const float zoom = zoomUnit();
  const float place = contains(nameText, texts::kWideNameText) ? kWideNameDotPlace : kNameDotPlace;
  const float centreX = x + mainWidth * place;
  const float gap = CommonUtil::gapWidth(zoom, fontSize);
  const int dots = std::clamp(level, -kMostDots, kMostDots);
  if (dots < 0) {
    // Downwards from a gap below the baseline, each dot below its position.
    float at = baseline + gap;
    // Each call returns the advance to the next dot, so the spacing comes from the drawing
    // routine.
    for (int i = 0; i < -dots; ++i) at = at + UnitDrawing::drawDotRight(zoom, drawHub, centreX, at, fontSize);
  } else if (dots > 0) {
    // Upwards from a gap above the text, each dot above its position.
    float at = (baseline - fontHeight) - gap;
    for (int i = 0; i < dots; ++i) at = at - UnitDrawing::drawDotLeft(zoom, drawHub, centreX, at, fontSize);
  }
}

void ElementPainter::drawLinkTexts(GraphicsHub& drawHub, const NoteDrawing& note, float top, bool highlight) {
  // The column is centred on the main glyph: x 100, main width 20 and column width 60 give 80.
  const float columnLeft = (note.x + mainWidth / 2.0f) - note.columnWidth / 2.0f;
  const float textTop = (top + topExtent) - fontHeight;
  // Adding dotWidth here offsets what drawNoteName took from rightWidth, so list 3 starts after
  // the full right part.
  const float right = (columnLeft + note.columnWidth) + note.dotWidth;
  if (!hasLinkLists()) return;  // empty lists draw nothing
  editLinks(2).drawBetween(drawHub, kOwnLinkSize, scale, fontHeight, links2Left(0.0f) + columnLeft, textTop,
                           kLinks2Mode, highlight);
  editLinks(3).drawBetween(drawHub, kOwnLinkSize, scale, fontHeight, (right + rightWidth) + extraAdvance(),
                           textTop, kLinks3Mode, highlight);
  // Lists 0 and 1 are raised by their own height so that they end at the top of the text. List 1
  // leaves out rightWidth and so may lie above the right part.
  editLinks(0).drawBetween(drawHub, kSideLinkSize, scale, fontHeight, links0Left(0.0f) + columnLeft,
                           textTop - links(0).totalHeight, kLinks0Mode, highlight);
  editLinks(1).drawBetween(drawHub, kSideLinkSize, scale, fontHeight, right + extraAdvance(),
                           textTop - links(1).totalHeight, kLinks1Mode, highlight);
}

// ---- Piece texts ---------------------------------------------------------------

int ElementPainter::dashCentring() const {
  // Without document settings the dash is centred, as with the value 1.
  if (appState == nullptr || appState->documentSettings == nullptr) return 1;
  return appState->documentSettings->value20;
}

float ElementPainter::drawPieceText(GraphicsHub& drawHub, TextView text, float x, float y, float nextX,
                                    bool showHidden) {
  // Restored at the end, so a hidden part does not switch off drawing for the parts after it.
  const bool wasEnabled = drawHub.drawingEnabled();
  // A flagged part is either shown in paint mode 1 or run with drawing off; the steps below still
  // run, so the result is the same.
  if (drawFlag == 1) {
    if (showHidden) {
      drawHub.setPaintMode(1);
    } else {
      drawHub.setDrawingEnabled(false);
    }
  }
  spanDrawn = true;

  // A held note's trailing '-' is its extension dash.
  const GlyphPieces cut = cutGlyphText(text);
  const int count = cut.count;
  const Text left = cut.prefix + cut.leading;
  Text glyph = cut.main;
  Text right = cut.trailing + cut.suffix;
  if (count == 1 && wholeText == 0 && glyph.size() >= 2) {
    // The tail must be copied before the resize cuts it off: "abc" with trailing ")" becomes glyph
    // "a" and right text "bc)".
    right.insert(0, glyph, 1);
    glyph.resize(1);
  }
  float ratio = sizeRatio();
  // An alternative glyph is drawn at full size, and the texts on both sides of it then use that
  // ratio too.
  if (!altText().empty()) {
    glyph = altText();
    ratio = 1.0f;
  }
  const float w = static_cast<float>(drawHub.measureTagText(glyph));
  drawHub.drawTagText(left, x - leftWidth, y, ratio, ratio);
  // Centres the glyph over the measured main width: 30 wide over 20 at x 100 starts at 95. The
  // right text is part of the same string and shifts with it.
  drawHub.drawTagText(glyph + right, x - (w - mainWidth) / 2.0f, y, ratio, ratio);

  if (cut.dash) {
    const float after = (x + mainWidth) + rightWidth;
    float centring = 0.0f;
    if (dashCentring() == 1) {
      // With the next note at 160, this one ending at 100 and a dash 20 wide, the offset is 30 -
      // 12 = 18. A negative result is raised to zero so the dash never starts inside the note.
      centring = (nextX - after) / 2.0f - 0.6f * static_cast<float>(drawHub.getTextWidth(texts::kDashText));
    }
    drawHub.drawText(texts::kDashText, after + std::max(centring, 0.0f), y);
  }
  drawDecorations(drawHub, cut.decorations, x, y);
  drawHub.setDrawingEnabled(wasEnabled);
  return (w - mainWidth) / 2.0f;
}

void ElementPainter::drawDecorations(GraphicsHub& drawHub, std::span<const Text> decorations, float x,
                                     float y) {
  const float s = drawHub.strokeWidth();
  const float left = (x - leftWidth) - 3.0f * s;
  const float top = (y - bottomExtent) - 3.0f * s;
  const int keptMode = drawHub.paintMode();
  for (const Text& piece : decorations) {
    if (piece == texts::kRoundFramePiece) {
      drawHub.setPaintMode(1);
      // This call takes width and height while drawRect takes the opposite corner; both frames
      // enclose the same area, three strokes outside the part.
      drawHub.drawRoundRect(left, top, ((leftWidth + mainWidth) + rightWidth) + 6.0f * s,
                            bottomExtent + 6.0f * s, 0.4f * bottomExtent);
    } else if (piece == texts::kFramePiece) {
      drawHub.setPaintMode(1);
      drawHub.drawRect(left, top, ((x + mainWidth) + rightWidth) + 3.0f * s, y + 3.0f * s);
    }
  }
  drawHub.setPaintMode(keptMode);
}

// ---- Count bars and strike lines -----------------------------------------------

void ElementPainter::drawCountBar(GraphicsHub& drawHub, int rowType, float x, float y) {
  if (countValue() <= 0) return;
  drawHub.setPaintMode(0);
  const float w = scale * (appState != nullptr ? CommonUtil::hairLineWidth(*appState) : 1.0f);
  // Read before the count font is selected, because the bar's position depends on the note's own
  // font.
  const float t = fontHeightOf(drawHub);
  const float length = mainWidth - static_cast<float>(drawHub.getTextWidth(texts::kPlaceholderText));
  float middle = y - 0.5f * t;
  if (isSmallNoteRow(rowType)) middle = middle - 0.6f * t;

  // The bar is nine hair lines thick, so its centre lies 4.5 above the middle and its lower edge
  // falls on the middle.
  const float barTop = middle - 4.5f * w;
  drawHub.setStrokeWidth(9.0f * w);
  drawHub.drawLine(x, barTop, x + length, barTop);
  drawHub.setStrokeWidth(3.0f * w);
  drawHub.drawLine(x, middle - 18.0f * w, x, middle + 18.0f * w);
  drawHub.drawLine(x + length, middle - 18.0f * w, x + length, middle + 18.0f * w);

  const Text number = numbers::formatInt(countValue());
  drawHub.setFont(texts::kCountFontSpec);
  const float size = drawHub.getFontSize();
  const float placeholderWidth = static_cast<float>(drawHub.getTextWidth(texts::kPlaceholderText));
  const float height = fontHeightOf(drawHub);
  const float rise = rowType == -3 ? 6.0f * t : 0.0f;
  // A font with no placeholder width or no height gives nothing to fit by:
  // the size stays and no number is drawn. A bar of no length keeps the size.
  if (placeholderWidth > 0.0f && height > 0.0f) {
    // The tighter of two limits wins: length 60, size 20 and placeholder width 10 allow 120, while
    // a height limit of 27 and a font height of 25 allow 21.6, which is used.
    const float fitted = std::min((length * size) / placeholderWidth, ((27.0f * w) * size) / height);
    if (fitted > 0.0f && fitted != size) drawHub.setFontSize(fitted);
    if (drawHub.drawingEnabled()) {
      // Measured after the size is fitted, otherwise the number would be off centre.
      const float numberWidth = static_cast<float>(drawHub.getTextWidth(number));
      drawHub.drawText(number, x + (length - numberWidth) / 2.0f, barTop - rise);
    }
  }
  // The bounds cover the end ticks, and in the staff row reach up by the number's rise.
  bounds.set(x, (middle - 18.0f * w) - rise, x + length, middle + 18.0f * w);
  drawHub.setStrokeWidth(w);
}

void ElementPainter::drawStrikeLine(GraphicsHub& drawHub, float x) const {
  const float e = ((zoomUnit() * scale) * size) / 36.0f;
  const float height = bounds.y2 - bounds.y1;
  float lineY = bounds.centerY();
  // Side 0 puts the line a full height above the centre, side 2 a full height below, others on it:
  // bounds from 10 to 30 give 0, 40 or 20.
  if (spanSide() == 0) {
    lineY = lineY - height;
  } else if (spanSide() == 2) {
    lineY = lineY + height;
  }
  // The line reaches left to x if that lies before the bounds, and overhangs both ends by the same
  // small margin.
  drawHub.drawLine(std::min(bounds.x1, x) - e, lineY, bounds.x2 + e, lineY);
}

// The left edge of a list that ends where the left part begins: x 100, list width 30 and left
// width 10 give 60. drawLinkTexts passes zero and adds the column's left edge itself.
float ElementPainter::links2Left(float x) const { return (x - links(2).totalWidth) - leftWidth; }

float ElementPainter::links0Left(float x) const { return (x - links(0).totalWidth) - leftWidth; }

}  // namespace vexnor
