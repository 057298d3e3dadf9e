#include "model/item_record.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/staff_geometry.h"
#include "model/attribute_table.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"
#include "model/xml_node.h"

namespace vexnor {

namespace {

// How a row applies a value beyond setting its field.
enum class Rule {
  kSet,
  // The row's events follow a type change.
  kType,
  // The toggle text flips the flag, the true text sets it.
  kSyncName,
  // The events follow the font and the size too.
  kFont,
  kFontSize,
  // A relative value adds to the current one.
  kTopGap,
};

using Attribute = attributes::Spec<ItemRecord, Rule>;
using attributes::Storage;

// The twenty attributes in the order of the row element.
constexpr Attribute kAttributes[] = {
    {.key = texts::kRowKeyName, .field = &ItemRecord::name, .storage = Storage::kEncoded},
    {.key = texts::kRowKeyType, .field = &ItemRecord::type, .rule = Rule::kType},
    {.key = texts::kRowKeySyncName, .field = &ItemRecord::syncName, .rule = Rule::kSyncName},
    {.key = texts::kRowKeyFont,
     .field = &ItemRecord::fontSpec,
     .storage = Storage::kEncoded,
     .rule = Rule::kFont},
    {.key = texts::kRowKeyFontSize, .field = &ItemRecord::fontSize, .rule = Rule::kFontSize},
    // These texts default to empty, which means "the default" and not 0.
    {.key = texts::kRowKeyTopGap, .field = &ItemRecord::topGapPercent, .rule = Rule::kTopGap, .missing = u""},
    {.key = texts::kRowKeyLengthA, .field = &ItemRecord::lengthTextA, .missing = u""},
    {.key = texts::kRowKeyLengthB, .field = &ItemRecord::lengthTextB, .missing = u""},
    {.key = texts::kRowKeyId, .field = &ItemRecord::id},
    {.key = texts::kRowKeyGroup, .field = &ItemRecord::groupId},
    {.key = texts::kRowKeyProgram, .field = &ItemRecord::program, .storage = Storage::kEncoded},
    {.key = texts::kRowKeyKind, .field = &ItemRecord::kind},
    {.key = texts::kRowKeyMarkA, .field = &ItemRecord::layoutCodeA},
    {.key = texts::kRowKeyMarkB, .field = &ItemRecord::layoutCodeB},
    {.key = texts::kRowKeyClef, .field = &ItemRecord::clef, .storage = Storage::kEncoded},
    {.key = texts::kRowKeySubRow, .field = &ItemRecord::subRowCode},
    {.key = texts::kRowKeyLayoutC, .field = &ItemRecord::layoutCodeC},
    {.key = texts::kRowKeyVelocity, .field = &ItemRecord::velocity, .missing = texts::kRowDefaultVelocity},
    {.key = texts::kRowKeyExtra, .field = &ItemRecord::extraCode},
    {.key = texts::kRowKeyTuning, .field = &ItemRecord::tuning, .storage = Storage::kEncoded},
};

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

// A staff or tablature row's head column holds any clef at the staff's size
// after the drawing's margin, and a staff space after it.
float clefColumnWidth(GraphicsHub& hub, const CommonUtil* state, float lineHeight) {
  hub.pushFont(CommonUtil::symbolFontSpec.get(), StaffGeometry::glyphSizeOf(lineHeight));
  float widest = 0.0f;
  for (const texts::ClefGlyph& clef : texts::kClefGlyphs) {
    widest = std::max(widest, static_cast<float>(hub.getTextWidth(clef.glyph)));
  }
  hub.popFont();
  const float margin = state != nullptr ? ItemRecord::kClefMarginZooms * state->zoom.load() : 0.0f;
  return margin + widest + StaffGeometry::spaceOf(lineHeight);
}

// The heads of staff and tablature rows stack in slots of their font's height and two gaps
// at the note size. A staff's lines are two slots apart (a head on every line and space), a
// tablature row's strings one; the line height is what gives those lines by StaffGeometry, so
// that the lines drawn from it pass through the heads drawn in the row. The heads take the
// row's font size (its events are measured with it), so size is that size after scaling.
float slottedLineHeight(GraphicsHub& hub, const CommonUtil* state, float size, int type) {
  const bool staff = type == ItemRecord::kStaffType;
  hub.pushFont(staff ? texts::kStaffFontSpec : texts::kSmallFontSpec, size);
  const float fontHeight = static_cast<float>(hub.getFontHeight());
  hub.popFont();
  const float zoom = state != nullptr ? state->zoom.load() : 1.0f;
  const float slot = fontHeight + 2.0f * UnitHelpers::gapWidth(zoom, size);
  const int lines = staff ? StaffGeometry::kStaffLines : StaffGeometry::kTablatureLines;
  const float lineGap = (staff ? 2.0f : 1.0f) * slot;
  // The lines' span for a line height of one.
  const float share = StaffGeometry::around(0.0f, 1.0f, lines).height();
  return lineGap * static_cast<float>(lines - 1) / share;
}

float lineHeightFactor(int type) {
  if (type <= -1) return 5.4f;
  if (type == ItemRecord::kNumberedType) return 2.4f;
  return 1.4f;
}

Text withoutPercentTexts(TextView value) {
  Text remainder(value);
  const TextView percent = texts::kRowPercentText;
  for (std::size_t at = remainder.find(percent); at != Text::npos; at = remainder.find(percent, at)) {
    remainder.erase(at, percent.size());
  }
  return remainder;
}

bool isRelativeTopGap(TextView value) {
  const Text remainder = withoutPercentTexts(value);
  return !remainder.empty() && remainder.front() == texts::kRowRelativeSign;
}

// The top gap text after a value: the value without its percent texts, or,
// with a leading plus sign, the current number plus the rest.
Text topGapAfter(TextView current, TextView value) {
  Text remainder = withoutPercentTexts(value);
  if (!isRelativeTopGap(remainder)) return remainder;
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
  const Attribute* attribute = attributes::find(kAttributes, key);
  if (attribute == nullptr || value.empty()) return true;
  switch (attribute->rule) {
    case Rule::kSet:
      // A free text arrives marked when it holds a separator, so that it cannot end its item.
      if (attribute->storage == Storage::kEncoded && attributes::isText(attribute->field))
        return attributes::parseValue(*this, attribute->field,
                                      TextCodec::decodeIfMarked(value, texts::kCharsetUtf8));
      return attributes::parseValue(*this, attribute->field, value);
    case Rule::kType:
      if (!attributes::parseValue(*this, attribute->field, value)) return false;
      eventProperties = texts::kRowEventTypeChange;
      return true;
    case Rule::kSyncName:
      if (value == texts::kRowToggleText) {
        syncName = syncName == 1 ? 0 : 1;
      } else {
        syncName = value == u"1" ? 1 : 0;
      }
      return true;
    case Rule::kFont:
      fontSpec = TextCodec::decodeIfMarked(value, texts::kCharsetUtf8);
      // Passed on as it came: the events' font is an item of their property text too.
      eventProperties.append(texts::kKeyFont)
          .append(1, u'=')
          .append(value)
          .append(texts::kPropertyItemSeparator);
      return true;
    case Rule::kFontSize: {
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
    case Rule::kTopGap:
      topGapPercent = topGapAfter(topGapPercent, value);
      return true;
  }
  return true;
}

bool ItemRecord::changesOnEachApply(TextView key, TextView value) {
  const Attribute* attribute = attributes::find(kAttributes, key);
  if (attribute == nullptr) return false;
  if (attribute->rule == Rule::kSyncName) return value == texts::kRowToggleText;
  if (attribute->rule == Rule::kTopGap) return isRelativeTopGap(value);
  return false;
}

void ItemRecord::applyToCells(TextView propertyText, std::span<const BarCell> cells) const {
  if (propertyText.empty()) return;
  for (const BarCell& bar : cells) {
    if (bar.cell == nullptr) continue;
    for (int i = 0; i < bar.cell->eventCount(); ++i) {
      LayoutNode& event = *bar.cell->getNode(i);
      event.applyProperties(-1, -1, propertyText, 1);
      event.layout(static_cast<float>(scalePercent()), type, fontSize, {}, Text(), bar.measureLength, Text(),
                   Text());
    }
  }
}

int ItemRecord::scalePercent() const {
  return appState != nullptr ? UnitHelpers::scalePercentOrDefault(*appState) : FileUtil::defaultPercent;
}

void ItemRecord::applyFont(GraphicsHub* hub) {
  const float size = static_cast<float>(scalePercent()) * fontSize / 100.0f;
  float fontHeight = 0.0f;
  if (hub != nullptr) {
    // A row without a font of its own measures in the element font, not in whatever font
    // was selected last.
    hub->setFont(fontSpec.empty() ? TextView(texts::kElementDefaultFontSpec) : TextView(fontSpec));
    hub->setFontSize(size);
    fontHeight = static_cast<float>(hub->getFontHeight());
  }
  lineHeight = fontHeight * lineHeightFactor(type);
  if (hub != nullptr && (type == kStaffType || isTablatureType(type))) {
    // Without a zoom or a note font to size the heads by, the row's own font decides.
    const float slotted = slottedLineHeight(*hub, appState, size, type);
    if (slotted > 0.0f) lineHeight = slotted;
  }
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
  if (hub == nullptr) return;
  headWidth = static_cast<float>(hub->getTextWidth(texts::kRowHeadMeasureText)) * 1.2f;
  if (isNegativeType(type)) headWidth = std::max(headWidth, clefColumnWidth(*hub, appState, lineHeight));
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
      hub->pushTextFont(part->fontSpec, scale * part->size);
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

Text ItemRecord::toAttributeText(attributes::WrittenForm form) const {
  Text out(texts::kRowOpening);
  attributes::appendAttributes(out, *this, kAttributes, attributes::Reading::kText, form);
  out += texts::kRowClosing;
  return out;
}

void ItemRecord::readElement(const XmlNode& node, TextView version, GraphicsHub* hub) {
  // Each value is applied on its own: a name or a font may hold the item
  // separator, which a joined property text would split.
  const bool membersWithoutKind = CommonUtil::versionLevel(version) <= 13;
  Text eventProperties;
  for (const Attribute& attribute : kAttributes) {
    Text value = attributes::storedValue(node, attribute, version);
    if (membersWithoutKind && attribute.key == TextView(texts::kRowKeyKind)) {
      const Text storedType =
          node.getAttributeDecodedNoDefault(texts::kRowKeyType, texts::kAttributeModePlain, version);
      if (TextHelpers::isInteger(storedType)) {
        const std::optional<std::int32_t> number = numbers::parseInt(storedType);
        if (number && isTypeOneOrThree(*number)) value = numbers::formatInt(kAttachedKind);
      }
    }
    // A text left out was written empty: it must not keep what the row held before (an undo
    // reads a row back over its changed self). The name is kept: a row always has one.
    if (value.empty() && attribute.rule == Rule::kSet && attributes::isText(attribute.field) &&
        attribute.key != TextView(texts::kRowKeyName)) {
      attributes::readMissing(*this, attribute);
      continue;
    }
    if (!applyAttribute(attribute.key, value, eventProperties)) {
      diagnostics::report("row: the stored value of " + toUtf8(attribute.key) + " is not a number");
    }
  }
  applyFont(hub);
}

Text ItemRecord::getAttributeValues(TextView names, std::span<Text> out) const {
  return attributes::valuesByName(*this, kAttributes, names, out);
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
