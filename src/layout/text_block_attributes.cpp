// The text block's attribute table and the four operations it drives.
#include <vector>

#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"
#include "layout/text_block.h"
#include "model/attribute_table.h"
#include "model/xml_node.h"

namespace vexnor {

namespace {

// How a block applies a value beyond setting its field. Number values drop
// a relative or absolute prefix first.
enum class Rule {
  kSet,
  // The block measures itself again in the new font.
  kSetAndMeasure,
  // The template expands at once.
  kTemplate,
  // The toggle word flips the flag, the unit text sets it.
  kToggle,
  // A prefix tells units from device lengths.
  kXNudge,
  kYNudge,
};

using Attribute = attributes::Spec<TextBlock, Rule>;
using attributes::Storage;

// The block's attributes in the order of its element.
constexpr Attribute kAttributes[] = {
    {.key = texts::kBlockKeyFont,
     .field = &TextBlock::fontSpec,
     .storage = Storage::kEncoded,
     .rule = Rule::kSetAndMeasure,
     .synonym = texts::kBlockKeyFontAlt},
    {.key = texts::kBlockKeySize,
     .field = &TextBlock::fontSize,
     .rule = Rule::kSetAndMeasure,
     .synonym = texts::kBlockKeySizeAlt},
    {.key = texts::kBlockKeyAlignment, .field = &TextBlock::alignment},
    {.key = texts::kBlockKeyAux, .field = &TextBlock::auxValue},
    {.key = texts::kBlockKeyRowEnd, .field = &TextBlock::rowEnd, .rule = Rule::kToggle},
    {.key = texts::kBlockKeySpacing, .field = &TextBlock::spacingSpec, .storage = Storage::kEncoded},
    {.key = texts::kBlockKeyTemplate,
     .field = &TextBlock::templateText,
     .storage = Storage::kEncoded,
     .rule = Rule::kTemplate},
    {.key = texts::kBlockKeyAnchor, .field = &TextBlock::anchorId},
    {.key = texts::kBlockKeyXNudge, .field = &TextBlock::xNudge, .rule = Rule::kXNudge},
    {.key = texts::kBlockKeyYNudge, .field = &TextBlock::yNudge, .rule = Rule::kYNudge},
    // The name is a text like the others, so it is encoded too: a quote, '<'
    // or a line break in it cannot break the element.
    {.key = texts::kBlockKeyName, .field = &TextBlock::name, .storage = Storage::kEncoded},
};

// A number value without its relative or absolute prefix.
TextView withoutPrefix(TextView value) {
  if (!value.empty() &&
      (value.front() == texts::kRelativePrefix || value.front() == texts::kAbsolutePrefix)) {
    value.remove_prefix(1);
  }
  return value;
}

bool isNudge(const Attribute& attribute) {
  return attribute.rule == Rule::kXNudge || attribute.rule == Rule::kYNudge;
}

}  // namespace

// ---- Property text -----------------------------------------------------------

bool TextBlock::applyAttributes(TextView text) {
  bool allRead = true;
  for (const Text& item : TextHelpers::split(text, texts::kPropertyItemSeparator)) {
    const std::size_t equals = item.find(texts::kBlockKeyValueSeparator);
    if (item.empty() || equals == Text::npos) continue;
    const TextView view(item);
    allRead = applyAttribute(view.substr(0, equals), view.substr(equals + 1)) && allRead;
  }
  applyScaledFont();
  return allRead;
}

bool TextBlock::applyAttribute(TextView key, TextView value) {
  // A property text's empty value is the blank text.
  return applyValue(key, value.empty() ? TextView(texts::kBlankText) : value);
}

bool TextBlock::applyValue(TextView key, TextView value) {
  const Attribute* attribute = attributes::find(kAttributes, key);
  if (attribute == nullptr) return true;
  const auto setField = [this, attribute, value]() {
    if (!attributes::isText(attribute->field))
      return attributes::parseValue(*this, attribute->field, withoutPrefix(value));
    // A free text arrives marked when it holds a separator, so that it cannot end its item.
    return attributes::parseValue(*this, attribute->field,
                                  attribute->storage == Storage::kEncoded
                                      ? TextCodec::decodeIfMarked(value, texts::kCharsetUtf8)
                                      : Text(value));
  };
  switch (attribute->rule) {
    case Rule::kSet:
      return setField();
    case Rule::kSetAndMeasure:
      if (!setField()) return false;
      applyFont();
      return true;
    case Rule::kTemplate:
      setField();
      applyDefaultSettings();
      return true;
    case Rule::kToggle:
      if (value == texts::kRowEndToggle) {
        rowEnd = rowEnd == 0 ? 1 : 0;
      } else {
        rowEnd = value == texts::kBlockUnitText ? 1 : 0;
      }
      return true;
    case Rule::kXNudge:
      return applyNudge(xNudge, value, true);
    case Rule::kYNudge:
      return applyNudge(yNudge, value, false);
  }
  return true;
}

bool TextBlock::applyNudge(float& nudge, TextView value, bool horizontal) {
  const std::optional<float> number = numbers::parseFloat(withoutPrefix(value));
  if (!number) return false;
  if (value.front() == texts::kAbsolutePrefix) {
    nudge = *number;
    return true;
  }
  // Anything else is a device length, converted at the block's current font.
  const float units = horizontal ? unitsFromX(*number) : unitsFromY(*number);
  if (value.front() == texts::kRelativePrefix) {
    nudge = nudge + units;
  } else {
    nudge = units;
  }
  return true;
}

// ---- Values and the block element ----------------------------------------------

Text TextBlock::fillValues(TextView names, std::span<Text> out) const {
  return attributes::valuesByName(*this, kAttributes, names, out);
}

Text TextBlock::toAttributeText(attributes::WrittenForm form) const {
  Text out(texts::kBlockOpening);
  attributes::appendAttributes(out, *this, kAttributes, attributes::Reading::kText, form);
  out += texts::kBlockClosing;
  return out;
}

std::vector<Text> TextBlock::readAttributes(const XmlNode& node, TextView version) {
  std::vector<Text> unread;
  // The template goes last: its expansion reads the name and the anchor.
  for (const bool templatePass : {false, true}) {
    for (const Attribute& attribute : kAttributes) {
      if ((attribute.rule == Rule::kTemplate) != templatePass) continue;
      Text value = attributes::storedValue(node, attribute, version);
      // Nudges are stored in units; the prefix keeps them from being read as
      // device lengths.
      if (isNudge(attribute)) value.insert(value.begin(), texts::kAbsolutePrefix);
      // As stored: an empty font or template was written empty, not blank.
      if (!applyValue(attribute.key, value)) unread.emplace_back(attribute.key);
    }
  }
  applyScaledFont();
  return unread;
}

}  // namespace vexnor
