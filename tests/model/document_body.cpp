/*
 * Builds a document of text blocks, rows and bars in memory, writes it as text, reads it back and
 * counts what it holds, so that two documents can be compared. Rows and bars are kept in step from
 * both sides: a new row gets a cell in each existing bar, and a new bar starts with a cell for
 * each existing row. Reading empties the document first, then hands the same three lists to the
 * text reader. The sample document goes up in a fixed order: blocks, rows, bars with their events,
 * and last the spans, which attach to events already in place.
 */
#include "model/document_body.h"

#include <algorithm>

#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/shape_text_painter.h"
#include "model/document_body_text.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/position_record.h"
#include "model/span_shape_list.h"

namespace vexnor::test_support {

namespace {

// A span's end on an event: a part of its own, of the kind at the start and
// of its negative at the end. The part stays unset when there is no event.
PositionRecord spanEnd(DocumentBody& body, int bar, int row, int event, int kind) {
  PositionRecord at;
  at.barIndex = bar;
  at.rowIndex = row;
  at.eventIndex = event;
  // The bar must exist, while a missing cell or event is tolerated and gives back a position
  // without a part.
  const ElementRecord* cell = body.root.getPart(bar)->getRecord(row);
  LayoutNode* node = cell != nullptr ? cell->getNode(event) : nullptr;
  if (node == nullptr) return at;
  node->addPart(LayoutNode::kAppend, kind, 0, 0, Text());
  // The part was appended, so its index is the last one; later appends to the event leave it
  // valid.
  at.partIndex = node->partCount() - 1;
  return at;
}

// A span between two events, made as the layout makes it and changed through
// its property text as an edit does; the span lives on in its end parts.
void addSpan(DocumentBody& body, SpanShapeList& spans, int kind, const PositionRecord& start,
             const PositionRecord& end, TextView properties) {
  // When no shape is made, the properties are not applied, since the last shape in the list would
  // then be an earlier span.
  if (spans.addShape(body.root, kind, start, end, 0.0f, 0.0f, 10.0f, 10.0f) == nullptr) return;
  spans.readFromText(spans.size() - 1, properties, body.root);
  // The end parts were added after these bars were laid out, so both bars are laid out again; a
  // span within one bar lays it out twice.
  for (const int bar : {start.barIndex, end.barIndex}) body.root.getPart(bar)->layout(body.rows);
}

// Spans of three kinds every few bars: a tuplet bracket over three events of
// one bar, a slur across a bar line and a text span whose label holds the
// shape's field separator.
void addSampleSpans(DocumentBody& body, int staff, int numbered) {
  SpanShapeList spans;
  const int bars = body.root.getPartCount();
  for (int i = 0; i < bars; ++i) {
    if (i % 12 == 4) {
      const int kind = ShapeTextPainter::kCurveKind;
      // The two ends may be made in either order: they append to different events, so their part
      // indices come out the same.
      addSpan(body, spans, kind, spanEnd(body, i, numbered, 0, kind), spanEnd(body, i, numbered, 2, -kind),
              Text(texts::kKeyText) + u"=3");
    } else if (i % 12 == 6 && i + 1 < bars) {
      // The slur needs a following bar: with 7 bars, bar 6 is the last and gets none.
      const int kind = ShapeTextPainter::kCurveKind;
      addSpan(body, spans, kind, spanEnd(body, i, staff, 0, kind), spanEnd(body, i + 1, staff, 0, -kind),
              Text(texts::kKeyStyle) + u"=2");
    } else if (i % 12 == 9) {
      const int kind = ShapeTextPainter::kMiddleTextKind;
      addSpan(body, spans, kind, spanEnd(body, i, numbered, 0, kind), spanEnd(body, i, numbered, 1, -kind),
              Text(texts::kKeyText) + u"=cresc." + texts::kShapeSpecSeparator + u"molto");
    }
  }
}

}  // namespace

DocumentBody::DocumentBody(CommonUtil& state, GraphicsHub& hub)
    : root(state, rows, hub), state_(state), hub_(hub) {
  blocks.setContext(&state, &hub);
  rows.appState = &state;
  rows.drawingContext = &hub;
}

DocumentBody::~DocumentBody() { clear(); }

void DocumentBody::clear() {
  // Goes in the reverse of the building order: bars, then the rows they have cells for, then the
  // blocks.
  root.clearParts();
  rows.clear();
  blocks.clearBlocks();
  // Reading does not set this id either, so append a head row before a member row after clearing
  // or reading.
  lastHeadId_ = 0;
}

int DocumentBody::appendRow(int type) {
  const int index = rows.insertDefaultItem(ElementBuilder::kAppend, blocks);
  Text properties = u"type=" + numbers::formatInt(type);
  // A member row after a head row with id 7 gets "type=1;kind=1;group=7"; a head row gets its type
  // alone and becomes the group for the member rows after it.
  if (ItemRecord::isTypeOneOrThree(type)) {
    properties += u";kind=1;group=" + numbers::formatInt(lastHeadId_);
  } else {
    lastHeadId_ = rows.getItem(index)->id;
  }
  rows.setItemValue(index, properties);
  for (int b = 0; b < root.getPartCount(); ++b) root.getPart(b)->insertRecord(index);
  return index;
}

ElementOps& DocumentBody::appendBar(TextView timeSignature) {
  return *root.getPart(root.insertPart(ElementReader::kAppend, timeSignature));
}

Text DocumentBody::write(attributes::WrittenForm form) const {
  return DocumentBodyText::write(blocks, rows, root, form);
}

void DocumentBody::read(TextView text, TextView version, Limits limits) {
  clear();
  DocumentBodyText(blocks, rows, root).read(text, version, state_, hub_, limits);
}

std::size_t DocumentBody::eventCount() const {
  std::size_t count = 0;
  for (int b = 0; b < root.getPartCount(); ++b) {
    // The extra one is the cell's header node, so a cell with three events counts four and an
    // empty cell one.
    for (const auto& cell : root.getPart(b)->cells) count += cell->events.size() + 1;
  }
  return count;
}

std::size_t DocumentBody::partCount() const {
  std::size_t count = 0;
  for (int b = 0; b < root.getPartCount(); ++b) {
    const ElementOps* bar = root.getPart(b);
    // The opening and closing groups belong to the bar, not to a cell, so their parts are added
    // separately.
    for (const ElementGroup* group : {&bar->openingGroup, &bar->closingGroup})
      count += static_cast<std::size_t>(group->partCount());
    for (const auto& cell : bar->cells) {
      count += static_cast<std::size_t>(cell->headerPartCount());
      for (const auto& event : cell->events) count += event->parts.size();
    }
  }
  return count;
}

void fillSampleDocument(DocumentBody& body, int barCount) {
  body.blocks.createDefaultBlocks();
  const int staff = body.appendRow(ItemRecord::kStaffType);
  const int numbered = body.appendRow(ItemRecord::kNumberedType);
  // Must directly follow the numbered row, whose group it joins through the last head id.
  body.appendRow(1);
  const int tablature = body.appendRow(-2);
  // The quotes, ampersand and angle brackets make the written text depend on correct escaping.
  body.rows.setItemValue(numbered, u"name=Voice & \"lead\" <1>");

  constexpr const char16_t* kTimes[] = {u"4/4", u"3/4", u"6/8", u"2/2"};
  constexpr const char16_t* kKeys[] = {u"0,G|G|G|G", u"0,Eb|Eb|Eb|Eb", u"128,D|D|D|D"};
  for (int i = 0; i < barCount; ++i) {
    // The time changes every 7 bars: bars 0 to 6 are in 4/4, 7 to 13 in 3/4, and bar 28 is back at
    // 4/4.
    ElementOps& bar = body.appendBar(kTimes[(i / 7) % 4]);
    if (i % 10 == 3) bar.applyProperties(Text(u"key=") + kKeys[(i / 10) % 3]);
    if (i % 9 == 0) bar.applyProperties(u"breakcode=2;linemode=1;widen=#0.25");
    if (i % 5 == 1) bar.openingGroup.applyAttributes(u"barline=3;through=1;above=Fine");
    if (i % 6 == 2) bar.closingGroup.applyAttributes(u"barline=5;below=dolce");
    if (i % 8 == 7) bar.applyProperties(u"numbered=0;noheader=1");
    // Three events per bar give the spans their event indices 0 to 2 in this row.
    for (int code : {0, 1, 1}) {
      LayoutNode* event =
          bar.addNodeDefault(numbered, ElementOps::kAppend, code, 0, i % 2, 0, 0, u"5", Text(), body.rows);
      if (event == nullptr || event->mainPart == nullptr) continue;
      event->mainPart->editLinks(0).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"(", u"Serif", u"36");
    }
    bar.addNodeDefault(staff, ElementOps::kAppend, 0, 0, 0, 0, 0, u"1", Text(), body.rows);
    bar.addNodeDefault(tablature, ElementOps::kAppend, 1, 0, 0, 0, 0, u"3", Text(), body.rows);
    bar.layout(body.rows);
  }
  // Runs after the loop because a slur from bar i ends on an event of bar i + 1.
  addSampleSpans(body, staff, numbered);
}

}  // namespace vexnor::test_support
