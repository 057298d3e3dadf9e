// The likeness selection, copying the selected parts as element text and
// pasting such text at a position.
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/foundation_texts.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/text_block.h"
#include "model/bar_edit_recorder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/selection_list.h"
#include "model/span_shape_list.h"
#include "model/text_block_list.h"
#include "model/xml_node.h"

namespace vexnor {

namespace {

// Kinds that compare alike: the main part as a head, a header item by its
// item number, either direction of a signed kind.
int normalisedKind(const ElementPainter& part) {
  const int kind = std::abs(part.kind);
  if (kind == LayoutNode::kMainKind) return LayoutNode::kHeadKind;
  if (kind == ElementRecord::kHeaderItemKind) return kind + part.level;
  return kind;
}

// The number of non-empty pieces of the criteria text.
int criteriaCount(TextView criteria) {
  int count = 0;
  const TextView separator(texts::kPropertyItemSeparator);
  std::size_t from = 0;
  while (from <= criteria.size()) {
    const std::size_t at = criteria.find(separator, from);
    const std::size_t end = at == TextView::npos ? criteria.size() : at;
    if (end > from) ++count;
    if (at == TextView::npos) break;
    from = at + separator.size();
  }
  return count;
}

bool contains(TextView text, const char16_t* word) { return text.find(word) != TextView::npos; }

// The pieces of a copied text that hold a part element, in order.
std::vector<XmlNode> copiedParts(TextView text) {
  std::vector<XmlNode> parts;
  const TextView separator(texts::kCopySeparator);
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t at = text.find(separator, from);
    const std::size_t end = at == TextView::npos ? text.size() : at;
    // A part without connector items is an empty element, so the start tag
    // (not the content) tells whether the piece holds one.
    XmlNode node(text.substr(from, end - from), texts::kPartTag);
    if (!node.startTag().empty()) parts.push_back(std::move(node));
    if (at == TextView::npos) break;
    from = at + separator.size();
  }
  return parts;
}

}  // namespace

// ---- Likeness selection ------------------------------------------------------

void SelectionList::setMode(TextView criteria) {
  modeText = Text(criteria);
  if (!anchor) return;
  LayoutNode* anchorEvent = root_.resolveNode(*anchor);
  const ElementPainter* anchorPart = root_.resolveElement(&*anchor);
  const int wanted = criteriaCount(criteria);
  if (anchorEvent == nullptr || anchorPart == nullptr) return;
  clearEntries(false);
  modeText = Text(criteria);
  if (wanted == 0) return;

  // Implied header nodes are alike in all that likeness compares: one made node stands
  // for each of them.
  std::unique_ptr<LayoutNode> impliedHeader;
  for (int b = 0; b < root_.getPartCount(); ++b) {
    const ElementOps& bar = *root_.getPart(b);
    for (int r = 0; r < bar.cellCount(); ++r) {
      const ElementRecord& cell = *bar.getRecord(r);
      auto visit = [&](const LayoutNode& node, int eventIndex) {
        for (int i = 0; i < node.partCount(); ++i) {
          if (likeness(criteria, *node.getPart(i), node, *anchorPart, *anchorEvent, b, r) == wanted) {
            toggle(b, r, eventIndex, i, PositionRecord::kUnset, PositionRecord::kUnset,
                   PositionRecord::kUnset);
          }
        }
      };
      if (cell.headerNode) {
        visit(*cell.headerNode, PositionRecord::kHeaderNode);
      } else {
        if (!impliedHeader) impliedHeader = cell.makeHeaderNode();
        visit(*impliedHeader, PositionRecord::kHeaderNode);
      }
      for (int e = 0; e < cell.eventCount(); ++e) visit(*cell.getNode(e), e);
    }
  }
}

int SelectionList::likeness(TextView criteria, const ElementPainter& part, const LayoutNode& node,
                            const ElementPainter& anchorPart, const LayoutNode& anchorEvent, int bar,
                            int row) const {
  int score = 0;
  if (contains(criteria, texts::kCriterionKind) && normalisedKind(part) == normalisedKind(anchorPart))
    ++score;
  if (contains(criteria, texts::kCriterionRow) && row == anchor->rowIndex) ++score;
  if (contains(criteria, texts::kCriterionBar) && bar == anchor->barIndex) ++score;
  if (contains(criteria, texts::kCriterionText) && part.glyphText() == anchorPart.glyphText() &&
      part.accidental == anchorPart.accidental && part.level == anchorPart.level) {
    ++score;
  }
  if (contains(criteria, texts::kCriterionFlag) && node.zeroDuration == anchorEvent.zeroDuration) ++score;
  return score;
}

// ---- Copy ----------------------------------------------------------------------

Text SelectionList::toAttributeText() const {
  Text out;
  if (!singleEvent) return out;
  for (const PositionRecord& entry : entries) {
    if (entry.textBlockIndex >= 0) {
      if (const TextBlock* block = blocks_.blockAt(entry)) {
        out += block->toAttributeText();
        out += texts::kCopySeparator;
      }
    } else if (const ShapeTextPainter* shape = entry.shapeIndex >= 0 && shapes_ != nullptr
                                                   ? shapes_->getShape(entry.shapeIndex)
                                                   : nullptr) {
      appendPartText(shape->startPos, out);
      appendPartText(shape->endPos, out);
    } else {
      appendPartText(entry, out);
    }
  }
  return out;
}

void SelectionList::appendPartText(const PositionRecord& position, Text& out) const {
  const ElementPainter* part = root_.resolveElement(&position);
  if (part == nullptr) return;
  out += part->toAttributeText();
  out += texts::kCopySeparator;
}

// ---- Paste -----------------------------------------------------------------------

bool SelectionList::insertTextAt(const ElementBuilder& rows, BarEditRecorder* recorder, int mode,
                                 const PositionRecord* position, TextView text, std::span<int> out) {
  const std::size_t separatorAt = text.find(texts::kCopySeparator);
  if (separatorAt == TextView::npos || separatorAt < 1) return false;
  if (text.find(texts::kPasteExclusionMarker) != TextView::npos) return false;
  if (position == nullptr || position->barIndex < 0 || position->rowIndex < 0 || position->eventIndex < 0) {
    return false;
  }
  ElementOps* bar = root_.getPart(position->barIndex);
  if (bar == nullptr) return false;
  const bool asEvents = mode == kEventBefore || mode == kEventAfter;
  const bool asParts = mode == kPartBefore || mode == kPartAfter;
  if (!asEvents && !asParts) return false;
  LayoutNode* node = root_.resolveNode(*position);
  // New parts need the event they go into.
  if (asParts && node == nullptr) return false;

  // Read every piece first: a paste that would add nothing leaves the bar,
  // and the edit history, alone.
  struct Piece {
    std::unique_ptr<ElementPainter> part;
    XmlNode node;
  };
  std::vector<Piece> pieces;
  for (XmlNode& element : copiedParts(text)) {
    auto part = std::make_unique<ElementPainter>(&root_.model, &root_.graphics);
    part->readAttributes(element, texts::kProgramVersion);
    // Only heads become events of their own.
    if (asEvents && part->kind != LayoutNode::kHeadKind && part->kind != LayoutNode::kMainKind) continue;
    pieces.push_back({std::move(part), std::move(element)});
  }
  if (pieces.empty()) return false;

  if (recorder != nullptr) recorder->recordBarChange(*this, position->barIndex, bar->toPropertyText());

  const int row = position->rowIndex;
  int k = position->eventIndex;
  int j = position->partIndex;
  const int m = node != nullptr ? node->findMainPart() : 0;
  bool pasted = false;
  bool first = true;
  for (Piece& piece : pieces) {
    const ElementPainter& copied = *piece.part;
    // Each piece after the first goes right after the one before, so the
    // pasted pieces keep the order they were copied in.
    if (asEvents) {
      if (first) {
        if (mode == kEventAfter) ++k;
        if (k < 0) k = 0;
      } else {
        ++k;
      }
      LayoutNode* event = bar->addNode(row, k, 0, copied.level, 0, 0, 0, copied.nameText, Text(), rows, 1);
      if (event == nullptr) continue;
      if (ElementPainter* main = event->mainPart) {
        // The new event's main part takes the copied attributes and stays its main part.
        main->readAttributes(piece.node, texts::kProgramVersion);
        main->kind = LayoutNode::kMainKind;
      }
    } else {
      if (!first) {
        ++j;
      } else if (mode == kPartBefore) {
        if (j < 0) {
          j = m;
        } else if (m < j) {
          ++j;
        }
      } else {
        if (j < 0 || j == m) {
          j = node->partCount();
        } else if (j < m) {
          ++j;
        }
      }
      // One main part per event: a copied main part comes back as a head.
      const int kind = copied.kind == LayoutNode::kMainKind ? LayoutNode::kHeadKind : copied.kind;
      ElementPainter& added = node->addPart(j, kind, 0, 0, Text());
      added.readAttributes(piece.node, texts::kProgramVersion);
      added.kind = kind;
      // A part inserted before the main part moves it: find it again.
      node->mainPart = nullptr;
      node->findMainPart();
    }
    first = false;
    pasted = true;
  }

  bar->layout(rows);
  out[0] = position->barIndex;
  out[1] = row;
  out[2] = k;
  out[3] = j;
  return pasted;
}

}  // namespace vexnor
