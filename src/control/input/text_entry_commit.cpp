#include "control/input/text_entry_commit.h"

#include "control/input/input_texts.h"
#include "engine/selector_words.h"
#include "foundation/foundation_texts.h"
#include "foundation/text_codec.h"

namespace vexnor {
namespace {

namespace words = selector_words;

constexpr int kRowScope = 1;
constexpr int kWholeScoreScope = 3;

// The text goes marked when it holds a separator: a typed ';' stays part of the text instead
// of starting a property of its own.
TextEntryCommit closingInput(TextView selector, TextView trimmed) {
  return {TextEntryCommit::Action::kInput, true, Text(selector),
          texts::kEntryTextPrefix + TextCodec::encodeIfSpecial(trimmed, texts::kCharsetUtf8)};
}

}  // namespace

TextEntryCommit TextEntryCommit::decide(TextView description, int scope, int keyCode, TextView text) {
  const bool enter = keyCode == kEnterKey;
  if (words::has(description, texts::kEntryKindBlock)) {
    return enter ? closingInput(texts::kEntryKindBlock, trimLineEnd(text, false)) : TextEntryCommit{};
  }
  if (words::has(description, texts::kEntryKindSpan)) {
    return enter ? closingInput(texts::kEntryKindSpan, trimLineEnd(text, true)) : TextEntryCommit{};
  }
  if (words::has(description, texts::kEntryKindEvent)) {
    if (scope == kRowScope || scope == kWholeScoreScope) {
      // Typed on into the row: the entry stays open for what comes next.
      return {Action::kTypedText, false, Text(), Text(text)};
    }
    return enter ? closingInput(texts::kEntryEventSelector, trimLineEnd(text, true)) : TextEntryCommit{};
  }
  if (words::has(description, texts::kEntryKindBar)) {
    return closingInput(texts::kEntryKindBar, trimLineEnd(text, true));
  }
  return {};
}

Text TextEntryCommit::trimLineEnd(TextView text, bool alsoSpaces) {
  std::size_t end = text.size();
  while (end > 0) {
    const char16_t c = text[end - 1];
    if (c != u'\r' && c != u'\n' && !(alsoSpaces && c == u' ')) break;
    --end;
  }
  return Text(text.substr(0, end));
}

}  // namespace vexnor
