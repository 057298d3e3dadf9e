// Paired marks (code 20): a start part on the first selected event of the
// anchor's row and an end part on the last one (or on the event after a
// single selected one), or the bar groups of a bar repeat. One undo restores
// the two bars.
#include <algorithm>
#include <optional>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/span_shape_list.h"

namespace vexnor {
namespace {

constexpr int kExtendRightMark = 15;
constexpr int kExtendLeftMark = 16;
constexpr int kSlurMark = 1;
constexpr int kTupletMark = 9;
constexpr int kCrescendoMark = 5;
constexpr int kDecrescendoMark = 6;
constexpr int kTextLineMark = 8;
constexpr int kEndTextLineMark = 18;
// The mode that puts a two-event pair's parts right after each main part.
constexpr int kAfterMainMode = 2;
// The placement mode of the marks drawn from the symbol font.
constexpr int kFixedMarkStyle = 1;

// One end of a mark: the part kind, the font and style it is drawn in, and its text. font points
// at a constant in texts and is not owned.
struct MarkEnd {
  int kind = 0;
  const char16_t* font = nullptr;
  int style = 0;
  Text text;
};

MarkEnd end(int kind, const char16_t* font, int style = 0, TextView text = TextView()) {
  return MarkEnd{kind, font, style, Text(text)};
}

// An end part carries the negated kind of its start, so a slur starts as 1 and ends as -1.
struct MarkKind {
  MarkEnd start;
  MarkEnd end;
};

// The two ends of a mark kind; none for the tuplet, the bar repeat, the
// single-event kinds and names that match no kind.
std::optional<MarkKind> markKind(TextView name, TextView extra) {
  if (name == texts::kSlurKind) {
    return MarkKind{end(kSlurMark, texts::kCurveMarkFont, 0, extra), end(-kSlurMark, texts::kCurveMarkFont)};
  }
  if (name == texts::kCrescendoKind) {
    return MarkKind{end(kCrescendoMark, texts::kLineMarkFont), end(-kCrescendoMark, texts::kLineMarkFont)};
  }
  if (name == texts::kDecrescendoKind) {
    return MarkKind{end(kDecrescendoMark, texts::kLineMarkFont),
                    end(-kDecrescendoMark, texts::kLineMarkFont)};
  }
  if (name == texts::kTextLineKind) {
    return MarkKind{end(kTextLineMark, texts::kLineMarkFont), end(-kTextLineMark, texts::kLineMarkFont)};
  }
  if (name == texts::kEndTextLineKind) {
    return MarkKind{end(kEndTextLineMark, texts::kFixedMarkFont, kFixedMarkStyle, texts::kEndLineStartText),
                    end(-kEndTextLineMark, texts::kFixedMarkFont, kFixedMarkStyle, texts::kEndLineEndText)};
  }
  if (name == texts::kFixedSlurKind) {
    return MarkKind{end(kSlurMark, texts::kFixedMarkFont, kFixedMarkStyle),
                    end(-kSlurMark, texts::kFixedMarkFont, kFixedMarkStyle, texts::kFixedSlurEndText)};
  }
  return std::nullopt;
}

void addEnd(LayoutNode& event, int at, const MarkEnd& end) {
  ElementPainter& part = event.addPart(at, end.kind, 0, 0, end.text);
  part.fontSpec = end.font;
  part.style = end.style;
}

}  // namespace

void ScoreEngine::registerPairedMarkHandler() {
  setHandler(kPairedMarkCode, [this](const WorkMessage& message) {
    // The message carries the kind and extra text in a and the mode in value. The relayout is
    // posted after addPairedMark has returned and let go of the lock.
    addPairedMark(message.a, message.value);
    postCode(kRelayoutCode);
  });
}

void ScoreEngine::addPairedMark(TextView kindAndExtra, TextView modeText) {
  // A mode that is not a number counts as 0.
  const int mode = TextHelpers::integerValue(modeText).value_or(0);
  // Splits at the first separator; without one the whole text is the name and extra stays empty.
  const std::size_t cut = kindAndExtra.find(texts::kPairSeparator);
  const TextView name = kindAndExtra.substr(0, cut);
  const TextView extra =
      cut == TextView::npos ? TextView() : kindAndExtra.substr(cut + TextView(texts::kPairSeparator).size());

  const ModelLock::Hold hold = modelLock.hold();
  const PositionRecord* anchor = selection.getAnchor();
  if (anchor == nullptr || selection.size() == 0) return;
  const PositionRecord* firstEntry = nullptr;
  const PositionRecord* lastEntry = nullptr;
  for (const PositionRecord& entry : selection.entries) {
    if (entry.rowIndex != anchor->rowIndex) continue;
    // Bar and event make one number to compare, so the order of the selection does not matter:
    // event 3 of bar 2 gives 203 and comes before event 0 of bar 3 at 300.
    const std::int64_t key = std::int64_t{entry.barIndex} * 100 + entry.eventIndex;
    const auto keyOf = [](const PositionRecord* p) {
      return std::int64_t{p->barIndex} * 100 + p->eventIndex;
    };
    if (firstEntry == nullptr || key < keyOf(firstEntry)) firstEntry = &entry;
    // Both comparisons are strict, so two entries on the same event leave both pointers at the
    // first one found and count as a single selection below.
    if (lastEntry == nullptr || key > keyOf(lastEntry)) lastEntry = &entry;
  }
  if (firstEntry == nullptr) return;
  // Copies, because last may be moved on to the next event and the selection must not change with
  // it.
  const PositionRecord first = *firstEntry;
  PositionRecord last = *lastEntry;
  const auto eventAt = [this](const PositionRecord& p) -> LayoutNode* {
    const ElementOps* bar = root.getPart(p.barIndex);
    const ElementRecord* cell = bar != nullptr ? bar->getRecord(p.rowIndex) : nullptr;
    return cell != nullptr ? cell->getNode(p.eventIndex) : nullptr;
  };

  const bool single = firstEntry == lastEntry;
  if (single) {
    LayoutNode* event = eventAt(first);
    // The two extend kinds need one event and one part, so they are finished here without looking
    // for a second end.
    const bool extendRight = name == texts::kExtendRightKind;
    if (event != nullptr && (extendRight || name == texts::kExtendLeftKind)) {
      // Recorded like every other mark, so that an undo after it finds the bar as it was.
      Text indices;
      Text barTexts;
      EditSlots::addIndex(indices, first.barIndex);
      EditSlots::addItem(barTexts, root.getPart(first.barIndex)->toPropertyText());
      history.recordBars(indices, EditKind::kBarsChanged, barTexts, selection);
      // An unset part index of -1 becomes 0.
      addEnd(*event, std::max(first.partIndex, 0),
             end(extendRight ? kExtendRightMark : kExtendLeftMark, texts::kCurveMarkFont));
      root.getPart(first.barIndex)->layout(rows);
      markChanged();
      return;
    }
    // The end goes to the next event. After event 3 of a cell with 4 events, index 4 is past the
    // end and becomes event 0 of the next bar; if there is none, the call ends before anything is
    // recorded.
    last.eventIndex = first.eventIndex + 1;
    const ElementOps* bar = root.getPart(first.barIndex);
    const ElementRecord* cell = bar != nullptr ? bar->getRecord(first.rowIndex) : nullptr;
    if (cell != nullptr && last.eventIndex >= cell->eventCount()) {
      last.barIndex = first.barIndex + 1;
      last.eventIndex = 0;
      if (eventAt(last) == nullptr) return;
    }
  }
  LayoutNode* a = eventAt(first);
  LayoutNode* b = eventAt(last);
  if (a == nullptr || b == nullptr || a == b) return;

  Text indices;
  Text barTexts;
  EditSlots::addIndex(indices, first.barIndex);
  EditSlots::addItem(barTexts, root.getPart(first.barIndex)->toPropertyText());
  // The second bar is stored just when it differs. Both texts are taken before a part is added, as
  // the undo needs the earlier state.
  if (last.barIndex != first.barIndex) {
    EditSlots::addIndex(indices, last.barIndex);
    EditSlots::addItem(barTexts, root.getPart(last.barIndex)->toPropertyText());
  }
  history.recordBars(indices, EditKind::kBarsChanged, barTexts, selection);

  int pa = 1;
  int pb = 1;
  if (single) {
    // The new part goes in no further than the main part: with the main part at 2, a selected part
    // 5 gives 2 and an unset -1 gives 0.
    pa = std::min(std::max(first.partIndex, 0), a->findMainPart());
    pb = std::min(std::max(last.partIndex, 0), b->findMainPart());
  } else if (mode == kAfterMainMode) {
    pa = a->findMainPart() + 1;
    pb = b->findMainPart() + 1;
  }

  if (name == texts::kTupletKind) {
    // A tuplet stays within one bar; across bars nothing is added.
    if (first.barIndex == last.barIndex) {
      const ElementRecord* cell = root.getPart(first.barIndex)->getRecord(first.rowIndex);
      int count = 0;
      for (int e = first.eventIndex; e < last.eventIndex; ++e) {
        const LayoutNode* event = cell->getNode(e);
        if (event != nullptr && event->zeroDuration == 0) ++count;
      }
      if (count >= 1) {
        // The loop stops before the last event, which the + 1 counts without a test. Events 2 to 4
        // with no zeroDuration give 2 + 1 = 3, and that number is both the mark's text and the
        // value set on the range.
        const int number = count + 1;
        addEnd(*a, pa, end(kTupletMark, texts::kCurveMarkFont, 0, numbers::formatInt(number)));
        addEnd(*b, pb, end(-kTupletMark, texts::kCurveMarkFont));
        SpanShapeList::setNodeValueInRange(first, last, number, root);
      }
    }
  } else if (name == texts::kBarRepeatKind) {
    // A repeat adds no parts: it sets attributes on the opening group of the first bar and on the
    // closing group of the last, which may be the same bar.
    root.getPart(first.barIndex)->openingGroup.applyAttributes(texts::kRepeatStartAttributes);
    root.getPart(last.barIndex)->closingGroup.applyAttributes(texts::kRepeatEndAttributes);
  } else if (const std::optional<MarkKind> kind = markKind(name, extra)) {
    addEnd(*a, pa, kind->start);
    addEnd(*b, pb, kind->end);
  }
  // The bars between the ends are laid out too, since a mark can run across them.
  for (int bar = first.barIndex; bar <= last.barIndex; ++bar) root.getPart(bar)->layout(rows);
  markChanged();
}

}  // namespace vexnor
