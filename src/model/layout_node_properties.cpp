// The event's property routing (which key sets an event field and which goes
// to which part), the read-back of current values and the event element.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/attribute_text.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/attribute_table.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/property_item.h"
#include "model/xml_node.h"

namespace vexnor {

// The keys in the order they are compared: the first that matches acts.
// The part keys are the parts' own vocabulary; the event only routes them.
enum class LayoutNode::PropertyKey {
  kListedKinds,    // to the listed kinds
  kAllParts,       // to every part
  kForwardFirst,   // to the part as its level
  kForwardSecond,  // to the part as its accidental
  kForwardThird,   // to the part as its extra text
  kDots,
  kStemMode,
  kSwitch,
  kValueCode,
  kPartFirst,  // not for events of kind 5
  kPartSecond,
  kGlyph,
  kPartThird,
  kAllPartsSecond,
  kAllPartsThird,
  kPartFourth,
  kPartFifth,
  kPartSixth,
  kTuplet,
  kZeroDuration,
  kEventKind,
  kStemRecord,
  kStemLength,
  kAuxMarker,
  kHeadFrame,
  kPartSeventh,
  kEventChar,
};

namespace {

using Key = LayoutNode::PropertyKey;

struct KeyText {
  Key key;
  const char16_t* text;
};

constexpr KeyText kKeys[] = {
    {Key::kListedKinds, texts::kKeySize},
    {Key::kAllParts, texts::kKeyFont},
    {Key::kForwardFirst, texts::kEventKeyOctave},
    {Key::kForwardSecond, texts::kEventKeySign},
    {Key::kForwardThird, texts::kEventKeyLabel},
    {Key::kDots, texts::kEventKeyDots},
    {Key::kStemMode, texts::kEventKeyStemMode},
    {Key::kSwitch, texts::kEventKeySwitch},
    {Key::kValueCode, texts::kKeyLink},
    {Key::kPartFirst, texts::kKeyTranspose},
    {Key::kPartSecond, texts::kKeyAccidental},
    {Key::kGlyph, texts::kKeyText},
    {Key::kPartThird, texts::kKeyExtraText},
    {Key::kAllPartsSecond, texts::kKeySizePercent},
    {Key::kAllPartsThird, texts::kKeyDrawFlag},
    {Key::kPartFourth, texts::kKeyWidth},
    {Key::kPartFifth, texts::kKeyHeight},
    {Key::kPartSixth, texts::kKeyShift},
    {Key::kTuplet, texts::kEventKeyTuplet},
    {Key::kZeroDuration, texts::kEventKeyZeroDuration},
    {Key::kEventKind, texts::kEventKeyEventKind},
    {Key::kStemRecord, texts::kEventKeyStemRecord},
    {Key::kStemLength, texts::kEventKeyStemLength},
    {Key::kAuxMarker, texts::kEventKeyAuxMarker},
    {Key::kHeadFrame, texts::kEventKeyHeadFrame},
    {Key::kPartSeventh, texts::kKeyStyle},
    {Key::kEventChar, texts::kEventKeyChar},
};

std::optional<Key> keyOf(TextView text) {
  // The key texts measured once: every event read applies its attributes by key.
  static constexpr auto kKeyViews = [] {
    std::array<TextView, std::size(kKeys)> views{};
    for (std::size_t i = 0; i < views.size(); ++i) views[i] = kKeys[i].text;
    return views;
  }();
  for (std::size_t i = 0; i < kKeyViews.size(); ++i) {
    if (text == kKeyViews[i]) return kKeys[i].key;
  }
  return std::nullopt;
}

const char16_t* textOf(Key key) {
  for (const KeyText& entry : kKeys) {
    if (entry.key == key) return entry.text;
  }
  return u"";
}

// Event kind whose first part key is ignored.
constexpr int kFirstPartKeyExempt = 5;
constexpr char16_t kKeyValueSeparator = u'=';

Text itemText(TextView key, TextView value) {
  Text item(key);
  item += kKeyValueSeparator;
  item += value;
  return item;
}

int clampedToInt(std::int64_t value) { return numbers::toInt(static_cast<double>(value)); }

}  // namespace

void LayoutNode::applyProperties(int p, int s, TextView text, int protect) {
  for (const PropertyItem& entry : PropertyItem::parse(text))
    applyProperty(p, s, entry.key, entry.value, protect);
}

void LayoutNode::applyProperty(int p, int s, TextView itemKey, TextView value, int protect) {
  if (const std::optional<Key> key = keyOf(itemKey)) applyProperty(*key, p, s, itemKey, value, protect);
}

void LayoutNode::applyProperty(PropertyKey key, int p, int s, TextView itemKey, TextView value, int protect) {
  // The whole item, built only by the keys that hand it on to the parts.
  const auto item = [&] { return itemText(itemKey, value); };
  const auto forward = [&](const char16_t* partKey) { applyToPart(p, s, itemText(partKey, value), protect); };
  const auto setInt = [&](int& field) {
    if (auto number = CommonUtil::integerValue(value)) field = *number;
  };
  const auto setRareInt = [&](void (LayoutNode::*setter)(int)) {
    if (auto number = CommonUtil::integerValue(value)) (this->*setter)(*number);
  };

  switch (key) {
    case Key::kListedKinds:
      applyToKinds(texts::kListedKinds, item());
      break;
    case Key::kAllParts:
    case Key::kAllPartsSecond:
    case Key::kAllPartsThird:
      applyToKinds(TextView(), item());
      break;
    case Key::kForwardFirst:
      forward(texts::kKeyLevel);
      break;
    case Key::kForwardSecond:
      forward(texts::kKeyAccidental);
      break;
    case Key::kForwardThird:
      forward(texts::kKeyExtraText);
      break;
    case Key::kDots:
      setInt(dots);
      break;
    case Key::kStemMode:
      setInt(stemMode);
      break;
    case Key::kSwitch:
      if (value == texts::kToggleWord) {
        setSwitchFlag(clampedToInt((std::int64_t{switchFlag()} + 1) % 2));
      } else {
        setSwitchFlag(value == texts::kTruthWord ? 1 : 0);
      }
      break;
    case Key::kValueCode:
      if (applyToPart(p, s, item(), 1)) break;
      if (eventKind == kRestEvent && value == texts::kKeepWord) break;
      applyValueCode(value);
      break;
    case Key::kPartFirst:
      if (eventKind != kFirstPartKeyExempt) applyToPart(p, s, item(), 1);
      break;
    case Key::kGlyph:
      if (eventKind != kRestEvent) {
        applyToPart(p, s, item(), 1);
      } else if (value != texts::kKeepWord) {
        // A rest's glyph follows its note value, whatever was typed.
        applyToPart(p, s, itemText(texts::kKeyText, Text(texts::kRestGlyphPrefix) + valueCodeName(valueCode)),
                    1);
      }
      break;
    case Key::kPartSecond:
    case Key::kPartThird:
    case Key::kPartFourth:
    case Key::kPartFifth:
    case Key::kPartSixth:
    case Key::kPartSeventh:
      applyToPart(p, s, item(), 1);
      break;
    case Key::kTuplet:
      setInt(tupletCode);
      break;
    case Key::kZeroDuration:
      setInt(zeroDuration);
      break;
    case Key::kEventKind:
      if (auto number = CommonUtil::integerValue(value)) {
        eventKind = *number;
        if (eventKind == kRestEvent) {
          stemMode = kNoStemMode;
        } else if (stemMode == kNoStemMode) {
          stemMode = 0;
        }
      }
      break;
    case Key::kStemRecord:
      setRareInt(&LayoutNode::setStemRecordCode);
      break;
    case Key::kStemLength:
      setRareInt(&LayoutNode::setStemLengthPercent);
      break;
    case Key::kAuxMarker:
      setRareInt(&LayoutNode::setAuxMarker);
      break;
    case Key::kHeadFrame:
      setRareInt(&LayoutNode::setHeadFrame);
      break;
    case Key::kEventChar:
      applyEventChar(value);
      break;
  }
}

void LayoutNode::applyEventChar(TextView value) {
  const std::size_t cut = value.find(texts::kEventCharSeparator);
  if (cut == TextView::npos || cut + 1 >= value.size()) return;
  const std::optional<int> octave = CommonUtil::integerValue(value.substr(0, cut));
  if (!octave) return;
  const TextView text = value.substr(cut + 1);
  ElementPainter* main = selectedPart(-1);
  if (main == nullptr) return;
  if (main->nameText.empty() || main->nameText == texts::kBlankText ||
      main->nameText == texts::kPlaceholderHeadText) {
    main->nameText = Text(text);
    main->level = *octave;
    return;
  }
  // The new head draws in the main head's font, as the event's heads do.
  // Appended, so that the cached main part index stays right.
  ElementPainter& head = addPart(kAppend, kHeadKind, *octave, 0, text);
  head.fontSpec = main->fontSpec;
  head.size = main->size;
}

void LayoutNode::applyValueCode(TextView value) {
  const auto markedNumber = [&](const char16_t* marker) {
    Text rest(value);
    const TextView mark(marker);
    for (std::size_t at = rest.find(mark); at != Text::npos; at = rest.find(mark))
      rest.erase(at, mark.size());
    return CommonUtil::integerValue(rest);
  };
  if (value.find(texts::kIncreaseMarker) != TextView::npos) {
    if (auto step = markedNumber(texts::kIncreaseMarker))
      valueCode = clampedToInt(std::int64_t{valueCode} + *step);
  } else if (value.find(texts::kDecreaseMarker) != TextView::npos) {
    if (auto step = markedNumber(texts::kDecreaseMarker)) {
      valueCode = clampedToInt(std::max<std::int64_t>(0, std::int64_t{valueCode} - *step));
    }
  } else if (auto number = CommonUtil::integerValue(value)) {
    valueCode = *number;
  }
}

void LayoutNode::applyPropertiesDefault(int p, TextView text) { applyProperties(p, -1, text, 1); }

void LayoutNode::applyToKinds(TextView kindList, TextView item) {
  for (const auto& part : parts) {
    if (!kindList.empty()) {
      const Text wanted =
          texts::kPropertyItemSeparator + numbers::formatInt(part->kind) + texts::kPropertyItemSeparator;
      if (kindList.find(wanted) == TextView::npos) continue;
    }
    part->applyAttributes(-1, item);
  }
}

ElementPainter* LayoutNode::selectedPart(int p) const {
  if (ElementPainter* part = getPart(p)) return part;
  if (mainPart != nullptr) return mainPart;
  // The cache is filled by the operations that set the main part; an event
  // built part by part finds it on first use.
  for (const auto& part : parts) {
    if (part->kind == kMainKind) return part.get();
  }
  return nullptr;
}

bool LayoutNode::applyToPart(int p, int s, TextView item, int protect) {
  ElementPainter* selected = selectedPart(p);
  if (selected == nullptr) return false;
  if (protect == 0 && (selected->kind == kHeadKind || selected->kind == kMainKind)) return false;
  if (p < 0) {
    // The selected part reads the item once: a relative value (a transposition,
    // a '+' step) must not be applied to it twice.
    for (const auto& part : parts) {
      if (s >= 0 || part.get() != selected) part->applyAttributes(-1, item);
    }
  }
  return selected->applyAttributes(s, item);
}

Text LayoutNode::partValueByName(int p, int s, TextView key, TextView fallback) const {
  const ElementPainter* selected = selectedPart(p);
  return selected == nullptr ? Text(fallback) : selected->getAttributeValue(s, key, fallback);
}

void LayoutNode::getPropertyValues(int p, int s, TextView names, std::span<Text> target) const {
  std::size_t next = 0;
  for (const Text& name : CommonUtil::split(names, texts::kPropertyItemSeparator)) {
    const std::optional<Key> key = keyOf(name);
    if (!key) continue;
    std::optional<Text> value;
    switch (*key) {
      case Key::kDots:
        value = numbers::formatInt(dots);
        break;
      case Key::kTuplet:
        value = numbers::formatInt(tupletCode);
        break;
      case Key::kZeroDuration:
        value = numbers::formatInt(zeroDuration);
        break;
      case Key::kStemMode:
        value = numbers::formatInt(stemMode);
        break;
      case Key::kEventKind:
        value = numbers::formatInt(eventKind);
        break;
      case Key::kStemRecord:
        value = numbers::formatInt(stemRecordCode());
        break;
      case Key::kStemLength:
        value = numbers::formatInt(stemLengthPercent());
        break;
      case Key::kAuxMarker:
        value = numbers::formatInt(auxMarker());
        break;
      case Key::kHeadFrame:
        value = numbers::formatInt(headFrame());
        break;
      case Key::kValueCode:
        value = partValueByName(p, s, name, numbers::formatInt(valueCode));
        break;
      case Key::kForwardThird:
        value = partValueByName(p, s, textOf(Key::kPartThird), Text());
        break;
      case Key::kGlyph:
      case Key::kListedKinds:
      case Key::kAllParts:
      case Key::kPartFirst:
      case Key::kPartSecond:
      case Key::kPartFourth:
      case Key::kPartFifth:
      case Key::kPartSixth:
      case Key::kPartSeventh:
      case Key::kAllPartsSecond:
        value = partValueByName(p, s, name, Text());
        break;
      case Key::kForwardFirst:
      case Key::kForwardSecond:
      case Key::kSwitch:
      case Key::kPartThird:
      case Key::kAllPartsThird:
      case Key::kEventChar:
        break;
    }
    if (!value) continue;
    // A short target gets what fits.
    if (next >= target.size()) return;
    target[next++] = std::move(*value);
  }
}

namespace {

// The event element's attributes, in the order written. The first five are
// the numbers an event is made with; the others are read back through the
// property reader, whose keys they share.
struct EventAttribute {
  // Measured once: every event read compares them with its attributes.
  TextView name;
  int (*valueOf)(const LayoutNode&);
  // The field of a number the event is made with, set straight when read; none for the
  // values read back through the property reader.
  int LayoutNode::*madeWith;
  // What an empty stored value reads as.
  TextView missing = texts::kFillerText;
};

TextView missingText(const EventAttribute& attribute) { return attribute.missing; }

const EventAttribute kEventAttributes[] = {
    {textOf(Key::kValueCode), [](const LayoutNode& e) { return e.valueCode; }, &LayoutNode::valueCode},
    {texts::kEventKeyDots, [](const LayoutNode& e) { return e.dots; }, &LayoutNode::dots},
    {texts::kEventAttrStemMode, [](const LayoutNode& e) { return e.stemMode; }, &LayoutNode::stemMode},
    {texts::kEventKeySwitch, [](const LayoutNode& e) { return e.switchFlag(); }, nullptr},
    {texts::kEventKeyTuplet, [](const LayoutNode& e) { return e.tupletCode; }, &LayoutNode::tupletCode},
    {texts::kEventKeyZeroDuration, [](const LayoutNode& e) { return e.zeroDuration; },
     &LayoutNode::zeroDuration},
    {texts::kEventKeyEventKind, [](const LayoutNode& e) { return e.eventKind; }, nullptr},
    {texts::kEventKeyStemRecord, [](const LayoutNode& e) { return e.stemRecordCode(); }, nullptr},
    {texts::kEventKeyStemLength, [](const LayoutNode& e) { return e.stemLengthPercent(); }, nullptr},
    {texts::kEventKeyAuxMarker, [](const LayoutNode& e) { return e.auxMarker(); }, nullptr,
     texts::kUnsetAuxMarkerText},
    {texts::kEventKeyHeadFrame, [](const LayoutNode& e) { return e.headFrame(); }, nullptr},
};

// The property keys of the event attributes, looked up once: every event read applies them.
const std::array<std::optional<Key>, std::size(kEventAttributes)>& eventAttributeKeys() {
  static const auto keys = [] {
    std::array<std::optional<Key>, std::size(kEventAttributes)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = keyOf(kEventAttributes[i].name);
    return out;
  }();
  return keys;
}

// Whether the item "name=value" reads back from a property text as that one
// item with that value: not split at a separator, nor dropped as empty or short. What the
// name decides is the same for every event, and looked at once.
bool readsAsOneItem(std::size_t attribute, TextView value) {
  static const auto kNamesRead = [] {
    std::array<bool, std::size(kEventAttributes)> read{};
    for (std::size_t i = 0; i < read.size(); ++i) {
      const TextView name = kEventAttributes[i].name;
      read[i] =
          name.find(u'=') == TextView::npos && name.find(texts::kPropertyItemSeparator) == TextView::npos;
    }
    return read;
  }();
  static constexpr TextView kSeparator = texts::kPropertyItemSeparator;
  return kNamesRead[attribute] && !value.empty() && value.find(kSeparator) == TextView::npos &&
         kEventAttributes[attribute].name.size() + 1 + value.size() > PropertyItem::kShortestItem;
}

// The attribute's value as the event reads it from its raw value: a missing or empty value
// reads as the attribute's missing text, entity references are read back (into a room of
// their own, which few events need), and a plain value stands where the element holds it.
TextView storedEventValue(std::optional<TextView> raw, const EventAttribute& attribute,
                          std::vector<Text>& rooms) {
  if (raw && !raw->empty()) {
    if (raw->find(u'&') == TextView::npos) return *raw;
    // Room for every attribute at the first, so that the views of earlier values hold.
    if (rooms.empty()) rooms.reserve(std::size(kEventAttributes));
    Text decoded = XmlNode::decodeEntities(*raw);
    if (!decoded.empty()) return rooms.emplace_back(std::move(decoded));
  }
  return missingText(attribute);
}

}  // namespace

Text LayoutNode::toPropertyText(attributes::WrittenForm form) const {
  Text out;
  appendPropertyText(out, form);
  return out;
}

void LayoutNode::appendPropertyText(Text& out, attributes::WrittenForm form) const {
  // The names and missing texts, measured once: every event of a document is written here.
  struct Written {
    TextView name;
    TextView missing;
  };
  static const auto kWritten = [] {
    std::array<Written, std::size(kEventAttributes)> written;
    for (std::size_t i = 0; i < written.size(); ++i)
      written[i] = {kEventAttributes[i].name, missingText(kEventAttributes[i])};
    return written;
  }();
  static constexpr TextView kOpening = texts::kEventOpening;
  static constexpr TextView kStartTagEnd = texts::kEventStartTagEnd;
  static constexpr TextView kPartEnd = texts::kEventPartEnd;
  static constexpr TextView kClosing = texts::kEventClosing;
  out += kOpening;
  const bool defaultsLeftOut = form == attributes::WrittenForm::kShort;
  for (std::size_t i = 0; i < kWritten.size(); ++i) {
    const EventAttribute& attribute = kEventAttributes[i];
    // Most values are 0, which a missing attribute without a text of its own reads as: those
    // are left out before they are written.
    if (defaultsLeftOut && attribute.missing == TextView(texts::kFillerText) && attribute.valueOf(*this) == 0)
      continue;
    // The reader takes the stored text as a missing attribute gives it.
    attributes::appendPlainInPlace(
        out, kWritten[i].name, kWritten[i].missing, form,
        [this, &attribute](Text& text) { numbers::appendInt(text, attribute.valueOf(*this)); });
  }
  out += kStartTagEnd;
  for (const auto& part : parts) {
    part->appendAttributeText(out, form);
    out += kPartEnd;
  }
  out += kClosing;
}

std::unique_ptr<LayoutNode> LayoutNode::fromElement(XmlNode& node, TextView version, const CommonUtil* model,
                                                    GraphicsHub* graphics) {
  auto event = std::make_unique<LayoutNode>(model, graphics);
  // Every event of a document is read here: the values are looked at where
  // they lie, and only one holding an entity reference is copied to read it.
  std::array<TextView, std::size(kEventAttributes)> values;
  std::vector<Text> decoded;
  // The element's few attributes matched to the table in one walk of its start tag; the first
  // of two of one name counts.
  std::array<std::optional<TextView>, std::size(kEventAttributes)> raws{};
  node.forEachRawAttribute([&raws](TextView name, TextView value) {
    for (std::size_t i = 0; i < raws.size(); ++i) {
      const TextView key = kEventAttributes[i].name;
      if (key.size() != name.size() || name.empty() || key.front() != name.front() || key != name) continue;
      if (!raws[i]) raws[i] = value;
      return;
    }
  });
  // Values that make one property item each apply one by one; any other
  // (a damaged document's) goes through the property text as it reads.
  bool itemByItem = true;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const EventAttribute& attribute = kEventAttributes[i];
    TextView& value = values[i];
    value = storedEventValue(raws[i], attribute, decoded);
    if (attribute.madeWith != nullptr) {
      if (const std::optional<int> number = numbers::parseInt(value))
        event.get()->*attribute.madeWith = *number;
    } else {
      itemByItem = itemByItem && readsAsOneItem(i, value);
    }
  }
  if (itemByItem) {
    const auto& keys = eventAttributeKeys();
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (kEventAttributes[i].madeWith == nullptr && keys[i])
        event->applyProperty(*keys[i], -1, -1, kEventAttributes[i].name, values[i], 1);
    }
  } else {
    Text properties;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (kEventAttributes[i].madeWith != nullptr) continue;
      properties += itemText(kEventAttributes[i].name, values[i]);
      properties += texts::kPropertyItemSeparator;
    }
    event->applyPropertiesDefault(-1, properties);
  }
  // Most events hold a few parts: room for them at once rather than growing part by part,
  // then the list made exact, as the event keeps it for the document's life.
  constexpr std::size_t kUsualParts = 8;
  event->parts.reserve(kUsualParts);
  while (std::optional<XmlNode> child = node.nextChildNode(texts::kPartTag)) {
    event->readPart(std::move(*child), version);
  }
  if (event->parts.size() < event->parts.capacity()) event->parts.shrink_to_fit();
  event->findMainPart();
  return event;
}

ElementPainter& LayoutNode::readPart(XmlNode node, TextView version) {
  ElementPainter& part = addPart(kAppend, 0, 0, 0, Text());
  part.readAttributes(std::move(node), version);
  return part;
}

}  // namespace vexnor
