// The root's readers of the document XML: each hands its element to the
// record that reads it, so the document and the editing commands share one
// set of keys per record.
#include <memory>

#include "foundation/foundation_texts.h"
#include "layout/element_group.h"
#include "layout/layout_texts.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/xml_node.h"

namespace vexnor {

void ElementReader::readBarXml(ElementOps& bar, XmlNode& node, TextView version) const {
  bar.readElement(node, version);
  bar.layout(rows);
}

ElementOps& ElementReader::appendBarXml(XmlNode& node, TextView version) {
  // The time signature comes with the element, so the new bar is not laid out
  // on a default one first.
  auto bar = std::make_unique<ElementOps>(model, graphics, Text(texts::kDefaultFraction));
  for (int row = 0; row < rows.itemCount(); ++row) bar->insertRecord(row);
  ElementOps& appended = *bars_.emplace_back(std::move(bar));
  placeBarsFrom(getPartCount() - 1);
  readBarXml(appended, node, version);
  return appended;
}

void ElementReader::readGroupXml(ElementGroup& group, std::optional<TextView> elementText, TextView version) {
  if (!elementText) return;
  group.readAttributes(XmlNode(*elementText, texts::kGroupTag), version);
}

void ElementReader::readCellXml(ElementOps* bar, int row, XmlNode& node, TextView version) const {
  ElementRecord* cell = bar != nullptr ? bar->getRecord(row) : nullptr;
  if (cell == nullptr) return;
  cell->readElement(node, version, row < rows.itemCount());
}

LayoutNode& ElementReader::readEventXml(ElementRecord& cell, int position, XmlNode& node, TextView version) {
  return cell.readEvent(position, node, version);
}

ElementPainter& ElementReader::readPartXml(LayoutNode& event, const XmlNode& node, TextView version) {
  return event.readPart(node, version);
}

}  // namespace vexnor
