// Settings items: key=value items that set single fields of the document's
// settings line, from the dispatcher's thread.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/status_overlay.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"
#include "model/document_settings.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

struct SettingsField {
  int position;
  int DocumentSettings::*field;
  // The toggle word flips the field between 0 and 1.
  bool toggles;
  // The bars measure with the field: every bar is laid out again.
  bool relayout;
};

constexpr std::array<SettingsField, 17> kSettingsFields{{
    {0, &DocumentSettings::value0, false, false},
    {2, &DocumentSettings::value2, true, false},
    {6, &DocumentSettings::value6, false, false},
    {8, &DocumentSettings::value8, false, false},
    {9, &DocumentSettings::layoutPercent, false, false},
    {10, &DocumentSettings::pagePercent, false, false},
    {11, &DocumentSettings::value11, false, false},
    {12, &DocumentSettings::spacingValue, false, true},
    {13, &DocumentSettings::value13, false, false},
    {14, &DocumentSettings::value14, false, true},
    {15, &DocumentSettings::value15, false, false},
    {20, &DocumentSettings::value20, false, false},
    {21, &DocumentSettings::layoutMode21, false, false},
    {22, &DocumentSettings::value22, true, false},
    {23, &DocumentSettings::value23, true, false},
    {26, &DocumentSettings::value26, true, false},
    {28, &DocumentSettings::value28, false, false},
}};

const SettingsField* findField(TextView key) {
  if (!key.starts_with(texts::kSettingsPositionPrefix)) return nullptr;
  for (const SettingsField& field : kSettingsFields) {
    // Matched whole: "settings-02" names no setting.
    if (key == texts::kSettingsPositionPrefix + numbers::formatInt(field.position)) return &field;
  }
  return nullptr;
}

// A value holding a separator of the list or of the settings line would
// split into entries or fields of its own.
bool splitsTheList(TextView value) {
  return value.find(texts::kListEntrySeparator) != TextView::npos ||
         value.find(texts::kListKeySeparator) != TextView::npos ||
         value.find(texts::kSettingsFieldSeparator) != TextView::npos;
}

}  // namespace

void ScoreEngine::applySettingsItems(TextView items) {
  bool refused = false;
  {
    const ModelLock::Hold hold = modelLock_.hold();
    doc_.selection.clear();
    bool relayout = false;
    for (const Text& item : TextHelpers::split(items, texts::kPropertyItemSeparator)) {
      if (item == texts::kFillerText) continue;
      const std::size_t at = item.find(texts::kSettingsKeySeparator);
      if (at == Text::npos || at + 1 >= item.size()) continue;
      const TextView key = TextView(item).substr(0, at);
      const TextView value = TextView(item).substr(at + 1);
      if (key == texts::kSettingsAreaValueKey) {
        if (splitsTheList(value)) {
          refused = true;
          continue;
        }
        // The paper size as the layout reads the list by: a size of
        // fractional millimetres keeps its fraction.
        const Text areaKey = numbers::formatFloat(doc_.renderer.paperWidthMm) + texts::kPaperKeySeparator +
                             numbers::formatFloat(doc_.renderer.paperHeightMm);
        doc_.settings.paramList = TextHelpers::setListParam(doc_.settings.paramList, areaKey, value);
        continue;
      }
      const SettingsField* field = findField(key);
      if (field == nullptr) continue;
      int& target = doc_.settings.*(field->field);
      if (field->toggles && value == texts::kSettingsToggleWord) {
        target = static_cast<int>(numbers::remainder(std::int64_t{target} + 1, std::int64_t{2}));
      } else if (const std::optional<int> number = TextHelpers::integerValue(value)) {
        target = *number;
      } else {
        continue;
      }
      relayout = relayout || field->relayout;
    }
    if (relayout) relayoutAllBars();
    clearPageLines();
    markChanged();
  }
  // The overlay pauses after a post: never under the model lock.
  if (refused && links_.overlay != nullptr) {
    links_.overlay->postText(texts::kAreaValueRefusedText, texts::kAreaValueRefusedItem);
  }
}

}  // namespace vexnor
