#include "model/item_record.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"
#include "model/xml_node.h"

namespace vexnor {

// The twenty attributes in the order of the row element.
enum class ItemRecord::Attribute {
  Name,
  Type,
  SyncName,
  Font,
  FontSize,
  TopGap,
  LengthA,
  LengthB,
  Id,
  Group,
  Program,
  Kind,
  MarkA,
  MarkB,
  Clef,
  SubRow,
  LayoutC,
  Velocity,
  Extra,
  Tuning,
};

namespace {

using Attribute = ItemRecord::Attribute;

struct AttributeSpec {
  Attribute attribute;
  const char16_t* key;
  // Texts are stored encoded, numbers plain.
  bool encoded;
};

constexpr AttributeSpec kAttributes[] = {
    {Attribute::Name, texts::kRowKeyName, true},
    {Attribute::Type, texts::kRowKeyType, false},
    {Attribute::SyncName, texts::kRowKeySyncName, false},
    {Attribute::Font, texts::kRowKeyFont, true},
    {Attribute::FontSize, texts::kRowKeyFontSize, false},
    {Attribute::TopGap, texts::kRowKeyTopGap, false},
    {Attribute::LengthA, texts::kRowKeyLengthA, false},
    {Attribute::LengthB, texts::kRowKeyLengthB, false},
    {Attribute::Id, texts::kRowKeyId, false},
    {Attribute::Group, texts::kRowKeyGroup, false},
    {Attribute::Program, texts::kRowKeyProgram, true},
    {Attribute::Kind, texts::kRowKeyKind, false},
    {Attribute::MarkA, texts::kRowKeyMarkA, false},
    {Attribute::MarkB, texts::kRowKeyMarkB, false},
    {Attribute::Clef, texts::kRowKeyClef, true},
    {Attribute::SubRow, texts::kRowKeySubRow, false},
    {Attribute::LayoutC, texts::kRowKeyLayoutC, false},
    {Attribute::Velocity, texts::kRowKeyVelocity, false},
    {Attribute::Extra, texts::kRowKeyExtra, false},
    {Attribute::Tuning, texts::kRowKeyTuning, true},
};

const AttributeSpec* findAttribute(TextView key) {
  for (const AttributeSpec& spec : kAttributes) {
    if (key == spec.key) return &spec;
  }
  return nullptr;
}

const char16_t* modeOf(const AttributeSpec& spec) {
  return spec.encoded ? texts::kAttributeModeEncoded : texts::kAttributeModePlain;
}

// A text that passes the number test and reads as a float; else 0.
float numberOrZero(TextView text) {
  if (!TextHelpers::isNumber(text)) return 0.0f;
  return numbers::parseFloat(text).value_or(0.0f);
}

// A share of the line height; one too large for a float reads like no number,
// so that no infinite length reaches the layout.
float shareOf(float percent, float lineHeight) {
  const float share = percent / 100.0f * lineHeight;
  return std::isfinite(share) ? share : 0.0f;
}

// A length text: absolute, or a percentage of the line height when it holds
// the percent text after its first character.
float lengthFrom(TextView lengthText, float lineHeight) {
  TextView text = lengthText;
  if (text.empty() || text.starts_with(texts::kRowPercentText)) text = texts::kRowDefaultLengthText;
  const std::size_t percent = text.find(texts::kRowPercentText);
  if (percent != TextView::npos && percent >= 1) {
    return shareOf(numberOrZero(text.substr(0, text.size() - 1)), lineHeight);
  }
  return numberOrZero(text);
}

float lineHeightFactor(int type) {
  if (type <= -1) return 5.4f;
  if (type == ItemRecord::kNumberedType) return 2.4f;
  return 1.4f;
}

// The top gap text after a value: the value without its percent texts, or,
// with a leading plus sign, the current number plus the rest.
Text topGapAfter(TextView current, TextView value) {
  Text remainder(value);
  const TextView percent = texts::kRowPercentText;
  for (std::size_t at = remainder.find(percent); at != Text::npos; at = remainder.find(percent, at)) {
    remainder.erase(at, percent.size());
  }
  if (remainder.empty() || remainder.front() != texts::kRowRelativeSign) return remainder;
  float sum = numberOrZero(current);
  const TextView rest = TextView(remainder).substr(1);
  if (TextHelpers::isNumber(rest)) {
    if (const std::optional<float> added = numbers::parseFloat(rest)) sum += *added;
  }
  return numbers::formatFloat(sum);
}

}  // namespace

ItemRecord::ItemRecord() : program(texts::kRowDefaultProgram) {}

// ---- Properties --------------------------------------------------------------

Text ItemRecord::applyAttributes(TextView text, GraphicsHub* hub) {
  Text eventProperties;
  for (const Text& item : TextHelpers::split(text, texts::kPropertyItemSeparator)) {
    const std::size_t equals = item.find(u'=');
    if (equals == Text::npos) continue;
    const TextView key = TextView(item).substr(0, equals);
    if (!applyAttribute(key, TextView(item).substr(equals + 1), eventProperties)) {
      diagnostics::report("row: the value of " + toUtf8(key) + " is not a number");
    }
  }
  applyFont(hub);
  if (eventProperties.size() <= 1) eventProperties.clear();
  return eventProperties;
}

bool ItemRecord::applyAttribute(TextView key, TextView value, Text& eventProperties) {
  const AttributeSpec* spec = findAttribute(key);
  if (spec == nullptr || value.empty()) return true;
  auto readInt = [&value](int& field) {
    const std::optional<std::int32_t> number = numbers::parseInt(value);
    if (number) field = *number;
    return number.has_value();
  };
  auto readLong = [&value](std::int64_t& field) {
    const std::optional<std::int64_t> number = numbers::parseLong(value);
    if (number) field = *number;
    return number.has_value();
  };
  switch (spec->attribute) {
    case Attribute::Name:
      name = value;
      return true;
    case Attribute::Type:
      if (!readInt(type)) return false;
      eventProperties = texts::kRowEventTypeChange;
      return true;
    case Attribute::SyncName:
      if (value == texts::kRowToggleText) {
        syncName = syncName == 1 ? 0 : 1;
      } else {
        syncName = value == u"1" ? 1 : 0;
      }
      return true;
    case Attribute::Font:
      fontSpec = value;
      eventProperties.append(texts::kKeyFont).append(1, u'=').append(fontSpec).append(texts::kPropertyItemSeparator);
      return true;
    case Attribute::FontSize: {
      const std::optional<float> size = numbers::parseFloat(value);
      // A size no font can have would overflow every length worked out from it.
      if (!size || !std::isfinite(*size) || std::fabs(*size) > kMostFontSize) return false;
      fontSize = *size;
      eventProperties.append(texts::kKeySize)
          .append(1, u'=')
          .append(numbers::formatFloat(fontSize))
          .append(texts::kPropertyItemSeparator);
      return true;
    }
    case Attribute::TopGap:
      topGapPercent = topGapAfter(topGapPercent, value);
      return true;
    case Attribute::LengthA:
      lengthTextA = value;
      return true;
    case Attribute::LengthB:
      lengthTextB = value;
      return true;
    case Attribute::Id:
      return readLong(id);
    case Attribute::Group:
      return readLong(groupId);
    case Attribute::Program:
      program = value;
      return true;
    case Attribute::Kind:
      return readInt(kind);
    case Attribute::MarkA:
      return readInt(layoutCodeA);
    case Attribute::MarkB:
      return readInt(layoutCodeB);
    case Attribute::Clef:
      clef = value;
      return true;
    case Attribute::SubRow:
      return readInt(subRowCode);
    case Attribute::LayoutC:
      return readInt(layoutCodeC);
    case Attribute::Velocity:
      return readInt(velocity);
    case Attribute::Extra:
      return readInt(extraCode);
    case Attribute::Tuning:
      tuning = value;
      return true;
  }
  return true;
}

int ItemRecord::scalePercent() const {
  return appState != nullptr ? UnitHelpers::scalePercentOrDefault(*appState) : FileUtil::defaultPercent;
}

void ItemRecord::applyFont(GraphicsHub* hub) {
  const float size = static_cast<float>(scalePercent()) * fontSize / 100.0f;
  float fontHeight = 0.0f;
  if (hub != nullptr) {
    hub->setFont(fontSpec);
    hub->setFontSize(size);
    fontHeight = static_cast<float>(hub->getFontHeight());
  }
  lineHeight = fontHeight * lineHeightFactor(type);
  const float gap = numberOrZero(topGapPercent) * lineHeight / 100.0f;
  topGap = groupId > 0 || !std::isfinite(gap) ? 0.0f : gap;
  lengthA = lengthFrom(lengthTextA, lineHeight);
  lengthB = lengthFrom(lengthTextB, lineHeight);

  headWidth = 0.0f;
  if (kind != kHeadKind) return;
  if (clef.empty()) {
    if (isTablatureType(type)) clef = texts::kRowDefaultClefA;
    if (type == kStaffType) clef = texts::kRowDefaultClefB;
  }
  if (hub != nullptr) headWidth = static_cast<float>(hub->getTextWidth(texts::kRowHeadMeasureText)) * 1.2f;
}

Text ItemRecord::selectText(const TextBlockList& textBlocks, ElementPainter* part, bool keepRemembered,
                            std::array<float, 2>& outSize, int index) {
  const float scale = static_cast<float>(scalePercent()) / 100.0f;
  if (!keepRemembered) namePart.reset();

  Text shown;
  if (syncName == 1) {
    shown = name;
    const int block = id >= 0 ? textBlocks.findBlockIndex(id) : -1;
    if (block >= 0) {
      std::array<Text, 1> value;
      textBlocks.getBlockValues(block, texts::kBlockKeyTemplate, value);
      shown = value[0];
    }
    if (part != nullptr && (part->nameText.empty() || part->nameText == texts::kBlankText)) {
      part->nameText = shown;
      syncName = 0;
    }
  }

  Text partText = part != nullptr ? part->nameText : Text();
  if (partText == texts::kBlankText) partText.clear();
  if (partText.empty()) {
    if (namePart) {
      const std::vector<Text> alternatives = TextHelpers::split(*namePart, texts::kRowNameSeparator);
      if (index >= 0 && index < static_cast<int>(alternatives.size())) {
        shown = alternatives[static_cast<std::size_t>(index)];
      } else {
        shown = alternatives.size() < 2 ? Text() : alternatives[1];
      }
    }
  } else {
    namePart = partText;
    const std::vector<Text> alternatives = TextHelpers::split(partText, texts::kRowNameSeparator);
    shown = alternatives.empty() ? Text() : alternatives.front();
  }
  if (shown.empty()) return shown;

  outSize = {0.0f, 0.0f};
  if (GraphicsHub* hub = textBlocks.context()) {
    if (part != nullptr) {
      hub->pushFont(part->fontSpec, scale * part->size);
    } else {
      hub->pushFont(hub->getFontSpec(), hub->getFontSize());
    }
    const std::vector<Text> lines = TextHelpers::split(shown, texts::kRowNameLineSeparator);
    for (const Text& line : lines) {
      outSize[0] = std::max(outSize[0], static_cast<float>(hub->getTextWidth(line)));
    }
    outSize[1] = static_cast<float>(hub->getFontHeight()) * static_cast<float>(lines.size());
  }
  name = shown;
  return shown;
}

// ---- Document element ----------------------------------------------------------

Text ItemRecord::valueText(Attribute attribute) const {
  switch (attribute) {
    case Attribute::Name:
      return name;
    case Attribute::Type:
      return numbers::formatInt(type);
    case Attribute::SyncName:
      return numbers::formatInt(syncName);
    case Attribute::Font:
      return fontSpec;
    case Attribute::FontSize:
      return numbers::formatFloat(fontSize);
    case Attribute::TopGap:
      return topGapPercent;
    case Attribute::LengthA:
      return lengthTextA;
    case Attribute::LengthB:
      return lengthTextB;
    case Attribute::Id:
      return numbers::formatInt(id);
    case Attribute::Group:
      return numbers::formatInt(groupId);
    case Attribute::Program:
      return program;
    case Attribute::Kind:
      return numbers::formatInt(kind);
    case Attribute::MarkA:
      return numbers::formatInt(layoutCodeA);
    case Attribute::MarkB:
      return numbers::formatInt(layoutCodeB);
    case Attribute::Clef:
      return clef;
    case Attribute::SubRow:
      return numbers::formatInt(subRowCode);
    case Attribute::LayoutC:
      return numbers::formatInt(layoutCodeC);
    case Attribute::Velocity:
      return numbers::formatInt(velocity);
    case Attribute::Extra:
      return numbers::formatInt(extraCode);
    case Attribute::Tuning:
      return tuning;
  }
  return Text();
}

Text ItemRecord::toAttributeText() const {
  Text text(texts::kRowOpening);
  for (const AttributeSpec& spec : kAttributes) {
    text.append(CommonUtil::formatAttribute(spec.key, valueText(spec.attribute), modeOf(spec)));
  }
  text.append(texts::kRowClosing);
  return text;
}

void ItemRecord::readElement(const XmlNode& node, TextView version, GraphicsHub* hub) {
  // Each value is applied on its own: a name or a font may hold the item
  // separator, which a joined property text would split.
  const bool membersWithoutKind = CommonUtil::versionLevel(version) <= 13;
  Text eventProperties;
  for (const AttributeSpec& spec : kAttributes) {
    Text value;
    if (spec.attribute == Attribute::Velocity) {
      value = node.getAttribute(spec.key);
      if (value.empty()) value = texts::kRowDefaultVelocity;
    } else if (spec.attribute == Attribute::Extra) {
      value = node.getAttribute(spec.key);
      if (value.empty()) value = texts::kFillerText;
    } else {
      value = node.getAttributeDecodedNoDefault(spec.key, modeOf(spec), version);
    }
    if (spec.attribute == Attribute::Kind && membersWithoutKind) {
      const Text storedType =
          node.getAttributeDecodedNoDefault(texts::kRowKeyType, texts::kAttributeModePlain, version);
      if (TextHelpers::isInteger(storedType)) {
        const std::optional<std::int32_t> number = numbers::parseInt(storedType);
        if (number && isTypeOneOrThree(*number)) value = numbers::formatInt(kAttachedKind);
      }
    }
    if (!applyAttribute(spec.key, value, eventProperties)) {
      diagnostics::report("row: the stored value of " + toUtf8(spec.key) + " is not a number");
    }
  }
  applyFont(hub);
}

Text ItemRecord::getAttributeValues(TextView names, std::span<Text> out) const {
  std::size_t next = 0;
  for (const Text& key : TextHelpers::split(names, texts::kPropertyItemSeparator)) {
    if (next >= out.size()) break;
    if (const AttributeSpec* spec = findAttribute(key)) out[next++] = valueText(spec->attribute);
  }
  return out.empty() ? Text() : out[0];
}

Text ItemRecord::effectiveTuning() const {
  if (tuning.size() >= 6 || !isTablatureType(type)) return tuning;
  return type == -2 ? texts::kRowDefaultTuningX : texts::kRowDefaultTuningY;
}

// ---- Predicates ----------------------------------------------------------------

bool ItemRecord::isTypeInMinus3To0() const { return type >= -3 && type <= 0; }

bool ItemRecord::isNegativeType(int rowType) { return rowType >= -3 && rowType <= -1; }

bool ItemRecord::hasNegativeType() const { return isNegativeType(type); }

bool ItemRecord::isTablatureType(int rowType) { return rowType == -2 || rowType == -1; }

bool ItemRecord::isTypeOneOrThree(int rowType) { return rowType == 1 || rowType == 3; }

bool ItemRecord::isGroupMember(std::int64_t headId) const {
  return groupId == headId && isTypeOneOrThree(type);
}

bool ItemRecord::isShownFor(bool flag) const {
  if (!flag || !isTypeInMinus3To0() || sequence < 0) return true;
  const int current = appState != nullptr ? appState->currentSubRow.load() : 0;
  return sequence == current;
}

std::int64_t ItemRecord::getGroupId() const { return groupId > 0 ? groupId : id; }

bool ItemRecord::isSpecialName(TextView rowName) {
  for (const char16_t* marker : texts::kRowSpecialNameMarkers) {
    if (rowName.find(marker) != TextView::npos) return true;
  }
  return false;
}

}  // namespace vexnor
