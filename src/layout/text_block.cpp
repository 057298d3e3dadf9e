/*
 * Turns a block's template into its shown text, measures it and works out where it is drawn.
 * Applying settings expands the template, then goes on to applyFont, which stores the scale and
 * fills the line heights, width and height. applyScaledFont reuses that stored scale to work out
 * spacing, so the symbol size percent counts there only after applyFont has run. Both refresh
 * unitWidth and fontHeight through selectFont when there is a hub, and the nudges and drawAt read
 * those two fields. drawAt also leaves its position in lastX and lastY for a later draw.
 */
#include "layout/text_block.h"

#include <algorithm>

#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "layout/layout_texts.h"

namespace vexnor {

namespace {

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
      // A sign, an exponent or a second point ends up here, so "12.5" and ".5" pass while "-3" and
      // "1.2.3" do not.
      return false;
    }
  }
  return digit;
}

}  // namespace

// Only the spacing text is set here; the number in spacing keeps its default until applyScaledFont
// reads the text.
TextBlock::TextBlock() : spacingSpec(texts::kInitialSpacingText) { box.reset(); }

// Both pointers are kept without ownership and must outlive their use by the block. Nothing is
// measured here, so sizes stay as they were until a font is applied.
void TextBlock::attach(const CommonUtil* state, GraphicsHub* drawingContext) {
  appState = state;
  hub = drawingContext;
}

// ---- Text and font ---------------------------------------------------------

void TextBlock::applyDefaultSettings() { applySettings(TextView()); }

void TextBlock::applySettings(TextView valuesText) {
  Text values = appState != nullptr ? appState->settingsText.get() : Text();
  // The settings items come first and lookupValue stops at the first match, so a name present in
  // both takes the application state's value.
  values.append(texts::kPropertyItemSeparator).append(valuesText);
  // Both texts must be empty before the expansion, because a filled mainText afterwards is the
  // sign that the template was split.
  mainText.clear();
  secondText.clear();
  Text output = expandTemplate(values);
  for (std::size_t i = 0; i < std::size(texts::kSuffixedBlockNames); ++i) {
    if (name == texts::kSuffixedBlockNames[i]) {
      output.append(texts::kBlockNameSuffixes[i]);
      break;
    }
  }
  // After a split, output holds only what followed the slash. Without one, or with nothing before
  // the slash, it becomes the main text.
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
  int placeholders = 0;
  int filled = 0;
  for (char16_t c : templateText) {
    if (c == texts::kBlockSplitSlash && splits) {
      mainText = std::move(output);
      output.clear();
    } else if (c == texts::kPlaceholderMark) {
      if (inPlaceholder && !placeholder.empty()) {
        const std::optional<Text> value = lookupValue(values, placeholder);
        ++placeholders;
        // An empty value fills nothing: the block would show only what surrounds it.
        if (value && !value->empty()) ++filled;
        // A name that was not found is shown bare, while a value that was found empty adds
        // nothing.
        output.append(value.value_or(placeholder));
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
  onlyUnfilledPlaceholders = placeholders > 0 && filled == 0;
  return output;
}

std::optional<Text> TextBlock::lookupValue(TextView values, TextView placeholderName) {
  // A name matches at the start of an item only, so "title" does not read the
  // value of "subtitle".
  std::size_t itemStart = 0;
  // For "title" and the item "title=Waltz", the character after the name is the separator and the
  // result is "Waltz". The last item moves itemStart past the size, which ends the loop.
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
  // Must be set before the lines are laid out, since layoutLines selects its font through this
  // scale.
  scale = percent / 100.0f;
  if (hub == nullptr) return;
  selectFont(size);
  const std::vector<Text> lines = TextHelpers::split(mainText, texts::kBlockLineSeparator);
  const Extent extent = layoutLines(lines, lineHeights);
  width = extent.width;
  height = extent.height;
  // The second text gets line heights only; width and height describe the main text alone.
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
  // The search starts at 1 because a leading marker was already replaced above. A hit therefore
  // means at least two characters, so dropping the last one is in range.
  if (spec.find(texts::kSpacingPercentMarker, 1) == TextView::npos) {
    // A plain number of units; one that does not read keeps the spacing.
    spacing = numbers::parseFloat(spec).value_or(spacing);
    return;
  }
  TextView share = spec.substr(0, spec.size() - 1);
  if (!share.empty() && share.front() == texts::kSpacingSign) share.remove_prefix(1);
  if (isPlainDecimal(share)) {
    const float percent = numbers::parseFloat(share).value_or(0.0f);
    // A share of 150 with a font height of 20 gives a spacing of 30. A share that is no plain
    // decimal falls to one full font height instead.
    spacing = percent / 100.0f * fh;
  } else {
    spacing = fh;
  }
}

// ---- Nudges ----------------------------------------------------------------

float TextBlock::unitsFromX(float length) {
  // Works from the current percent and not from the stored scale, and overwrites unitWidth and
  // fontHeight on the way. A length of 30 at a unit width of 12 gives 2.5 units.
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
  // Without a hub the unit width and font height keep their former values.
  if (hub == nullptr) return;
  hub->setTextFont(fontSpec);
  hub->setFontSize(size);
  unitWidth = static_cast<float>(hub->getTextWidth(texts::kBlockUnitText));
  fontHeight = static_cast<float>(hub->getFontHeight());
}

// ---- Drawing ---------------------------------------------------------------

void TextBlock::drawAt(GraphicsHub& target, float atX, float atY, bool drawFrame) {
  // The nudge is stored in units, so the same value moves the block further in a larger font.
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
