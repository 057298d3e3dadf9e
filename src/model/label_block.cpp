#include "model/label_block.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "model/element_record.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

TextView keyPositionsOf(TextView clef) {
  if (clef == texts::kClefBass) return texts::kBassKeyPositions;
  if (clef == texts::kClefAlto) return texts::kAltoKeyPositions;
  if (clef == texts::kClefTenor) return texts::kTenorKeyPositions;
  if (clef == texts::kClefSoprano) return texts::kSopranoKeyPositions;
  // The treble clefs (at pitch and an octave up or down) and any other clef.
  return texts::kTrebleKeyPositions;
}

int indexIn(const std::vector<Text>& list, TextView entry) {
  const auto found = std::find(list.begin(), list.end(), entry);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

std::vector<Text> entriesOf(TextView accidentals) {
  std::vector<Text> entries = CommonUtil::split(accidentals, texts::kPropertyItemSeparator);
  std::erase(entries, Text());
  return entries;
}

}  // namespace

// ---- Entered values -------------------------------------------------------------

void LabelBlock::readFromText(CellList cells, TextView text, int unitLength) {
  const std::vector<Text> pieces = CommonUtil::split(text, texts::kKeyListSeparator);
  if (pieces.size() < 2) return;
  const std::optional<int> at = CommonUtil::integerValue(pieces[0]);
  if (!at) return;
  const Text& value = pieces[1];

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
    const std::vector<Text> rowKeys = CommonUtil::split(value, texts::kKeyRowSeparator);
    keyName = rowKeys.empty() ? Text() : rowKeys[0];
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (!cells[i]) continue;
      cells[i]->extraText = i < rowKeys.size() ? Text(u"0") + texts::kKeyListSeparator + rowKeys[i] : Text();
    }
  }
  oldKeys = value;
}

Text LabelBlock::fieldsText() const {
  const char16_t separator = texts::kLabelFieldSeparator;
  return numbers::formatInt(beat) + separator + keyName + separator + oldKeys + separator +
         (hidden ? texts::kLabelTrueWord : texts::kLabelFalseWord) + separator + numbers::formatInt(mode);
}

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

Text LabelBlock::accidentalsOf(TextView clef, TextView key) {
  TextView order = texts::kSharpOrder;
  TextView glyph = texts::kKeySharpGlyph;
  int count = indexIn(CommonUtil::split(texts::kSharpKeys, texts::kKeyListSeparator), key);
  if (count < 0) {
    order = texts::kFlatOrder;
    glyph = texts::kKeyFlatGlyph;
    count = indexIn(CommonUtil::split(texts::kFlatKeys, texts::kKeyListSeparator), key);
  }
  if (count < 0) return Text();

  const std::vector<Text> steps = CommonUtil::split(order, texts::kKeyListSeparator);
  const std::vector<Text> positions = CommonUtil::split(keyPositionsOf(clef), texts::kKeyListSeparator);
  Text out;
  int position = 0;
  for (int j = 0; j <= count && j < static_cast<int>(steps.size()); ++j) {
    // A step the clef's list lacks keeps the position of the step before.
    const int found = indexIn(positions, steps[static_cast<std::size_t>(j)]);
    if (found >= 0) position = found;
    out += glyph;
    out += texts::kKeyListSeparator;
    out += numbers::formatInt(position);
    out += texts::kPropertyItemSeparator;
  }
  return out;
}

Text LabelBlock::keyChangeText(TextView clef, TextView oldKey, TextView newKey) {
  const Text added = accidentalsOf(clef, newKey);
  const std::vector<Text> kept = entriesOf(added);
  Text out;
  for (const Text& entry : entriesOf(accidentalsOf(clef, oldKey))) {
    if (indexIn(kept, entry) >= 0) continue;
    const std::size_t comma = entry.find(texts::kKeyListSeparator);
    out += texts::kKeyNaturalGlyph;
    out += TextView(entry).substr(comma == Text::npos ? entry.size() : comma);
    out += texts::kPropertyItemSeparator;
  }
  return out + added;
}

float LabelBlock::measureKeyText(GraphicsHub& graphics, TextView text, TextView fontSpec) {
  float width = 0.0f;
  for (char16_t c : text) {
    graphics.setFont(c == texts::kKeyEquals ? TextView(texts::kSecondKeyFontSpec) : fontSpec);
    width += static_cast<float>(graphics.getTextWidth(TextView(&c, 1)));
  }
  return width;
}

}  // namespace vexnor
