// A row's running text (lyrics and other syllables) spread over a cell's
// events one token each, the count of tokens a text holds, and the cell's
// event texts joined back into one text.
#include <algorithm>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "model/element_record.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

constexpr char16_t kSpace = u' ';
constexpr char16_t kBlankMark = u'/';
constexpr char16_t kGroupOpen = u'[';
constexpr char16_t kGroupClose = u']';
// From here on a character is wide: it makes a token of its own.
constexpr char16_t kFirstWide = u'\u4E00';

bool holds(TextView set, char16_t c) { return set.find(c) != TextView::npos; }

bool startsPair(TextView text, std::size_t at) {
  return at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF && text[at + 1] >= 0xDC00 &&
         text[at + 1] <= 0xDFFF;
}

// Reads tokens off a work text that ends with a space. The position stays on
// the last character a token used (the space that ended a word, the closing
// bracket), so that the caller moves one on.
class TokenReader {
 public:
  // leading: characters that join a word even when wide; extra: characters
  // that make a token of their own.
  TokenReader(TextView work, TextView leading, TextView extra)
      : work_(work), leading_(leading), extra_(extra) {}

  bool atEnd() const { return at_ >= work_.size(); }
  std::size_t position() const { return at_; }
  void advance() { ++at_; }

  Text read() {
    const char16_t c = work_[at_];
    if (c == kSpace) return Text();
    if (c == kBlankMark) return Text(texts::kBlankText);
    if (c == kGroupOpen) {
      const std::size_t close = work_.find(kGroupClose, at_ + 1);
      // Without a closing bracket the group runs to the end of the typed text.
      const std::size_t end = close == TextView::npos ? work_.size() - 1 : close;
      Text group(work_.substr(at_ + 1, end - at_ - 1));
      at_ = close == TextView::npos ? work_.size() : close;
      return group;
    }
    if (!holds(leading_, c) && (c >= kFirstWide || holds(extra_, c))) {
      // A surrogate pair is one character: never cut in two.
      if (startsPair(work_, at_)) {
        ++at_;
        return Text(work_.substr(at_ - 1, 2));
      }
      return Text(1, c);
    }
    return readWord();
  }

  // The trailing punctuation right after the token joins it.
  void takeTrailing(TextView trailing, Text& token) {
    while (at_ + 1 < work_.size() && holds(trailing, work_[at_ + 1])) token += work_[++at_];
  }

 private:
  Text readWord() {
    const std::size_t start = at_;
    for (std::size_t j = at_; j < work_.size(); ++j) {
      const char16_t ch = work_[j];
      if (ch == kSpace) {
        at_ = j;
        return Text(work_.substr(start, j - start));
      }
      const bool endsWord =
          ch == kBlankMark || ch == kGroupOpen || (ch >= kFirstWide && !holds(leading_, ch));
      if (endsWord && j > start) {
        // Read again as the next token.
        at_ = j - 1;
        return Text(work_.substr(start, j - start));
      }
    }
    at_ = work_.size();
    return Text(work_.substr(start));
  }

  TextView work_;
  TextView leading_;
  TextView extra_;
  std::size_t at_ = 0;
};

TextView extraSet(bool tokenizerFlag) {
  return tokenizerFlag ? TextView() : TextView(texts::kExtraSingleCharacters);
}

void setMainText(LayoutNode& node, TextView text) {
  const int main = node.findMainPart();
  if (ElementPainter* part = node.getPart(main); part != nullptr && part->kind == LayoutNode::kMainKind) {
    part->nameText = Text(text);
  }
}

}  // namespace

Text ElementRecord::assignTokens(TextView text, int start, bool tokenizerFlag) {
  const int count = static_cast<int>(events.size());
  int next = std::max(start, 0);
  // A start index from outside past the events asks for nothing.
  if (count > 0 && next >= count) return Text(text);

  const Text work = Text(text) + kSpace;
  const TextView leading =
      model != nullptr ? TextView(model->leadingPunctuation) : texts::kLeadingPunctuation;
  const TextView trailing =
      model != nullptr ? TextView(model->trailingPunctuation) : texts::kTrailingPunctuation;
  TokenReader reader(work, leading, extraSet(tokenizerFlag));
  while (!reader.atEnd()) {
    Text token = reader.read();
    if (next >= count) {
      // A cell without events still takes one token.
      reader.advance();
      break;
    }
    if (!token.empty()) {
      reader.takeTrailing(trailing, token);
      int target = next;
      while (target < count && events[static_cast<std::size_t>(target)]->zeroDuration != 0) ++target;
      if (target >= count) target = count - 1;
      setMainText(*events[static_cast<std::size_t>(target)], token);
      next = target + 1;
    }
    reader.advance();
    if (next >= count) break;
  }
  for (int i = next; i < count; ++i) setMainText(*events[static_cast<std::size_t>(i)], texts::kBlankText);
  return Text(TextView(work).substr(std::min(reader.position(), work.size())));
}

int ElementRecord::countTokens(TextView text, const CommonUtil& state) {
  const Text work = Text(text) + kSpace;
  TokenReader reader(work, TextView(), TextView());
  int tokens = 0;
  while (!reader.atEnd()) {
    Text token = reader.read();
    if (!token.empty()) {
      reader.takeTrailing(state.trailingPunctuation, token);
      ++tokens;
    }
    reader.advance();
  }
  return tokens;
}

Text ElementRecord::cellText(bool tokenizerFlag, int start) const {
  Text out;
  appendCellText(out, tokenizerFlag, start);
  return out;
}

void ElementRecord::appendCellText(Text& out, bool tokenizerFlag, int start) const {
  const TextView trailing =
      model != nullptr ? TextView(model->trailingPunctuation) : texts::kTrailingPunctuation;
  const auto shown = [this](int i) -> const ElementPainter* {
    const LayoutNode& node = *events[static_cast<std::size_t>(i)];
    return node.zeroDuration == 0 ? node.mainPart : nullptr;
  };
  const int first = std::max(start, 0);
  int last = eventCount() - 1;
  while (last >= first && shown(last) == nullptr) --last;
  // Every word but the last keeps a space after it, so that two words never
  // run together into one token.
  for (int i = first; i <= last; ++i) {
    if (const ElementPainter* part = shown(i)) {
      out += TextHelpers::markupToken(part->nameText, extraSet(tokenizerFlag), trailing, i == last);
    }
  }
}

}  // namespace vexnor
