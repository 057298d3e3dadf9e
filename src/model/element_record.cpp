#include "model/element_record.h"

#include <algorithm>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "model/item_record.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

// The default heads of a staff or tablature row type; none for other types.
const char16_t* defaultPitches(int rowType) {
  switch (rowType) {
    case -1:
      return texts::kDefaultPitchesTypeMinus1;
    case -2:
      return texts::kDefaultPitchesTypeMinus2;
    case -3:
      return texts::kDefaultPitchesTypeMinus3;
    default:
      return nullptr;
  }
}

}  // namespace

ElementRecord::ElementRecord() = default;
ElementRecord::~ElementRecord() = default;

void ElementRecord::init(const CommonUtil* state, GraphicsHub* hub) {
  model = state;
  graphics = hub;
  firstNode.reset();
  headerNode.reset();
  implied = ImpliedHeader();
  headerPresence = HeaderPresence();
}

// ---- Events ---------------------------------------------------------------------

void ElementRecord::clearPlaceholders() {
  if (!isEmpty) return;
  events.clear();
  isEmpty = false;
}

int ElementRecord::insertIndex(int position) {
  clearPlaceholders();
  const int count = static_cast<int>(events.size());
  if (position == kAppend) return count;
  if (position == kFront) return 0;
  return std::clamp(position, 0, count);
}

LayoutNode& ElementRecord::insertEvent(int position, int valueCode, int dots, int tupletCode, int stemMode,
                                       int zeroDuration) {
  const int at = insertIndex(position);
  auto node =
      std::make_unique<LayoutNode>(model, graphics, valueCode, dots, tupletCode, stemMode, zeroDuration);
  LayoutNode& inserted = *node;
  events.insert(events.begin() + at, std::move(node));
  return inserted;
}

void ElementRecord::PartStyle::applyTo(ElementPainter& part) const {
  if (fontSpec == nullptr) {
    part.applyAttributes(-1, attributeText);
    return;
  }
  part.fontSpec = *fontSpec;
  part.size = size;
}

LayoutNode& ElementRecord::insertNode(int rowType, int position, int valueCode, int mainValue, int dots,
                                      int tupletCode, int stemMode, int zeroDuration, TextView pitchText,
                                      TextView attributeText, int partCount) {
  return insertNode(rowType, position, valueCode, mainValue, dots, tupletCode, stemMode, zeroDuration,
                    pitchText, PartStyle{.attributeText = attributeText}, partCount);
}

LayoutNode& ElementRecord::insertNode(int rowType, int position, int valueCode, int mainValue, int dots,
                                      int tupletCode, int stemMode, int zeroDuration, TextView pitchText,
                                      const PartStyle& style, int partCount) {
  LayoutNode& node = insertEvent(position, valueCode, dots, tupletCode, stemMode, zeroDuration);
  // A text of one head (every filler's) is its own main text, with no further entries to
  // hand out: read without splitting, and looked at in place rather than copied.
  std::vector<Text> entries;
  TextView mainText = pitchText;
  if (pitchText.find(TextView(texts::kPitchListSeparator)) != TextView::npos) {
    entries = TextHelpers::split(pitchText, texts::kPitchListSeparator);
    mainText = entries.empty() ? TextView(texts::kBlankText) : TextView(entries[0]);
  }
  // Room for every part at once: a staff filler's nine heads would otherwise grow the list four times.
  node.parts.reserve(static_cast<std::size_t>(std::max(partCount, 1)));
  int code = 0;
  if (mainText == TextView(texts::kDefaultPitchesMarker)) {
    // Before the entries change: the main text may be the first of them.
    mainText = texts::kBlankText;
    code = 2;
    if (const char16_t* pitches = defaultPitches(rowType)) {
      entries = TextHelpers::split(pitches, texts::kPitchListSeparator);
    }
  } else if (mainText == TextView(texts::kSecondPitchMarker)) {
    mainText = texts::kBlankText;
    code = 3;
  }
  ElementPainter& main = node.addMainPart(0, mainValue, mainText);
  node.findMainPart();
  style.applyTo(main);

  if (partCount <= 1) return node;
  // The heads of staff and tablature rows; filler rests of other rows have none.
  Text text(mainText);
  for (int i = 1; i < partCount; ++i) {
    if (static_cast<std::size_t>(i) < entries.size()) text = entries[static_cast<std::size_t>(i)];
    ElementPainter& part = node.addPart(LayoutNode::kFront, LayoutNode::kHeadKind, 0, 0, text);
    style.applyTo(part);
  }
  // The event's kind sets only event fields, the same for each head: applied once.
  node.applyPropertiesDefault(-1, Text(texts::kEventKeyEventKind) + u"=" + numbers::formatInt(code));
  return node;
}

LayoutNode* ElementRecord::getNode(int index) const {
  if (index < 0 || index >= eventCount()) return nullptr;
  return events[static_cast<std::size_t>(index)].get();
}

int ElementRecord::eventCount() const { return isEmpty ? 0 : static_cast<int>(events.size()); }

LayoutNode* ElementRecord::nextFreeNode(int index) const {
  for (int i = std::max(index + 1, 0); i < eventCount(); ++i) {
    if (events[static_cast<std::size_t>(i)]->zeroDuration == 0)
      return events[static_cast<std::size_t>(i)].get();
  }
  return nullptr;
}

TextView ElementRecord::secondField(TextView text) {
  // Found in place: every bar of every layout pass asks for its cells' keys.
  const TextView separator = texts::kCellFieldSeparator;
  const std::size_t start = text.find(separator);
  if (start == TextView::npos) return {};
  const TextView rest = text.substr(start + separator.size());
  return rest.substr(0, rest.find(separator));
}

// ---- Layout -------------------------------------------------------------------------

void ElementRecord::placeBoxes(const ItemRecord& row, const ElementPainter& first,
                               const ElementPainter& second, float offset) {
  // The placeholders of an empty cell count: an empty staff bar still draws
  // its lines through its rest's heads, and the clef and bar line sit on them.
  if (events.empty()) return;
  if (!ItemRecord::isNegativeType(row.type)) {
    const float lineHeight = row.lineHeight;
    const float bottom = box.y2 - offset - spacing2 + 0.21f * lineHeight;
    textBox.set(textBox.x1, bottom - lineHeight, textBox.x2, bottom);
  } else {
    bool firstHead = true;
    for (const auto& part : events.front()->parts) {
      if (part->kind != LayoutNode::kHeadKind && part->kind != LayoutNode::kMainKind) continue;
      const float centre = part->bounds.y1 + (part->bounds.y2 - part->bounds.y1) / 2.0f;
      if (firstHead) textBox.y1 = centre;
      textBox.y2 = centre;
      firstHead = false;
    }
  }
  headerItemBox(kFirstNumberItem).set(first.bounds.x1, textBox.y1, first.bounds.x2, textBox.y2);
  headerItemBox(kSecondNumberItem).set(second.bounds.x1, textBox.y1, second.bounds.x2, textBox.y2);
}

bool ElementRecord::markWholeBarEvent(int defaultLength, float sizePercent, int rowType) {
  for (const auto& node : events) {
    if (node->maxPartLevel <= 0) continue;
    const bool changed = node->valueCode != LayoutNode::kDefaultLengthCode;
    node->valueCode = LayoutNode::kDefaultLengthCode;
    node->layout(sizePercent, rowType, -1.0f, {}, Text(), defaultLength, Text(), Text());
    layoutFlag = true;
    return changed;
  }
  return false;
}

}  // namespace vexnor
