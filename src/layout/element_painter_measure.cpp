// Measuring an element part for one layout pass: its glyph text, its font and
// the extents the span layout and the drawing routines use; and the octave
// dots below a note.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "graphics/graphics_hub.h"
#include "graphics/tag_text.h"
#include "layout/element_painter.h"
#include "layout/glyph_name_table.h"
#include "layout/layout_texts.h"
#include "layout/rest_glyphs.h"
#include "model/document_settings.h"
#include "model/sounding_pitch.h"

namespace vexnor {

namespace {

// Substitution items may each replace a text by a longer one, so a run of
// them could double the glyph text again and again; an item whose result
// would pass this length is skipped.
constexpr std::size_t kMostSubstitutedLength = 4096;

void replaceBounded(Text& text, TextView key, TextView value) {
  std::size_t count = 0;
  for (std::size_t at = text.find(key); at != Text::npos; at = text.find(key, at + key.size())) ++count;
  if (count == 0) return;
  if (value.size() > key.size() &&
      (value.size() - key.size()) >
          (kMostSubstitutedLength - std::min(text.size(), kMostSubstitutedLength)) / count)
    return;
  text = CommonUtil::replaceAll(text, key, value);
}

// A chord diagram's text is "name=frets"; the value separator joins them.
constexpr char16_t kDiagramSeparator = u'=';
static_assert(texts::kValueSeparator == kDiagramSeparator);

// Link lists before and after the main text are measured smaller.
constexpr float kSideLinkSize = 0.7f;
constexpr float kOwnLinkSize = 1.0f;
// The width ratio of an alternative-glyph note.
constexpr int kAlternativeGlyphPercent = 70;
// The sharp mark of a staff row's accidental is measured in the small font
// at this multiple of the size.
constexpr float kStaffAccidentalSize = 4.4f;
// Rows without a default fret-row count in their document.
constexpr int kDefaultFretRows = 5;
// Octave dots below a note: diameter and gap in size-36 units of the size unit.
constexpr float kDotDiameter = 0.62f;
constexpr float kDotGap = 0.3f;

bool isSpecialRow(int rowType) { return rowType == -3 || rowType == -2 || rowType == -1; }
bool isGroupMemberRow(int rowType) { return rowType == 1 || rowType == 3; }
float widthOf(GraphicsHub& hub, TextView text) { return static_cast<float>(hub.getTextWidth(text)); }
float sampleWidthOf(GraphicsHub& hub, TextView text) { return static_cast<float>(hub.getSampleWidth(text)); }
// Most pieces are empty (every header item's): they take no room, unmeasured.
float tagWidthOf(GraphicsHub& hub, TextView text) {
  return text.empty() ? 0.0f : static_cast<float>(hub.measureTagText(text));
}

// The width of a text in another font; the hub's font is selected again after.
float widthInFont(GraphicsHub& hub, TextView spec, float size, TextView text) {
  const Text savedSpec = hub.getFontSpec();
  const float savedSize = hub.getFontSize();
  hub.setFont(spec);
  hub.setFontSize(size);
  const float width = widthOf(hub, text);
  hub.setFont(savedSpec);
  hub.setFontSize(savedSize);
  return width;
}

// The document's default fret-row count of chord diagrams.
int defaultFretRows(const CommonUtil* state) {
  if (state == nullptr || state->documentSettings == nullptr) return kDefaultFretRows;
  return state->documentSettings->value14;
}

// One pitch of a pitch spec: level, name (a scale digit or the silent name)
// and accidental.
struct PitchSpec {
  int level = 0;
  Text name;
  int accidental = 0;

  // Pieces that are not integers keep the values of `fallback`.
  static PitchSpec read(std::span<const Text> pieces, const PitchSpec& fallback) {
    PitchSpec spec;
    spec.level = CommonUtil::integerValue(pieces[0]).value_or(fallback.level);
    spec.name = CommonUtil::isInteger(pieces[1]) ? pieces[1] : fallback.name;
    spec.accidental = CommonUtil::integerValue(pieces[2]).value_or(fallback.accidental);
    return spec;
  }

  Text symbol() const { return CommonUtil::symbolForDigit(level, accidental, name); }
};

}  // namespace

float ElementPainter::zoomUnit() const { return appState != nullptr ? appState->zoom.load() : 0.0f; }

ElementPainter::GlyphPieces ElementPainter::cutGlyphText(TextView text) const {
  GlyphPieces cut;
  TextView whole = text;
  cut.dash = whole.size() > 1 && whole.back() == u'-';
  if (cut.dash) whole.remove_suffix(1);
  // Nearly every text is one piece, read where it lies rather than split into a list.
  TextView main = whole;
  if (whole.find(texts::kPieceSeparator) == TextView::npos) {
    cut.count = whole.empty() ? 0 : 1;
  } else {
    Pieces split = splitPieces(whole);
    cut.count = split.count;
    std::vector<Text>& pieces = split.kept;
    if (cut.count >= 3) {
      cut.prefix = std::move(pieces[0]);
      cut.main = std::move(pieces[1]);
      cut.suffix = std::move(pieces[2]);
      cut.decorations.assign(std::make_move_iterator(pieces.begin() + 3),
                             std::make_move_iterator(pieces.end()));
    } else {
      cut.main = std::move(pieces[0]);
      cut.suffix = std::move(pieces[1]);
    }
    main = cut.main;
  }
  std::array<Text, 3> affixes;
  if (appState != nullptr) {
    CommonUtil::splitAffixes(*appState, main, affixes);
  } else {
    CommonUtil::splitAffixes(texts::kLeadingPunctuation, texts::kTrailingPunctuation, main, affixes);
  }
  cut.main = std::move(affixes[0]);
  cut.leading = std::move(affixes[1]);
  cut.trailing = std::move(affixes[2]);
  return cut;
}

void ElementPainter::measure(GraphicsHub& drawHub, float zoomScale, float rightStart, int rowType,
                             int valueCode, TextView substitutionText) {
  scale = zoomScale;
  // A part without lists has nothing to measure, and reads as empty lists do.
  if (hasLinkLists()) {
    editLinks(0).measureItems(drawHub, kSideLinkSize, zoomScale);
    editLinks(1).measureItems(drawHub, kSideLinkSize, zoomScale);
    editLinks(2).measureItems(drawHub, kOwnLinkSize, zoomScale);
    editLinks(3).measureItems(drawHub, kOwnLinkSize, zoomScale);
  }
  const float fontSizeNow = zoomScale * size;

  // Notes of the special rows are drawn in the staff or small note font.
  if (isKindGroupB() && isSpecialRow(rowType)) {
    fontSpec = rowType == -3 ? texts::kStaffFontSpec : texts::kSmallFontSpec;
  }
  drawHub.setFont(fontSpec);
  drawHub.setFontSize(fontSizeNow);
  const float firstSampleWidth = sampleWidthOf(drawHub, texts::kFirstSampleText);

  if (rare_ != nullptr) {
    rare_->textBlock.reset();
    rare_->askedHeight.reset();
  }
  if (sizePercent != 0) setSizeRatio(static_cast<float>(sizePercent) / 100.0f);
  const float ratio = sizeRatio();
  naturalWidth = sampleWidthOf(drawHub, texts::kWidthSampleText) * ratio;
  const float measuredHeight = static_cast<float>(drawHub.getFontHeight());
  accidentalWidth = 0.0f;
  rightWidth = rightStart;
  fontHeight = measuredHeight * ratio;

  if (glyphText().empty()) setGlyphText(nameText);
  // A rest named by its note value draws the music font's rest glyph, never the name's letters.
  if (kind != 10 && !fillsInText(kind)) {
    if (const std::optional<char16_t> rest = restGlyphFor(nameText, valueCode)) setGlyphText(Text(1, *rest));
  }
  if (rowType == 3 && glyphText() == texts::kGapText) setGlyphText(texts::kGapSubstituteText);
  if (rowType == -3 && glyphText() == texts::kStaffGlyphText && (valueCode == -2 || valueCode == -1)) {
    setGlyphText(valueCode == -2 ? texts::kStaffGlyphLongest : texts::kStaffGlyphSecondLongest);
  }

  if (kind == 10) {
    resolveDiagramName(rowType);
  } else if (fillsInText(kind)) {
    substituteText(substitutionText);
  }

  measurePieces(drawHub, rowType, valueCode, firstSampleWidth);
  measureExtents(drawHub, rowType, fontSizeNow);

  bottomExtent = bottomExtent + shiftY;
  baseBottom = bottomExtent;
  baseTop = topExtent;
  baseDepth = dotDepth;
}

bool ElementPainter::fillsInText(int kind) {
  switch (kind) {
    case 4:
    case 13:
    case 14:
    case 18:
    case -13:
    case -14:
    case -18:
      return true;
    default:
      return false;
  }
}

// A bare chord name (or one followed only by separators) gets its frets from
// the glyph name table: "name=frets", kept in the name for the next pass.
void ElementPainter::resolveDiagramName(int rowType) {
  const std::vector<Text> parts = CommonUtil::split(nameText, texts::kValueSeparator);
  if (parts.size() != 1) return;
  const GlyphNameTable* table = appState != nullptr ? appState->glyphNames : nullptr;
  const Text frets = table != nullptr ? table->resolve(parts[0], rowType, level) : Text();
  nameText = parts[0] + kDiagramSeparator + frets;
  setGlyphText(nameText);
}

void ElementPainter::substituteText(TextView substitutionText) {
  if (glyphText() == texts::kEmptyMarkText) setGlyphText(texts::kGapText);
  if (substitutionText.empty()) return;
  // Filled in on a text of its own, which becomes the glyph at the end.
  Text glyph = glyphText();

  Text fromKey(texts::kDefaultFromKey);
  Text toKey(texts::kDefaultToKey);
  Text pitchText(texts::kDefaultPitchSpec);
  for (const Text& item : CommonUtil::split(substitutionText, texts::kSubstitutionItemSeparator)) {
    const std::vector<Text> keyValue = CommonUtil::split(item, texts::kValueSeparator);
    // An item of separators only, or one without a key, names nothing to fill in.
    if (keyValue.empty() || keyValue[0].empty()) continue;
    const Text& key = keyValue[0];
    const Text value = keyValue.size() > 1 ? keyValue[1] : Text();
    if (key == texts::kFromKey) {
      fromKey = value;
    } else if (key == texts::kToKey) {
      toKey = value;
    } else if (key == texts::kPitchKey) {
      pitchText = value;
    } else {
      replaceBounded(glyph, key, value);
    }
  }

  glyph = CommonUtil::replaceAll(glyph, texts::kToKey, toKey);

  // A pitch spec needs its three places to take the transposed pitch back;
  // a shorter one fills in no pitch.
  std::vector<Text> pitchPieces = CommonUtil::split(pitchText, texts::kPitchSeparator);
  if (pitchPieces.size() >= 3) {
    pitchPieces.resize(3);
    const PitchSpec written = PitchSpec::read(pitchPieces, PitchSpec{0, Text(texts::kSilentName), 0});
    // The nearer way round the twelve keys: C to B is one step down, not eleven up.
    const int interval = SoundingPitch::intervalBetween(fromKey, toKey).value_or(0);
    transposePitch(2, written.level, written.name, written.accidental, interval, pitchPieces);
    const PitchSpec moved = PitchSpec::read(pitchPieces, written);
    glyph = CommonUtil::replaceAll(glyph, texts::kNewPitchPlaceholder, moved.symbol());
    glyph = CommonUtil::replaceAll(glyph, texts::kPitchKey, written.symbol());
  }

  if (glyph.find(texts::kFontTagMarker) != Text::npos) {
    const Text fontTag = Text(1, TagText::kTagOpen) + texts::kFontTagKey + TagText::kKeyValueSeparator +
                         fontSpec.text() + TagText::kTagClose;
    for (const char16_t* placeholder : texts::kFontTagPlaceholders) {
      glyph = CommonUtil::replaceAll(glyph, placeholder, fontTag);
    }
  }
  setGlyphText(glyph);
}

void ElementPainter::measurePieces(GraphicsHub& drawHub, int rowType, int valueCode, float firstSampleWidth) {
  // A trailing '-' (a held note's dash) takes no room of its own. Punctuation
  // around the main text is measured (and drawn) with the prefix and the
  // suffix. Nearly every text is one piece: its pieces are read as views of
  // the glyph text, the cut's texts are made only for a text of several.
  TextView whole = glyphText();
  if (whole.size() > 1 && whole.back() == u'-') whole.remove_suffix(1);
  // Made only for a text of several pieces.
  struct Joined {
    GlyphPieces cut;
    Text prefix;
    Text suffix;
  };
  std::optional<Joined> joined;
  TextView prefix;
  TextView main;
  TextView suffix;
  int n = 0;
  // Whether main and suffix lie side by side in the glyph text.
  bool adjacent = false;
  if (whole.empty()) {
    // Nothing to cut: every piece is empty.
    adjacent = true;
  } else if (whole.find(texts::kPieceSeparator) == TextView::npos) {
    const auto [front, back] =
        appState != nullptr
            ? TextHelpers::affixBounds(appState->leadingPunctuation, appState->trailingPunctuation, whole)
            : TextHelpers::affixBounds(texts::kLeadingPunctuation, texts::kTrailingPunctuation, whole);
    prefix = whole.substr(0, front);
    main = whole.substr(front, back - front);
    suffix = whole.substr(back);
    n = 1;
    adjacent = true;
  } else {
    Joined& made = joined.emplace();
    made.cut = cutGlyphText(glyphText());
    n = made.cut.count;
    made.prefix = made.cut.prefix + made.cut.leading;
    made.suffix = made.cut.suffix + made.cut.trailing;
    prefix = made.prefix;
    main = made.cut.main;
    suffix = made.suffix;
  }

  TextView alternative;
  if (sizePercent == kAlternativeGlyphPercent && !main.empty() && drawHub.isFontFlagged(fontSpec)) {
    const std::size_t p = TextView(texts::kAlternativeGlyphKey).find(main);
    if (p < std::size(texts::kAlternativeGlyphs)) alternative = texts::kAlternativeGlyphs[p];
  }
  setAltText(alternative);

  // Of a main text of two or more, only the first character is the main glyph.
  if (n == 1 && !isSpecialRow(rowType) && wholeText == 0 && main.size() >= 2) {
    if (main.size() == 2) prefix = TextView();
    if (adjacent) {
      suffix = TextView(main.data() + 1, main.size() - 1 + suffix.size());
    } else {
      joined->suffix.insert(0, main.substr(1));
      suffix = joined->suffix;
    }
    main = main.substr(0, 1);
  }

  leftWidth = tagWidthOf(drawHub, prefix);
  mainWidth = tagWidthOf(drawHub, main);
  // The two longest values (not the whole-bar default) get room for their dashes.
  if (valueCode < 0 && valueCode != -10 && rowType != -3 && !isGroupMemberRow(rowType)) {
    mainWidth = mainWidth + firstSampleWidth;
  }
  rightWidth = rightWidth + tagWidthOf(drawHub, suffix);

  if (isGroupMemberRow(rowType) && wholeText == 1) {
    const float w = widthOf(drawHub, texts::kCentringSampleText);
    const float d = (mainWidth - w) / 2.0f;
    mainWidth = w;
    leftWidth = leftWidth + d;
    rightWidth = rightWidth + d;
  }
}

void ElementPainter::measureExtents(GraphicsHub& drawHub, int rowType, float fontSizeNow) {
  const float zoom = zoomUnit();
  const float narrowGap = CommonUtil::narrowGapWidth(zoom, fontSizeNow);
  switch (kind) {
    case 0:
      topExtent = 0.0f;
      bottomExtent = 0.0f;
      return;
    case 1:
    case -1:
    case 15:
    case 16:
    case 18:
    case -18:
    case 9:
    case -9:
      topExtent = 6.0f * narrowGap;
      bottomExtent = topExtent;
      mainWidth = 2.0f * widthOf(drawHub, texts::kGapText);
      return;
    case 5:
    case -5:
    case 6:
    case -6:
    case 7:
    case -7:
    case 8:
    case -8:
      topExtent = 12.0f * narrowGap;
      bottomExtent = topExtent;
      mainWidth = 2.0f * widthOf(drawHub, texts::kGapText);
      return;
    case 4:
    case 11:
    case 12:
    case 13:
    case 14:
    case -13:
    case -14:
      topExtent = static_cast<float>(drawHub.getFontHeight());
      bottomExtent = topExtent;
      return;
    case 10:
      measureDiagram(drawHub, rowType);
      return;
    case 19:
      measureTextBlock(drawHub);
      return;
    case 2:
    case 3:
    case 17:
      measureNote(drawHub, rowType, fontSizeNow);
      return;
    default:
      // Other kinds keep the extents they had.
      return;
  }
}

void ElementPainter::measureDiagram(GraphicsHub& drawHub, int rowType) {
  const TextView glyph(glyphText());
  const std::size_t separator = glyph.find(kDiagramSeparator);
  const TextView name = glyph.substr(0, separator);
  const TextView frets = separator == TextView::npos ? TextView() : glyph.substr(separator + 1);
  const float fh = static_cast<float>(drawHub.getFontHeight());
  const float w = widthOf(drawHub, texts::kFirstSampleText);

  topExtent = 4.0f * fh;
  mainWidth = (rowType == -2 ? 4.0f : 6.0f) * w;
  const auto nameOnly = [&] {
    topExtent = 1.5f * fh;
    mainWidth = widthOf(drawHub, name);
  };

  // accidental holds the number of fret rows plus one; below one the
  // document's count serves.
  std::int64_t rows = std::int64_t{accidental} - 1;
  if (rows < 0) rows = defaultFretRows(appState);
  if (rows == 0) {
    nameOnly();
  } else if (rows > 0 && !frets.empty()) {
    const float grid = (static_cast<float>(rows) * (6.0f * w)) / 5.0f;
    topExtent = fh + (4.0f * fh + grid);
  }
  bottomExtent = topExtent;
}

void ElementPainter::measureTextBlock(GraphicsHub& drawHub) {
  auto block = std::make_unique<TextBlock>();
  block->attach(appState, &drawHub);
  block->name = texts::kElementBlockName;
  // Item by item rather than as one property text, so that a glyph text
  // holding the item separator reaches the block whole.
  block->applyAttribute(texts::kBlockKeyFont, fontSpec);
  block->applyAttribute(texts::kBlockKeySize, numbers::formatFloat(size));
  block->applyAttribute(texts::kBlockKeyTemplate, glyphText());
  block->applyScaledFont();
  block->applyDefaultSettings();
  topExtent = block->height;
  bottomExtent = block->height;
  leftWidth = 0.0f;
  rightWidth = 0.0f;
  mainWidth = block->width;
  rare().textBlock = std::move(block);
}

void ElementPainter::measureNote(GraphicsHub& drawHub, int rowType, float fontSizeNow) {
  // "*=n" stands for a count and draws nothing.
  setCountValue(0);
  if (TextView(nameText).starts_with(texts::kCountMarker)) {
    const std::vector<Text> parts = CommonUtil::split(nameText, texts::kValueSeparator);
    if (parts.size() >= 2) {
      if (const std::optional<int> count = CommonUtil::integerValue(CommonUtil::trim(parts[1]))) {
        setCountValue(*count);
        leftWidth = 0.0f;
        mainWidth = widthOf(drawHub, texts::kGapText);
        rightWidth = 0.0f;
      }
    }
    resetGlyph();
  }

  accidentalWidth = 0.0f;
  if (accidentalShown > 0) {
    if (rowType == -3) {
      const float sharp = widthInFont(drawHub, texts::kSmallFontSpec, kStaffAccidentalSize * fontSizeNow,
                                      Text(1, texts::kSharpMark));
      accidentalWidth = static_cast<float>(accidentalColumn()) * sharp;
    } else {
      accidentalWidth =
          widthInFont(drawHub, texts::kElementDefaultFontSpec, fontSizeNow, texts::kAccidentalSampleText);
    }
  }
  leftWidth = leftWidth + accidentalWidth;

  const float zoom = zoomUnit();
  const float d = CommonUtil::decorationOffset(zoom, level, fontSizeNow);
  float above = 0.0f;
  if (rowType < 0) {
    dotDepth = 0.0f;
  } else if (d < 0.0f) {
    // Dots below: the note keeps the room of no dots above.
    dotDepth = -d;
    above = CommonUtil::decorationOffset(zoom, 0, fontSizeNow) * sizeRatio();
  } else {
    dotDepth = 0.0f;
    above = d;
  }
  const float gap = CommonUtil::gapWidth(zoom, fontSizeNow);
  topExtent = (above + fontHeight) + gap;
  bottomExtent = kind == 3 ? topExtent + gap : (topExtent + dotDepth) + gap;
}

void ElementPainter::drawLowerDots(GraphicsHub& drawHub, float zoomScale, float x, float y) {
  const float f = zoomScale * size;
  drawHub.setFont(fontSpec);
  drawHub.setFontSize(f);
  drawHub.setPaintMode(0);
  if (level >= 0 || !drawHub.drawingEnabled()) return;

  const float ratio = TextView(texts::kWideNameText).find(nameText) != TextView::npos ? 0.6f : 0.5f;
  const float cx = x + static_cast<float>(numbers::roundToInt(mainWidth * ratio));
  const float unit = f * zoomUnit();
  const float diameter = (unit * kDotDiameter) / 36.0f;
  const float step = static_cast<float>(numbers::roundToInt(diameter + (unit * kDotGap) / 36.0f));
  const float side = static_cast<float>(numbers::roundToInt(diameter));
  const float left = static_cast<float>(numbers::roundToInt(cx - diameter / 2.0f));
  const std::int64_t dots = std::min(-std::int64_t{level}, std::int64_t{kMostDots});
  for (std::int64_t i = 0; i < dots; ++i) {
    const float top = static_cast<float>(numbers::roundToInt(y));
    drawHub.drawOval(left, top, left + side, top + side);
    y = y + step;
  }
}

}  // namespace vexnor
