/*
 * Works out an item's connector kind by comparing its font spec and label, joined into one key,
 * with a fixed table. measureItems calls parseKind for each item; the sign then steers
 * ConnectorPairing, and the magnitude the shape drawConnector picks.
 */
#include "layout/connector_spec.h"

#include <array>

#include "layout/layout_texts.h"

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

}  // namespace

ConnectorSpec::ConnectorSpec(const CommonUtil* state)
    : fontSpec(texts::kElementDefaultFontSpec), appState(state) {}

void ConnectorSpec::parseKind() {
  const Text key = kindKey(fontSpec, text);
  // Table labels are keyed with the default font, so the same label in another font stays a plain
  // label. A prefix entry accepts longer labels, but the font still has to match in full.
  for (const KindLabel& entry : kKindLabels) {
    const Text entryKey = kindKey(texts::kElementDefaultFontSpec, entry.label);
    if (entry.isPrefix ? key.starts_with(entryKey) : key == entryKey) {
      kind = entry.kind;
      return;
    }
  }
  // Set on every miss, so an item whose font or text has changed does not keep an earlier kind.
  kind = kLabelKind;
}

}  // namespace vexnor
