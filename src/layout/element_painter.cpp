/*
 * Holds a part's non-drawing logic: pitch arithmetic, accidental display, name lookup, link lists
 * and glyph text. Pitches pass through one number: pitchNumber turns level, name and accidental
 * into a semitone count, and spell turns a shifted count back into the three. Accidentals are
 * settled part by part against a table the caller owns and passes along the row. Link lists and
 * rarely used values live in a side record made on first change, so reading code takes the const
 * paths and falls back to shared defaults.
 */
#include "layout/element_painter.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/font_units.h"
#include "layout/layout_texts.h"
#include "layout/pitch_names.h"
#include "model/layout_node.h"
#include "model/position_record.h"
#include "model/tablature_text.h"

namespace vexnor {

namespace {

// Order codes of the marks that sort by kind rather than by pitch.
constexpr int kSpanMarkOrder = 1000;
constexpr int kNumberedGroupOrder = 900;
constexpr int kTextMarkOrder = 800;
// Signed by level in orderCode, so this kind goes outside the other marks at both ends: 1013
// beyond 1012, 1011, 1000, 900 and 800, and -1013 below -1012. A pitch at level 3 stays under 100,
// far inside the marks.
constexpr int kSpanPairOrder = 1013;
constexpr int kTextMark11Order = 1011;
constexpr int kTextMark12Order = 1012;

// Pitch numbers put the base octave's first semitone at 49.
constexpr int kPitchBase = 48;
// Tied to kPitchBase: 49 divided by twelve semitones gives octave 4, which must come out as level
// 0. Change the two together.
constexpr int kLevelShift = 4;
// Accidental slots: eight per level, the base level at 32.
constexpr int kSlotsPerLevel = 8;
// Four levels of eight slots lie below the base level, so level -4 starts at slot 0 and anything
// lower falls outside the table.
constexpr int kSlotBase = 32;
// updateAccidentalDisplay's mode for the staff heads of five-line staff rows.
constexpr int kStaffRowMode = -3;

// Pitch arithmetic runs in 64 bits, so that any stored level or interval
// gives a result rather than an overflow; results are clamped to int.
int clamped(std::int64_t value) { return numbers::toInt(static_cast<double>(value)); }

struct SpelledPitch {
  int level = 0;  // before the shift to the written octave
  Text name;
  int accidental = 0;
};

// The pitch s spelled from the sharp list, or from the flat list when
// preferFlat; the marks are moved from the name into the accidental.
SpelledPitch spell(std::int64_t s, bool preferFlat) {
  // The index must end up in 1 to kSemitones, since the name lists are read from entry 1, matching
  // pitchNumber, where an index of 0 means no pitch.
  SpelledPitch out;
  // Floor division: a pitch below the scale's start keeps its index in range.
  std::int64_t octave = s / PitchNames::kSemitones;
  std::int64_t index = s % PitchNames::kSemitones;
  if (index < 0) {
    index += PitchNames::kSemitones;
    octave -= 1;
  }
  // A remainder of 0 is the last semitone of the octave before. Pitch 48 splits into 4 and 0,
  // becomes octave 3 with index 12, and so level -1 after the shift: one semitone under 49 at
  // level 0.
  if (index == 0) {
    octave -= 1;
    index = PitchNames::kSemitones;
  }
  out.level = clamped(octave);
  const auto names = preferFlat ? PitchNames::flatNames() : PitchNames::sharpNames();
  out.name = Text(names[static_cast<std::size_t>(index)]);
  if (out.name.find(texts::kSharpMark) != Text::npos) {
    out.accidental = 1;
  } else if (out.name.find(texts::kFlatMark) != Text::npos) {
    out.accidental = 2;
  }
  // The bare name and the separate accidental are the form pitchNumber takes; a mark left in the
  // name would be counted again with the accidental.
  std::erase(out.name, texts::kSharpMark);
  std::erase(out.name, texts::kFlatMark);
  return out;
}

// Narrower than isKindGroupB: kind 17 counts as a head for accidentals but is not transposed.
bool isPitchKind(int kind) { return kind == 2 || kind == 3; }

Text joined(std::span<const TextView> names) {
  Text out;
  for (TextView name : names) {
    out += name;
    out += texts::kPropertyItemSeparator;
  }
  return out;
}

int indexIn(std::span<const TextView> names, TextView name) {
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// Measured once: every part is made with it.
constexpr TextView kDefaultFontSpec = texts::kElementDefaultFontSpec;

}  // namespace

namespace {

const SharedText& defaultFontSpec() {
  static const SharedText font(kDefaultFontSpec);
  return font;
}

}  // namespace

ElementPainter::ElementPainter(const CommonUtil* state, GraphicsHub* drawingHub)
    : fontSpec(defaultFontSpec()), appState(state), hub(drawingHub) {}

// ---- Property text -----------------------------------------------------------

bool ElementPainter::forwardToLink(int code, TextView text) {
  // Only an item that exists takes the text, so no lists are made for it.
  if (getLinkItem(code) == nullptr) return false;
  // The item found above proves that the code addresses a list, so the pointer needs no test here.
  linkList(code)->setItemProperties(hub, PositionRecord::connectorItemIndex(code), text);
  return true;
}

void ElementPainter::transposeInPlace(int semitones) {
  if (!isPitchKind(kind)) return;
  if (semitones == 0) {
    // Respelled only where the neighbouring digit is a whole tone away, so
    // that the pitch stays: 3 sharp is 4 and 4 flat is 3, not a respelling.
    const auto n = numbers::parseInt(nameText);
    if (n && CommonUtil::isInteger(nameText)) {
      // For example, 5 sharp becomes 6 flat and 6 flat becomes 5 sharp. The switched accidental
      // then also selects the name list used for the spelling below.
      if (accidental == 1 && *n > 0 && *n < 7 && *n != 3) {
        nameText = numbers::formatInt(*n + 1);
        accidental = 2;
      } else if (accidental == 2 && *n > 1 && *n <= 7 && *n != 4) {
        nameText = numbers::formatInt(*n - 1);
        accidental = 1;
      }
    }
  }
  // Read after the respelling, because the new name and accidental decide both the pitch and the
  // list. A name without a pitch leaves the part as it is.
  const int p = pitchNumber(level, nameText, accidental);
  if (p == 0) return;
  // The old accidental chooses the list, so this must run before accidental is overwritten. Only
  // flats keep to the flat list. accidentalShown is not touched here; updateAccidentalDisplay sets
  // it.
  SpelledPitch spelled = spell(std::int64_t{semitones} + p, accidental == 2);
  nameText = std::move(spelled.name);
  accidental = spelled.accidental;
  level = clamped(std::int64_t{spelled.level} - kLevelShift);
}

// ---- Link items by sub-part code ----------------------------------------------

Text ElementPainter::ownOrLinkValue(TextView ownValue, TextView key, int code) const {
  // Only a code that addresses no list gives the part's own value. A part without lists still
  // answers other codes through the shared empty list.
  const ConnectorPainter* list = linkList(code);
  if (list == nullptr) return Text(ownValue);
  return list->getItemProperty(PositionRecord::connectorItemIndex(code), key);
}

ConnectorSpec* ElementPainter::getLinkItem(int code) const {
  const ConnectorPainter* list = linkList(code);
  return list == nullptr ? nullptr : list->item(PositionRecord::connectorItemIndex(code));
}

ConnectorPainter* ElementPainter::linkList(int code) {
  const int slot = PositionRecord::connectorSlot(code);
  return slot < 0 ? nullptr : &editLinks(slot);
}

// Which overload runs depends on whether the part is const, not on what the caller does with the
// list: a mere read through a non-const part makes the lists.
const ConnectorPainter* ElementPainter::linkList(int code) const {
  const int slot = PositionRecord::connectorSlot(code);
  return slot < 0 ? nullptr : &links(slot);
}

const ElementPainter::Rare& ElementPainter::rareDefaults() {
  static const Rare kDefaults;
  return kDefaults;
}

ElementPainter::Rare& ElementPainter::rare() {
  if (rare_ == nullptr) rare_ = std::make_unique<Rare>();
  return *rare_;
}

// The list number is not range-checked and must be 0 to 3.
const ConnectorPainter& ElementPainter::links(int list) const {
  static const ConnectorPainter kNoLinks(nullptr);
  if (!hasLinkLists()) return kNoLinks;
  return (*rare_->linkLists)[static_cast<std::size_t>(list)];
}

ConnectorPainter& ElementPainter::editLinks(int list) {
  std::unique_ptr<LinkLists>& lists = rare().linkLists;
  if (lists == nullptr) {
    // All four lists are made together, so hasLinkLists answers for every one of them. The braces
    // build them in place, without needing ConnectorPainter to be copied or moved.
    lists.reset(new LinkLists{ConnectorPainter(appState), ConnectorPainter(appState),
                              ConnectorPainter(appState), ConnectorPainter(appState)});
  }
  return (*lists)[static_cast<std::size_t>(list)];
}

// Gives null instead of making lists. Callers that dereference the result directly must test
// hasLinkLists first, as clearLinks and resetLinkMarks do.
ConnectorPainter* ElementPainter::madeLinks(int list) {
  return hasLinkLists() ? &(*rare_->linkLists)[static_cast<std::size_t>(list)] : nullptr;
}

// ---- Links -------------------------------------------------------------------

void ElementPainter::clearLinks() {
  if (!hasLinkLists()) return;
  madeLinks(2)->clearPartnerLinks();
  madeLinks(3)->clearPartnerLinks();
}

void ElementPainter::resetLinkMarks() {
  if (!hasLinkLists()) return;
  madeLinks(2)->clearDrawnFlags();
  madeLinks(3)->clearDrawnFlags();
}

void ElementPainter::hitTestLinks(float x, float y, PositionRecord& record, int bar, int row, int event,
                                  int part, int basePriority) const {
  for (int k = 0; k < kLinkListCount; ++k) {
    const ConnectorPainter& list = links(k);
    for (int i = 0; i < list.size(); ++i) {
      const BoxValue& box = list.item(i)->bounds;
      // A miss is offered too, with the caller's base priority and its distance to the box centre,
      // so the record can weigh near items as well as hit ones.
      const int priority = box.hitTest(x, y) ? 1 : basePriority;
      // The sub-part code that getLinkItem takes: item 3 of list 2 is twice the slot span plus 3.
      const int code = i + PositionRecord::kConnectorSlotSpan * k;
      record.offer(priority, box.distanceToCenter(x, y), bar, row, event, part, code, PositionRecord::kUnset,
                   PositionRecord::kUnset, box);
    }
  }
}

// ---- Kinds and order ---------------------------------------------------------

bool ElementPainter::isKindGroupA() const {
  // Compared both ways rather than through abs, which any stored int must survive.
  constexpr std::array<int, 9> kSpanKinds = {1, 5, 6, 7, 8, 9, 13, 14, 18};
  return std::ranges::any_of(kSpanKinds, [this](int k) { return kind == k || kind == -k; });
}

// Unlike group A, this accepts positive codes only: -5 belongs to group A, but -2 does not belong
// here.
bool ElementPainter::isKindGroupB() const { return kind == 2 || kind == 3 || kind == 17; }

int ElementPainter::orderCode() const {
  // Level 0 counts as below, so kind 4 gives -800 at level 0 and 800 at level 1. Kinds 1 and 9
  // ignore the level.
  const int sign = level <= 0 ? -1 : 1;
  switch (kind) {
    case 1:
    case -1:
      return kSpanMarkOrder;
    case 9:
    case -9:
      return kNumberedGroupOrder;
    case 4:
      return sign * kTextMarkOrder;
    case 5:
    case 6:
    case -5:
    case -6:
      return sign * kSpanPairOrder;
    case 11:
      return sign * kTextMark11Order;
    case 12:
      return sign * kTextMark12Order;
    default:
      // Uses the accidental shown, not the one held: a sharp already in force shows nothing and
      // sorts as its bare name. Names without a pitch give 0.
      return pitchNumber(level, nameText, accidentalShown);
  }
}

// ---- Pitch names -------------------------------------------------------------

int ElementPainter::pitchNumber(int level, TextView name, int accidental) {
  const int index = PitchNames::indexOfSharpName(name);
  if (index <= 0) return 0;
  std::int64_t p = index + std::int64_t{PitchNames::kSemitones} * level + kPitchBase;
  // A natural (3) or no accidental leaves the pitch alone. At level 0 the first name gives 49, its
  // sharp 50 and its flat 48.
  if (accidental == 1) p += 1;
  if (accidental == 2) p -= 1;
  return clamped(p);
}

int ElementPainter::transposePitch(int kind, int level, TextView name, int accidental, int interval,
                                   std::span<Text> out) {
  // Every return of 0 comes before the first write, so out keeps its contents. Unlike
  // transposeInPlace, an interval of 0 does not swap sharp for flat here.
  if (!isPitchKind(kind) || out.size() < 3) return 0;
  const int p = pitchNumber(level, name, accidental);
  if (p == 0) return 0;
  const SpelledPitch spelled = spell(std::int64_t{interval} + p, accidental == 2);
  out[0] = numbers::formatInt(std::int64_t{spelled.level} - kLevelShift);
  out[1] = spelled.name;
  out[2] = numbers::formatInt(spelled.accidental);
  return 1;
}

int ElementPainter::indexOfName(TextView name) {
  // A name found in a list's text but equal to none of its entries is no
  // key name, even when the other list has it.
  for (auto names : {PitchNames::sharpKeyNames(), PitchNames::flatKeyNames()}) {
    // The sharp list is asked first, so a name in both lists gets its sharp index. The result does
    // not tell which list it came from.
    if (joined(names).find(name) != Text::npos) return indexIn(names, name);
  }
  return -1;
}

int ElementPainter::indexInNameList(TextView text) {
  const auto marks = PitchNames::markNames();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // The first mark contained in the text wins, so where one mark is part of another, the order
    // of the list decides.
    if (text.find(marks[i]) != TextView::npos) return static_cast<int>(i);
  }
  return -1;
}

bool ElementPainter::translateName(TextView key, TextView system) {
  const auto target = PitchNames::translationTarget(system == texts::kSolfegeSystem ? 2 : 1);
  int sourceNumber = 1;
  const int keyNumber = key == texts::kKeyWordC   ? 1
                        : key == texts::kKeyWordG ? 2
                        : key == texts::kKeyWordF ? 3
                                                  : 0;
  // Source tables 1 to 3 serve the letter system and 4 to 6 solfege: key word F with solfege reads
  // table 6. An unknown key word keeps table 1 in either system.
  if (keyNumber != 0 && system == texts::kLetterSystem) sourceNumber = keyNumber;
  if (keyNumber != 0 && system == texts::kSolfegeSystem) sourceNumber = keyNumber + 3;

  // Builds the spelling the tables are searched by: name, then accidental, with the octave mark in
  // front for level 1 and at the very end for level -1.
  Text search = nameText;
  if (accidental == 1) search += texts::kSharpMark;
  if (accidental == 2) search += texts::kFlatMark;
  if (level == 1) search.insert(search.begin(), texts::kOctaveMark);
  if (level == -1) search += texts::kOctaveMark;
  // An entry may hold several aliases. Separators on both sides of the search text and the entry
  // make only a whole alias match, not a piece of a longer one.
  const Text wrapped = texts::kAliasSeparator + search + texts::kAliasSeparator;

  const auto source = PitchNames::translationSource(sourceNumber);
  for (std::size_t i = 0; i < source.size(); ++i) {
    const Text entry = texts::kAliasSeparator + source[i] + texts::kAliasSeparator;
    if (entry.find(wrapped) == Text::npos) continue;
    // Source and target correspond by position. A match past the target's end changes nothing.
    if (i >= target.size()) return false;
    nameText = Text(target[i]);
    // The octave went into the search text, so the level starts again from 0.
    level = 0;
    return true;
  }
  return false;
}

void ElementPainter::layoutWithNode(const LayoutNode& node, int rowType, std::span<int> accidentalsInForce,
                                    TextView clef, TextView key) {
  scale = 1.0f;
  constexpr int kNumberedRowMode = 0;
  // The row type doubles as the mode passed on. The accidentals table is changed by each head, so
  // parts must be handed over in reading order.
  if (!isKindGroupB() || (rowType != kStaffRowMode && rowType != kNumberedRowMode)) return;
  updateAccidentalDisplay(accidentalsInForce, rowType, &node, clef, key);
}

void ElementPainter::updateAccidentalDisplay(std::span<int> state, int mode, const LayoutNode* node,
                                             TextView clef, TextView key) {
  // The length test also makes reading nameText[0] valid below.
  if (state.empty() || nameText.size() != 1) return;
  long long slot = 0;
  bool decided = false;
  if (mode == 0) {
    const char16_t digit = nameText[0];
    if (digit < u'0' || digit > u'9' || nameText == texts::kSilentName) {
      accidental = 0;
      accidentalShown = 0;
      return;
    }
    // Level 0 digit 5 uses slot 37, and level -1 digit 5 uses slot 29. The 64-bit arithmetic lets
    // extreme levels reach the range test without overflowing.
    slot = static_cast<long long>(level) * kSlotsPerLevel + (digit - u'0') + kSlotBase;
  } else if (mode == kStaffRowMode) {
    if (node == nullptr || !isKindGroupB() || nameText != texts::kStaffPositionMark) return;
    std::array<int, 3> pitch = {0, 0, 0};  // step, octave, the key's accidental
    node->measureText(*this, clef, key, pitch);
    slot = static_cast<long long>(pitch[0]) + static_cast<long long>(pitch[1]) * kSlotsPerLevel + kSlotBase;
    // A raised step in a flat key (or a lowered one in a sharp key) shows
    // as a natural.
    if ((pitch[2] == 2 && accidental == 1) || (pitch[2] == 1 && accidental == 2)) {
      // Tested here as well, so that a head outside the table returns before its accidentalShown
      // is changed.
      if (slot < 0 || slot >= static_cast<long long>(state.size())) return;
      accidentalShown = 3;
      decided = true;
    }
  } else {
    return;
  }
  // Levels far below or above the table have no slot.
  if (slot < 0 || slot >= static_cast<long long>(state.size())) return;
  int& inForce = state[static_cast<std::size_t>(slot)];
  if (!decided) {
    // Trace for one slot starting at 0: a sharp shows 1 and is stored, a second sharp shows
    // nothing, and a following plain note shows the natural, 3, and stores 0.
    if (inForce == accidental) {
      accidentalShown = 0;
    } else {
      accidentalShown = accidental == 0 ? 3 : (accidental == 1 || accidental == 2 ? accidental : 0);
    }
  }
  // Stores the accidental held, not the one shown, and does so for the natural decided above too,
  // so the next head on this slot compares with what is really in force.
  inForce = accidental;
}

void ElementPainter::readFretNumbers(std::span<int> out) const {
  if (out.size() < TablatureText::kStringCount) return;
  const std::size_t equals = glyphText().find(u'=');
  // Without an equals sign the frets are empty, and the length test below leaves out untouched.
  const TextView frets = equals == Text::npos ? TextView() : TextView(glyphText()).substr(equals + 1);
  std::array<Text, TablatureText::kStringCount> words;
  std::array<Text, TablatureText::kStringCount> rests;
  if (frets.size() <= 5) return;
  TablatureText::parseFretWords(frets, TablatureText::kStringCount, words, rests);
  for (std::size_t j = 0; j < words.size(); ++j) {
    int fret = 0;
    // A fret number too large for an int reads as no fret.
    if (CommonUtil::isInteger(words[j])) fret = numbers::parseInt(words[j]).value_or(0);
    // Reversed: the first of the six words goes to out[5] and the last to out[0]. A word that is
    // no integer writes 0 over the caller's value.
    out[words.size() - 1 - j] = fret;
  }
}

// ---- Glyph text --------------------------------------------------------------

ElementPainter::Pieces ElementPainter::splitPieces(TextView text) {
  Pieces out;
  if (text.empty()) return out;
  std::size_t start = 0;
  while (true) {
    const std::size_t mark = text.find(texts::kPieceSeparator, start);
    const TextView piece = text.substr(start, mark == TextView::npos ? TextView::npos : mark - start);
    // Counting goes on past the kept pieces: twelve pieces give count 12 with ten kept, so loops
    // over kept must use its own size. A text ending in a separator has an empty last piece.
    if (out.count < kPieceCount) out.kept.emplace_back(piece);
    ++out.count;
    if (mark == TextView::npos) return out;
    start = mark + 1;
  }
}

void ElementPainter::resetBounds() {
  bounds.reset();
  bounds.rotation = 0.0f;
  spanDrawn = false;
}

const Text& ElementPainter::glyphText() const {
  static const Text kNoGlyph;
  switch (glyphSource_) {
    case GlyphSource::kName:
      return nameText;
    case GlyphSource::kOwn:
      // setGlyphText calls rare() before it selects kOwn, which is why rare_ can be dereferenced
      // here; keep that order.
      return rare_->glyph;
    case GlyphSource::kNone:
      break;
  }
  return kNoGlyph;
}

const Text& ElementPainter::altText() const { return shownRare().altText.text(); }

void ElementPainter::setAltText(TextView text) {
  // Empty is already the default, so no record is made for it. An existing record must still take
  // the empty text, to clear an earlier one.
  if (rare_ == nullptr && text.empty()) return;
  rare().altText = text;
}

void ElementPainter::setNaturalHeight(float value) {
  // naturalHeight falls back to fontHeight, so an equal value needs no record. Once stored, the
  // asked height stands even when fontHeight changes later.
  if (rare_ == nullptr && value == fontHeight) return;
  rare().askedHeight = value;
}

void ElementPainter::setGlyphText(TextView text) {
  if (text.empty()) {
    glyphSource_ = GlyphSource::kNone;
  } else if (text == nameText) {
    glyphSource_ = GlyphSource::kName;
  } else {
    // Switching to another source later does not clear this text; it merely stops being shown.
    rare().glyph.assign(text);
    glyphSource_ = GlyphSource::kOwn;
  }
}

float ElementPainter::widthToScale(float width) {
  if (hub == nullptr) return 0.0f;
  // With a measured width of 20 and a ratio of 1.5, naturalWidth is 30, and a wanted width of 60
  // gives 2. A caller that stores this in scaleX gets 60 back from getScaledWidth.
  naturalWidth = FontUnits::sampleWidth(*hub, appState, fontSpec, size) * sizeRatio();
  return naturalWidth == 0.0f ? 0.0f : width / naturalWidth;
}

float ElementPainter::heightToScale(float height) {
  if (hub == nullptr) return 0.0f;
  // Keeps the measured height apart from fontHeight, which linksTop and other layout values rely
  // on.
  setNaturalHeight(FontUnits::height(*hub, appState, fontSpec, size) * sizeRatio());
  const float natural = naturalHeight();
  return natural == 0.0f ? 0.0f : height / natural;
}

float ElementPainter::getScaledWidth() const { return naturalWidth * scaleX; }
float ElementPainter::getScaledHeight() const { return naturalHeight() * scaleY; }

namespace {
float linksTop(float y, float topExtent, float fontHeight, const ConnectorPainter& list) {
  // An empty list takes no room, whatever its totalHeight holds.
  const float listHeight = list.empty() ? 0.0f : list.totalHeight;
  float top = y + topExtent;
  top = top - fontHeight;
  top = top - listHeight;
  // With y 100, topExtent 30, fontHeight 20 and a list 10 high, the top is 102. The bottom edge
  // does not depend on the list, so a taller list grows upward.
  return top + 2.0f;
}
}  // namespace

float ElementPainter::links0Top(float y) const { return linksTop(y, topExtent, fontHeight, links(0)); }
float ElementPainter::links1Top(float y) const { return linksTop(y, topExtent, fontHeight, links(1)); }

}  // namespace vexnor
