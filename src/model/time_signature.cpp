#include "model/time_signature.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/attribute_text.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "graphics/graphics_hub.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

constexpr char16_t kFractionSlash = u'/';
constexpr char16_t kWordEnd = u' ';
// The number that makes a time signature take no width.
constexpr int kHiddenNumber = 1;

// A named form stands for its fraction in the arithmetic.
TextView fractionOf(TextView word) {
  if (word == texts::kCommonTimeForm) return texts::kDefaultFraction;
  if (word == texts::kCutTimeForm) return texts::kCutTimeFraction;
  return word;
}

// A fraction has a '/' after its first character.
bool hasFractionSlash(TextView word) {
  const std::size_t slash = word.find(kFractionSlash);
  return slash != TextView::npos && slash > 0;
}

}  // namespace

void TimeSignature::parse(TextView combined) { parseCombined(combined, EmptyFraction::kDefault); }

void TimeSignature::parseStored(TextView combined) { parseCombined(combined, EmptyFraction::kKept); }

void TimeSignature::parseCombined(TextView combined, EmptyFraction empty) {
  width = 0.0f;
  // A text without a number reads as number 0. Every bar reads its text, so the pieces are
  // looked at where they lie rather than split into copies.
  const std::size_t separator = combined.find(texts::kTimeSignatureSeparator);
  const TextView fraction = combined.substr(0, separator);
  TextView numberPiece = u"0";
  if (separator != TextView::npos) {
    const TextView rest = combined.substr(separator + 1);
    numberPiece = rest.substr(0, rest.find(texts::kTimeSignatureSeparator));
  }
  if (const auto value = TextHelpers::integerValue(numberPiece)) number = *value;
  if (empty == EmptyFraction::kKept && fraction.empty()) {
    takeWord(TextView());
  } else {
    parseFraction(fraction);
  }
}

void TimeSignature::parseFraction(TextView fraction) {
  takeWord(fraction.empty() ? TextView(texts::kDefaultFraction)
                            : fraction.substr(0, fraction.find(kWordEnd)));
}

void TimeSignature::takeWord(TextView word) {
  text = Text(word);
  deriveLengths(fractionOf(word));
}

void TimeSignature::deriveLengths(TextView word) {
  if (!hasFractionSlash(word)) {
    measureLength = -1;
    return;
  }
  // The numerator runs to the first '/', the denominator from there to the next one.
  const std::size_t slash = word.find(kFractionSlash);
  const TextView rest = word.substr(slash + 1);
  const auto numerator = TextHelpers::integerValue(word.substr(0, slash));
  const auto denominator = TextHelpers::integerValue(rest.substr(0, rest.find(kFractionSlash)));
  if (!numerator || !denominator) return;
  measureLength = AttributeText::measureLength(*numerator, *denominator);
  unitLength = numbers::divide(512, *denominator);
}

void TimeSignature::measure(GraphicsHub& hub, TextView fontSpec, float fontSize, Figures figures) {
  // Pushed, so a caller can pop back to its own font; left selected for the bar's drawing.
  hub.pushFont(fontSpec, fontSize);
  if (!hasFractionSlash(text)) {
    width = static_cast<float>(hub.getTextWidth(figureText(text, figures)));
    measureLength = -1;
  } else {
    const std::vector<Text> pieces = TextHelpers::split(text, kFractionSlash);
    const int numeratorWidth = hub.getTextWidth(figureText(pieces[0], figures));
    const int denominatorWidth = pieces.size() < 2 ? 0 : hub.getTextWidth(figureText(pieces[1], figures));
    width = std::max({width, static_cast<float>(numeratorWidth), static_cast<float>(denominatorWidth)});
    deriveLengths(text);
  }
  if (number == kHiddenNumber) width = 0.0f;
}

Text TimeSignature::figureText(TextView text, Figures figures) {
  Text out(text);
  if (figures != Figures::kEngraved) return out;
  for (char16_t& c : out) {
    if (c >= u'0' && c <= u'9') c = static_cast<char16_t>(texts::kEngravedDigitZero + (c - u'0'));
  }
  return out;
}

Text TimeSignature::numberText() const { return numbers::formatInt(number); }

Text TimeSignature::combinedText() const { return text + texts::kTimeSignatureSeparator + numberText(); }

float TimeSignature::fractionValue(TextView fraction) {
  const TextView word = fractionOf(fraction);
  if (!hasFractionSlash(word)) return 0.0f;
  const std::vector<Text> pieces = TextHelpers::split(word, kFractionSlash);
  const auto numerator = TextHelpers::integerValue(pieces[0]);
  const float value = numerator ? static_cast<float>(*numerator) : 0.0f;
  if (pieces.size() < 2) return value;
  const auto denominator = TextHelpers::integerValue(pieces[1]);
  return denominator ? value / static_cast<float>(*denominator) : value;
}

}  // namespace vexnor
