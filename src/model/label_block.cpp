/*
 * Takes an entered key or display mode into the block and the bar's cells, stores and restores the
 * block's settings as one text, and works out the accidentals that a key or a key change needs on
 * a clef. The accidental results all come from one lookup over fixed lists, which yields a glyph
 * and position indexes; the text builders and the counter share it and so agree. That lookup uses
 * no block state, so it can run without a bar. Entered keys land in the cells' extraText, while
 * beat, hidden and mode stay in the block.
 */
#include "model/label_block.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "model/element_record.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

// Names are compared whole, so a clef text that still carries an offset matches none of the four
// and gets the treble positions.
TextView keyPositionsOf(TextView clef) {
  if (clef == texts::kClefBass) return texts::kBassKeyPositions;
  if (clef == texts::kClefAlto) return texts::kAltoKeyPositions;
  if (clef == texts::kClefTenor) return texts::kTenorKeyPositions;
  if (clef == texts::kClefSoprano) return texts::kSopranoKeyPositions;
  // The treble clefs (at pitch and an octave up or down) and any other clef.
  return texts::kTrebleKeyPositions;
}

// Calls f(piece, index) for the pieces of a fixed list between separators (empty pieces
// included) until f returns true; read in place, since bars ask for their keys on every pass.
template <typename F>
void forEachPiece(TextView list, F f) {
  // The piece after the last separator is visited too, so an empty list still gives one empty
  // piece with index 0.
  std::size_t start = 0;
  for (int index = 0;; ++index) {
    const std::size_t end = list.find(texts::kKeyListSeparator, start);
    if (f(list.substr(start, end == TextView::npos ? TextView::npos : end - start), index)) return;
    if (end == TextView::npos) return;
    start = end + 1;
  }
}

int pieceIndex(TextView list, TextView entry) {
  int found = -1;
  forEachPiece(list, [&](TextView piece, int index) {
    if (piece != entry) return false;
    found = index;
    return true;
  });
  return found;
}

using KeyAccidentals = LabelBlock::KeyAccidentals;

// The key's index in its list is also the index of its last accidental: a key at index 1 takes
// steps 0 and 1 of the order, two accidentals. The sharp list is searched first, so the flat list
// counts only for keys it lacks.
KeyAccidentals accidentalEntries(TextView clef, TextView key) {
  KeyAccidentals out;
  TextView order = texts::kSharpOrder;
  out.glyph = texts::kKeySharpGlyph;
  int last = pieceIndex(texts::kSharpKeys, key);
  if (last < 0) {
    order = texts::kFlatOrder;
    out.glyph = texts::kKeyFlatGlyph;
    last = pieceIndex(texts::kFlatKeys, key);
  }
  // Returning a fresh value also drops the flat glyph set above, so an unlisted key has count 0
  // and no glyph.
  if (last < 0) return {};
  const TextView positions = keyPositionsOf(clef);
  int position = 0;
  forEachPiece(order, [&](TextView step, int j) {
    // The second test keeps the write below inside the fixed array, however long the lists are.
    if (j > last || out.count == KeyAccidentals::kMost) return true;
    // A step the clef's list lacks keeps the position of the step before.
    const int found = pieceIndex(positions, step);
    if (found >= 0) position = found;
    out.positions[static_cast<std::size_t>(out.count++)] = position;
    return false;
  });
  return out;
}

void appendEntry(Text& out, TextView glyph, int position) {
  out += glyph;
  out += texts::kKeyListSeparator;
  out += numbers::formatInt(position);
  out += texts::kPropertyItemSeparator;
}

}  // namespace

// ---- Entered values -------------------------------------------------------------

void LabelBlock::readFromText(CellList cells, TextView text, int unitLength) {
  const std::vector<Text> pieces = CommonUtil::split(text, texts::kKeyListSeparator);
  if (pieces.size() < 2) return;
  const std::optional<int> at = CommonUtil::integerValue(pieces[0]);
  if (!at) return;
  const Text& value = pieces[1];

  // Names are searched for anywhere in the value and the first hit in table order wins. Index 0
  // flips hidden; indexes 1 to 3 become modes 0 to 2, so the table order must follow the mode
  // constants.
  for (int name = 0; name < 4; ++name) {
    if (value.find(texts::kLabelModeNames[name]) == Text::npos) continue;
    if (name == 0) {
      hidden = !hidden;
    } else {
      mode = name - 1;
    }
    return;
  }

  // A time signature that is no fraction yet has no unit: the key then
  // changes at the bar start.
  beat = numbers::divide(*at, unitLength);
  if (cells.empty()) {
    keyName = value;
  } else {
    // Pieces are matched to cells by row index, and a null cell still uses up its piece, so later
    // rows keep their own keys. With two pieces and three cells, the third cell's text is cleared.
    const std::vector<Text> rowKeys = CommonUtil::split(value, texts::kKeyRowSeparator);
    keyName = rowKeys.empty() ? Text() : rowKeys[0];
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (!cells[i]) continue;
      cells[i]->extraText = i < rowKeys.size() ? cellKeyText(rowKeys[i]) : Text();
    }
  }
  oldKeys = value;
}

// The fields are told apart by place alone and nothing is escaped, so order and separator must
// match applyFieldsText.
Text LabelBlock::fieldsText() const {
  const char16_t separator = texts::kLabelFieldSeparator;
  return numbers::formatInt(beat) + separator + keyName + separator + oldKeys + separator +
         (hidden ? texts::kLabelTrueWord : texts::kLabelFalseWord) + separator + numbers::formatInt(mode);
}

// Fields are read independently: an unreadable beat does not stop the keys, hidden or mode after
// it from being taken.
void LabelBlock::applyFieldsText(TextView text) {
  const std::vector<Text> pieces = CommonUtil::split(text, texts::kLabelFieldSeparator);
  if (!pieces.empty()) {
    if (const std::optional<int> value = CommonUtil::integerValue(pieces[0])) beat = *value;
  }
  if (pieces.size() >= 2) keyName = pieces[1];
  if (pieces.size() >= 3) oldKeys = pieces[2];
  hidden = pieces.size() >= 4 && pieces[3] == texts::kLabelTrueWord;
  if (pieces.size() >= 5) {
    if (const std::optional<int> value = CommonUtil::integerValue(pieces[4])) mode = *value;
  }
}

// ---- Static key operations ----------------------------------------------------

Text LabelBlock::cellKeyText(TextView key) { return Text(u"0") + texts::kKeyListSeparator + Text(key); }

// Every piece, the last included, ends with the separator; a row count of 0 gives an empty text.
Text LabelBlock::sameKeyForRows(TextView key, std::size_t rowCount) {
  const Text piece = Text(key) + texts::kKeyRowSeparator;
  Text joined;
  joined.reserve(piece.size() * rowCount);
  for (std::size_t i = 0; i < rowCount; ++i) joined += piece;
  return joined;
}

LabelBlock::KeyAccidentals LabelBlock::keyAccidentals(TextView clef, TextView key) {
  return accidentalEntries(clef, key);
}

Text LabelBlock::accidentalsOf(TextView clef, TextView key) {
  const KeyAccidentals accidentals = accidentalEntries(clef, key);
  Text out;
  for (int j = 0; j < accidentals.count; ++j) {
    appendEntry(out, accidentals.glyph, accidentals.positions[static_cast<std::size_t>(j)]);
  }
  return out;
}

// Going from two sharps to one gives a natural at the second sharp's position, then the remaining
// sharp. Between sharps and flats the glyphs differ, so every old accidental gets a natural even
// where positions coincide.
Text LabelBlock::keyChangeText(TextView clef, TextView oldKey, TextView newKey) {
  const KeyAccidentals added = accidentalEntries(clef, newKey);
  const KeyAccidentals dropped = accidentalEntries(clef, oldKey);
  Text out;
  for (int j = 0; j < dropped.count; ++j) {
    const int position = dropped.positions[static_cast<std::size_t>(j)];
    if (!added.holds(dropped.glyph, position)) appendEntry(out, texts::kKeyNaturalGlyph, position);
  }
  for (int j = 0; j < added.count; ++j)
    appendEntry(out, added.glyph, added.positions[static_cast<std::size_t>(j)]);
  return out;
}

// Must keep the same test as keyChangeText. From two sharps to one flat it starts at 1 and adds 2,
// giving 3.
int LabelBlock::keyChangeCount(TextView clef, TextView oldKey, TextView newKey) {
  // Counted in place over the fixed key lists: the layout pass asks for every bar.
  const KeyAccidentals added = accidentalEntries(clef, newKey);
  const KeyAccidentals dropped = accidentalEntries(clef, oldKey);
  int count = added.count;
  for (int j = 0; j < dropped.count; ++j) {
    if (!added.holds(dropped.glyph, dropped.positions[static_cast<std::size_t>(j)])) ++count;
  }
  return count;
}

// Each character is measured alone because the font can change at any '='. An empty text gives 0
// and leaves the font as it was.
float LabelBlock::measureKeyText(GraphicsHub& graphics, TextView text, TextView fontSpec) {
  float width = 0.0f;
  for (char16_t c : text) {
    graphics.setFont(c == texts::kKeyEquals ? TextView(texts::kSecondKeyFontSpec) : fontSpec);
    width += static_cast<float>(graphics.getTextWidth(TextView(&c, 1)));
  }
  return width;
}

}  // namespace vexnor
