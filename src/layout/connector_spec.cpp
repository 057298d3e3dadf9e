#include "layout/connector_spec.h"

#include <array>
#include <utility>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/layout_texts.h"
#include "model/xml_node.h"

namespace vexnor {

namespace {

struct KindLabel {
  const char16_t* label;
  int kind;
  // The label opens every key that begins with it.
  bool isPrefix = false;
};

// First match wins, so each opening label comes before its closing one.
constexpr std::array<KindLabel, 22> kKindLabels = {{
    {texts::kBraceOpenLabel, 2},     {texts::kBraceCloseLabel, -2},
    {texts::kLeftBraceOpenLabel, 3}, {texts::kLeftBraceCloseLabel, -3},
    {texts::kArcOpenLabel, 4},       {texts::kArcOpenLabelAlt, 4},
    {texts::kArcCloseLabel, -4},     {texts::kArcCloseLabelAlt, -4},
    {texts::kBracketOpenLabel, 5},   {texts::kBracketCloseLabel, -5},
    {texts::kSquareOpenLabel, 6},    {texts::kSquareCloseLabel, -6},
    {texts::kWaveOpenLabel, 7},      {texts::kWaveCloseLabel, -7},
    {texts::kTrillOpenLabel, 8},     {texts::kTrillCloseLabel, -8},
    {texts::kDashOpenLabel, 9},      {texts::kDashCloseLabel, -9},
    {texts::kColumnOpenLabel, 10},   {texts::kColumnOpenPrefix, 10, true},
    {texts::kColumnCloseLabel, -10}, {texts::kColumnCloseLabelAlt, -10},
}};

Text kindKey(TextView fontSpec, TextView label) {
  Text key(fontSpec);
  key += texts::kConnectorKindJoiner;
  key += label;
  return key;
}

template <typename Number, typename Parse>
void readNumber(const XmlNode& node, TextView name, TextView version, Number& field, Parse parse) {
  if (auto value = parse(node.getAttributeDecodedNoDefault(name, texts::kAttributeModePlain, version))) {
    field = *value;
  }
}

}  // namespace

ConnectorSpec::ConnectorSpec(const CommonUtil* state)
    : fontSpec(texts::kElementDefaultFontSpec), appState(state) {}

void ConnectorSpec::parseKind() {
  const Text key = kindKey(fontSpec, text);
  for (const KindLabel& entry : kKindLabels) {
    const Text entryKey = kindKey(texts::kElementDefaultFontSpec, entry.label);
    if (entry.isPrefix ? key.starts_with(entryKey) : key == entryKey) {
      kind = entry.kind;
      return;
    }
  }
  kind = kLabelKind;
}

Text ConnectorSpec::toAttributeText(int listNumber) const {
  using numbers::formatFloat;
  using numbers::formatInt;
  const TextView plain = texts::kAttributeModePlain;
  const TextView encoded = texts::kAttributeModeEncoded;
  Text out(texts::kConnectorOpening);
  out += CommonUtil::formatAttribute(texts::kKeyKind, formatInt(listNumber), plain);
  out += CommonUtil::formatAttribute(texts::kKeyLevel, formatInt(level), plain);
  out += CommonUtil::formatAttribute(texts::kKeyText, text, encoded);
  out += CommonUtil::formatAttribute(texts::kKeyFont, fontSpec, encoded);
  out += CommonUtil::formatAttribute(texts::kKeySize, formatFloat(size), plain);
  out += CommonUtil::formatAttribute(texts::kKeyLink, formatInt(lineCount), plain);
  out += CommonUtil::formatAttribute(texts::kKeyAccidental, formatInt(accidental), plain);
  out += CommonUtil::formatAttribute(texts::kKeyWidth, formatFloat(offsetX), plain);
  out += CommonUtil::formatAttribute(texts::kKeyHeight, formatFloat(offsetY), plain);
  out += CommonUtil::formatAttribute(texts::kKeyStyle, formatInt(style), plain);
  out += texts::kConnectorClosing;
  return out;
}

void ConnectorSpec::readAttributes(const XmlNode& node, TextView version) {
  const TextView encoded = texts::kAttributeModeEncoded;
  text = node.getAttributeDecodedNoDefault(texts::kKeyText, encoded, version);
  // An item without a font keeps the default one.
  if (Text font = node.getAttributeDecodedNoDefault(texts::kKeyFont, encoded, version); !font.empty()) {
    fontSpec = std::move(font);
  }
  readNumber(node, texts::kKeyLevel, version, level, numbers::parseInt);
  readNumber(node, texts::kKeySize, version, size, numbers::parseFloat);
  readNumber(node, texts::kKeyLink, version, lineCount, numbers::parseInt);
  readNumber(node, texts::kKeyAccidental, version, accidental, numbers::parseInt);
  readNumber(node, texts::kKeyWidth, version, offsetX, numbers::parseFloat);
  readNumber(node, texts::kKeyHeight, version, offsetY, numbers::parseFloat);
  readNumber(node, texts::kKeyStyle, version, style, numbers::parseInt);
}

}  // namespace vexnor
