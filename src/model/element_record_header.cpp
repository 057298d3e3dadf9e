// The cell's header: the header node where the cell holds one, else the default node
// implied by the cell's ImpliedHeader, answered, written, read and measured as the node
// would be.
#include <array>

#include "foundation/attribute_text.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/attribute_table.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/xml_node.h"

namespace vexnor {

namespace {

using MainFont = ImpliedHeader::MainFont;

constexpr int kImpliedPartCount = ElementRecord::kKeyAnchorItem + 1;
constexpr std::array kMainFonts = {MainFont::kText, MainFont::kStaff, MainFont::kSmall};

// The main part's font: the default part font, or the one measuring a staff or
// tablature row gives it.
TextView fontSpecOf(MainFont font) {
  switch (font) {
    case MainFont::kStaff:
      return texts::kStaffFontSpec;
    case MainFont::kSmall:
      return texts::kSmallFontSpec;
    case MainFont::kText:
      break;
  }
  return texts::kElementDefaultFontSpec;
}

// What measuring the node for the row type leaves as its main part's font: a part's
// measuring gives the heads of the staff and tablature rows (-3 to -1) their fonts.
MainFont measuredFont(MainFont font, int rowType) {
  if (rowType == ItemRecord::kStaffType) return MainFont::kStaff;
  if (rowType == -2 || rowType == -1) return MainFont::kSmall;
  return font;
}

// The element the writer gives a default header node with each main font, and its start
// tag and content as a reader finds them: written once, from a node made as a cell makes it,
// and only where the writers leave defaults out.
struct WrittenHeader {
  Text text;
  Text startTag;
  Text content;
};

const std::array<WrittenHeader, kMainFonts.size()>& writtenHeaders() {
  static const auto written = [] {
    std::array<WrittenHeader, kMainFonts.size()> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
      ElementRecord cell;
      cell.implied.mainFont = kMainFonts[i];
      out[i].text = cell.makeHeaderNode()->toPropertyText();
      const XmlNode node(out[i].text, texts::kEventTag);
      out[i].startTag = node.startTag();
      out[i].content = node.content();
    }
    return out;
  }();
  return written;
}

}  // namespace

// ---- The node, held or implied ---------------------------------------------------------

void ElementRecord::makeDefaultHeaderItem(ElementPainter& part, int number) {
  part.kind = kHeaderItemKind;
  part.level = number;
  if (number == kClefItem || number == kNameItem) part.fontSpec = texts::kHeaderTextFont;
}

std::unique_ptr<LayoutNode> ElementRecord::makeHeaderNode() const {
  auto node = std::make_unique<LayoutNode>(model, graphics);
  node->eventKind = kHeaderNodeKind;
  ElementPainter& main = node->addMainPart(0, 0, Text());
  if (implied.mainFont != MainFont::kText) main.fontSpec = fontSpecOf(implied.mainFont);
  node->findMainPart();
  for (int item = kClefItem; item <= kKeyAnchorItem; ++item) {
    ElementPainter& part = node->addPart(LayoutNode::kAppend, kHeaderItemKind, item, 0, Text());
    makeDefaultHeaderItem(part, item);
    part.bounds = implied.itemBoxes[static_cast<std::size_t>(item - 1)];
  }
  node->parts[kFirstNumberItem]->accidentalShown = implied.firstNumber;
  node->parts[kSecondNumberItem]->accidentalShown = implied.secondNumber;
  return node;
}

LayoutNode& ElementRecord::ensureHeaderNode() {
  if (!headerNode) {
    headerNode = makeHeaderNode();
    headerPresence = HeaderPresence();
    if (implied.measured) measureHeaderNode(implied.measuredRowType, implied.measuredSize);
  }
  return *headerNode;
}

int ElementRecord::headerPartCount() const {
  return headerNode ? headerNode->partCount() : kImpliedPartCount;
}

const BoxValue* ElementRecord::headerPartBox(int index) const {
  if (headerNode) {
    const ElementPainter* part = headerNode->getPart(index);
    return part != nullptr ? &part->bounds : nullptr;
  }
  // The implied main part is never placed: anything that places it goes through a
  // position, which makes the node.
  static const BoxValue kUnplacedMainPart;
  if (index == 0) return &kUnplacedMainPart;
  if (index < 0 || index >= kImpliedPartCount) return nullptr;
  return &implied.itemBoxes[static_cast<std::size_t>(index - 1)];
}

// ---- Header items ---------------------------------------------------------------

ElementPainter* ElementRecord::findHeaderItem(int itemNumber) const {
  if (!headerNode) return nullptr;
  for (const auto& part : headerNode->parts) {
    if (part->level == itemNumber) return part.get();
  }
  return nullptr;
}

Text ElementRecord::getHeaderText(int itemNumber) const {
  const ElementPainter* item = findHeaderItem(itemNumber);
  return item != nullptr ? item->nameText : Text();
}

std::optional<int> ElementRecord::findHeaderNumber(int itemNumber) const {
  if (headerNode) {
    const ElementPainter* item = findHeaderItem(itemNumber);
    return item != nullptr ? std::optional<int>(item->accidentalShown) : std::nullopt;
  }
  if (itemNumber == kFirstNumberItem) return implied.firstNumber;
  if (itemNumber == kSecondNumberItem) return implied.secondNumber;
  return 0;
}

int& ElementRecord::headerNumber(int itemNumber) {
  if (!headerNode && itemNumber == kFirstNumberItem) return implied.firstNumber;
  if (!headerNode && itemNumber == kSecondNumberItem) return implied.secondNumber;
  return getOrCreateHeaderItem(itemNumber).accidentalShown;
}

BoxValue& ElementRecord::headerItemBox(int itemNumber) {
  if (!headerNode && itemNumber >= kClefItem && itemNumber <= kKeyAnchorItem)
    return implied.itemBoxes[static_cast<std::size_t>(itemNumber - 1)];
  return getOrCreateHeaderItem(itemNumber).bounds;
}

void ElementRecord::resetHeaderItemBox(int itemNumber) {
  if (!headerNode && itemNumber >= kClefItem && itemNumber <= kKeyAnchorItem) {
    implied.itemBoxes[static_cast<std::size_t>(itemNumber - 1)].reset();
  } else if (ElementPainter* item = findHeaderItem(itemNumber)) {
    item->bounds.reset();
  }
}

void ElementRecord::noteHeaderPresence(bool barChanged) {
  if (headerPresence.known && !barChanged) return;
  const ElementPainter* clef = findHeaderItem(kClefItem);
  headerPresence = {.known = true,
                    .clefText = clef != nullptr && !clef->nameText.empty(),
                    .nameItem = findHeaderItem(kNameItem) != nullptr};
}

bool ElementRecord::hasClefText() const {
  if (headerPresence.known) return headerPresence.clefText;
  const ElementPainter* clef = findHeaderItem(kClefItem);
  return clef != nullptr && !clef->nameText.empty();
}

ElementPainter* ElementRecord::nameItem() const {
  if (headerPresence.known && !headerPresence.nameItem) return nullptr;
  return findHeaderItem(kNameItem);
}

bool ElementRecord::hasNameItem() const { return !headerNode || nameItem() != nullptr; }

ElementPainter& ElementRecord::getOrCreateHeaderItem(int itemNumber) {
  ensureHeaderNode();
  if (ElementPainter* item = findHeaderItem(itemNumber)) return *item;
  headerPresence = HeaderPresence();
  return headerNode->addPart(LayoutNode::kAppend, kHeaderItemKind, itemNumber, 0, Text());
}

ElementPainter& ElementRecord::getOrCreateHeaderText(int itemNumber) {
  ensureHeaderNode();
  if (ElementPainter* item = findHeaderItem(itemNumber)) return *item;
  headerPresence = HeaderPresence();
  ElementPainter& made = headerNode->addPart(LayoutNode::kAppend, kNewHeaderTextKind, itemNumber, 0, Text());
  made.fontSpec = texts::kHeaderTextFont;
  return made;
}

int ElementRecord::getHeaderNumber(const ItemRecord* row) {
  if (row != nullptr && row->type >= -3 && row->type <= -1 && row->kind != ItemRecord::kHeadKind) return -1;
  return headerNumber(kFirstNumberItem) - 1;
}

// ---- Document element and layout ----------------------------------------------------

void ElementRecord::appendHeaderText(Text& out, attributes::WrittenForm form) const {
  if (headerNode) {
    headerNode->appendPropertyText(out, form);
  } else if (form == attributes::WrittenForm::kEvery) {
    // The form that writes every attribute: the node writes it as it would.
    makeHeaderNode()->appendPropertyText(out, form);
  } else {
    out += writtenHeaders()[static_cast<std::size_t>(implied.mainFont)].text;
  }
}

bool ElementRecord::readImpliedHeader(const XmlNode& node, TextView version) {
  // Another version may read the same text otherwise. The texts compared are the short form's:
  // an element written with every attribute never equals them and is read as a node.
  if (AttributeText::versionLevel(version) != AttributeText::programLevel()) return false;
  for (std::size_t i = 0; i < kMainFonts.size(); ++i) {
    const WrittenHeader& written = writtenHeaders()[i];
    if (node.startTag() != written.startTag || node.content() != written.content) continue;
    // As a header node read: it replaces the cell's, and the events read before it were
    // written there only by mistake.
    headerNode.reset();
    implied = ImpliedHeader{.mainFont = kMainFonts[i]};
    headerPresence = HeaderPresence();
    events.clear();
    return true;
  }
  return false;
}

void ElementRecord::layoutHeader(const ItemRecord& row) {
  if (headerNode) {
    measureHeaderNode(row.type, row.fontSize);
  } else {
    // Measuring the default node changes nothing kept but its main part's font.
    implied.mainFont = measuredFont(implied.mainFont, row.type);
    implied.measured = true;
    implied.measuredRowType = row.type;
    implied.measuredSize = row.fontSize;
  }
}

void ElementRecord::measureHeaderNode(int rowType, float size) {
  // The node takes no time: no bar length enters its measuring.
  headerNode->layout(100.0f, rowType, size, {}, Text(), 0, Text(), Text());
}

}  // namespace vexnor
