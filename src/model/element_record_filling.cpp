// A cell's filler events and the changes of its notation: when a cell counts
// as empty, refilling an empty cell so that the bar can be laid out and
// played, and converting its events between numbered notation (a long note
// is a quarter followed by continuation beats) and staff or tablature
// notation (one event with a long value).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/bar_time_grid.h"
#include "model/element_builder.h"
#include "model/element_record.h"
#include "model/group_boundaries.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/property_item.h"

namespace vexnor {

namespace {

// The filler walk steps a sixteenth at a time.
constexpr int kFillStep = 32;

Text mainTextOf(LayoutNode& node) {
  node.findMainPart();
  return node.mainPart != nullptr ? node.mainPart->nameText : Text();
}

bool isFillerText(TextView text) { return text == texts::kFillerText || text == texts::kBlankText; }

bool isWholeBarPlaceholder(const LayoutNode& node) {
  return node.eventKind == LayoutNode::kRestEvent && node.valueCode == LayoutNode::kDefaultLengthCode;
}

// Staff and tablature rows: their fillers are rests with a head per line or string.
bool hasHeadRows(int rowType) { return rowType >= -3 && rowType <= -1; }

int fillerPartCount(int rowType) {
  switch (rowType) {
    case -1:
      return 6;
    case -2:
      return 4;
    case -3:
      return 9;
    default:
      return 1;
  }
}

Text countPitchText(int rowType, int count, TextView pitchText) {
  for (const texts::CountPitchText& entry : texts::kCountPitchTexts) {
    if (entry.rowType == rowType) return Text(entry.prefix) + numbers::formatInt(count) + entry.suffix;
  }
  return Text(pitchText);
}

// The parts of filler events take the row's font and font size, the values
// the row answers for its font keys, as a part applies the text of those two items.
Text fillerAttributes(const ItemRecord& row) {
  Text out(texts::kKeyFont);
  out.append(1, u'=').append(row.fontSpec).append(texts::kPropertyItemSeparator).append(texts::kKeySize);
  out.append(1, u'=').append(numbers::formatFloat(row.fontSize));
  return out;
}

// The filler parts' style for a row. Every empty cell of a document makes fillers: a plain
// font name and a size that reads back set their values straight from the row, as applying
// the two items would; any other font (one holding the item separator, starting with a mark
// of a relative, raw or encoded value) takes the items as a part applies them.
class FillerStyle {
 public:
  explicit FillerStyle(const ItemRecord& row) : row_(row) {
    const TextView font = row.fontSpec;
    const std::optional<float> size = numbers::parseFloat(numbers::formatFloat(row.fontSize));
    direct_ = size.has_value() && !font.empty() && font.front() != texts::kRelativeValueMark &&
              font.front() != texts::kRawValueMark && !font.starts_with(texts::kCodecMarker) &&
              font.find(texts::kPropertyItemSeparator) == TextView::npos;
    size_ = size.value_or(0.0f);
    if (!direct_) attributes_ = fillerAttributes(row);
  }

  ElementRecord::PartStyle partStyle() const {
    if (direct_) return {.attributeText = {}, .fontSpec = &row_.fontSpec, .size = size_};
    return {.attributeText = attributes_};
  }

 private:
  const ItemRecord& row_;
  bool direct_ = false;
  float size_ = 0.0f;
  Text attributes_;
};

// A beat of numbered notation that carries the text of the event before it on.
std::unique_ptr<LayoutNode> beatEvent(const CommonUtil* model, GraphicsHub* graphics, TextView text,
                                      TextView style, float size) {
  auto beat = std::make_unique<LayoutNode>(model, graphics);
  ElementPainter& main = beat->addMainPart(0, 0, text);
  main.fontSpec = Text(style);
  main.size = size;
  beat->findMainPart();
  return beat;
}

}  // namespace

void ElementRecord::updateEmptyFlag() {
  for (const auto& node : events) {
    if (isWholeBarPlaceholder(*node)) {
      isEmpty = true;
      return;
    }
    if (node->partCount() != 1 || !isFillerText(mainTextOf(*node))) {
      isEmpty = false;
      return;
    }
  }
  isEmpty = true;
}

bool ElementRecord::clearIfOnlyFillers(int barLength, const ItemRecord& row) {
  std::int64_t sum = 0;
  for (const auto& node : events) {
    if (node->zeroDuration == 0) sum += LayoutNode::durationOf(barLength, node->valueCode, node->dots, false);
    const Text text = mainTextOf(*node);
    if (hasHeadRows(row.type) ? node->eventKind != LayoutNode::kRestEvent : !isFillerText(text)) return false;
    // A blank event starts the count again.
    if (text == texts::kBlankText) sum = 0;
  }
  if (sum != 0 && sum < barLength) return false;
  events.clear();
  return true;
}

void ElementRecord::clearFillerCells(std::span<const std::unique_ptr<ElementRecord>> barCells,
                                     const ElementBuilder& rows, int barLength) {
  for (std::size_t i = 0; i < barCells.size(); ++i) {
    const ItemRecord* row = rows.getItem(static_cast<int>(i));
    if (row != nullptr && barCells[i] != nullptr) barCells[i]->clearIfOnlyFillers(barLength, *row);
  }
}

void ElementRecord::fillEmpty(const ElementBuilder& rows, int rowIndex, int barLength, int count,
                              TextView timeSignature, TextView pitchText) {
  GroupBoundaries boundaries(model != nullptr ? &model->nameGroups : nullptr, timeSignature);
  fillEmpty(rows, rowIndex, barLength, count, boundaries, pitchText);
}

void ElementRecord::fillEmpty(const ElementBuilder& rows, int rowIndex, int barLength, int count,
                              GroupBoundaries& boundaries, TextView pitchText) {
  const ItemRecord* row = rows.getItem(rowIndex);
  if (row == nullptr) return;
  layoutHeader(*row);

  const int partCount = fillerPartCount(row->type);
  const Text pitches = partCount > 1 ? Text(texts::kDefaultPitchesMarker) : Text(pitchText);
  // Read from the row only when a filler is made: most cells hold content.
  std::optional<FillerStyle> style;
  const auto append = [&](int valueCode, int dots, TextView text) {
    if (!style) style.emplace(*row);
    insertNode(row->type, kAppend, valueCode, 0, dots, 0, 0, 0, text, style->partStyle(), partCount);
  };

  if (count >= 1) {
    events.clear();
    append(LayoutNode::kDefaultLengthCode, 0, countPitchText(row->type, count, pitches));
    return;
  }

  // Events that take no time at the start stand for nothing; those left at
  // the end go.
  for (auto& node : events) {
    if (node->zeroDuration != 2) break;
    node->effectiveDuration = -1;
  }
  while (!events.empty() && events.back()->effectiveDuration == -1) events.pop_back();
  while (!events.empty() && events.back()->zeroDuration == 1) events.pop_back();
  if (!events.empty() && !isEmpty) return;

  events.clear();
  if (barLength < 1) {
    isEmpty = false;
    return;
  }
  // A bar longer than the layout's time grid (a length read from a damaged
  // or hostile document) gets one whole-bar rest rather than millions of
  // beat rests.
  if (hasHeadRows(row->type) || barLength > BarTimeGrid::kPositions) {
    append(LayoutNode::kDefaultLengthCode, 0, pitches);
    isEmpty = true;
    return;
  }

  // Each beat group is filled with the longest rests that fit, a dotted one
  // where half the rest is left over.
  // Without a model no group ends inside the bar.
  GroupBoundaries noGroups(nullptr, {});
  GroupBoundaries& groups = model != nullptr ? boundaries : noGroups;
  const std::vector<int>& ends = groups.fillGroupEnds(row->type, barLength, kFillStep);
  const auto eachRest = [&ends](const auto& rest) {
    int groupStart = 0;
    for (const int end : ends) {
      int length = end - groupStart;
      groupStart = end;
      while (length > 0) {
        const int w = length > 127 ? 128 : (length > 63 ? 64 : 32);
        length -= w;
        int dots = 0;
        if (length == w / 2) {
          dots = 1;
          length -= w / 2;
        }
        rest(w == 128 ? 0 : (w == 64 ? 1 : 2), dots);
      }
    }
  };
  // Counted first: the list is made once at its size rather than grown rest by rest.
  std::size_t rests = 0;
  eachRest([&rests](int, int) { ++rests; });
  events.reserve(rests);
  eachRest([&](int valueCode, int dots) { append(valueCode, dots, pitches); });
  isEmpty = true;
}

namespace {

// Numbered notation holds no value longer than a quarter: a half gets one
// beat after it, a dotted half two, a whole three.
void splitInto(std::vector<std::unique_ptr<LayoutNode>>& events,
               const std::function<void(LayoutNode&)>& rebuild, const CommonUtil* model,
               GraphicsHub* graphics, TextView style, float size) {
  std::vector<std::unique_ptr<LayoutNode>> split;
  for (auto& node : events) {
    rebuild(*node);
    const Text beatText =
        mainTextOf(*node) == texts::kFillerText ? texts::kFillerText : texts::kContinuationText;
    node->stemMode = 0;
    int beats = 0;
    if (node->valueCode == -2) {
      node->valueCode = 0;
      beats = 3;
    } else if (node->valueCode == -1) {
      node->valueCode = 0;
      beats = node->dots >= 1 ? 2 : 1;
      if (node->dots >= 1) node->dots = 0;
    }
    split.push_back(std::move(node));
    for (int i = 0; i < beats; ++i) split.push_back(beatEvent(model, graphics, beatText, style, size));
  }
  events = std::move(split);
}

}  // namespace

void ElementRecord::splitLongEvents(int mode, std::span<const int> first, std::span<int> second,
                                    TextView style, float size) {
  if (isEmpty) return;
  splitInto(
      events, [&](LayoutNode& node) { node.rebuildFromPitchList(mode, first, second, style, size); }, model,
      graphics, style, size);
}

void ElementRecord::splitLongEventsPlain(TextView clef, TextView referenceClef, TextView style, float size) {
  if (isEmpty) return;
  splitInto(
      events, [&](LayoutNode& node) { node.rebuildAsNamed(clef, referenceClef, style, size); }, model,
      graphics, style, size);
}

void ElementRecord::mergeContinuations(TextView clef, TextView referenceClef, TextView style, float size) {
  if (isEmpty) return;
  // Each beat lengthens the last event that is no beat: a quarter to a
  // half, a half to a dotted half, a dotted half to a whole.
  LayoutNode* previous = nullptr;
  for (auto& node : events) {
    if (mainTextOf(*node) != texts::kContinuationText) {
      previous = node.get();
      continue;
    }
    if (previous == nullptr) continue;
    if (previous->valueCode == 0) {
      previous->valueCode = -1;
    } else if (previous->valueCode == -1) {
      if (previous->dots == 0) {
        previous->dots = 1;
      } else {
        previous->valueCode = -2;
        previous->dots = 0;
      }
    }
  }
  if (!events.empty() && events.back()->zeroDuration == 1) events.back()->zeroDuration = 2;

  std::vector<std::unique_ptr<LayoutNode>> merged;
  for (auto& node : events) {
    if (mainTextOf(*node) == texts::kContinuationText) continue;
    node->rebuildAsPositions(clef, referenceClef, style, size);
    merged.push_back(std::move(node));
  }
  events = std::move(merged);
}

}  // namespace vexnor
