/*
 * Keeps an event's list of owned parts together with a cached pointer to its main part and that
 * part's index. Insertion, removal and sorting shift the list, so each of them has to bring the
 * index back in line with the pointer. The pointer itself survives shifts, because the list holds
 * owning pointers and the parts stay where they are in memory. After a main part is removed the
 * cache is empty until a lookup, a new main part or a rebuild fills it again.
 */
#include "model/layout_node.h"

#include <algorithm>

#include "model/model_texts.h"

namespace vexnor {

namespace {

// Text marks that the span painters leave where they are.
constexpr int kUnliftedStyle = 3;

bool isTextMarkKind(int kind) { return kind == 4 || kind == 11 || kind == 12; }

}  // namespace

LayoutNode::LayoutNode(const CommonUtil* modelState, GraphicsHub* graphicsHub, int valueCodeValue,
                       int dotsValue, int tupletCodeValue, int stemModeValue, int zeroDurationValue)
    : valueCode(valueCodeValue),
      dots(dotsValue),
      tupletCode(tupletCodeValue),
      zeroDuration(zeroDurationValue),
      stemMode(stemModeValue),
      model(modelState),
      graphics(graphicsHub) {}

LayoutNode::~LayoutNode() = default;

void LayoutNode::setRare(int RareValues::*field, int value) {
  if (rare_ == nullptr) {
    // Storing the usual value needs no block. The usual value is not 0 for every field: auxMarker
    // 0 makes the block, -999 does not. Once made, the block stays, so a later return to the usual
    // value is written into it.
    if (value == RareValues{}.*field) return;
    rare_ = std::make_unique<RareValues>();
  }
  rare_.get()->*field = value;
}

// ---- Parts -------------------------------------------------------------------

ElementPainter& LayoutNode::addPart(int position, int kind, int number, int value, TextView text) {
  auto part = std::make_unique<ElementPainter>(model, graphics);
  part->kind = kind;
  part->level = number;
  part->accidentalShown = value;
  // A part is made without a name: most are read or given theirs later.
  if (!text.empty()) part->nameText.assign(text);
  if (isTextMarkKind(kind)) part->style = kUnliftedStyle;

  const int count = partCount();
  int at = position;
  if (position == kAppend) {
    at = count;
  } else if (position == kFront) {
    at = 0;
  } else {
    // With three parts, position 7 becomes 3 and -1 becomes 0; -4 and -2 never get here.
    at = std::clamp(position, 0, count);
  }
  ElementPainter& added = *part;
  parts.insert(parts.begin() + at, std::move(part));
  // A part put in at or before the cached main part moves it one on: its index must keep naming it.
  if (mainPart != nullptr && at <= mainPartIndex) ++mainPartIndex;
  return added;
}

ElementPainter& LayoutNode::addMainPart(int number, int value, TextView text) {
  // addPart may move the index of the earlier main part on, so the cache is set only afterwards.
  // That earlier part keeps kind 3 until rebuildParts makes it a head.
  ElementPainter& part = addPart(kFront, kMainKind, number, value, text);
  mainPart = &part;
  mainPartIndex = 0;
  return part;
}

int LayoutNode::findMainPart() {
  if (mainPart != nullptr) return mainPartIndex;
  for (int i = 0; i < partCount(); ++i) {
    if (parts[static_cast<std::size_t>(i)]->kind == kMainKind) {
      mainPart = parts[static_cast<std::size_t>(i)].get();
      mainPartIndex = i;
      break;
    }
  }
  return mainPartIndex;
}

void LayoutNode::removePart(int index) {
  ElementPainter* gone = getPart(index);
  if (gone == nullptr) return;
  if (gone->hasLinkLists()) {
    // The partners must forget this part while it still exists, as the erase below destroys it.
    for (int list = 0; list < ElementPainter::kLinkListCount; ++list)
      gone->editLinks(list).clearPartnerLinks();
  }
  const bool wasMain = gone == mainPart;
  parts.erase(parts.begin() + index);
  if (wasMain) {
    mainPart = nullptr;
    return;
  }
  // Parts behind the gap moved down: with the main part at 4, removing part 1 makes its index 3.
  for (int i = 0; i < partCount(); ++i) {
    if (parts[static_cast<std::size_t>(i)].get() == mainPart) mainPartIndex = i;
  }
}

ElementPainter* LayoutNode::getPart(int index) const {
  if (index < 0 || index >= partCount()) return nullptr;
  return parts[static_cast<std::size_t>(index)].get();
}

// The main part is not counted: for kinds 3, 2, 4, 2, n = 1 gives index 3.
int LayoutNode::indexOfKind2Part(int n) const {
  int seen = 0;
  for (int i = 0; i < partCount(); ++i) {
    if (parts[static_cast<std::size_t>(i)]->kind != kHeadKind) continue;
    if (seen == n) return i;
    ++seen;
  }
  return -1;
}

ElementPainter* LayoutNode::findTextPart(int number, bool create) {
  for (const auto& part : parts) {
    if (part->level == number) return part.get();
  }
  if (!create) return nullptr;
  ElementPainter& part = addPart(kAppend, kTextKind, number, 0, Text());
  part.extraText = texts::kNewTextPartLabel;
  return &part;
}

Text LayoutNode::findMarkedText() const {
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    const ElementPainter& part = **it;
    if (part.kind == kTextKind && part.nameText.find(texts::kTextPartMarker) != Text::npos)
      return part.nameText;
  }
  return Text();
}

void LayoutNode::rebuildParts() {
  // Demoting every main part first leaves exactly one after the walk below, however many there
  // were.
  for (const auto& part : parts) {
    if (part->kind == kMainKind) part->kind = kHeadKind;
  }
  const auto byCode = [](const auto& a, const auto& b) { return a->orderCode() > b->orderCode(); };
  std::stable_sort(parts.begin(), parts.end(), byCode);

  // Largest codes come first, so the walk from the back meets the head with the smallest code.
  for (int i = partCount() - 1; i >= 0; --i) {
    ElementPainter& part = *parts[static_cast<std::size_t>(i)];
    if (part.kind != kHeadKind) continue;
    part.kind = kMainKind;
    mainPart = &part;
    mainPartIndex = i;
    break;
  }
  // Without heads the cached main part stays; when it is not in the list
  // there is no "after it" to sort.
  const auto main =
      std::find_if(parts.begin(), parts.end(), [this](const auto& p) { return p.get() == mainPart; });
  if (main == parts.end()) return;
  // The sort above may have moved a cached main part that no head replaced.
  mainPartIndex = static_cast<int>(main - parts.begin());
  // Parts before the main part keep falling codes: 9 7 5 3 1 with the main part at 5 becomes 9 7 5
  // 1 3.
  std::stable_sort(main + 1, parts.end(),
                   [](const auto& a, const auto& b) { return a->orderCode() < b->orderCode(); });
}

// seen counts from 1. With main 2 and total 5, seen 1 to 5 gives 2, 1, 0, -2, -1: heads after the
// main one count up to -1 at the last.
int LayoutNode::offsetFromEnd(int seen, int main, int total) {
  return main < seen - 1 ? seen - 1 - total : main - seen + 1;
}

}  // namespace vexnor
