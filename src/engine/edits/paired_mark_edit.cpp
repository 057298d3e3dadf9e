/*
 * Adds a mark to the score as parts on the events at its two ends, as an extension part on a
 * single event, or as attributes on the groups of two bars. A run splits the request into a kind
 * name and an extra text, finds the end positions in the selection, records the bars, adds the
 * mark and lays out the bars from first to last. The members first_, last_ and single_ carry the
 * ends between these steps, so findEnds comes first, and recording comes before the first change.
 * The work message handler does this under the model lock, then posts a relayout.
 */
#include "engine/edits/paired_mark_edit.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/edits/changed_bars.h"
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

// A paired mark uses its number as it stands for the start part and negated for the end part, so a
// slur is 1 and -1. The two extension marks are single parts with no negative partner.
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

// The text is an owned copy, but the font is just pointed to and must outlive the struct; the
// calls here pass constants.
struct MarkEnd {
  int kind = 0;
  const char16_t* font = nullptr;
  int style = 0;
  Text text;
};

MarkEnd end(int kind, const char16_t* font, int style = 0, TextView text = TextView()) {
  return MarkEnd{kind, font, style, Text(text)};
}

struct MarkKind {
  MarkEnd start;
  MarkEnd end;
};

// The two ends of a mark kind; none for the tuplet, the bar repeat, the
// single-event kinds and names that match no kind.
std::optional<MarkKind> markKind(TextView name, TextView extra) {
  // The slur is the one kind that uses the extra text, and it goes on the start part.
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
  // Shares the slur's part number; the font, the style and the text on the end part set it apart.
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

// Orders positions by bar, then by event: bar 2 event 5 gives 205 and bar 3 event 0 gives 300.
// This holds while event indices stay below 100. The product is 64-bit so that a large bar index
// cannot overflow it.
std::int64_t orderKey(const PositionRecord& p) { return std::int64_t{p.barIndex} * 100 + p.eventIndex; }

}  // namespace

// An unreadable mode counts as 0, which leaves both parts at index 1 for a two-event pair. name_
// and extra_ are views into the argument, so its text must stay alive for the whole run.
void PairedMarkEdit::run(TextView kindAndExtra, TextView modeText) {
  const int mode = TextHelpers::integerValue(modeText).value_or(0);
  const std::size_t cut = kindAndExtra.find(texts::kPairSeparator);
  name_ = kindAndExtra.substr(0, cut);
  extra_ =
      cut == TextView::npos ? TextView() : kindAndExtra.substr(cut + TextView(texts::kPairSeparator).size());
  if (!findEnds()) return;
  if (single_) {
    LayoutNode* event = eventAt(first_);
    const bool extendRight = name_ == texts::kExtendRightKind;
    if (event != nullptr && (extendRight || name_ == texts::kExtendLeftKind)) {
      addExtension(*event, extendRight);
      return;
    }
    if (!takeNextEvent()) return;
  }
  LayoutNode* a = eventAt(first_);
  LayoutNode* b = eventAt(last_);
  // Both ends must exist and differ before anything is recorded, so a request that fails here
  // leaves no undo step.
  if (a == nullptr || b == nullptr || a == b) return;
  recordBars();
  int pa = 1;
  int pb = 1;
  // With one selected event the parts go at the selected part index, held between 0 and each
  // event's own main part: index 5 with the main part at 2 becomes 2.
  if (single_) {
    pa = std::min(std::max(first_.partIndex, 0), a->findMainPart());
    pb = std::min(std::max(last_.partIndex, 0), b->findMainPart());
  } else if (mode == kAfterMainMode) {
    pa = a->findMainPart() + 1;
    pb = b->findMainPart() + 1;
  }
  addMark(*a, *b, pa, pb);
  // The bars between the ends are laid out too, since the mark spans them.
  for (int bar = first_.barIndex; bar <= last_.barIndex; ++bar) doc_.root.getPart(bar)->layout(doc_.rows);
  engine_.markChanged();
}

bool PairedMarkEdit::findEnds() {
  const PositionRecord* anchor = doc_.selection.getAnchor();
  if (anchor == nullptr || doc_.selection.size() == 0) return false;
  const PositionRecord* firstEntry = nullptr;
  const PositionRecord* lastEntry = nullptr;
  for (const PositionRecord& entry : doc_.selection.entries) {
    if (entry.rowIndex != anchor->rowIndex) continue;
    const std::int64_t key = orderKey(entry);
    // Strict comparisons keep the earlier entry on equal keys. Several selected parts of one event
    // therefore leave both pointers on the same entry, and the selection counts as single.
    if (firstEntry == nullptr || key < orderKey(*firstEntry)) firstEntry = &entry;
    if (lastEntry == nullptr || key > orderKey(*lastEntry)) lastEntry = &entry;
  }
  if (firstEntry == nullptr) return false;
  // Copies, not pointers, because takeNextEvent changes last_ and must not alter the selection.
  first_ = *firstEntry;
  last_ = *lastEntry;
  single_ = firstEntry == lastEntry;
  return true;
}

LayoutNode* PairedMarkEdit::eventAt(const PositionRecord& p) const {
  const ElementOps* bar = doc_.root.getPart(p.barIndex);
  const ElementRecord* cell = bar != nullptr ? bar->getRecord(p.rowIndex) : nullptr;
  return cell != nullptr ? cell->getNode(p.eventIndex) : nullptr;
}

void PairedMarkEdit::addExtension(LayoutNode& event, bool right) {
  // Recorded like every other mark, so that an undo after it finds the bar as it was.
  ChangedBars bars;
  bars.add(doc_.root, first_.barIndex);
  bars.record(doc_.history, doc_.selection);
  addEnd(event, std::max(first_.partIndex, 0),
         end(right ? kExtendRightMark : kExtendLeftMark, texts::kCurveMarkFont));
  doc_.root.getPart(first_.barIndex)->layout(doc_.rows);
  engine_.markChanged();
}

// Relies on last_ still being a copy of first_, so the row and part index carry over. In a cell of
// 4 events, selected event 3 gives 4, which is past the end, so event 0 of the next bar is tried.
bool PairedMarkEdit::takeNextEvent() {
  last_.eventIndex = first_.eventIndex + 1;
  const ElementOps* bar = doc_.root.getPart(first_.barIndex);
  const ElementRecord* cell = bar != nullptr ? bar->getRecord(first_.rowIndex) : nullptr;
  if (cell != nullptr && last_.eventIndex >= cell->eventCount()) {
    last_.barIndex = first_.barIndex + 1;
    last_.eventIndex = 0;
    if (eventAt(last_) == nullptr) return false;
  }
  return true;
}

// Only the end bars are recorded, because addMark changes no bar between them.
void PairedMarkEdit::recordBars() {
  ChangedBars bars;
  bars.add(doc_.root, first_.barIndex);
  bars.add(doc_.root, last_.barIndex);
  bars.record(doc_.history, doc_.selection);
}

void PairedMarkEdit::addMark(LayoutNode& a, LayoutNode& b, int pa, int pb) {
  if (name_ == texts::kTupletKind) {
    addTuplet(a, b, pa, pb);
  } else if (name_ == texts::kBarRepeatKind) {
    // A bar repeat changes bar groups, not events, so the part indices play no role here.
    doc_.root.getPart(first_.barIndex)->openingGroup.applyAttributes(texts::kRepeatStartAttributes);
    doc_.root.getPart(last_.barIndex)->closingGroup.applyAttributes(texts::kRepeatEndAttributes);
  } else if (const std::optional<MarkKind> kind = markKind(name_, extra_)) {
    addEnd(a, pa, kind->start);
    addEnd(b, pb, kind->end);
  }
}

void PairedMarkEdit::addTuplet(LayoutNode& a, LayoutNode& b, int pa, int pb) {
  if (first_.barIndex != last_.barIndex) return;
  const ElementRecord* cell = doc_.root.getPart(first_.barIndex)->getRecord(first_.rowIndex);
  int count = 0;
  // The loop stops before the last event, which is added below without a check. Three plain events
  // count 2 and give the number 3; if the middle one has a nonzero zeroDuration, the number is 2.
  for (int e = first_.eventIndex; e < last_.eventIndex; ++e) {
    const LayoutNode* event = cell->getNode(e);
    if (event != nullptr && event->zeroDuration == 0) ++count;
  }
  if (count < 1) return;
  const int number = count + 1;
  addEnd(a, pa, end(kTupletMark, texts::kCurveMarkFont, 0, numbers::formatInt(number)));
  addEnd(b, pb, end(-kTupletMark, texts::kCurveMarkFont));
  SpanShapeList::setNodeValueInRange(first_, last_, number, doc_.root);
}

void ScoreEngine::registerPairedMarkHandler() {
  // The lock is released when addPairedMark returns, so the relayout code is posted without it.
  setHandler(kPairedMarkCode, [this](const WorkMessage& message) {
    addPairedMark(message.a, message.value);
    postCode(kRelayoutCode);
  });
}

void ScoreEngine::addPairedMark(TextView kindAndExtra, TextView modeText) {
  const ModelLock::Hold hold = modelLock_.hold();
  PairedMarkEdit(*this, doc_).run(kindAndExtra, modeText);
}

}  // namespace vexnor
