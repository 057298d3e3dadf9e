// Typed or pasted text becomes one property edit of the selected row's text.
#include <array>

#include "engine/engine_texts.h"
#include "engine/engine_window.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "model/element_record.h"

namespace vexnor {
namespace {

constexpr char16_t kSpace = u' ';
// From here on a UTF-16 unit counts as wide (CJK); each unit by itself.
constexpr char16_t kFirstWide = u'\u4E00';

// Line breaks go; a space after a kept space or wide character goes.
Text filterTyped(TextView text) {
  Text kept;
  bool afterSpaceOrWide = false;
  for (const char16_t c : text) {
    if (c == u'\r' || c == u'\n') continue;
    if (c == kSpace && afterSpaceOrWide) continue;
    kept += c;
    afterSpaceOrWide = c == kSpace || c >= kFirstWide;
  }
  return kept;
}

}  // namespace

void ScoreEngine::postTypedText(TextView text) {
  if (text.empty() || text == texts::kEmptyEntryMarker) text = texts::kBlankEntryText;
  const bool punctuation = appState_.trailingPunctuation.find(text.front()) != Text::npos;
  const int side = links_.window != nullptr ? links_.window->cursorSide() : 0;
  Text rowText;
  int tokens = 0;
  {
    const ModelLock::Hold hold = modelLock_.hold();
    rowText = filterTyped(text) + kSpace;
    tokens = ElementRecord::countTokens(rowText, appState_);
    if (punctuation) {
      std::array<Text, 2> leading;
      rowText = visitSelection(texts::kLeadingTextKind, texts::kLeadingTextNames, leading) + rowText;
      --tokens;
    }
    if (side != 2 || punctuation) {
      rowText += collectRowTextAt(1, 1, nullptr);
    } else {
      const PositionRecord* first = doc_.selection.get(0);
      if (first != nullptr && first->eventIndex >= 0) {
        advanceSelection(1);
        --tokens;
      }
      rowText += collectRowTextAt(0, 1, nullptr);
    }
  }
  postMessage(kPropertyCode, texts::kRowTextPropertyName,
              texts::kRowTextPrefix + rowText + texts::kPropertyFieldSeparator + numbers::formatInt(tokens));
  postCode(kRelayoutCode);
}

}  // namespace vexnor
