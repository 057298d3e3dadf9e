/*
 * Turns the text blocks, rows and bars into one document text and reads them back. Writing sets
 * out the block section, the row section and the bars in that order; the three read overloads
 * share readSections, which asks for them in the same order because its cursor only moves forward.
 * What is read is appended to the lists this object refers to.
 */
#include "model/document_body_text.h"

#include <optional>

#include "foundation/foundation_texts.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"
#include "model/xml_node.h"
#include "model/xml_root_element.h"

namespace vexnor {

namespace {

constexpr char16_t kLineEnd[] = u"\n";

void appendStartTag(Text& out, TextView tag) {
  out.append(texts::kXmlTagOpen).append(tag).append(texts::kXmlTagClose).append(kLineEnd);
}

void appendEndTag(Text& out, TextView tag) {
  out.append(texts::kXmlEndTagOpen).append(tag).append(texts::kXmlTagClose).append(kLineEnd);
}

// The child is taken from the parent before the callback sees it, so when the callback returns
// false that child is already passed and a later call starts after it.
template <typename Parent, typename Each>
void forEachChild(Parent& parent, TextView tag, Each each) {
  while (std::optional<XmlNode> node = parent.nextChildNode(tag)) {
    if (!each(*node)) return;
  }
}

}  // namespace

Text DocumentBodyText::write(const TextBlockList& blocks, const ElementBuilder& rows,
                             const ElementReader& root, attributes::WrittenForm form) {
  Text out;
  appendStartTag(out, texts::kDocumentTag);
  out += blocks.toText(form);
  appendStartTag(out, texts::kRowSectionTag);
  for (int i = 0; i < rows.itemCount(); ++i)
    out.append(rows.getItem(i)->toAttributeText(form)).append(kLineEnd);
  appendEndTag(out, texts::kRowSectionTag);
  for (int b = 0; b < root.getPartCount(); ++b) {
    // The first bar's length with its line end, say 500 characters, is multiplied by the bar
    // count: 40 bars ask for 20000 more, a little above what the other 39 need if they are alike.
    const std::size_t before = out.size();
    root.getPart(b)->appendPropertyText(out, form);
    out.append(kLineEnd);
    // Bars of one document are much alike: room for the rest at the first
    // bar's size saves copying the text as it grows.
    if (b == 0)
      out.reserve(out.size() + (out.size() - before) * static_cast<std::size_t>(root.getPartCount()));
  }
  appendEndTag(out, texts::kDocumentTag);
  return out;
}

// Const covers only the references: the lists behind them grow. A section that is absent is
// skipped and leaves its list as it was.
template <typename Root>
void DocumentBodyText::readSections(Root& document, TextView version, CommonUtil& state, GraphicsHub& hub,
                                    Limits limits) const {
  if (std::optional<XmlNode> section = document.nextChildNode(texts::kBlockSectionTag)) {
    XmlNode& sectionNode = *section;
    forEachChild(sectionNode, texts::kBlockTag, [&](const XmlNode& node) {
      // The block is made with default values first, then filled from the node at the index the
      // insert returned.
      const int at = blocks_.insertDefaultBlock(TextBlockList::kAppend);
      blocks_.readBlockXml(at, node, version);
      return true;
    });
  }
  if (std::optional<XmlNode> section = document.nextChildNode(texts::kRowSectionTag)) {
    // A stored row brings its id, and its name block is among the blocks
    // read; the block a new row links to its own new id would be left over.
    TextBlockList newRowBlocks;
    newRowBlocks.setContext(&state, &hub);
    XmlNode& sectionNode = *section;
    forEachChild(sectionNode, texts::kRowTag, [&](const XmlNode& node) {
      // Checked before the insert and against all rows held, so with a limit of 2 on an empty
      // document the third row node ends the loop and no unfilled default row is left behind.
      if (static_cast<std::size_t>(rows_.itemCount()) >= limits.rows) return false;
      rows_.readItemNode(rows_.insertDefaultItem(ElementBuilder::kAppend, newRowBlocks), node, version);
      return true;
    });
  }
  forEachChild(document, texts::kBarTag, [&](XmlNode& node) {
    if (static_cast<std::size_t>(root_.getPartCount()) >= limits.bars) return false;
    root_.appendBarXml(node, version);
    return true;
  });
}

void DocumentBodyText::read(TextView text, TextView version, CommonUtil& state, GraphicsHub& hub,
                            Limits limits) const {
  XmlNode document(text, texts::kDocumentTag);
  read(document, version, state, hub, limits);
}

void DocumentBodyText::read(XmlNode& document, TextView version, CommonUtil& state, GraphicsHub& hub,
                            Limits limits) const {
  readSections(document, version, state, hub, limits);
}

void DocumentBodyText::read(XmlRootElement& document, TextView version, CommonUtil& state, GraphicsHub& hub,
                            Limits limits) const {
  readSections(document, version, state, hub, limits);
}

}  // namespace vexnor
