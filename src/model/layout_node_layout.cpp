// The event measures itself before its bar is laid out: which head carries
// its glyph, which heads move to the other side of the stem, the room its
// heads, dots and flags need and its width for its duration.
#include <algorithm>
#include <array>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

constexpr int kRhythmRowA = 1;
constexpr int kRhythmRowB = 3;
// The staff rows' zero-duration (grace) heads are narrower.
constexpr float kGraceHeadShare = 0.7f;

bool isPlaceholder(const ElementPainter& part) { return part.nameText == texts::kPlaceholderHeadText; }
bool isRhythmRow(int rowType) { return rowType == kRhythmRowA || rowType == kRhythmRowB; }
bool isSpecialRow(int rowType) { return rowType >= -3 && rowType <= -1; }
bool isPlainHead(const ElementPainter& part) {
  return part.kind == LayoutNode::kHeadKind || part.kind == LayoutNode::kMainKind;
}

float zoomOf(const CommonUtil* model) { return model != nullptr ? model->zoom.load() : 1.0f; }

// The n-th (from 0) head of kind 2 or 3; none when there are fewer.
ElementPainter* nthPlainHead(LayoutNode& node, int n) {
  int seen = 0;
  for (const auto& part : node.parts) {
    if (!isPlainHead(*part)) continue;
    if (seen++ == n) return part.get();
  }
  return nullptr;
}

// Events placed by the row type: every head becomes free, and one head
// chosen by the row type shows the event (kind 3: the decrease marker, kind
// 4: the last pitch the heads held).
void placeByRowType(LayoutNode& node, int rowType) {
  if (node.eventKind == 3) {
    ElementPainter* marked = rowType == -2   ? nthPlainHead(node, 1)
                             : rowType == -1 ? nthPlainHead(node, 2)
                                             : nullptr;
    for (const auto& part : node.parts) {
      if (isPlainHead(*part)) part->nameText = texts::kPlaceholderHeadText;
    }
    node.valueCode = 0;
    if (marked != nullptr) marked->nameText = texts::kDecreaseMarker;
  } else if (node.eventKind == 4) {
    Text remembered;
    ElementPainter* target = rowType == -2   ? nullptr
                             : rowType == -1 ? nthPlainHead(node, 2)
                             : rowType == 0  ? nthPlainHead(node, 1)
                                             : nullptr;
    for (const auto& part : node.parts) {
      if (!isPlainHead(*part)) continue;
      if (!part->nameText.empty() && !isPlaceholder(*part)) remembered = part->nameText;
      part->nameText = texts::kPlaceholderHeadText;
      if (rowType == -2 && part->kind == LayoutNode::kMainKind) target = part.get();
    }
    if (target != nullptr) {
      target->nameText = remembered;
      if (isSpecialRow(rowType)) target->extraText = texts::kKind4HeadLabel;
    }
  }
}

// Tablature rows: a head opening a slur-like pair (opening text) gives the
// last free head before the next real head the partner text as its glyph,
// unless that real head already holds it.
void resolvePairs(LayoutNode& node, bool forward) {
  const std::array<const char16_t*, 2> opening =
      forward ? std::array{texts::kHeadPairOpenA, texts::kHeadPairOpenB}
              : std::array{texts::kHeadPairOpenC, texts::kHeadPairOpenD};
  const std::array<const char16_t*, 2> partnerText =
      forward ? std::array{texts::kHeadPairCloseA, texts::kHeadPairCloseB}
              : std::array{texts::kHeadPairCloseC, texts::kHeadPairCloseD};
  int pending = -1;
  ElementPainter* target = nullptr;
  const auto close = [&](const ElementPainter* real) {
    if (pending >= 0 && target != nullptr && (real == nullptr || real->nameText != partnerText[pending])) {
      target->setGlyphText(partnerText[pending]);
    }
    pending = -1;
    target = nullptr;
  };
  const int count = node.partCount();
  for (int step = 0; step < count; ++step) {
    ElementPainter& part = *node.parts[static_cast<std::size_t>(forward ? step : count - 1 - step)];
    if (!LayoutNode::isHeadKind(part.kind)) continue;
    if (isPlaceholder(part)) {
      if (pending >= 0) target = &part;
      continue;
    }
    close(&part);
    for (int pair = 0; pair < 2; ++pair) {
      if (part.nameText == opening[static_cast<std::size_t>(pair)]) pending = pair;
    }
  }
  close(nullptr);
}

// Staff rows: in a run of neighbouring heads with pitches every second head
// moves to the other side of the stem, first walking up to the main head,
// then from the last part back.
void displaceHeads(LayoutNode& node) {
  const int count = node.partCount();
  const int main = std::clamp(node.mainPartIndex, -1, count - 1);
  const auto walk = [&](int from, int to, int step, void (ElementPainter::*moved)(int)) {
    bool previousMoved = true;
    for (int i = from; i != to; i += step) {
      ElementPainter& part = *node.parts[static_cast<std::size_t>(i)];
      if (!LayoutNode::isHeadKind(part.kind)) continue;
      if (isPlaceholder(part)) {
        previousMoved = true;
        continue;
      }
      // A head next to an unmoved head with a pitch moves; the run then starts again.
      if (!previousMoved) {
        (part.*moved)(1);
        node.displacedHeads = true;
        previousMoved = true;
      } else {
        previousMoved = false;
      }
    }
  };
  for (const auto& part : node.parts) {
    part->setDisplacedForward(0);
    part->setDisplacedBackward(0);
  }
  walk(0, main + 1, 1, &ElementPainter::setDisplacedForward);
  walk(count - 1, main, -1, &ElementPainter::setDisplacedBackward);
}

// What the event's text marks fill in: the key items of the bar, then the
// main head's pitch (level, name and accidental).
Text substitutionText(TextView keyText, const ElementPainter& mainHead) {
  return Text(keyText) + texts::kSubstitutionItemSeparator + texts::kPitchKey + texts::kValueSeparator +
         numbers::formatInt(mainHead.level) + texts::kPitchSeparator + mainHead.nameText +
         texts::kPitchSeparator + numbers::formatInt(mainHead.accidental);
}

}  // namespace

void LayoutNode::layout(float scalePercent, int rowType, float size, std::span<int> accidentalsInForce,
                        TextView keyText, int defaultLength, TextView clef, TextView key) {
  placeByRowType(*this, rowType);
  if (!isRhythmRow(rowType)) setGroupEndMark(0);
  allHeadsPlaceholder = true;
  displacedHeads = false;

  int heads = 0;
  for (int i = 0; i < partCount(); ++i) {
    ElementPainter& part = *parts[static_cast<std::size_t>(i)];
    part.resetGlyph();
    part.setPartner(nullptr);
    if (part.kind == -9) setGroupEndMark(kClosesTupletRun);
    if (part.kind == kMainKind) {
      mainPartIndex = i;
      mainPart = &part;
    }
    if (isHeadKind(part.kind)) {
      ++heads;
      if (!isPlaceholder(part)) allHeadsPlaceholder = false;
    }
  }
  if (rowType == -2 || rowType == -1) {
    resolvePairs(*this, true);
    resolvePairs(*this, false);
  }
  // Each part that is no head links to the nearest head after it.
  ElementPainter* nextHead = nullptr;
  for (int i = partCount() - 1; i >= 0; --i) {
    ElementPainter& part = *parts[static_cast<std::size_t>(i)];
    if (isHeadKind(part.kind)) {
      nextHead = &part;
    } else {
      part.setPartner(nextHead);
    }
  }
  for (const auto& part : parts) part->layoutWithNode(*this, rowType, accidentalsInForce, clef, key);
  if (rowType == kStaffMode) displaceHeads(*this);
  if (mainPart == nullptr) return;

  // Only text marks read the substitutions; most events have none, and this runs for every event.
  const bool fillsIn = std::any_of(parts.begin(), parts.end(),
                                   [](const auto& part) { return ElementPainter::fillsInText(part->kind); });
  const Text substitutions = fillsIn ? substitutionText(keyText, *mainPart) : Text();
  scale = scalePercent / 100.0f;
  const int chordScale = model != nullptr ? model->chordScalePercent.load() : 0;
  const bool scaledChord = heads > 1 && !isSpecialRow(rowType);
  float workingScale = scale;
  if (scaledChord && chordScale < 0) workingScale = workingScale * (static_cast<float>(-chordScale) / 100.0f);

  const float unit = UnitHelpers::scaleByZoom(zoomOf(model), mainPart->size * workingScale) * 2.0f;
  headExtent = 0.0f;
  headExtent2 = 0.0f;
  flagStackHeight = 0.0f;
  maxPartLevel = 0;
  dotRoom = dots > 0 ? static_cast<float>(dots) * unit : 0.0f;

  for (const auto& part : parts) {
    const bool head = isHeadKind(part->kind);
    part->scale = head && scaledChord && chordScale > 0 ? static_cast<float>(chordScale) / 100.0f : 1.0f;
    if (graphics != nullptr)
      part->measure(*graphics, workingScale, dotRoom, rowType, valueCode, substitutions);
    if (!head) continue;
    headExtent = std::max(headExtent, part->leftWidth + part->mainWidth);
    headExtent2 = std::max(headExtent2, part->totalWidth());
    // The count a head shows (a multi-bar rest), not its octave: an event in
    // a higher octave keeps its value and dots.
    maxPartLevel = std::max(maxPartLevel, part->countValue());
  }
  if (rowType == kStaffMode && zeroDuration != 0) headExtent = headExtent * kGraceHeadShare;

  // The stem's base length is the main head's font height.
  stemBase = mainPart->fontHeight;
  if (maxPartLevel > 0) {
    dotRoom = 0.0f;
    dots = 0;
  }
  flagStackHeight =
      model != nullptr ? UnitHelpers::stackOffset(*model, valueCode, mainPart->level, size) : 0.0f;

  const int length = valueCode == kDefaultLengthCode ? defaultLength
                     : effectiveDuration > 0         ? effectiveDuration
                                             : durationOf(defaultLength, valueCode, dots, zeroDuration != 0);
  const float proportional = static_cast<float>(length) / 32.0f * unit;
  const float spacing = model != nullptr ? static_cast<float>(model->spacingPercent.load()) / 100.0f : 0.0f;
  float durationRoom = spacing == 0.0f ? proportional * 0.25f : proportional * spacing;
  if (durationRoom < 0.0f || zeroDuration != 0 || isPlaceholder(*mainPart)) durationRoom = 0.0f;

  float extra = isRhythmRow(rowType) ? unit / 2.0f : 0.0f;
  if (valueCode <= -2) extra = extra + proportional / 4.0f;
  width = headExtent + extra + dotRoom;
  if (rowType == kStaffMode) {
    width = width + headExtent;
    if (displacedHeads) width = width + headExtent;
  }
  if (spacing > 0.0f) {
    width = std::max(width, durationRoom);
  } else if (spacing == 0.0f) {
    width = width + durationRoom;
  }
  if (stemMode == kGroupEndStemMode) stemMode = 0;
}

void LayoutNode::layoutWithDefaults(float scalePercent, std::span<int> accidentalsInForce, float size,
                                    int defaultLength) {
  layout(scalePercent, 0, size, accidentalsInForce, Text(), defaultLength, Text(), Text());
}

void LayoutNode::addFlagRoom() {
  if (stemMode <= 0 || valueCode <= 0 || mainPart == nullptr) return;
  width = width + zoomOf(model) * (mainPart->size * scale) / 36.0f;
}

void LayoutNode::setPartSizes(float size) {
  for (const auto& part : parts) part->size = size;
}

}  // namespace vexnor
