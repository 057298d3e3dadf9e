// The element part's attribute table and the four operations it drives.
#include <memory>
#include <optional>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/attribute_table.h"
#include "model/position_record.h"
#include "model/property_item.h"
#include "model/xml_node.h"

namespace vexnor {

namespace {

using Mode = PropertyItem::Mode;

// How a part applies a value beyond setting its field.
enum class Apply {
  kSet,
  // Only an integer text sets the field.
  kInteger,
  // The size carries over to the items of the third and fourth lists.
  kSize,
  // A typed width or height becomes a scale factor through the part's font.
  kWidthScale,
  kHeightScale,
  // Keys without a field: a transposition in semitones, and a key only the
  // addressed link item reads.
  kTranspose,
  kLink,
};

struct Rule {
  Apply apply = Apply::kSet;
  // A code that addresses a link item applies the key there instead.
  bool routed = false;
  // Asked with such a code, the link item answers.
  bool linkAnswers = false;
};

// The keys a part shares with its link items.
constexpr Rule kShared = {.routed = true, .linkAnswers = true};

using Attribute = attributes::Spec<ElementPainter, Rule>;
using attributes::Storage;

// The part's attributes in the order of its element; the keys without a
// field are read only.
constexpr Attribute kAttributes[] = {
    {.key = texts::kKeyKind, .field = &ElementPainter::kind, .answered = false},
    {.key = texts::kKeyText,
     .field = &ElementPainter::nameText,
     .storage = Storage::kEncoded,
     .rule = kShared},
    {.key = texts::kKeyFont,
     .field = &ElementPainter::fontSpec,
     .storage = Storage::kEncoded,
     .rule = kShared,
     .synonym = texts::kKeyFontSynonym,
     .missing = texts::kElementDefaultFontSpec},
    {.key = texts::kKeySize,
     .field = &ElementPainter::size,
     .rule = {.apply = Apply::kSize, .routed = true, .linkAnswers = true},
     .synonym = texts::kKeySizeSynonym},
    {.key = texts::kKeyLevel, .field = &ElementPainter::level, .rule = kShared},
    {.key = texts::kKeyAccidental, .field = &ElementPainter::accidental, .rule = kShared},
    {.key = texts::kKeyWholeText, .field = &ElementPainter::wholeText},
    {.key = texts::kKeyWidth,
     .field = &ElementPainter::scaleX,
     .rule = {.apply = Apply::kWidthScale, .routed = true}},
    {.key = texts::kKeyHeight,
     .field = &ElementPainter::scaleY,
     .rule = {.apply = Apply::kHeightScale, .routed = true}},
    {.key = texts::kKeyShift, .field = &ElementPainter::shiftY, .answered = false},
    {.key = texts::kKeySizePercent, .field = &ElementPainter::sizePercent},
    {.key = texts::kKeyExtraText, .field = &ElementPainter::extraText, .storage = Storage::kEncoded},
    {.key = texts::kKeyStyle,
     .field = &ElementPainter::style,
     .rule = {.apply = Apply::kInteger, .routed = true, .linkAnswers = true}},
    {.key = texts::kKeyDrawFlag, .field = &ElementPainter::drawFlag, .rule = {.apply = Apply::kInteger}},
    {.key = texts::kKeyTranspose, .rule = {.apply = Apply::kTranspose}},
    {.key = texts::kKeyLink, .rule = {.apply = Apply::kLink, .linkAnswers = true}},
};

// A width or height item sets the part's scale factor: raw as it stands, a
// typed size through the part's font, relative added to the factor.
void applyTypedScale(ElementPainter& part, const PropertyItem& item, bool horizontal) {
  if (!CommonUtil::isNumber(item.stripped)) return;
  const std::optional<float> value = numbers::parseFloat(item.stripped);
  if (!value) return;
  float& factor = horizontal ? part.scaleX : part.scaleY;
  if (item.mode == Mode::kRaw) {
    factor = *value;
    return;
  }
  // A typed size becomes a factor through the part's font; one that cannot
  // be measured changes nothing.
  if (part.hub == nullptr) return;
  const float typed = horizontal ? part.widthToScale(*value) : part.heightToScale(*value);
  if ((horizontal ? part.naturalWidth : part.naturalHeight()) == 0.0f) return;
  factor = item.mode == Mode::kRelative ? factor + typed : typed;
}

}  // namespace

// ---- Property text -----------------------------------------------------------

bool ElementPainter::applyAttributes(int code, TextView text) {
  const std::vector<PropertyItem> items = PropertyItem::parse(text);
  if (items.empty()) return false;

  // A link item takes the whole text once per call, whichever of its keys
  // asks first: handing it on for every key would apply relative values
  // more than once.
  std::optional<bool> forwarded;
  auto forwardOnce = [&]() {
    if (!forwarded) forwarded = forwardToLink(code, text);
    return *forwarded;
  };
  bool sizeHandedOn = false;
  // The size carries over to the items of the third and fourth lists, once;
  // the addressed item has had the text already.
  auto handOnSize = [&]() {
    if (sizeHandedOn) return;
    sizeHandedOn = true;
    const ConnectorSpec* addressed = getLinkItem(code);
    for (const int number : {2, 3}) {
      ConnectorPainter* list = madeLinks(number);
      if (list == nullptr) continue;
      for (int i = 0; i < list->size(); ++i) {
        if (list->item(i) != addressed) list->setItemProperties(hub, i, text);
      }
    }
  };

  bool result = false;
  for (const PropertyItem& item : items) {
    const Attribute* attribute = attributes::find(kAttributes, item.key);
    if (attribute == nullptr) {
      result = true;
      continue;
    }
    const Apply apply = attribute->rule.apply;
    if (apply == Apply::kLink) {
      result = forwardOnce();
      continue;
    }
    if (attribute->rule.routed && code >= 0) {
      forwardOnce();
      if (apply == Apply::kSize) handOnSize();
      continue;
    }
    switch (apply) {
      case Apply::kSet:
        // A free text arrives marked when it holds a separator, so that it cannot end its item.
        if (attribute->storage == Storage::kEncoded && attributes::isText(attribute->field)) {
          attributes::parseValue(*this, attribute->field,
                                 TextCodec::decodeIfMarked(item.value, texts::kCharsetUtf8));
        } else {
          attributes::parseValue(*this, attribute->field, item.value);
        }
        break;
      case Apply::kInteger:
        if (CommonUtil::isInteger(item.value)) attributes::parseValue(*this, attribute->field, item.value);
        break;
      case Apply::kSize:
        if (attributes::parseValue(*this, attribute->field, item.value)) handOnSize();
        break;
      case Apply::kWidthScale:
      case Apply::kHeightScale:
        applyTypedScale(*this, item, apply == Apply::kWidthScale);
        break;
      case Apply::kTranspose:
        if (auto semitones = numbers::parseInt(item.value)) transposeInPlace(*semitones);
        break;
      case Apply::kLink:
        break;
    }
  }
  return result;
}

// ---- Document element --------------------------------------------------------

Text ElementPainter::toAttributeText(attributes::WrittenForm form) const {
  Text out;
  appendAttributeText(out, form);
  return out;
}

void ElementPainter::appendAttributeText(Text& out, attributes::WrittenForm form) const {
  // Measured once: every part of a document is written here.
  static constexpr TextView kOpening = texts::kPartOpening;
  static constexpr TextView kOpeningEnd = texts::kPartOpeningEnd;
  static constexpr TextView kClosing = texts::kPartClosing;
  out += kOpening;
  attributes::appendAttributes(out, *this, kAttributes, attributes::Reading::kField, form);
  out += kOpeningEnd;
  // Most parts have no lists, and nothing to write of them.
  for (int listNumber = 0; hasLinkLists() && listNumber < kLinkListCount; ++listNumber) {
    for (const auto& item : links(listNumber).items) out += item->toAttributeText(listNumber, form);
  }
  out += kClosing;
}

void ElementPainter::readAttributes(XmlNode node, TextView version) {
  attributes::readFields(*this, kAttributes, node, version);

  while (const std::optional<XmlNode> child = node.nextChildNode(texts::kConnectorTag)) {
    const XmlNode& itemNode = *child;
    const auto listNumber = numbers::parseInt(
        itemNode.getAttributeDecodedNoDefault(texts::kKeyKind, texts::kAttributeModePlain, version));
    // Our writer numbers the lists 0 to 3; an item naming no list is dropped.
    if (!listNumber || *listNumber < 0 || *listNumber >= kLinkListCount) continue;
    ConnectorPainter& list = editLinks(*listNumber);
    auto spec = std::make_unique<ConnectorSpec>(appState);
    spec->readAttributes(itemNode, version);
    list.items.push_back(std::move(spec));
  }
}

Text ElementPainter::getAttributeValue(int code, TextView key, TextView fallback) const {
  // The synonyms are read only.
  const Attribute* attribute = attributes::find(kAttributes, key, attributes::Synonyms::kIgnored);
  if (attribute == nullptr || !attribute->answered) return Text(fallback);
  if (attribute->rule.linkAnswers && code >= 0) return ownOrLinkValue(Text(), key, code);
  if (!attributes::hasField(attribute->field)) return Text(fallback);
  return attributes::formatValue(*this, attribute->field);
}

Text ElementPainter::setGlyphByName(TextView fallback, TextView names, int code) const {
  // A missing link item has no values at all, not empty ones.
  if (code >= 0 && getLinkItem(code) == nullptr) return Text(fallback);
  for (const Text& name : TextHelpers::split(names, texts::kPropertyItemSeparator)) {
    const Attribute* attribute = attributes::find(kAttributes, name, attributes::Synonyms::kIgnored);
    if (attribute != nullptr && attribute->answered) return getAttributeValue(code, name, fallback);
  }
  return Text(fallback);
}

}  // namespace vexnor
