// Rebuilds of an event's heads from one notation form into another: named
// heads to staff positions, and staff positions or strings to named heads.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/unicode.h"
#include "layout/layout_texts.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

using PartList = std::vector<std::unique_ptr<ElementPainter>>;

constexpr int kStaffHeads = 9;
constexpr int kTopStaffPosition = kStaffHeads - 1;
// Staff position of a named head: octave x 7 + step - clef base + this.
constexpr int kStaffPositionShift = 27;
// Ledger heads beyond this index are not made: a head that far off the staff
// (some ten octaves) is dropped rather than growing the event without bound.
constexpr std::int64_t kMaxLedgerIndex = 80;
constexpr int kStepsPerOctave = 12;

void styleHead(ElementPainter& head, TextView label, float size) {
  head.fontSpec = Text(label);
  head.size = size;
}

// The clef's base with its offset; a signed offset counts here.
std::int64_t clefPosition(TextView clef) {
  const std::size_t split = clef.find(texts::kClefNameSeparator);
  std::int64_t w = LayoutNode::clefBase(clef.substr(0, split));
  if (split != TextView::npos) {
    const TextView offset = clef.substr(split + 1);
    if (CommonUtil::isInteger(offset)) w += numbers::parseInt(offset).value_or(0);
  }
  return w;
}

// The reference clef's shift against the third clef name.
std::int64_t referenceShift(TextView referenceClef) {
  return std::int64_t{ElementPainter::indexInNameList(referenceClef)} -
         ElementPainter::indexInNameList(texts::kClefAlto);
}

std::unique_ptr<ElementPainter> takeOut(PartList& owned, const ElementPainter* part) {
  const auto found =
      std::find_if(owned.begin(), owned.end(), [part](const auto& p) { return p.get() == part; });
  if (found == owned.end()) return nullptr;
  std::unique_ptr<ElementPainter> out = std::move(*found);
  owned.erase(found);
  return out;
}

// A decimal value of digits with an optional minus sign; none otherwise.
std::optional<std::int64_t> entryNumber(TextView text) {
  const bool negative = !text.empty() && text.front() == u'-';
  const TextView digits = negative ? text.substr(1) : text;
  if (digits.empty()) return std::nullopt;
  for (char16_t c : digits) {
    if (!unicode::isDecimalDigit(c)) return std::nullopt;
  }
  auto value = numbers::parseLong(text);
  return value;
}

}  // namespace

void LayoutNode::rebuildAsPositions(TextView clef, TextView referenceClef, TextView label, float size) {
  PartList old = std::move(parts);
  parts.clear();
  mainPart = nullptr;

  // The nine staff heads, top line first, the main part (bottom line) last.
  // They stay in the part list while the old heads are placed, so that a rest
  // among them can be shown on one of them.
  styleHead(addMainPart(0, 0, texts::kPlaceholderHeadText), label, size);
  for (int i = 1; i < kStaffHeads; ++i) {
    styleHead(addPart(kFront, kHeadKind, 0, 0, texts::kPlaceholderHeadText), label, size);
  }
  std::array<ElementPainter*, kStaffHeads> staff{};
  for (std::size_t i = 0; i < staff.size(); ++i) staff[i] = parts[i].get();

  // Index 0 of each ledger list is a filler that never takes a note.
  PartList ledgerHeads;
  std::vector<ElementPainter*> below;
  std::vector<ElementPainter*> above;
  const auto ledgerHead = [&](std::vector<ElementPainter*>& ledger, std::size_t index) {
    while (ledger.size() <= index) {
      auto head = std::make_unique<ElementPainter>(model, graphics);
      head->kind = kHeadKind;
      head->nameText = texts::kPlaceholderHeadText;
      styleHead(*head, label, size);
      ledger.push_back(head.get());
      ledgerHeads.push_back(std::move(head));
    }
    return ledger[index];
  };

  // Old parts that are no heads and the heads placed, in the old order.
  std::vector<ElementPainter*> carry;
  const std::int64_t base = clefPosition(clef);
  const std::int64_t shift = referenceShift(referenceClef);
  for (const auto& part : old) {
    ElementPainter* source = part.get();
    if (!isHeadKind(source->kind)) {
      carry.push_back(source);
      continue;
    }
    if (!CommonUtil::isInteger(source->nameText)) continue;
    if (source->nameText == texts::kSpecialHeadText) {
      // A rest among the heads: the event becomes a rest shown on a staff head.
      const Text restProperties = Text(texts::kEventKeyEventKind) + u'=' + numbers::formatInt(kRestEvent) +
                                  texts::kPropertyItemSeparator + texts::kKeyText + u'=' +
                                  texts::kRestGlyphPrefix;
      applyPropertiesDefault(valueCode == -1 ? kSpecialRestPart : kRestPart, restProperties);
      continue;
    }
    const std::int64_t step = numbers::parseInt(source->nameText).value_or(0);
    const std::int64_t p = std::int64_t{source->level} * 7 + step - base + shift + kStaffPositionShift;
    ElementPainter* target = nullptr;
    if (p >= 0 && p <= kTopStaffPosition) {
      target = staff[static_cast<std::size_t>(kTopStaffPosition - p)];
    } else if (p < 0 && -p <= kMaxLedgerIndex) {
      target = ledgerHead(below, static_cast<std::size_t>(-p));
    } else if (p > kTopStaffPosition && p - kTopStaffPosition <= kMaxLedgerIndex) {
      target = ledgerHead(above, static_cast<std::size_t>(p - kTopStaffPosition));
    }
    if (target == nullptr) continue;
    target->nameText = texts::kNoteHeadText;
    target->accidental = source->accidental;
    carry.push_back(target);
  }

  // Heads in walking order: upper ledger heads (farthest first), the staff
  // from its top line down to the main part, lower ledger heads (farthest
  // first), so that each head's offsetFromEnd is its staff position.
  std::vector<ElementPainter*> heads;
  for (std::size_t i = above.size(); i > 1; --i) heads.push_back(above[i - 1]);
  heads.insert(heads.end(), staff.begin(), staff.end());
  for (std::size_t i = below.size(); i > 1; --i) heads.push_back(below[i - 1]);

  // Each head takes the parts that stood before it in the carry list.
  std::vector<ElementPainter*> order;
  std::size_t cursor = 0;
  for (ElementPainter* head : heads) {
    std::vector<ElementPainter*> collected;
    std::size_t at = cursor;
    for (; at < carry.size() && carry[at] != head; ++at) {
      if (!isHeadKind(carry[at]->kind)) collected.push_back(carry[at]);
    }
    if (at < carry.size()) {
      order.insert(order.end(), collected.begin(), collected.end());
      cursor = at + 1;
    }
    order.push_back(head);
  }
  // Parts after the last head met (marks that followed the main head) stay
  // with the event, at its end.
  for (std::size_t at = cursor; at < carry.size(); ++at) {
    if (!isHeadKind(carry[at]->kind)) order.push_back(carry[at]);
  }

  PartList pool = std::move(parts);
  for (auto& part : ledgerHeads) pool.push_back(std::move(part));
  for (auto& part : old) pool.push_back(std::move(part));
  parts.clear();
  for (ElementPainter* part : order) parts.push_back(takeOut(pool, part));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].get() == mainPart) mainPartIndex = static_cast<int>(i);
  }
  setAuxMarker(kUnsetAuxMarker);
}

void LayoutNode::rebuildFromPitchList(int mode, std::span<const int> first, std::span<int> second,
                                      TextView label, float size) {
  const std::vector<Text> entries = CommonUtil::split(
      partListText(mode, first, second, TextView(), TextView()), texts::kPropertyItemSeparator);
  PartList old = std::move(parts);
  parts.clear();
  mainPart = nullptr;

  const std::vector<Text> names = CommonUtil::split(texts::kSecondStepNames, texts::kPropertyItemSeparator);
  const int truth = numbers::parseInt(texts::kTruthWord).value_or(1);
  std::size_t next = 0;
  bool madeMain = false;
  std::vector<std::unique_ptr<ElementPainter>> others;
  for (auto& part : old) {
    if (!isHeadKind(part->kind)) {
      if (part->kind != kDiagramKind) others.push_back(std::move(part));
      continue;
    }
    const std::size_t entryIndex = next++;
    Text name;
    std::int64_t octave = 0;
    // The pitch already holds any accidental of the old head: the new head's
    // accidental is the one its step name carries (the flat winning), never
    // the old head's, which would raise or lower the pitch a second time (and
    // string heads have none, which lost every sharp of a tablature).
    int accidental = 0;
    if (eventKind == kRestEvent || eventKind == 3) {
      // The first head of a rest or a marked event stands for the event.
      name = eventKind == kRestEvent ? texts::kSpecialHeadText : texts::kDecreaseMarker;
      octave = truth;
      eventKind = 0;
    } else {
      if (entryIndex >= entries.size() || entries[entryIndex].empty()) continue;
      const Text& entry = entries[entryIndex];
      const std::optional<std::int64_t> n =
          entryNumber(TextView(entry).substr(0, entry.find(texts::kPitchTextSeparator)));
      // Pitch n lies in octave q / 12 at step q mod 12 + 1, where q counts
      // from the last step below pitch 1 (negative pitches skip the 0).
      const std::int64_t q = !n ? 11 : (*n < 0 ? *n + kStepsPerOctave : *n + 11);
      octave = q >= 0 ? q / kStepsPerOctave : -((-q + kStepsPerOctave - 1) / kStepsPerOctave);
      const std::int64_t step = q - octave * kStepsPerOctave;
      name = names[static_cast<std::size_t>(step + 1)];
      const std::array<std::pair<TextView, int>, 2> marks = {
          {{texts::kStepSharpMarker, 1}, {texts::kStepFlatMarker, 2}}};
      for (const auto& [mark, code] : marks) {
        for (std::size_t at = name.find(mark); at != Text::npos; at = name.find(mark)) {
          name.erase(at, mark.size());
          accidental = code;
        }
      }
    }
    const int number = numbers::toInt(static_cast<double>(octave - 1));
    ElementPainter& head = madeMain ? addPart(kFront, kHeadKind, number, accidental, name)
                                    : addMainPart(number, accidental, name);
    head.accidental = accidental;
    styleHead(head, label, size);
    madeMain = true;
  }
  for (auto& part : others) parts.push_back(std::move(part));
  if (!madeMain) styleHead(addMainPart(0, 0, texts::kSpecialHeadText), label, size);
  rebuildParts();
}

void LayoutNode::rebuildAsNamed(TextView clef, TextView referenceClef, TextView label, float size) {
  mainPart = nullptr;
  PartList old = std::move(parts);
  parts.clear();

  int count = 0;
  int main = -1;
  for (const auto& part : old) {
    if (!isHeadKind(part->kind)) continue;
    if (main < 0 && part->kind == kMainKind) main = count;
    ++count;
  }

  const std::int64_t shift = std::int64_t{ElementPainter::indexInNameList(texts::kClefAlto)} -
                             ElementPainter::indexInNameList(referenceClef);
  std::vector<std::unique_ptr<ElementPainter>> others;
  bool madeMain = false;
  int index = -1;
  for (auto& part : old) {
    if (!isHeadKind(part->kind)) {
      others.push_back(std::move(part));
      continue;
    }
    ++index;
    if (part->nameText.empty() || part->nameText == texts::kPlaceholderHeadText) continue;
    std::array<int, 3> pitch{};
    if (eventKind != kRestEvent) {
      const std::int64_t i = index > main ? std::int64_t{count} + main - index : index;
      const std::int64_t position = std::int64_t{main} + shift - i;
      pitchFromPosition(clef, TextView(), numbers::toInt(static_cast<double>(position)), pitch);
    }
    ElementPainter& head =
        madeMain ? addPart(kFront, kHeadKind, pitch[1], part->accidental, numbers::formatInt(pitch[0]))
                 : addMainPart(pitch[1], part->accidental, numbers::formatInt(pitch[0]));
    head.accidental = part->accidental;
    styleHead(head, label, size);
    madeMain = true;
  }
  for (auto& part : others) parts.push_back(std::move(part));
  if (!madeMain) styleHead(addMainPart(0, 0, texts::kSpecialHeadText), label, size);
  rebuildParts();
}

}  // namespace vexnor
