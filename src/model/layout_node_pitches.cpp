// Pitch arithmetic of event heads (the zero-less pitch scale, step names,
// staff positions under a clef and key) and the pitch list that playback reads.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/unicode.h"
#include "model/label_block.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/pitch_entry.h"

namespace vexnor {

namespace {

constexpr int kStepsPerOctave = 12;
constexpr TextView kPlaceholderHead = texts::kPlaceholderHeadText;
constexpr int kStaffSteps = 7;
// pitchFromPosition counts octaves from four below octave 0.
constexpr int kOctaveShift = 4;
// Key positions run 9 (the bottom line) up to 3.
constexpr int kKeyPositionBase = 9;
// Keeps (position + 70) mod 7 positive for positions down to -70.
constexpr int kPositionBias = 70;

struct ClefBase {
  const char16_t* name;
  int base;
};
constexpr ClefBase kClefBases[] = {
    {texts::kClefTreble, 30},   {texts::kClefBass, 18},       {texts::kClefAlto, 24},
    {texts::kClefTrebleUp, 37}, {texts::kClefTrebleDown, 23},
};

// Out-of-range values clamp to the int range.
int clamped(std::int64_t value) {
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::vector<Text> stepNames(TextView list) { return CommonUtil::split(list, texts::kPropertyItemSeparator); }

// The two step lists, split once: every sounding head of every export asks for them.
const std::vector<Text>& defaultSteps() {
  static const std::vector<Text> steps = stepNames(texts::kDefaultStepNames);
  return steps;
}
const std::vector<Text>& secondSteps() {
  static const std::vector<Text> steps = stepNames(texts::kSecondStepNames);
  return steps;
}

void store(std::span<int> result, std::size_t slot, int value) {
  if (slot < result.size()) result[slot] = value;
}

// A non-empty run of decimal digits, as a number; none for anything else
// (a sign included) or a value beyond int.
std::optional<int> digitsValue(TextView text) {
  if (text.empty()) return std::nullopt;
  for (char16_t c : text) {
    if (!unicode::isDecimalDigit(c)) return std::nullopt;
  }
  return numbers::parseInt(text);
}

bool equalsIgnoringAsciiCase(TextView text, TextView lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != lower[i]) return false;
  }
  return true;
}

// Removes every occurrence of the mark; whether there was one.
bool eraseAll(Text& text, TextView mark) {
  bool found = false;
  for (std::size_t at = text.find(mark); at != Text::npos; at = text.find(mark)) {
    text.erase(at, mark.size());
    found = true;
  }
  return found;
}

// The index of a step name in the default list; 0 (no step) for a name it lacks.
std::int64_t stepIndex(TextView name) {
  const std::vector<Text>& steps = defaultSteps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i] == name) return static_cast<std::int64_t>(i);
  }
  return 0;
}

// The same for a step given as a number, as a staff head's position gives it: the one-digit
// steps are looked up without making their text.
std::int64_t stepIndex(std::int64_t step) {
  static const std::array<std::int64_t, 10> digits = [] {
    std::array<std::int64_t, 10> out{};
    for (std::size_t d = 0; d < out.size(); ++d) out[d] = stepIndex(numbers::formatInt(static_cast<int>(d)));
    return out;
  }();
  if (step >= 0 && step < static_cast<std::int64_t>(digits.size()))
    return digits[static_cast<std::size_t>(step)];
  return stepIndex(numbers::formatInt(step));
}

int pitchOfStep(std::int64_t k, int octave, int accidental) {
  std::int64_t p = std::int64_t{octave} * kStepsPerOctave + k;
  if (octave < 0 && k > 0) p -= 1;
  if (accidental == 1) p = p == -1 ? 1 : p + 1;
  if (accidental == 2) p = p == 1 ? -1 : p - 1;
  return clamped(p);
}

std::int64_t offsetValue(int base, int offset) {
  std::int64_t r = std::int64_t{offset} + (base < 0 ? std::int64_t{base} + 1 : base);
  if (r <= 0) r -= 1;
  return r;
}

}  // namespace

int LayoutNode::pitchNumber(TextView name, int octave, int accidental) {
  return pitchOfStep(stepIndex(name), octave, accidental);
}

Text LayoutNode::offsetText(int base, int offset) { return numbers::formatInt(offsetValue(base, offset)); }

Text LayoutNode::pitchText(int sign, int pitch, std::span<int> result, TextView notation) {
  const std::int64_t n = pitch;
  const bool onStep = n % kStepsPerOctave != 0;
  std::int64_t octave = 0;
  std::int64_t index = 0;
  if (sign < 0) {
    octave = onStep ? (n - kStepsPerOctave) / kStepsPerOctave : n / kStepsPerOctave;
    index = n - octave * kStepsPerOctave + 1;
  } else {
    octave = onStep ? n / kStepsPerOctave : (n - kStepsPerOctave) / kStepsPerOctave;
    index = n - octave * kStepsPerOctave;
  }
  const bool second = !notation.empty() && equalsIgnoringAsciiCase(notation, texts::kSecondStepSelector);
  const std::vector<Text>& steps = second ? secondSteps() : defaultSteps();
  if (index < 0 || index >= static_cast<std::int64_t>(steps.size())) return Text();

  Text name = steps[static_cast<std::size_t>(index)];
  int accidental = 0;
  if (eraseAll(name, texts::kStepSharpMarker)) accidental = 1;
  if (eraseAll(name, texts::kStepFlatMarker)) accidental = 2;

  Text out = name;
  out += texts::kPitchTextSeparator;
  out += numbers::formatInt(octave);
  out += texts::kPitchTextSeparator;
  out += numbers::formatInt(accidental);
  store(result, 0, digitsValue(name).value_or(0));
  store(result, 1, clamped(octave));
  store(result, 2, accidental);
  return out;
}

int LayoutNode::clefBase(TextView clefName) {
  for (const ClefBase& clef : kClefBases) {
    if (clefName == clef.name) return clef.base;
  }
  return 0;
}

LayoutNode::ClefAndKey::ClefAndKey(TextView clef, TextView key) {
  const std::size_t split = clef.find(texts::kClefNameSeparator);
  const TextView name = clef.substr(0, split);
  base_ = clefBase(name);
  if (split != TextView::npos) {
    // Only an unsigned offset moves the clef here.
    if (auto offset = digitsValue(clef.substr(split + 1))) base_ += *offset;
  }
  const LabelBlock::KeyAccidentals accidentals = LabelBlock::keyAccidentals(name, key);
  if (accidentals.glyph == texts::kStepSharpMarker) accidental_ = 1;
  if (accidentals.glyph == texts::kFlatKeyWord) accidental_ = 2;
  for (int j = 0; j < accidentals.count; ++j) {
    const int position = accidentals.positions[static_cast<std::size_t>(j)];
    if (position >= 0 && position < 32) altered_ |= std::uint32_t{1} << position;
  }
}

void LayoutNode::ClefAndKey::pitchAt(int position, std::span<int> result) const {
  const std::int64_t a = position;
  const std::int64_t keyPosition = kKeyPositionBase - (a + kPositionBias) % kStaffSteps;
  const bool altered = keyPosition >= 0 && keyPosition < 32 && ((altered_ >> keyPosition) & 1U) != 0;
  store(result, 0, clamped((a + base_) % kStaffSteps + 1));
  store(result, 1, clamped((a + base_) / kStaffSteps - kOctaveShift));
  store(result, 2, altered ? accidental_ : 0);
}

void LayoutNode::pitchFromPosition(TextView clef, TextView key, int position, std::span<int> result) {
  ClefAndKey(clef, key).pitchAt(position, result);
}

void LayoutNode::measureText(const ElementPainter& part, TextView clef, TextView key,
                             std::span<int> out) const {
  int count = 0;
  int main = -1;
  int place = -1;
  for (const auto& candidate : parts) {
    if (!isHeadKind(candidate->kind)) continue;
    if (candidate.get() == mainPart || (mainPart == nullptr && main < 0 && candidate->kind == kMainKind))
      main = count;
    if (candidate.get() == &part) place = count;
    ++count;
  }
  if (place < 0) return;
  pitchFromPosition(clef, key, offsetFromEnd(place + 1, main, count), out);
}

// ---- Pitch list ----------------------------------------------------------------

namespace {

// An event's entries as they are built: appended, prepended, or held back until a keyword
// head closes them. Held entries wait at the end, after the entries appended so far.
class EntryList {
 public:
  explicit EntryList(std::vector<PitchEntry>& entries) : entries_(entries) {}

  void append(PitchEntry entry) { entries_.insert(entries_.end() - held_, entry); }
  void prepend(PitchEntry entry) { entries_.insert(entries_.begin(), entry); }
  void hold(PitchEntry entry) {
    entries_.push_back(entry);
    ++held_;
  }
  // The held entries join the list where they wait.
  void keepHeld() { held_ = 0; }
  void dropHeld() {
    entries_.erase(entries_.end() - held_, entries_.end());
    held_ = 0;
  }

 private:
  std::vector<PitchEntry>& entries_;
  std::ptrdiff_t held_ = 0;
};

// The entries of string heads: keyword heads shape the entries of the plain
// heads around them through a pending form and the held entries.
class StringHeads {
 public:
  explicit StringHeads(EntryList& list) : list_(list) {}

  void add(TextView text, int base, int keywordValue) {
    const std::int64_t v = offsetValue(base, keywordValue);
    const PitchEntry first{v, PitchEntry::Flag::kOnTime};
    const PitchEntry second{v, PitchEntry::Flag::kDelayed};
    switch (keywordIndex(text)) {
      case 0:
        finish(PitchEntry{v}, 0);
        return;
      case 1:
        finish(first, 1);
        return;
      case 2:
        list_.prepend(first);
        pending_ = 0;
        list_.dropHeld();
        return;
      case 3:
        finish(first, 2);
        return;
      case 4:
        list_.keepHeld();
        finish(first, 0);
        return;
      case 5:
        finish(second, 3);
        return;
      case 6:
        list_.prepend(second);
        pending_ = 0;  // the held entries stay
        return;
      case 7:
        finish(first, 4);
        return;
      case 8:
        list_.keepHeld();
        finish(first, 0);
        return;
      default:
        break;
    }
    if (CommonUtil::isInteger(text)) {
      if (auto fret = numbers::parseInt(text)) {
        finish(PitchEntry{offsetValue(base, *fret)}, 0);
        return;
      }
    }
    switch (pending_) {
      case 1:
        list_.prepend(first);
        break;
      case 2:
        list_.append(first);
        break;
      case 3:
        list_.prepend(second);
        break;
      case 4:
        list_.append(second);
        break;
      default:
        list_.hold(first);
        break;
    }
  }

 private:
  static int keywordIndex(TextView text) {
    for (int i = 0; i < 9; ++i) {
      if (text == texts::kStringKeywords[i]) return i;
    }
    return -1;
  }
  void finish(PitchEntry entry, int pending) {
    list_.append(entry);
    pending_ = pending;
    list_.dropHeld();
  }

  EntryList& list_;
  int pending_ = 0;
};

}  // namespace

bool LayoutNode::isSoundingStaffHead(const ElementPainter& part) {
  return isHeadKind(part.kind) && !part.nameText.empty() && part.nameText != kPlaceholderHead;
}

void LayoutNode::pitchList(int mode, std::span<const int> first, std::span<int> second,
                           const ClefAndKey& staff, PitchList& list) {
  list.clear();
  findMainPart();
  if (mainPart != nullptr && mainPart->nameText == texts::kDecreaseMarker) {
    list.placeholder = true;
    return;
  }

  int count = 0;
  int main = -1;
  for (const auto& part : parts) {
    // A chord diagram gives the string heads the frets they play.
    part->layoutPart(second);
    if (!isHeadKind(part->kind)) continue;
    if (part.get() == mainPart) main = count;
    ++count;
  }
  // A rest's staff heads sound nothing.
  if (mode == kStaffMode && eventKind == kRestEvent) return;

  EntryList entries(list.entries);
  StringHeads strings(entries);
  int seen = 0;
  for (const auto& part : parts) {
    if (!isHeadKind(part->kind)) continue;
    const std::size_t i = static_cast<std::size_t>(seen);
    ++seen;
    const ElementPainter& head = *part;
    if (mode == kStaffMode) {
      if (!isSoundingStaffHead(head)) continue;
      std::array<int, 3> pitch{};
      staff.pitchAt(offsetFromEnd(seen, main, count), pitch);
      // Read against the key as the page shows it: raising a step that the key
      // lowers, or lowering one that it raises, is a natural.
      const bool natural = (head.accidental == 1 && pitch[2] == 2) || (head.accidental == 2 && pitch[2] == 1);
      const int accidental = natural ? 0 : (head.accidental >= 1 ? head.accidental : pitch[2]);
      entries.append(PitchEntry{pitchOfStep(stepIndex(std::int64_t{pitch[0]}), pitch[1], accidental)});
    } else if (mode == -2 || mode == -1) {
      // A head beyond either array has no string to sound.
      if (i >= first.size() || i >= second.size()) continue;
      strings.add(head.nameText, first[i], second[i]);
    } else {
      entries.append(PitchEntry{pitchNumber(head.nameText, head.level, head.accidental)});
    }
  }
  // Held entries that no keyword head closed are dropped.
  entries.dropHeld();
}

Text LayoutNode::partListText(int mode, std::span<const int> first, std::span<int> second, TextView clef,
                              TextView key) {
  PitchList list;
  pitchList(mode, first, second, ClefAndKey(clef, key), list);
  if (list.placeholder) return Text(texts::kPlaceholderHeadText);
  Text text;
  for (const PitchEntry& entry : list.entries) {
    numbers::appendInt(text, entry.number);
    if (entry.flag != PitchEntry::Flag::kNone) {
      text += texts::kPitchTextSeparator;
      text += entry.flag == PitchEntry::Flag::kDelayed ? texts::kTruthWord : texts::kSpecialHeadText;
    }
    text += texts::kPropertyItemSeparator;
  }
  return text;
}

}  // namespace vexnor
