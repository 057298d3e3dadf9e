// Drawing connector items: the labels of a list beside an element part, the
// place each was drawn at (so that one item can be drawn again without
// laying the page out), and the connector shape of each completed pair.
#include <algorithm>
#include <optional>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/connector_painter.h"
#include "layout/connector_spec.h"
#include "layout/draw_key.h"
#include "layout/layout_texts.h"
#include "layout/marker_box.h"

namespace vexnor {

namespace {

// The place record's fields, in order.
enum PlaceField : std::size_t { kLeft, kBaseline, kTop, kIndex, kScale, kAnchorHeight, kPlaceFieldCount };

Text placeText(float left, float baseline, float top, int index, float scale, float anchorHeight) {
  return DrawKey(texts::kPlaceSeparator)
      .addFloat(left)
      .addFloat(baseline)
      .addFloat(top)
      .addInt(index)
      .addFloat(scale)
      .addFloat(anchorHeight)
      .terminated();
}

struct Place {
  float left = 0.0f;
  float baseline = 0.0f;
  float scale = 0.0f;
};

// None for an item never drawn or a record that does not read: such an item
// has no place to be drawn at.
std::optional<Place> readPlace(TextView text) {
  const DrawKeyFields fields(text, texts::kPlaceSeparator);
  if (fields.size() != kPlaceFieldCount) return std::nullopt;
  const auto left = fields.number(kLeft);
  const auto baseline = fields.number(kBaseline);
  const auto scale = fields.number(kScale);
  if (!left || !baseline || !scale) return std::nullopt;
  return Place{*left, *baseline, *scale};
}

// The opening item of a pair is the one of kind 0 or more.
ConnectorSpec& openingOf(ConnectorSpec& item) { return item.kind >= 0 ? item : *item.partner; }
ConnectorSpec& closingOf(ConnectorSpec& item) { return item.kind >= 0 ? *item.partner : item; }

// The arrowheads of kinds 4 and 10 in the symbol font as the shape left it.
void drawEndMarks(GraphicsHub& hub, const ConnectorSpec& first, const ConnectorSpec& second,
                  TextView openLabel, TextView closeLabel, float x, float top, float bottom) {
  if (first.text == openLabel) hub.drawText(texts::kConnectorOpeningMark, x, top);
  if (second.text == closeLabel) hub.drawText(texts::kConnectorClosingMark, x, bottom);
}

}  // namespace

// ---- ConnectorSpec -----------------------------------------------------------

void ConnectorSpec::drawLabel(GraphicsHub& hub, float x, float y, float scale, bool highlight) {
  if (text == texts::kPlaceholderText && highlight) {
    MarkerBox::outline(hub, bounds, MarkerBox::kPlaceholderGrey);
  }
  hub.setFont(fontSpec);
  const float h = scale * size;
  hub.setFontSize(h);
  const float fontHeight = static_cast<float>(hub.getFontHeight());
  const float hairLine = appState != nullptr ? CommonUtil::hairLineWidth(*appState) : 1.0f;
  hub.setStrokeWidth(hairLine);

  if (accidental >= 1) {
    hub.setFont(texts::kElementDefaultFontSpec);
    if (accidental <= 3 && hub.drawingEnabled()) {
      hub.drawText(texts::kAccidentalGlyphs[accidental - 1], static_cast<float>(numbers::roundToInt(x)),
                   static_cast<float>(numbers::roundToInt(y)));
    }
    x = x + accidentalWidth;
    hub.setFont(fontSpec);
  }
  hub.drawTagText(text, x, y, 1.0f, 1.0f);

  const float zoom = appState != nullptr ? appState->zoom.load() : 0.0f;
  const float unit = (h * zoom) / 36.0f;
  const float gap = 0.3f * unit;
  const float dot = 0.62f * unit;
  // The bars span the accidental and the text.
  float y0 = y + gap;
  const float barHeight = hub.strokeWidth();
  for (int i = 0; i < std::min(lineCount, kMostMarks); ++i) {
    hub.drawRect(x - accidentalWidth, y0, x + textWidth, y0 + barHeight);
    y0 = y0 + (hairLine + 0.5f * unit);
  }
  hub.setPaintMode(0);

  // Octave dots: below the bars, or above the text.
  const float r = dot / 2.0f;
  const float cx = x + textWidth / 2.0f;
  const int dots = std::clamp(level, -kMostMarks, kMostMarks);
  if (dots < 0) {
    for (int i = 0; i < -dots; ++i) {
      hub.drawCircle(cx, y0 + r, r);
      y0 = y0 + (gap + dot);
    }
  } else if (dots > 0) {
    float t = y - fontHeight;
    for (int i = 0; i < dots; ++i) {
      hub.drawCircle(cx, t - r, r);
      t = t - (gap + dot);
    }
  }
}

// ---- ConnectorPainter --------------------------------------------------------

void ConnectorPainter::drawBetween(GraphicsHub& hub, float sizeFactor, float scale, float anchorHeight,
                                   float x, float y, int /*mode*/, bool highlight) {
  const float labelScale = scale * sizeFactor;
  float runningX = x;
  for (std::size_t i = 0; i < items.size(); ++i) {
    ConnectorSpec& spec = *items[i];
    const float left = runningX + offsetUnitX * spec.offsetX;
    const float right = (left + spec.accidentalWidth) + spec.textWidth;
    const float top = y + offsetUnitY * spec.offsetY;
    spec.bounds.set(left, top, right, top + totalHeight);
    spec.drawn = true;
    spec.anchorHeight = anchorHeight;
    const float baseline = top + aboveExtent;
    spec.placeText = placeText(left, baseline, top, static_cast<int>(i), labelScale, anchorHeight);
    if (spec.partner == nullptr) {
      spec.drawLabel(hub, left, baseline, labelScale, highlight);
    } else if (spec.partner->drawn) {
      // The second item of a pair reached in the pass draws the pair once.
      drawConnector(hub, openingOf(spec), closingOf(spec));
    }
    runningX = runningX + (spec.textWidth + spec.accidentalWidth);
  }
  if (!items.empty()) hub.setStrokeWidth(2.5f * scale);
}

void ConnectorPainter::drawItem(GraphicsHub& hub, int index, bool relative, float x, float y) {
  ConnectorSpec* spec = item(index);
  if (spec == nullptr) return;
  const std::optional<Place> place = readPlace(spec->placeText);
  if (!place) return;
  const float px = relative ? x : place->left;
  const float py = relative ? y + aboveExtent : place->baseline;
  if (spec->text == texts::kPlaceholderText) {
    hub.setPaintMode(1);
    spec->bounds.drawOffset(hub, 0.0f, 0.0f);
  } else if (spec->partner == nullptr) {
    spec->drawLabel(hub, px, py, place->scale, true);
  } else {
    drawConnector(hub, openingOf(*spec), closingOf(*spec));
  }
}

void ConnectorPainter::drawItemAt(GraphicsHub& hub, int index, float x, float y) {
  drawItem(hub, index, false, x, y);
}

void ConnectorPainter::drawConnector(GraphicsHub& hub, ConnectorSpec& first, ConnectorSpec& second) {
  // Both boxes take one horizontal extent: the leftmost start for a pair of
  // a part's third list, the rightmost for its fourth.
  const float w = first.bounds.x2 - first.bounds.x1;
  float x = first.bounds.x1;
  if (first.alignCode == 1 ? second.bounds.x1 < x : second.bounds.x1 > x) x = second.bounds.x1;
  for (ConnectorSpec* end : {&first, &second}) {
    end->bounds.x1 = x;
    end->bounds.x2 = x + w;
  }
  const float ya = first.bounds.y1 + first.anchorHeight / 2.0f;
  const float yb = second.bounds.y1 + second.anchorHeight / 2.0f;

  switch (first.kind) {
    case 2:
    case -2:
      hub.fillBracePath(x + 0.3f * w, ya, x + 0.6f * w, yb);
      break;
    case 3:
    case -3: {
      // The brace turned round: its ends at the left, its point at the right.
      const float u = x + 0.4f * w;
      const float t = x + 0.7f * w;
      const float d = t - u;
      const float e = u + d / 2.0f;
      hub.fillBracePath(e, ya, e - d, yb);
      break;
    }
    case 4:
    case -4:
      hub.drawConnectorPathKind4(x, ya, x + w, yb);
      drawEndMarks(hub, first, second, texts::kArcArrowOpenLabel, texts::kArcArrowCloseLabel, x, ya, yb);
      break;
    case 5:
    case -5:
      hub.drawConnectorPathKind5(x + 0.4f * w, ya, x + 0.8f * w, yb);
      break;
    case 6:
    case -6:
      // The bracket open at the left.
      hub.drawConnectorPathKind5(x + 0.6f * w, ya, x + 0.2f * w, yb);
      break;
    case 7:
    case -7:
      hub.drawSymbolGlyph(texts::kConnectorWaveGlyph, x, ya, x + 0.7f * w, yb);
      break;
    case 8:
    case -8:
      hub.drawSymbolGlyph(texts::kConnectorTrillGlyph, x, ya, x + 0.7f * w, yb);
      break;
    case 9:
    case -9:
      hub.drawDashedLine(x + 0.5f * w, ya, x + 0.6f * w, yb);
      break;
    case 10:
    case -10: {
      hub.drawRect(x + 0.5f * w, ya, x + 0.6f * w, yb);
      hub.setFont(texts::kFontSymbol);
      hub.setFontSize(36.0f);
      const int sizingWidth = hub.getTextWidth(texts::kColumnSizingText);
      const float height36 = static_cast<float>(hub.getFontHeight());
      // A sizing glyph of no width gives no size to fit: keep the size, draw no marks.
      if (sizingWidth <= 0) break;
      hub.setFontSize((w * 36.0f) / static_cast<float>(sizingWidth));
      drawEndMarks(hub, first, second, texts::kColumnArrowOpenLabel, texts::kColumnArrowCloseLabel, x, ya,
                   yb - height36 / 2.0f);
      break;
    }
    default:
      break;
  }
}

}  // namespace vexnor
