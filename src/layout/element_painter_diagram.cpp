// Chord diagrams: the name over a grid of strings and frets with the markers
// of the frets text ("name=frets", one word per string, the lowest string
// first and leftmost), and the fret numbers a diagram gives its event's
// string heads.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/document_settings.h"
#include "model/tablature_text.h"

namespace vexnor {

namespace {

constexpr int kSixStrings = 6;
constexpr int kFourStrings = 4;
// The level that asks for each, whatever the row.
constexpr int kSixStringLevel = -1;
constexpr int kFourStringLevel = -2;
// Without a document the diagram shows this many fret rows.
constexpr int kDefaultFretRows = 5;
// More fret rows than a neck has never fit on a page: a damaged count stops
// here rather than drawing for ever.
constexpr std::int64_t kMostFretRows = 48;
// A string that names no fret.
constexpr int kNoFret = -1;
// The lowest fret value when no string is fretted.
constexpr int kNoLowestFret = 100;
constexpr ArgbColor kWhite = argb::kWhite;

int stringCount(int rowType, int level) {
  if (level == kSixStringLevel) return kSixStrings;
  if (level == kFourStringLevel) return kFourStrings;
  return rowType == kFourStringLevel ? kFourStrings : kSixStrings;
}

int fretRows(const CommonUtil* state, int accidental) {
  std::int64_t rows = std::int64_t{accidental} - 1;
  if (rows < 0)
    rows = state != nullptr && state->documentSettings != nullptr ? state->documentSettings->value14
                                                                  : kDefaultFretRows;
  return static_cast<int>(std::min(rows, kMostFretRows));
}

// The per-string reading of a frets text.
struct Strings {
  int count = 0;
  std::array<Text, kSixStrings> words;
  std::array<Text, kSixStrings> marks;
  std::array<int, kSixStrings> frets{};

  Strings(TextView fretsText, int n) : count(n) {
    TablatureText::parseFretWords(fretsText, n, std::span(words).first(static_cast<std::size_t>(n)),
                                  std::span(marks).first(static_cast<std::size_t>(n)));
    for (int s = 0; s < n; ++s) frets[index(s)] = CommonUtil::integerValue(words[index(s)]).value_or(kNoFret);
  }
  static std::size_t index(int s) { return static_cast<std::size_t>(s); }
  int fret(int s) const { return frets[index(s)]; }
  const Text& word(int s) const { return words[index(s)]; }
  const Text& mark(int s) const { return marks[index(s)]; }
};

// A diagram's grid of strings and fret rows as drawn: the lines, then string by string the
// markers (open, muted, fretted, a finger) and the barres.
struct DiagramGrid {
  GraphicsHub& hub;
  const Strings& strings;
  float x = 0.0f;
  float width = 0.0f;
  float gridTop = 0.0f;
  float stringStep = 0.0f;
  float fretStep = 0.0f;
  float markerHeight = 0.0f;
  int rows = 0;
  // The fret of the grid's first row.
  int base = 1;
  // The lowest fretted fret; no longer the lowest (-1) once a string below it was seen.
  int lowest = kNoLowestFret;
  // Per string, the relative fret of the marker drawn last (-1 for none).
  std::array<int, kSixStrings> done{-1, -1, -1, -1, -1, -1};

  float textWidth(TextView text) const { return static_cast<float>(hub.getTextWidth(text)); }

  void drawLines(bool nut) {
    const float stroke = hub.strokeWidth();
    for (int j = 0; j <= rows; ++j) {
      const float lineY = gridTop + static_cast<float>(j) * fretStep;
      if (j == 0 && nut) {
        hub.drawRect(x, lineY, x + width, lineY + 2.0f * stroke);
      } else {
        hub.drawLine(x, lineY, x + width, lineY);
      }
    }
  }

  // The string's segments down the rows and its marker at its fret's row.
  void drawString(int s) {
    const float stringX = x + static_cast<float>(s) * stringStep;
    const Text& word = strings.word(s);
    const Text& mark = strings.mark(s);
    const int v = strings.fret(s);
    const int rel = v >= 1 ? (v + 1) - base : v;
    const bool wordIsFret = CommonUtil::isInteger(word);
    int& doneRow = done[Strings::index(s)];
    for (int r = 0; r <= rows; ++r) {
      const float rowY = (gridTop - fretStep) + static_cast<float>(r) * fretStep;
      const float textY = (rowY + markerHeight) + (fretStep - markerHeight) / 2.0f;
      const auto segment = [&] {
        if (r > 0) hub.drawLine(stringX, rowY, stringX, rowY + fretStep);
      };
      // Row 0 lies above the grid: a marker there says open or muted.
      const bool markerRow = rel >= 0 && r == rel;
      if (!markerRow && (r > 0 || wordIsFret)) {
        segment();
        continue;
      }
      Text marker;
      bool forced = false;
      if (!mark.empty()) {
        marker = ElementPainter::symbolGlyph(mark);
        if (marker.empty()) segment();
      } else {
        segment();
        if (word == texts::kDiagramMuteWord) {
          marker = texts::kDiagramMuteGlyph;
          forced = true;
        } else if (word == texts::kDiagramOpenWord) {
          marker = texts::kDiagramOpenGlyph;
        } else {
          marker = texts::kDiagramDotGlyph;
        }
      }
      if (marker.empty() || (doneRow >= rel && !forced)) {
        doneRow = rel;
        continue;
      }
      if (!drawBarre(s, v, rel, rowY, textY)) hub.drawText(marker, stringX - textWidth(marker) / 2.0f, textY);
      doneRow = rel;
    }
  }

  // A barre joins the strings at this fret: when the marks ask for it, or when it runs over
  // the whole neck and no string lies lower. False when there is none.
  bool drawBarre(int s, int v, int rel, float rowY, float textY) {
    const int n = strings.count;
    int count = 0;
    int first = -1;
    int last = -1;
    bool barreAsked = false;
    bool barreRefused = false;
    for (int c = 0; c < n; ++c) {
      if (strings.fret(c) == v) {
        ++count;
        if (first < 0) first = c;
        last = c;
        if (strings.mark(c) == texts::kDiagramBarreWord) barreAsked = true;
        if (strings.mark(c) == texts::kDiagramNoBarreWord) barreRefused = true;
      }
      if (strings.fret(c) < v) lowest = -1;
    }
    if (count < 2 || !(barreAsked || (lowest == v && first == 0 && last == (n - 1) - s && !barreRefused))) {
      return false;
    }
    const float barTop = rowY + (fretStep - fretStep / 4.0f) / 2.0f;
    hub.drawRect((x + static_cast<float>(first) * stringStep) - stringStep / 2.0f, barTop,
                 (x + static_cast<float>(last) * stringStep) + stringStep / 2.0f, barTop + fretStep / 4.0f);
    std::fill(done.begin() + first, done.begin() + last + 1, rel);
    // Finger numbers of the strings on the barre stand on white discs.
    for (int c = first; c <= last; ++c) {
      if (strings.fret(c) != v || strings.mark(c).empty()) continue;
      const Text finger = ElementPainter::symbolGlyph(strings.mark(c));
      if (finger.empty()) continue;
      const float fingerX = (x + static_cast<float>(c) * stringStep) - textWidth(finger) / 2.0f;
      const ArgbColor kept = hub.getColor();
      hub.setColor(kWhite);
      hub.drawText(texts::kDiagramUnderlayGlyph, fingerX, textY);
      hub.setColorAlpha(kept, argb::alpha(kept));
      hub.drawText(finger, fingerX, textY);
    }
    return true;
  }
};

}  // namespace

void ElementPainter::layoutPart(std::span<int> values) const {
  if (kind == 10) readFretNumbers(values);
}

Text ElementPainter::symbolGlyph(TextView name) {
  for (std::size_t i = 0; i < std::size(texts::kFingerNames); ++i) {
    if (name == texts::kFingerNames[i]) return Text(texts::kFingerGlyphs[i]);
  }
  return Text();
}

void ElementPainter::drawDiagram(GraphicsHub& drawHub, float x, float y, int rowType) {
  const int n = stringCount(rowType, level);

  // The name, centred over the grid.
  drawHub.setFont(fontSpec.text() + texts::kDiagramNameFontSuffix);
  drawHub.setFontSize(size * scale);
  const TextView glyph(glyphText());
  const std::size_t equals = glyph.find(texts::kValueSeparator);
  const bool hasFrets = equals != TextView::npos;
  const TextView frets = hasFrets ? glyph.substr(equals + 1) : TextView();
  TextView name = glyph.substr(0, equals);
  const std::size_t separator = name.find(texts::kDiagramNameSeparator);
  if (separator != TextView::npos && separator > 0) name = name.substr(0, separator);
  const float fh = static_cast<float>(drawHub.getFontHeight());
  drawHub.drawText(name, x + (mainWidth - static_cast<float>(drawHub.getTextWidth(name))) / 2.0f, y + fh);

  const int rows = fretRows(appState, accidental);
  drawHub.setFont(fontSpec);
  if (rows <= 0 || !hasFrets || frets.size() < 6) return;

  const Strings strings(frets, n);
  int highest = 1;
  int lowest = kNoLowestFret;
  for (int s = 0; s < n; ++s) {
    highest = std::max(highest, strings.fret(s));
    if (strings.fret(s) >= 1) lowest = std::min(lowest, strings.fret(s));
  }
  // A chord higher up than the rows reach starts at its lowest fret.
  const bool upTheNeck = highest >= rows + 1;
  DiagramGrid grid{drawHub, strings};
  grid.x = x;
  grid.width = mainWidth;
  grid.rows = rows;
  grid.base = upTheNeck ? lowest : 1;
  grid.lowest = lowest;
  grid.gridTop = y + 2.5f * fh;
  grid.stringStep = mainWidth / static_cast<float>(n - 1);
  grid.fretStep = (bottomExtent - 4.0f * fh) / static_cast<float>(rows);
  // At the top of the neck the grid's first line is the nut.
  grid.drawLines(highest < n);

  drawHub.fitFontToBox(texts::kDiagramSizingSample, 0.8f * grid.stringStep, 0.8f * grid.fretStep);
  grid.markerHeight = static_cast<float>(drawHub.getFontHeight());
  if (upTheNeck) {
    const Text label = numbers::formatInt(grid.base) + texts::kDiagramPositionSuffix;
    drawHub.drawText(label, x - grid.textWidth(label + texts::kDiagramLabelPad),
                     grid.gridTop + grid.markerHeight + (grid.fretStep - grid.markerHeight) / 2.0f);
  }
  for (int s = 0; s < n; ++s) grid.drawString(s);
}

}  // namespace vexnor
