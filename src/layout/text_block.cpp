#include "layout/text_block.h"

#include <algorithm>
#include <array>

#include "foundation/attribute_text.h"
#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "layout/layout_texts.h"

namespace vexnor {

namespace {

enum class BlockKey {
  Template,
  Name,
  Font,
  Size,
  Alignment,
  Aux,
  RowEnd,
  Spacing,
  Anchor,
  XNudge,
  YNudge,
};

struct KeyEntry {
  const char16_t* key;
  BlockKey field;
};

// Every key the block reads, the two second keys included.
constexpr std::array<KeyEntry, 13> kKeys{{
    {texts::kBlockKeyTemplate, BlockKey::Template},
    {texts::kBlockKeyName, BlockKey::Name},
    {texts::kBlockKeyFont, BlockKey::Font},
    {texts::kBlockKeyFontAlt, BlockKey::Font},
    {texts::kBlockKeySize, BlockKey::Size},
    {texts::kBlockKeySizeAlt, BlockKey::Size},
    {texts::kBlockKeyAlignment, BlockKey::Alignment},
    {texts::kBlockKeyAux, BlockKey::Aux},
    {texts::kBlockKeyRowEnd, BlockKey::RowEnd},
    {texts::kBlockKeySpacing, BlockKey::Spacing},
    {texts::kBlockKeyAnchor, BlockKey::Anchor},
    {texts::kBlockKeyXNudge, BlockKey::XNudge},
    {texts::kBlockKeyYNudge, BlockKey::YNudge},
}};

std::optional<BlockKey> findKey(TextView key) {
  for (const KeyEntry& entry : kKeys) {
    if (key == entry.key) return entry.field;
  }
  return std::nullopt;
}

// A number value without its relative or absolute prefix.
TextView withoutPrefix(TextView value) {
  if (!value.empty() &&
      (value.front() == texts::kRelativePrefix || value.front() == texts::kAbsolutePrefix)) {
    value.remove_prefix(1);
  }
  return value;
}

// Digits with at most one decimal point, at least one digit.
bool isPlainDecimal(TextView text) {
  bool digit = false;
  bool point = false;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') {
      digit = true;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

}  // namespace

TextBlock::TextBlock() : spacingSpec(texts::kInitialSpacingText) { box.reset(); }

void TextBlock::attach(const CommonUtil* state, GraphicsHub* drawingContext) {
  appState = state;
  hub = drawingContext;
}

// ---- Attributes ------------------------------------------------------------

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

bool TextBlock::applyAttribute(TextView key, TextView rawValue) {
  const std::optional<BlockKey> field = findKey(key);
  if (!field) return true;
  const TextView value = rawValue.empty() ? TextView(texts::kBlankText) : rawValue;
  switch (*field) {
    case BlockKey::Template:
      templateText = value;
      applyDefaultSettings();
      return true;
    case BlockKey::Name:
      name = value;
      return true;
    case BlockKey::Font:
      fontSpec = value;
      applyFont();
      return true;
    case BlockKey::Size: {
      const std::optional<float> size = numbers::parseFloat(withoutPrefix(value));
      if (!size) return false;
      fontSize = *size;
      applyFont();
      return true;
    }
    case BlockKey::Alignment:
    case BlockKey::Aux: {
      const std::optional<std::int32_t> number = numbers::parseInt(withoutPrefix(value));
      if (!number) return false;
      (*field == BlockKey::Alignment ? alignment : auxValue) = *number;
      return true;
    }
    case BlockKey::RowEnd:
      if (value == texts::kRowEndToggle) {
        rowEnd = rowEnd == 0 ? 1 : 0;
      } else {
        rowEnd = value == texts::kBlockUnitText ? 1 : 0;
      }
      return true;
    case BlockKey::Spacing:
      spacingSpec = value;
      return true;
    case BlockKey::Anchor: {
      const std::optional<std::int64_t> id = numbers::parseLong(withoutPrefix(value));
      if (!id) return false;
      anchorId = *id;
      return true;
    }
    case BlockKey::XNudge:
      return applyNudge(xNudge, value, true);
    case BlockKey::YNudge:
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

// ---- Text and font ---------------------------------------------------------

void TextBlock::applyDefaultSettings() { applySettings(TextView()); }

void TextBlock::applySettings(TextView valuesText) {
  Text values = appState != nullptr ? appState->settingsText.get() : Text();
  values.append(texts::kPropertyItemSeparator).append(valuesText);
  mainText.clear();
  secondText.clear();
  Text output = expandTemplate(values);
  for (std::size_t i = 0; i < std::size(texts::kSuffixedBlockNames); ++i) {
    if (name == texts::kSuffixedBlockNames[i]) {
      output.append(texts::kBlockNameSuffixes[i]);
      break;
    }
  }
  if (mainText.empty()) {
    mainText = std::move(output);
  } else {
    secondText = std::move(output);
  }
  applyFont();
}

Text TextBlock::expandTemplate(TextView values) {
  // Only blocks anchored to ids of the kind that ends in 1 split at a slash.
  const bool splits =
      numbers::remainder(numbers::remainder(anchorId, std::int64_t{100}), std::int64_t{10}) == 1;
  Text output;
  Text placeholder;
  bool inPlaceholder = false;
  for (char16_t c : templateText) {
    if (c == texts::kBlockSplitSlash && splits) {
      mainText = std::move(output);
      output.clear();
    } else if (c == texts::kPlaceholderMark) {
      if (inPlaceholder && !placeholder.empty()) {
        output.append(lookupValue(values, placeholder).value_or(placeholder));
        inPlaceholder = false;
      } else {
        // Two marks in a row start a new placeholder; they show nothing.
        inPlaceholder = true;
      }
      placeholder.clear();
    } else if (inPlaceholder) {
      placeholder.push_back(c);
    } else {
      output.push_back(c);
    }
  }
  return output;
}

std::optional<Text> TextBlock::lookupValue(TextView values, TextView placeholderName) {
  // A name matches at the start of an item only, so "title" does not read the
  // value of "subtitle".
  std::size_t itemStart = 0;
  while (itemStart <= values.size()) {
    std::size_t itemEnd = values.find(texts::kPropertyItemSeparator, itemStart);
    if (itemEnd == TextView::npos) itemEnd = values.size();
    const TextView item = values.substr(itemStart, itemEnd - itemStart);
    if (item.size() > placeholderName.size() && item.starts_with(placeholderName) &&
        item[placeholderName.size()] == texts::kBlockKeyValueSeparator) {
      return Text(item.substr(placeholderName.size() + 1));
    }
    itemStart = itemEnd + 1;
  }
  return std::nullopt;
}

int TextBlock::symbolSizePercent() const {
  return appState != nullptr ? UnitHelpers::scalePercentOrDefault(*appState) : FileUtil::defaultPercent;
}

void TextBlock::applyFont() {
  const float percent = static_cast<float>(symbolSizePercent());
  const float size = fontSize * percent / 100.0f;
  scale = percent / 100.0f;
  if (hub == nullptr) return;
  selectFont(size);
  const std::vector<Text> lines = TextHelpers::split(mainText, texts::kBlockLineSeparator);
  const Extent extent = layoutLines(lines, lineHeights);
  width = extent.width;
  height = extent.height;
  if (!secondText.empty()) {
    const std::vector<Text> secondLines = TextHelpers::split(secondText, texts::kBlockLineSeparator);
    layoutLines(secondLines, secondLineHeights);
  }
}

void TextBlock::applyScaledFont() {
  float fh = fontHeight;
  if (hub != nullptr) {
    const float size = fontSize * scale;
    selectFont(size);
    fh = fontHeight;
  }
  if (spacingSpec.empty() || spacingSpec.front() == texts::kSpacingPercentMarker) {
    spacingSpec = texts::kFallbackSpacingText;
  }
  const TextView spec(spacingSpec);
  if (spec.find(texts::kSpacingPercentMarker, 1) == TextView::npos) {
    // A plain number of units; one that does not read keeps the spacing.
    spacing = numbers::parseFloat(spec).value_or(spacing);
    return;
  }
  TextView share = spec.substr(0, spec.size() - 1);
  if (!share.empty() && share.front() == texts::kSpacingSign) share.remove_prefix(1);
  if (isPlainDecimal(share)) {
    const float percent = numbers::parseFloat(share).value_or(0.0f);
    spacing = percent / 100.0f * fh;
  } else {
    spacing = fh;
  }
}

// ---- Values ----------------------------------------------------------------

Text TextBlock::fillValues(TextView names, std::span<Text> out) const {
  std::size_t next = 0;
  for (const Text& key : TextHelpers::split(names, texts::kPropertyItemSeparator)) {
    if (next >= out.size()) break;
    const std::optional<BlockKey> field = findKey(key);
    if (!field) continue;
    Text& slot = out[next++];
    switch (*field) {
      case BlockKey::Template:
        slot = templateText;
        break;
      case BlockKey::Name:
        slot = name;
        break;
      case BlockKey::Font:
        slot = fontSpec;
        break;
      case BlockKey::Size:
        slot = numbers::formatFloat(fontSize);
        break;
      case BlockKey::Alignment:
        slot = numbers::formatInt(alignment);
        break;
      case BlockKey::Aux:
        slot = numbers::formatInt(auxValue);
        break;
      case BlockKey::RowEnd:
        slot = numbers::formatInt(rowEnd);
        break;
      case BlockKey::Spacing:
        slot = spacingSpec;
        break;
      case BlockKey::Anchor:
        slot = numbers::formatInt(anchorId);
        break;
      case BlockKey::XNudge:
        slot = numbers::formatFloat(xNudge);
        break;
      case BlockKey::YNudge:
        slot = numbers::formatFloat(yNudge);
        break;
    }
  }
  return out.empty() ? Text() : out.front();
}

Text TextBlock::toAttributeText() const {
  Text element(texts::kBlockOpening);
  const auto appendText = [&element](TextView key, TextView value) {
    element.append(AttributeText::formatAttribute(key, value, texts::kBlockTextMode));
  };
  const auto appendNumber = [&element](TextView key, const Text& value) {
    element.append(AttributeText::formatAttribute(key, value, texts::kBlockNumberMode));
  };
  appendText(texts::kBlockKeyFont, fontSpec);
  appendNumber(texts::kBlockKeySize, numbers::formatFloat(fontSize));
  appendNumber(texts::kBlockKeyAlignment, numbers::formatInt(alignment));
  appendNumber(texts::kBlockKeyAux, numbers::formatInt(auxValue));
  appendNumber(texts::kBlockKeyRowEnd, numbers::formatInt(rowEnd));
  appendText(texts::kBlockKeySpacing, spacingSpec);
  appendText(texts::kBlockKeyTemplate, templateText);
  appendNumber(texts::kBlockKeyAnchor, numbers::formatInt(anchorId));
  appendNumber(texts::kBlockKeyXNudge, numbers::formatFloat(xNudge));
  appendNumber(texts::kBlockKeyYNudge, numbers::formatFloat(yNudge));
  appendText(texts::kBlockKeyName, name);
  element.append(texts::kBlockClosing);
  return element;
}

// ---- Nudges ----------------------------------------------------------------

float TextBlock::unitsFromX(float length) {
  selectFont(fontSize * static_cast<float>(symbolSizePercent()) / 100.0f);
  return unitWidth == 0.0f ? 0.0f : length / unitWidth;
}

float TextBlock::unitsFromY(float length) {
  selectFont(fontSize * static_cast<float>(symbolSizePercent()) / 100.0f);
  return fontHeight == 0.0f ? 0.0f : length / fontHeight;
}

float TextBlock::nudgeWidth() const { return unitWidth * xNudge; }

float TextBlock::nudgeHeight() const { return fontHeight * yNudge; }

void TextBlock::selectFont(float size) {
  if (hub == nullptr) return;
  hub->setFont(fontSpec);
  hub->setFontSize(size);
  unitWidth = static_cast<float>(hub->getTextWidth(texts::kBlockUnitText));
  fontHeight = static_cast<float>(hub->getFontHeight());
}

// ---- Drawing ---------------------------------------------------------------

void TextBlock::drawAt(GraphicsHub& target, float atX, float atY, bool drawFrame) {
  lastX = atX + x + unitWidth * xNudge;
  lastY = atY + y + spacing + fontHeight * yNudge;
  drawContent(target, lastX, lastY, drawFrame);
}

void TextBlock::draw(GraphicsHub& target, bool useGiven, float atX, float atY) {
  if (!useGiven) {
    atX = lastX;
    atY = lastY;
  }
  drawContent(target, atX, atY, true);
}

}  // namespace vexnor
