// The group's attribute table and the operations it drives.
#include <algorithm>
#include <memory>
#include <optional>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/element_group.h"
#include "layout/layout_texts.h"
#include "model/attribute_table.h"
#include "model/property_item.h"
#include "model/xml_node.h"

namespace vexnor {

namespace {

// How a key applies beyond setting its field.
enum class Rule {
  kSet,
  // The toggle word flips the switch; a number sets it.
  kToggle,
  // A text above or below the bar line.
  kAboveText,
  kBelowText,
  // The symbol above the bar line, by its kind.
  kSymbol,
  kBelowKind,
};

using Attribute = attributes::Spec<ElementGroup, Rule>;

// The two stored attributes first, in the order of the element.
constexpr Attribute kAttributes[] = {
    {.key = texts::kGroupKeyStyle, .field = &ElementGroup::barStyle, .answered = false},
    {.key = texts::kGroupKeyThrough, .field = &ElementGroup::through, .rule = Rule::kToggle},
    {.key = texts::kGroupKeyAbove, .rule = Rule::kAboveText},
    {.key = texts::kGroupKeyBelow, .rule = Rule::kBelowText},
    {.key = texts::kGroupKeySymbol, .rule = Rule::kSymbol},
    {.key = texts::kGroupKeyBelowKind, .rule = Rule::kBelowKind},
};

constexpr int kTextKind = 4;
constexpr float kAttachedTextSize = 40.0f;
// The float nearest 140 / 3.
constexpr float kSymbolSize = 46.666668f;

void setAttachedText(ElementPainter& target, TextView value) {
  target.resetGlyph();
  target.kind = kTextKind;
  target.nameText = value;
  target.fontSpec = texts::kGroupTextFontSpec;
  target.size = kAttachedTextSize;
}

}  // namespace

bool ElementGroup::applyAttributes(TextView text) {
  bool allRead = true;
  for (const PropertyItem& item : PropertyItem::parse(text)) {
    const Attribute* attribute = attributes::find(kAttributes, item.key);
    if (attribute == nullptr) continue;
    std::optional<int> number;
    switch (attribute->rule) {
      case Rule::kSet:
        allRead = attributes::parseValue(*this, attribute->field, item.value) && allRead;
        break;
      case Rule::kToggle:
        if (item.value == texts::kGroupThroughToggle) {
          through = numbers::remainder(through + 1, 2);
        } else {
          allRead = attributes::parseValue(*this, attribute->field, item.value) && allRead;
        }
        break;
      case Rule::kAboveText:
      case Rule::kBelowText: {
        ElementPainter& fixed = attribute->rule == Rule::kAboveText ? abovePart : belowPart;
        // A text that has been drawn stays; the new one becomes an added part.
        setAttachedText(fixed.spanDrawn ? appendElement() : fixed, item.value);
        break;
      }
      case Rule::kSymbol:
        number = numbers::parseInt(item.value);
        if (!number) {
          allRead = false;
          break;
        }
        symbolPart.resetGlyph();
        symbolPart.kind = *number;
        symbolPart.nameText = texts::kGroupSymbolText;
        symbolPart.fontSpec = CommonUtil::symbolFontSpec.get();
        symbolPart.size = kSymbolSize;
        break;
      case Rule::kBelowKind:
        number = numbers::parseInt(item.value);
        if (!number) {
          allRead = false;
          break;
        }
        belowPart.resetGlyph();
        belowPart.kind = *number;
        break;
    }
  }
  return allRead;
}

Text ElementGroup::toAttributeText(attributes::WrittenForm form) const {
  Text out(texts::kGroupOpening);
  attributes::appendAttributes(out, *this, kAttributes, attributes::Reading::kField, form);
  out += texts::kGroupOpeningEnd;
  for (const auto& p : parts_) {
    p->appendAttributeText(out, form);
    out += texts::kGroupPartEnd;
  }
  out += texts::kGroupClosing;
  return out;
}

void ElementGroup::readAttributes(const XmlNode& node, TextView version) {
  attributes::readFields(*this, kAttributes, node, version);
  XmlNode group = node;
  int index = 0;
  while (std::optional<XmlNode> child = group.nextChildNode(texts::kPartTag)) {
    getOrAppendElement(index++)->readAttributes(std::move(*child), version);
  }
  // The text holds every part: added parts beyond it go, so that a bar read
  // back from an earlier text loses the parts added since.
  const int kept = std::max(index, kFixedPartCount);
  if (partCount() > kept) parts_.erase(parts_.begin() + kept, parts_.end());
}

void ElementGroup::getAttributeValues(TextView names, std::span<Text> out) const {
  attributes::valuesByName(*this, kAttributes, names, out);
}

}  // namespace vexnor
