// The note items of a text-notation voice. Every scan moves forward by at
// least one character, and a closing character that is missing is looked for
// once per item, so a line is read in linear time whatever it holds.
#include "engine/text_notation/notation_line_parser.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/score_engine.h"
#include "engine/text_notation/notation_texts.h"
#include "engine/text_notation/text_notation_importer.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/unicode.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/property_item.h"

namespace vexnor {
namespace {

namespace nt = notation_texts;
using Chars = std::u16string_view;
constexpr std::size_t kNone = Chars::npos;

bool inSet(char16_t c, TextView set) { return set.find(c) != TextView::npos; }

// The first index after i whose character is in the set.
std::size_t indexOfAnyAfter(Chars chars, std::size_t i, TextView set) {
  // The character at i itself is not tested: callers pass the index of an opening character or of
  // the first letter of a token.
  for (std::size_t j = i + 1; j < chars.size(); ++j) {
    if (inSet(chars[j], set)) return j;
  }
  return kNone;
}

// The closing characters of an item's groups. A closing not found after one
// index is not after any later one either: it is looked for once, which keeps
// a line of unclosed groups linear.
class ClosingSearch {
 public:
  explicit ClosingSearch(Chars item) : item_(item) {}
  std::size_t after(std::size_t i, TextView set) {
    // A remembered miss holds because the callers move i forward through the item. The sets are
    // kept as views, so they must outlive the search; the callers pass constants.
    if (std::find(missing_.begin(), missing_.end(), set) != missing_.end()) return kNone;
    const std::size_t end = indexOfAnyAfter(item_, i, set);
    if (end == kNone) missing_.push_back(set);
    return end;
  }

 private:
  Chars item_;
  std::vector<TextView> missing_;
};

bool isLetter(char16_t c) { return (c >= u'A' && c <= u'G') || (c >= u'a' && c <= u'g'); }

// An empty text is no number here, which keeps it away from parseInt.
bool allDigits(TextView text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char16_t c) { return unicode::isDecimalDigit(c); });
}

// The value code of a length below two quarters: the smallest c up to 9 with
// 2^c >= 1 / v, and whether it is exact; none when no c fits.
struct PieceCode {
  int code = 0;
  bool exact = true;
  bool found = false;
};
// For 0.25 the inverse is 4, so the code is 2 and exact. For 0.75 the inverse is about 1.33 and
// the first power to reach it is 2: code 1, not exact, which the callers write as a dotted half of
// a quarter. Below 1/512 no code fits and found stays false.
PieceCode pieceCode(float v) {
  PieceCode piece;
  const float inverse = 1.0f / v;
  for (int c = 0; c <= 9; ++c) {
    const float power = std::ldexp(1.0f, c);
    if (power >= inverse) {
      piece.code = c;
      piece.exact = power == inverse;
      piece.found = true;
      return piece;
    }
  }
  return piece;
}

float capLength(float length) {
  // Repeated factors can overflow a length to infinity, or turn it into a NaN. The cap bounds the
  // loops that cut a length into pieces.
  if (!std::isfinite(length) || length > NotationLineParser::kMaxTokenQuarters)
    return NotationLineParser::kMaxTokenQuarters;
  return length;
}

// The number of heads a new event of the row type gets.
int partCountFor(int rowType) {
  if (rowType == -3) return 9;
  if (rowType == -2) return 4;
  return nt::kStringCount;
}

}  // namespace

// Copies what it needs of the row and keeps no reference to it. rowIndex_ is the row's place at
// construction; finishLyrics looks the row up again by its id.
NotationLineParser::NotationLineParser(TextNotationImporter& importer, Text id, float unitLength,
                                       const ItemRecord& row)
    : importer_(importer),
      id_(std::move(id)),
      rowId_(row.id),
      rowIndex_(importer.document().rows.indexOfItem(&row)),
      rowType_(row.type),
      rowFont_(row.fontSpec),
      rowFontSize_(row.fontSize),
      unitLength_(unitLength) {}

// The place of the row at the time of the call, which can differ from rowIndex_ once rows are
// inserted; -1 when no row has the id.
int NotationLineParser::currentRowIndex() const {
  const ElementBuilder& rows = importer_.document().rows;
  for (int i = 0; i < rows.itemCount(); ++i) {
    if (rows.getItem(i)->id == rowId_) return i;
  }
  return -1;
}

Text NotationLineParser::fontText() const {
  Text out;
  PropertyItem::append(out, texts::kKeyFont, rowFont_);
  PropertyItem::append(out, texts::kKeySize, numbers::formatFloat(rowFontSize_));
  return out;
}

// The trim comes before the wrapper goes, so blanks just inside the wrapper stay in the value.
Text NotationLineParser::inlineValue(TextView item, TextView key) {
  const Text withoutKey = TextHelpers::replaceAll(item, key, u"");
  return TextHelpers::replaceAll(TextHelpers::trim(withoutKey), nt::kPropertyWrapper, u"");
}

// The inline keys are looked for anywhere in the item, and an item holding one of them is not read
// for notes. A note token counts when a character of the terminator set follows it, hence the
// space added at the end.
void NotationLineParser::handleItem(TextView item) {
  const Text q = Text(item) + u' ';
  if (q.find(nt::kInlineUnitLengthKey) != Text::npos) {
    const Text value = inlineValue(q, nt::kInlineUnitLengthKey);
    for (std::size_t k = 0; k < nt::kUnitLengthValues.size(); ++k) {
      // A value that is not in the table leaves the unit length as it was.
      if (value == nt::kUnitLengthValues[k]) unitLength_ = nt::kUnitLengths[k];
    }
  } else if (q.find(nt::kInlineBarPropertyKey) != Text::npos) {
    const Text value = inlineValue(q, nt::kInlineBarPropertyKey);
    // The value is file text: one holding an item separator would set other
    // properties of the bar.
    ElementReader& root = importer_.document().root;
    // This is the last bar of the whole document, which need not be bar_, the bar this voice is
    // writing.
    ElementOps* last = root.getPart(root.getPartCount() - 1);
    if (last != nullptr && value.find(nt::kPropertySeparator) != Text::npos &&
        value.find(texts::kPropertyItemSeparator) == Text::npos) {
      Text property;
      PropertyItem::append(property, nt::kBarPropertyKey, value);
      last->applyProperties(property);
    }
  } else if (q.find(nt::kInlinePendingPropertyKey) != Text::npos) {
    // Waits for the next bar that currentBar creates; a second such item before then replaces it.
    pendingProperty_ = inlineValue(q, nt::kInlinePendingPropertyKey);
  } else if (!q.starts_with(nt::kComment)) {
    if (rowType_ == kStaffRowType) parseStaffItem(q);
    if (rowType_ == kTablatureRowType) parseTabItem(q);
  }
}

// Called before the lyric lines of a note line: they are tied to the bar the line started in, not
// the one it ended in, and the verse count starts over.
void NotationLineParser::startNoteLine() {
  lineBar_ = bar_;
  lyrics_.next = 0;
}

// The first lyric line after a note line belongs to the first verse, the second to the second, and
// so on. When the importer refuses another verse, the line is dropped.
void NotationLineParser::addLyricLine(TextView text) {
  const int k = lyrics_.next;
  if (k >= static_cast<int>(lyrics_.lines.size())) {
    if (!importer_.countVerse()) return;
    lyrics_.lines.emplace_back();
  }
  lyrics_.lines[static_cast<std::size_t>(k)].push_back({lineBar_, Text(text)});
  ++lyrics_.next;
}

void NotationLineParser::finishLyrics() {
  int row = currentRowIndex();
  if (row < 0) return;
  for (const std::vector<LyricLineList::Piece>& pieces : lyrics_.lines) {
    if (pieces.empty()) continue;
    // One line per bar: the text rows read only the first line marked with a
    // bar, so the pieces of note lines that start in the same bar are joined.
    Text text;
    // Starting at -1 sends the first piece to the branch that writes a bar mark, so text.back()
    // below always meets the line break of an earlier piece. Pieces "la" and "lo" of bar 0 become
    // one marked line "la lo".
    int lastBar = -1;
    for (const LyricLineList::Piece& piece : pieces) {
      if (piece.bar == lastBar) {
        text.back() = u' ';
      } else {
        text += texts::kTextRowBarPrefix + numbers::formatInt(piece.bar) + texts::kTextRowBarSuffix;
        lastBar = piece.bar;
      }
      text += piece.text;
      text += u'\n';
    }
    // A refused row ends the whole step, so the remaining verses are left out as well.
    if (!importer_.countTextRow()) return;
    importer_.engine().buildTextElements(nt::kLyricRowFont, text, row, true);
    ++row;
  }
}

// ---- Shared --------------------------------------------------------------------

void NotationLineParser::barLine() {
  // A bar line with no notes since the last one, such as a leading or doubled one, does not move
  // on. The cap lets bar_ reach one past the last bar, where currentBar adds the next, so no gap
  // can arise.
  if (barHasNotes_) {
    bar_ = std::min(bar_ + 1, importer_.document().root.getPartCount());
    event_ = 0;
    barHasNotes_ = false;
  }
  // Accidentals hold up to the bar line, whether or not the bar index moved.
  sharps_.clear();
  flats_.clear();
}

// The bar is created when the first token needs it, so a trailing bar line adds none. Null means
// the importer's limit is reached or the insertion gave no bar, and the callers then drop the
// token.
ElementOps* NotationLineParser::currentBar() {
  ElementReader& root = importer_.document().root;
  if (ElementOps* bar = root.getPart(bar_)) return bar;
  if (!importer_.countBar()) return nullptr;
  root.insertPartLike(bar_);
  ElementOps* bar = root.getPart(bar_);
  // A bar that already exists, for instance from another voice, returns above and leaves the
  // pending property waiting. The new bar uses it up even when the value is not fit to apply.
  if (bar != nullptr && pendingProperty_.find(nt::kPropertySeparator) != Text::npos &&
      pendingProperty_.find(texts::kPropertyItemSeparator) == Text::npos) {
    Text property;
    PropertyItem::append(property, nt::kBarPropertyKey, pendingProperty_);
    bar->applyProperties(property);
  }
  if (bar != nullptr) pendingProperty_.clear();
  return bar;
}

// i stands on an operator or on the first digit, and is left on the last character read because
// the caller's loop adds one. For "/4" the run starts after the slash, i ends on the 4 and the
// result is 4; a bare "/" gives 2.
float NotationLineParser::readFactor(Chars text, std::size_t& i) {
  const std::size_t start = unicode::isDecimalDigit(text[i]) || text[i] == u'.' ? i : i + 1;
  std::size_t end = start;
  while (end < text.size() && inSet(text[end], nt::kNumberCharacters)) ++end;
  if (end > start) i = end - 1;
  const TextView run = text.substr(start, end - start);
  if (!TextHelpers::isNumber(run)) return 2.0f;
  const float value = static_cast<float>(numbers::parseDouble(run).value_or(0.0));
  // A factor of 0 or less, or one that does not read, would give an endless
  // or empty length.
  return std::isfinite(value) && value > 0.0f ? value : 2.0f;
}

// Returns the index before the terminator, so that the caller's scan still reads the terminator as
// a character of its own. Without a terminator the rest of the item is the tuplet text.
std::size_t NotationLineParser::readTuplet(Chars item, std::size_t i, TextView terminators) {
  std::size_t end = indexOfAnyAfter(item, i, terminators);
  if (end == kNone) end = item.size();
  addTuplet(item.substr(i + 1, end - i - 1));
  return end - 1;
}

// An empty text is a plain "(" and opens an arc. Otherwise the third piece, when it is a number,
// gives the value and the first piece stands in for it: pieces 3, 2 and 4 give the value 4 and a
// text made of 3 and 2, while 3 alone gives 3.
void NotationLineParser::addTuplet(Chars spec) {
  if (spec.empty()) {
    marks_.addMark(NotationMark::kArcKind, NotationMark::kOpen, u"");
    return;
  }
  const std::vector<Text> pieces = TextHelpers::split(spec, nt::kTupletSeparator);
  const Text first = pieces.empty() ? Text() : pieces[0];
  const int count = allDigits(first) ? numbers::parseInt(first).value_or(0) : 0;
  Text text = first;
  if (pieces.size() >= 2) text += Text(1, nt::kTupletSeparator) + pieces[1];
  int value = count;
  if (pieces.size() >= 3 && allDigits(pieces[2])) value = numbers::parseInt(pieces[2]).value_or(0);
  marks_.addMark(NotationMark::kTupletKind, value, text);
}

// ---- Staff rows ----------------------------------------------------------------

void NotationLineParser::parseStaffItem(Chars item) {
  ClosingSearch closing(item);
  std::size_t i = 0;
  while (i < item.size() && !importer_.stopped()) {
    const char16_t c = item[i];
    // The last character the branch has used. It starts at i, so an unknown character or an
    // unclosed group moves the scan on by one.
    std::size_t last = i;
    if (c == u'!') {
      const std::size_t end = closing.after(i, nt::kDecorationClosing);
      if (end != kNone) last = end;
    } else if (c == u'(') {
      last = readTuplet(item, i, nt::kTupletTerminators);
    } else if (c == u'=') {
      accidental_ = 3;
    } else if (c == u'^') {
      accidental_ = 1;
    } else if (c == u'_') {
      // The accidental waits here until the next token has been read, which sets it back to 0.
      accidental_ = 2;
    } else if (isLetter(c) || c == u'z' || c == u'Z') {
      const std::size_t end = indexOfAnyAfter(item, i, nt::kNoteTerminators);
      if (end != kNone) {
        readStaffToken(item.substr(i, end - i), false);
        // The terminator is not part of the note and is scanned next, since it may open a group or
        // be a bar line.
        last = end - 1;
      }
    } else if (c == u'[' || c == u'{') {
      const std::size_t end = closing.after(i, c == u'[' ? nt::kChordClosing : nt::kGraceClosing);
      if (end != kNone) {
        // A group is passed with both its brackets; the flag marks a brace group as grace notes.
        readStaffToken(item.substr(i, end - i + 1), c == u'{');
        last = end;
      }
    } else if (c == u'|') {
      barLine();
    }
    i = last + 1;
  }
}

int NotationLineParser::accidentalFor(TextView text, int octave) {
  // The key joins degree and octave, so an accidental carries over to later notes of the same
  // degree in the same octave and not to other octaves.
  Text key = nt::kAccidentalKeyEdge;
  key.append(text).append(nt::kAccidentalKeyMiddle).append(numbers::formatInt(octave));
  key.append(nt::kAccidentalKeyEdge);
  if (accidental_ == 1) sharps_.insert(key);
  if (accidental_ == 2) flats_.insert(key);
  if (accidental_ == 3) {
    sharps_.erase(key);
    flats_.erase(key);
  }
  if (flats_.contains(key)) return 2;
  return sharps_.contains(key) ? 1 : 0;
}

// Octave marks and factors follow their letter, so a note is held back until the next letter or
// the end of the token. In "c'2" the c sets octave 1, the mark raises it to 2 and the 2 doubles
// the unit length; then the note is emitted.
void NotationLineParser::readStaffToken(Chars token, bool grace) {
  ElementOps* bar = currentBar();
  if (bar == nullptr) return;
  float length = unitLength_;
  int octave = 0;
  int dots = 0;
  bool pending = false;
  Text degree;
  LayoutNode* first = nullptr;
  // A ">" leaves 1 behind, the next token turns it into 2 and is halved by emitNote, and the token
  // after that clears it. The order of these two lines matters: swapped, the 1 would become 2 and
  // then 0 at once, and no note would be halved.
  if (brokenRhythm_ == 2) brokenRhythm_ = 0;
  if (brokenRhythm_ == 1) brokenRhythm_ = 2;

  for (std::size_t i = 0; i < token.size() && !importer_.stopped(); ++i) {
    const char16_t c = token[i];
    if (c == u'/') {
      length = length / readFactor(token, i);
      // A written division takes the place of the halving left over from the token before.
      brokenRhythm_ = 0;
    } else if (c == u'*' || unicode::isDecimalDigit(c)) {
      length = length * readFactor(token, i);
    } else if (c == u'-') {
      marks_.addMark(NotationMark::kArcKind, 2, u"");
    } else if (c == u')') {
      // The earliest arc still open is closed; a ")" without an open arc has no effect.
      if (NotationMark* open = marks_.firstOpenMark()) open->value = NotationMark::kCloseNext;
    } else if (c == u'\'') {
      ++octave;
    } else if (c == u',') {
      --octave;
    } else if (c == u'>') {
      brokenRhythm_ = 1;
      ++dots;
    } else if (c == u'z' || c == u'Z') {
      // A note before the rest is emitted first, as before a letter: taking
      // its place would lose it.
      if (pending) {
        emitNote(*bar, first, degree, octave, length, dots, grace);
        length = unitLength_;
      }
      degree = nt::kRestDegree;
      pending = true;
    } else if (isLetter(c)) {
      if (pending) {
        emitNote(*bar, first, degree, octave, length, dots, grace);
        length = unitLength_;
        octave = 0;
      }
      const std::size_t upper = TextView(nt::kUpperLetters).find(c);
      const std::size_t lower = TextView(nt::kLowerLetters).find(c);
      // Capital letters start at octave 0 and small ones at octave 1; the marks that follow move
      // on from there.
      if (upper != TextView::npos) {
        degree = numbers::formatInt(static_cast<int>(upper) + 1);
        octave = 0;
      } else if (lower != TextView::npos) {
        degree = numbers::formatInt(static_cast<int>(lower) + 1);
        octave = 1;
      }
      pending = true;
    }
  }
  if (pending) emitNote(*bar, first, degree, octave, length, dots, grace);
  accidental_ = 0;
  barHasNotes_ = true;
  // Without an event the marks have nothing to sit on and stay for a later token.
  if (first != nullptr) {
    marks_.applyToEvent(*first);
    marks_.countEvent();
  }
}

void NotationLineParser::emitNote(ElementOps& bar, LayoutNode*& first, TextView degree, int octave,
                                  float length, int dots, bool grace) {
  const int code = accidentalFor(degree, octave);
  // Further notes of a chord become heads of the first event, so the chord lasts as long as its
  // first note says.
  if (first != nullptr) {
    ElementPainter& head = first->addPart(LayoutNode::kFront, LayoutNode::kHeadKind, octave, code, degree);
    head.accidental = code;
    return;
  }
  float v = capLength(brokenRhythm_ == 2 ? length / 2.0f : length);
  const ElementBuilder& rows = importer_.document().rows;
  const Text font = fontText();
  bool firstPiece = true;
  // A length of two quarters or more is cut into single quarters until less than two are left, and
  // the rest becomes one piece: 3.5 gives 1, 1 and a dotted 1.5.
  while (v > 0.0f && !importer_.stopped()) {
    int valueCode = 0;
    int pieceDots = dots;
    if (v >= 2.0f) {
      v -= 1.0f;
    } else {
      const PieceCode piece = pieceCode(v);
      if (piece.found) {
        valueCode = piece.code;
        if (!piece.exact) pieceDots = 1;
      }
      v = 0.0f;
    }
    if (!importer_.countEvent(event_)) return;
    // The pieces after the first carry the extension text in place of the degree.
    const TextView text = firstPiece ? degree : TextView(nt::kStaffExtension);
    LayoutNode* event =
        bar.addNodeDefault(rowIndex_, event_, valueCode, 0, pieceDots, 0, grace ? 1 : 0, text, font, rows);
    const int pieceCode = firstPiece ? code : accidentalFor(text, octave);
    if (event != nullptr && event->mainPart != nullptr) {
      event->mainPart->level = octave;
      event->mainPart->accidental = pieceCode;
    }
    ++event_;
    // Chord heads and marks go to the first piece, not to its extensions.
    if (firstPiece) first = event;
    firstPiece = false;
  }
}

// ---- Tablature rows ------------------------------------------------------------

void NotationLineParser::parseTabItem(Chars item) {
  ClosingSearch closing(item);
  std::size_t i = 0;
  while (i < item.size() && !importer_.stopped()) {
    const char16_t c = item[i];
    std::size_t last = i;
    if (c == u'"') {
      const std::size_t end = closing.after(i, nt::kQuoteSet);
      if (end != kNone) {
        // The quoted text waits for the next note or chord and is cleared once that has been read.
        annotation_ = TextHelpers::replaceAll(item.substr(i, end - i + 1), nt::kQuoteSet, u"");
        last = end;
      }
    } else if (c == u'(') {
      last = readTuplet(item, i, nt::kTabTupletTerminators);
    } else if (c == u'A' || c == u'B' || c == u'U' || c == u'V') {
      pendingStroke_ = Text(1, c);
    } else if (c == u'[') {
      const std::size_t end = closing.after(i, nt::kChordClosing);
      if (end != kNone) {
        // The pending stroke is put at the end of the chord text, where readTabToken meets it as
        // one more stroke letter, after those inside the brackets.
        readTabToken(Text(item.substr(i, end - i + 1)) + pendingStroke_, annotation_);
        annotation_.clear();
        last = end;
      }
    } else if ((c >= u'a' && c <= u'f') || c == u'z') {
      const std::size_t end = indexOfAnyAfter(item, i, nt::kTabNoteTerminators);
      if (end != kNone) {
        readTabToken(item.substr(i, end - i), annotation_);
        annotation_.clear();
        last = end - 1;
      }
    } else if (c == u'{') {
      // Grace groups are passed over on these rows, and a waiting annotation goes with them.
      const std::size_t end = closing.after(i, nt::kGraceClosing);
      if (end != kNone) last = end;
      annotation_.clear();
    } else if (c == u'|') {
      barLine();
    }
    i = last + 1;
  }
}

void NotationLineParser::readTabToken(Chars token, TextView annotation) {
  ElementOps* bar = currentBar();
  if (bar == nullptr) return;
  std::array<Text, nt::kStringCount> slots;
  slots.fill(nt::kEmptySlot);
  int nodeKind = 0;
  float length = unitLength_;
  int stroke = -1;
  int string = -1;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const char16_t c = token[i];
    if (c == u'/') {
      length = length / readFactor(token, i);
    } else if (c == u'*') {
      length = length * readFactor(token, i);
    } else if (c == u'-') {
      marks_.addMark(NotationMark::kArcKind, 2, u"");
      // An arc written before the first letter has no string yet (-1); the next letter fills it
      // in.
      if (NotationMark* mark = marks_.lastMark(); mark != nullptr && mark->position < 0)
        mark->position = string;
    } else if (c == u')') {
      if (NotationMark* open = marks_.firstOpenMark()) open->value = NotationMark::kCloseNext;
    } else if (c == u'V' || c == u'U' || c == u'A' || c == u'B') {
      for (std::size_t k = 0; k < nt::kStrokes.size(); ++k) {
        if (nt::kStrokes[k].letter == c) stroke = static_cast<int>(k);
      }
    } else if (c == u'z') {
      nodeKind = LayoutNode::kRestEvent;
      length = unitLength_;
    } else if (c >= u'a' && c <= u'f') {
      // The letters a to f are the strings 0 to 5, so the slot array needs at least six places.
      string = c - u'a';
      std::size_t end = indexOfAnyAfter(token, i, nt::kFretTerminators);
      if (end == kNone) end = token.size();
      slots[static_cast<std::size_t>(string)] = Text(token.substr(i + 1, end - i - 1));
      if (NotationMark* mark = marks_.lastMark(); mark != nullptr && mark->position < 0)
        mark->position = string;
      nodeKind = 0;
      // Every letter starts again from the unit length, so the factors after the last letter
      // decide how long the chord is.
      length = unitLength_;
    }
  }

  if (stroke >= 0) {
    // A stroke keeps just the outer strings: with slots 1, 3 and 4 filled, 1 and 4 get the
    // stroke's texts and 3 is emptied. With one slot filled, the last text is written over the
    // first. With none filled, the pending stroke is kept.
    int firstSlot = -1;
    int lastSlot = -1;
    for (int s = 0; s < nt::kStringCount; ++s) {
      if (slots[static_cast<std::size_t>(s)] == nt::kEmptySlot) continue;
      if (firstSlot < 0) firstSlot = s;
      lastSlot = s;
    }
    if (firstSlot >= 0) {
      for (Text& slot : slots) slot = nt::kEmptySlot;
      slots[static_cast<std::size_t>(firstSlot)] = nt::kStrokes[static_cast<std::size_t>(stroke)].first;
      slots[static_cast<std::size_t>(lastSlot)] = nt::kStrokes[static_cast<std::size_t>(stroke)].last;
      pendingStroke_.clear();
    }
  } else {
    for (Text& slot : slots) {
      if (slot == nt::kBareSlot) slot = nt::kBareSlotReplacement;
    }
  }
  Text chord;
  // The chord text runs from the highest slot down to 0, and empty slots are written too, so each
  // place in the text stands for a fixed string.
  for (int s = nt::kStringCount - 1; s >= 0; --s)
    chord += slots[static_cast<std::size_t>(s)] + nt::kSlotSeparator;

  const ElementBuilder& rows = importer_.document().rows;
  const Text font = fontText();
  LayoutNode* first = nullptr;
  float h = capLength(length);
  bool firstPiece = true;
  while (h > 0.0f && !importer_.stopped()) {
    int valueCode = 0;
    int dots = 0;
    // Unlike on a staff row, a fraction goes into the first piece: 3.5 leaves t at 2.5, so this
    // piece is dotted and 2 remain, which become two plain quarters.
    if (h >= 2.0f) {
      const float t = h - 1.0f;
      const float whole = std::floor(t);
      if (t != whole) dots = 1;
      h = whole;
    } else {
      const PieceCode piece = pieceCode(h);
      if (piece.found) valueCode = piece.code;
      if (!piece.exact) dots = 1;
      h = 0.0f;
    }
    if (!importer_.countEvent(event_)) return;
    LayoutNode* event = bar->addNode(rowIndex_, event_, valueCode, 0, dots, 0, 0,
                                     firstPiece ? TextView(chord) : TextView(nt::kTabExtension), font, rows,
                                     partCountFor(rowType_));
    ++event_;
    if (firstPiece) first = event;
    firstPiece = false;
  }
  if (first != nullptr) {
    // The rest kind and the annotation go to the first piece; the extensions keep what addNode
    // gave them.
    first->eventKind = nodeKind;
    if (!annotation.empty()) {
      Text size;
      PropertyItem::append(size, texts::kKeySize, numbers::formatFloat(rowFontSize_));
      first->addPart(LayoutNode::kFront, LayoutNode::kDiagramKind, 0, 0, annotation)
          .applyAttributes(-1, size);
    }
    marks_.applyToEvent(*first);
    marks_.countEvent();
  }
  ++event_;
  barHasNotes_ = true;
}

}  // namespace vexnor
