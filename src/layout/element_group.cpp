/*
 * Keeps a list of parts in which the fixed ones come first and appended ones follow, and passes
 * edits, measuring and hit tests on to them. The fixed parts are also reached through named
 * references, so they are switched off rather than removed. Edits by index fall back to the group
 * itself when the index names no part. prepareParts clears the fixed parts' bounds, and hitTest
 * reads whatever bounds the parts hold when it is called.
 */
#include "layout/element_group.h"

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/bar_line_spec.h"
#include "layout/layout_texts.h"
#include "model/element_record.h"
#include "model/position_record.h"

namespace vexnor {

namespace {

constexpr float kLabelSize = CommonUtil::kTextFontSize;
constexpr int kTextKind = 4;
// The label starts this many characters after the opening marker.
constexpr std::size_t kLabelSkip = 5;

// Each part has its own heap allocation, so the references to the fixed parts stay valid when
// appending makes the vector move its pointers.
std::vector<std::unique_ptr<ElementPainter>> makeFixedParts(const CommonUtil* appState, GraphicsHub* hub) {
  std::vector<std::unique_ptr<ElementPainter>> parts;
  for (int i = 0; i < ElementGroup::kFixedPartCount; ++i)
    parts.push_back(std::make_unique<ElementPainter>(appState, hub));
  return parts;
}

void setUpLabelPart(ElementPainter& part, TextView text) {
  part.kind = kTextKind;
  part.fontSpec = CommonUtil::textFontSpec.get();
  part.size = kLabelSize;
  part.wholeText = 0;
  part.nameText = text;
}

}  // namespace

// parts_ has to be declared ahead of the references, because members are initialised in the order
// of their declaration and each reference reads an element of it.
ElementGroup::ElementGroup(const CommonUtil* appState, GraphicsHub* hub)
    : parts_(makeFixedParts(appState, hub)),
      letterPart(*parts_[kLetterIndex]),
      numberPart(*parts_[kNumberIndex]),
      abovePart(*parts_[kAboveIndex]),
      symbolPart(*parts_[kSymbolIndex]),
      belowPart(*parts_[kBelowIndex]),
      appState(appState),
      hub(hub) {
  setUpLabelPart(letterPart, texts::kGroupLetterDefaultText);
  setUpLabelPart(numberPart, texts::kGroupNumberDefaultText);
}

// ---- Parts -------------------------------------------------------------------

ElementPainter& ElementGroup::appendElement() {
  parts_.push_back(std::make_unique<ElementPainter>(appState, hub));
  return *parts_.back();
}

ElementPainter* ElementGroup::getOrAppendElement(int index) {
  if (index < 0) return nullptr;
  if (index < partCount()) return parts_[static_cast<std::size_t>(index)].get();
  // An index past the end adds one part only and fills no gap: with 7 parts, index 12 returns the
  // new part at index 7.
  return &appendElement();
}

// The group keeps ownership; the pointer is good until clearElement erases that part.
ElementPainter* ElementGroup::part(int index) const {
  if (index < 0 || index >= partCount()) return nullptr;
  return parts_[static_cast<std::size_t>(index)].get();
}

void ElementGroup::setElementText(int index, TextView text, ElementRecord* cell, const ItemRecord* row,
                                  TextView replacement) {
  if (ElementPainter* target = part(index)) {
    target->resetGlyph();
    target->applyAttributes(-1, text);
    return;
  }
  // Only a text with the placeholder goes to the cell. Without it, or without a cell or row, the
  // same index falls through to the group's own attributes.
  if (index == kGroupEditIndex && cell != nullptr && row != nullptr &&
      text.find(texts::kGroupCellPlaceholder) != TextView::npos) {
    cell->applyAttributes(TextHelpers::replaceAll(text, texts::kGroupCellPlaceholder, replacement), row,
                          false);
    return;
  }
  applyAttributes(text);
}

void ElementGroup::clearElement(int index) {
  switch (index) {
    case kSymbolIndex:
      symbolPart.kind = 0;
      symbolPart.applyAttributes(-1, texts::kGroupSymbolResetText);
      return;
    case kBelowIndex:
      belowPart.kind = 0;
      return;
    case kNumberIndex:
    case kLetterIndex:
      // The letter and number parts are left as they are.
      return;
    case kAboveIndex:
      abovePart.kind = 0;
      return;
    default:
      break;
  }
  if (index >= kFixedPartCount && index < partCount()) {
    // The parts behind it move down by one, so an index kept from before may now name another
    // part.
    parts_.erase(parts_.begin() + index);
    return;
  }
  // An index that names no part, such as a negative one, clears the bar line instead.
  barStyle = 0;
}

// ---- Measuring ---------------------------------------------------------------

float ElementGroup::measureSpec(TextView spec, std::span<float> out) {
  const BarLineMeasure m = BarLineSpec::measure(spec);
  const float values[3] = {m.total, m.leadIn, m.tail};
  // Fills as many of the three values as out has room for; an empty span just gets the total
  // returned.
  for (std::size_t i = 0; i < out.size() && i < 3; ++i) out[i] = values[i];
  return m.total;
}

float ElementGroup::measureSpecTotal(TextView spec) { return BarLineSpec::measure(spec).total; }

void ElementGroup::measureStyle(float scale) {
  // Only the last two digits choose the measure, so 203 measures as 3.
  const int r = numbers::remainder(effectiveStyle, 100);
  // A negative code measures as nothing, except that -2 stands for the double line.
  const BarLineMeasure m = BarLineSpec::measureStyle(r == -2 ? 2 : r);
  // The scale is a plain factor and each value is rounded on its own: a total of 7 at 1.2 is 8.4
  // and becomes 8.
  const auto whole = [scale](float v) { return static_cast<float>(numbers::roundToInt(scale * v)); };
  width = whole(m.total);
  leadIn = whole(m.leadIn);
  tail = whole(m.tail);
}

Text ElementGroup::prepareParts(GraphicsHub& drawHub, float scale, const CommonUtil* state) {
  // Replaces what abovePart held, and has to come before the loop so that the copied text is the
  // one measured.
  if (symbolPart.kind == kTextKind && state != nullptr && state->partCopy.load()) {
    abovePart.kind = symbolPart.kind;
    abovePart.nameText = symbolPart.nameText;
    abovePart.fontSpec = symbolPart.fontSpec;
    abovePart.size = symbolPart.size;
  }
  for (ElementPainter* p : {&symbolPart, &abovePart, &belowPart})
    p->measure(drawHub, scale, 0.0f, 0, 0, TextView());
  resetBounds();

  const Text& text = numberPart.nameText;
  const std::size_t opening = text.find(texts::kGroupLabelOpening);
  if (opening == Text::npos) return Text();
  // With the opening marker at 3 the label starts at 8, and a closing marker at 10 gives two
  // characters. A missing marker gives an empty text, as does an empty label.
  const std::size_t start = opening + kLabelSkip;
  if (start > text.size()) return Text();
  const std::size_t closing = text.find(texts::kGroupLabelClosing, start);
  if (closing == Text::npos) return Text();
  return text.substr(start, closing - start);
}

void ElementGroup::resetBounds() {
  for (int i = 0; i < kFixedPartCount; ++i) {
    parts_[static_cast<std::size_t>(i)]->bounds.reset();
    parts_[static_cast<std::size_t>(i)]->spanDrawn = false;
  }
}

// ---- Hit testing -------------------------------------------------------------

void ElementGroup::hitTest(float x, float y, PositionRecord& record, int missPriority, int bar,
                           int groupCode) const {
  const auto offerBox = [&](const BoxValue& candidate, int level2) {
    // A missed box is offered too, with missPriority and its distance, so the record can weigh
    // near misses.
    const int priority = candidate.hitTest(x, y) ? 1 : missPriority;
    record.offer(priority, candidate.distanceToCenter(x, y), bar, groupCode, level2, PositionRecord::kUnset,
                 PositionRecord::kUnset, PositionRecord::kUnset, PositionRecord::kUnset, candidate);
  };
  offerBox(box, PositionRecord::kUnset);
  for (int i = 0; i < partCount(); ++i) offerBox(parts_[static_cast<std::size_t>(i)]->bounds, i);

  // Marks count only when hit and are written straight into the record. The first one hit leaves
  // priority 1 and distance 0, so a later mark under the same point is passed over.
  for (int i = 0; i < glyphs.getMarkCount(); ++i) {
    const GlyphBox& mark = *glyphs.getMark(i);
    if (!mark.box.hitTest(x, y)) continue;
    // An exact hit or a better one found before stays.
    if (record.priority > 1 || (record.priority == 1 && record.distance == 0.0f)) continue;
    record.barIndex = bar;
    record.rowIndex = groupCode;
    record.eventIndex = kMarkLevel;
    record.partIndex = i;
    // Clears the deeper levels that an earlier candidate may have set, so the record does not mix
    // two targets.
    record.subPartCode = PositionRecord::kUnset;
    record.shapeIndex = PositionRecord::kUnset;
    record.textBlockIndex = PositionRecord::kUnset;
    record.distance = 0.0f;
    record.priority = 1;
    record.box = mark.box;
    record.box.isSet = true;
  }
}

}  // namespace vexnor
