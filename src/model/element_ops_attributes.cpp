// The bar's attribute keys in one table, which drives applying a property
// text, writing the bar element, reading it back and answering a value by
// key; and the bar element's groups and cells.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "foundation/attribute_text.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"
#include "model/attribute_table.h"
#include "model/element_ops.h"
#include "model/model_texts.h"
#include "model/property_item.h"
#include "model/xml_node.h"

namespace vexnor {

namespace {

// How a bar applies and answers a value.
enum class Apply {
  kSet,              // the field, when the value is an integer
  kSwitch,           // the toggle text flips, the true text sets, anything else clears
  kBreakList,        // the whole list
  kBreakCode,        // the code of the current layout key
  kTime,             // the time-signature text alone
  kTimeCombined,     // text, separator and number
  kTimeStored,       // the combined form as stored: an empty text stays empty
  kTimeNumber,       // the number alone
  kLabel,            // "position,keys" typed for the key block
  kLabelFields,      // the key block's stored fields
  kLabelKeys,        // answered only: the rows' keys
  kLabelFlag,        // answered only: the key block's hidden flag
  kLabelMode,        // answered only: how the key is shown
  kRestCount,        // the multi-bar rest count; 0 after a count empties the cells
  kWidthAdjustment,  // plain: a width; '+' adds a width; '#' the ratio itself
  kWidthRatio,       // the ratio itself
};

struct Rule {
  Apply apply = Apply::kSet;
  // How the element stores the value and the reader applies it, when not by
  // the key's own rule.
  std::optional<Apply> stored = std::nullopt;
  bool written = false;
};

using Attribute = attributes::Spec<ElementOps, Rule>;
using attributes::Storage;

// The written attributes first, in the order of the bar element. The stored
// time signature and key block are their combined forms (a time signature
// whose text is empty reads back empty, not as the default fraction); the stored width
// adjustment is the ratio itself, as a width would divide by a width that
// is still 0 while the bar is read.
constexpr Attribute kAttributes[] = {
    {.key = texts::kBarKeyTime,
     .storage = Storage::kEncoded,
     .rule = {.apply = Apply::kTime, .stored = Apply::kTimeStored, .written = true},
     .answered = true},
    {.key = texts::kBarKeyLabel,
     .storage = Storage::kEncoded,
     .rule = {.apply = Apply::kLabel, .stored = Apply::kLabelFields, .written = true},
     .answered = false},
    {.key = texts::kBarKeyBreakList,
     .field = &ElementOps::breakList,
     .rule = {.apply = Apply::kBreakList, .written = true},
     .missing = texts::kDefaultValueText},
    {.key = texts::kBarKeyShowNumber,
     .field = &ElementOps::showNumber,
     .rule = {.apply = Apply::kSwitch, .written = true},
     .missing = texts::kTruthWord},
    {.key = texts::kBarKeyMarkIncomplete,
     .field = &ElementOps::markIncomplete,
     .rule = {.apply = Apply::kSwitch, .written = true},
     .missing = texts::kTruthWord},
    {.key = texts::kBarKeyCountSecond,
     .field = &ElementOps::countSecond,
     .rule = {.apply = Apply::kSwitch, .written = true}},
    {.key = texts::kBarKeyRestCount,
     .field = &ElementOps::restCount,
     .rule = {.apply = Apply::kRestCount, .written = true}},
    {.key = texts::kBarKeyHideHeader,
     .field = &ElementOps::hideHeader,
     .rule = {.apply = Apply::kSwitch, .written = true}},
    {.key = texts::kBarKeyWidthAdjustment,
     .field = &ElementOps::widthRatio,
     .rule = {.apply = Apply::kWidthAdjustment, .stored = Apply::kWidthRatio, .written = true}},
    {.key = texts::kBarKeyLineMode, .field = &ElementOps::lineMode, .rule = {.written = true}},
    {.key = texts::kBarKeyBreakCode, .rule = {.apply = Apply::kBreakCode}},
    {.key = texts::kBarKeyTimeCombined, .rule = {.apply = Apply::kTimeCombined}, .answered = false},
    {.key = texts::kBarKeyTimeNumber, .rule = {.apply = Apply::kTimeNumber}},
    {.key = texts::kBarKeyLabelFields, .rule = {.apply = Apply::kLabelFields}, .answered = false},
    {.key = texts::kBarKeyLabelKeys, .rule = {.apply = Apply::kLabelKeys}},
    {.key = texts::kBarKeyLabelFlag, .rule = {.apply = Apply::kLabelFlag}},
    {.key = texts::kBarKeyLabelMode, .rule = {.apply = Apply::kLabelMode}},
};

int switched(int old, TextView value) {
  if (value == texts::kToggleWord) return numbers::remainder(old + 1, 2);
  return value == texts::kTruthWord ? 1 : 0;
}

// The width adjustment of a property item: plain, a width; relative, a width
// to add; raw, the ratio itself. A width of 0 gives no ratio: the bar keeps
// the one it has.
std::optional<float> adjustedRatio(const ElementOps& bar, PropertyItem::Mode mode, TextView stripped) {
  if (!TextHelpers::isNumber(stripped)) return std::nullopt;
  const std::optional<float> v = numbers::parseFloat(stripped);
  if (!v) return std::nullopt;
  float ratio = *v;
  if (mode != PropertyItem::Mode::kRaw) {
    if (bar.width == 0.0f) return std::nullopt;
    const float share = *v / bar.width;
    ratio = mode == PropertyItem::Mode::kRelative ? bar.widthRatio + share : share;
  }
  if (std::isnan(ratio)) return std::nullopt;
  return std::clamp(ratio, ElementOps::kLeastWidthRatio, ElementOps::kMostWidthRatio);
}

void applyRule(ElementOps& bar, const Attribute& attribute, Apply apply, const PropertyItem& item) {
  const TextView value = item.value;
  const std::optional<int> number = TextHelpers::integerValue(value);
  switch (apply) {
    case Apply::kSet:
      if (number) attributes::parseValue(bar, attribute.field, value);
      break;
    case Apply::kSwitch:
      if (const auto* field = std::get_if<int ElementOps::*>(&attribute.field)) {
        bar.*(*field) = switched(bar.*(*field), value);
      }
      break;
    case Apply::kBreakList:
      bar.breakList = value;
      break;
    case Apply::kBreakCode:
      bar.endsLine = false;
      if (number) bar.setKeyedNumber(*number);
      break;
    case Apply::kTime:
      bar.setTimeSignatureText(value);
      break;
    case Apply::kTimeCombined:
      bar.timeSignature.parse(value);
      bar.measureLength = bar.timeSignature.measureLength;
      break;
    case Apply::kTimeStored:
      bar.timeSignature.parseStored(value);
      bar.measureLength = bar.timeSignature.measureLength;
      break;
    case Apply::kTimeNumber:
      if (number) bar.timeSignature.number = *number;
      break;
    case Apply::kLabel:
      bar.label.readFromText(bar.cells, value, bar.timeSignature.unitLength);
      break;
    case Apply::kLabelFields:
      bar.label.applyFieldsText(value);
      break;
    case Apply::kRestCount:
      if (!number) break;
      if (bar.restCount > 0 && *number == 0) {
        for (const auto& cell : bar.cells) cell->events.clear();
      }
      bar.restCount = *number;
      break;
    case Apply::kWidthAdjustment:
      if (const std::optional<float> ratio = adjustedRatio(bar, item.mode, item.stripped)) {
        bar.widthRatio = *ratio;
      }
      break;
    case Apply::kWidthRatio:
      if (const std::optional<float> ratio = adjustedRatio(bar, PropertyItem::Mode::kRaw, value)) {
        bar.widthRatio = *ratio;
      }
      break;
    case Apply::kLabelKeys:
    case Apply::kLabelFlag:
    case Apply::kLabelMode:
      break;
  }
}

// The value of a rule as the element stores it.
Text storedForm(const ElementOps& bar, const Attribute& attribute, Apply form) {
  switch (form) {
    case Apply::kTimeCombined:
    case Apply::kTimeStored:
      return bar.timeSignature.combinedText();
    case Apply::kLabelFields:
      return bar.label.fieldsText();
    default:
      return attributes::formatValue(bar, attribute.field);
  }
}

// The value a key answers with.
Text answer(ElementOps& bar, const Attribute& attribute) {
  switch (attribute.rule.apply) {
    case Apply::kBreakCode:
      return numbers::formatInt(bar.getKeyedNumber());
    case Apply::kTime:
      return bar.timeSignature.text;
    case Apply::kTimeNumber:
      return numbers::formatInt(bar.timeSignature.number);
    case Apply::kLabelKeys:
      return bar.label.keys;
    case Apply::kLabelFlag:
      return bar.label.hidden ? texts::kLabelTrueWord : texts::kLabelFalseWord;
    case Apply::kLabelMode:
      return numbers::formatInt(bar.label.mode);
    default:
      return attributes::formatValue(bar, attribute.field);
  }
}

}  // namespace

// ---- Property text -------------------------------------------------------------------

void ElementOps::applyProperties(TextView text) {
  for (const PropertyItem& item : PropertyItem::parse(text)) {
    if (const Attribute* attribute = attributes::find(kAttributes, item.key)) {
      applyRule(*this, *attribute, attribute->rule.apply, item);
    }
  }
}

Text ElementOps::getPropertyValues(TextView names, std::span<Text> out) {
  std::size_t next = 0;
  for (const Text& name : TextHelpers::split(names, texts::kPropertyItemSeparator)) {
    if (next >= out.size()) break;
    const Attribute* attribute = attributes::find(kAttributes, name);
    if (attribute != nullptr && attribute->answered) out[next++] = answer(*this, *attribute);
  }
  return out.empty() ? Text() : out[0];
}

// ---- Element -------------------------------------------------------------------------

Text ElementOps::toPropertyText(attributes::WrittenForm form) const {
  Text out;
  appendPropertyText(out, form);
  return out;
}

void ElementOps::appendPropertyText(Text& out, attributes::WrittenForm form) const {
  out += texts::kBarOpening;
  for (const Attribute& attribute : kAttributes) {
    if (!attribute.rule.written) continue;
    const Text value = storedForm(*this, attribute, attribute.rule.stored.value_or(attribute.rule.apply));
    attributes::appendAttribute(out, attribute, value, attributes::Reading::kText, form);
  }
  out += texts::kBarStartTagEnd;
  out += openingGroup.toAttributeText(form);
  out += texts::kBarChildEnd;
  out += closingGroup.toAttributeText(form);
  out += texts::kBarChildEnd;
  for (const auto& cell : cells) {
    cell->appendAttributeText(out, form);
    out += texts::kBarChildEnd;
  }
  out += texts::kBarClosing;
}

void ElementOps::readElement(XmlNode& node, TextView version) {
  // The start tag is walked once for every written row's raw value; the first of two
  // attributes of one name counts, as rawAttribute finds it.
  std::array<std::optional<TextView>, std::size(kAttributes)> raws;
  node.forEachRawAttribute([&raws](TextView name, TextView value) {
    for (std::size_t row = 0; row < std::size(kAttributes); ++row) {
      const Attribute& attribute = kAttributes[row];
      if (attribute.rule.written && !raws[row] && attribute.key == name) {
        raws[row] = value;
        return;
      }
    }
  });
  // Each value applies on its own: a stored text may hold the item separator.
  for (std::size_t row = 0; row < std::size(kAttributes); ++row) {
    const Attribute& attribute = kAttributes[row];
    if (!attribute.rule.written) continue;
    PropertyItem item;
    item.key = attribute.key;
    item.value = attributes::storedValueOfRaw(raws[row], attribute, version);
    if (item.value.empty()) {
      // The writer leaves out a value that reads as its missing text: the bar
      // takes that value, also when read over a bar that held another (an undo).
      item.value = Text(attributes::missingText(attribute));
      if (item.value.empty() && !std::holds_alternative<Text ElementOps::*>(attribute.field)) continue;
    }
    item.stripped = item.value;
    applyRule(*this, attribute, attribute.rule.stored.value_or(attribute.rule.apply), item);
  }
  // A missing group leaves its group as it is; the cells still read.
  for (ElementGroup* group : {&openingGroup, &closingGroup}) {
    if (const std::optional<XmlNode> child = node.nextChildNode(texts::kGroupTag)) {
      group->readAttributes(*child, version);
    }
  }
  // A bar holds one cell per row; cells written beyond them have no row.
  for (const auto& cell : cells) {
    if (std::optional<XmlNode> cellNode = node.nextChildNode(texts::kCellTag))
      cell->readElement(*cellNode, version);
  }
}

}  // namespace vexnor
