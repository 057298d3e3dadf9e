// The connector item's attribute table and the four operations it drives.
#include "foundation/attribute_text.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/connector_spec.h"
#include "layout/layout_texts.h"
#include "model/attribute_table.h"
#include "model/xml_node.h"

namespace vexnor {

namespace {

// How an item applies a value beyond setting its field.
enum class Rule {
  kSet,
  // Only an integer text sets the field.
  kInteger,
  // Typed offsets, measured by the item's list.
  kWidthOffset,
  kHeightOffset,
};

using Attribute = attributes::Spec<ConnectorSpec, Rule>;
using attributes::Storage;

// The item's attributes in the order of its element, after the list number.
// The keys are those of its part, so that a part's property text applies to
// its items as it stands.
constexpr Attribute kAttributes[] = {
    {.key = texts::kKeyLevel, .field = &ConnectorSpec::level},
    {.key = texts::kKeyText, .field = &ConnectorSpec::text, .storage = Storage::kEncoded},
    {.key = texts::kKeyFont,
     .field = &ConnectorSpec::fontSpec,
     .storage = Storage::kEncoded,
     .missing = texts::kElementDefaultFontSpec},
    {.key = texts::kKeySize, .field = &ConnectorSpec::size},
    {.key = texts::kKeyLink, .field = &ConnectorSpec::lineCount},
    {.key = texts::kKeyAccidental, .field = &ConnectorSpec::accidental},
    {.key = texts::kKeyWidth,
     .field = &ConnectorSpec::offsetX,
     .rule = Rule::kWidthOffset,
     .answered = false},
    {.key = texts::kKeyHeight,
     .field = &ConnectorSpec::offsetY,
     .rule = Rule::kHeightOffset,
     .answered = false},
    {.key = texts::kKeyStyle, .field = &ConnectorSpec::style, .rule = Rule::kInteger},
};

const Attribute* findAttribute(TextView key) {
  // The synonyms of a part's keys are the part's own.
  return attributes::find(kAttributes, key, attributes::Synonyms::kIgnored);
}

}  // namespace

void ConnectorSpec::applyProperties(TextView text, const TypedOffset& typedOffset) {
  for (const PropertyItem& item : PropertyItem::parse(text)) {
    const Attribute* attribute = findAttribute(item.key);
    if (attribute == nullptr) continue;
    switch (attribute->rule) {
      case Rule::kSet:
        attributes::parseValue(*this, attribute->field, item.value);
        break;
      case Rule::kInteger:
        if (CommonUtil::isInteger(item.value)) attributes::parseValue(*this, attribute->field, item.value);
        break;
      case Rule::kWidthOffset:
        if (auto offset = typedOffset(item, true, offsetX)) offsetX = *offset;
        break;
      case Rule::kHeightOffset:
        if (auto offset = typedOffset(item, false, offsetY)) offsetY = *offset;
        break;
    }
  }
}

Text ConnectorSpec::attributeValue(TextView key) const {
  const Attribute* attribute = findAttribute(key);
  if (attribute == nullptr || !attribute->answered) return Text();
  return attributes::formatValue(*this, attribute->field);
}

Text ConnectorSpec::toAttributeText(int listNumber, attributes::WrittenForm form) const {
  Text out(texts::kConnectorOpening);
  AttributeText::appendAttribute(out, texts::kKeyKind, numbers::formatInt(listNumber),
                                 texts::kAttributeModePlain);
  attributes::appendAttributes(out, *this, kAttributes, attributes::Reading::kField, form);
  out += texts::kConnectorClosing;
  return out;
}

void ConnectorSpec::readAttributes(const XmlNode& node, TextView version) {
  attributes::readFields(*this, kAttributes, node, version);
}

}  // namespace vexnor
