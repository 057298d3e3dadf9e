#include "model/xml_node.h"

#include <algorithm>
#include <array>
#include <functional>

#include "foundation/attribute_text.h"
#include "foundation/foundation_texts.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"
#include "foundation/unit_search.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

constexpr char16_t kWhitespace[] = u" \t\r\n";
constexpr char16_t kDoubleQuote = u'"';
constexpr char16_t kApostrophe = u'\'';
constexpr char16_t kEquals = u'=';
constexpr char16_t kSlash = u'/';
constexpr char16_t kTagEnd = u'>';

// Called for every character of every start tag read.
bool isWhitespace(char16_t c) { return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r'; }

// Every character that can end a name or an unquoted value (blanks, '=', '/', '>') lies at or
// below '>': the letters of names are passed over with one comparison.
constexpr char16_t kHighestDelimiter = u'>';

// Whether the piece stands in the text at `at`, which leaves room for it. Tags are a few
// characters long, compared at every '<' the searches meet.
bool piecesEqual(const char16_t* at, TextView piece) {
  for (const char16_t c : piece) {
    if (*at++ != c) return false;
  }
  return true;
}

// A start tag runs to its first '>', so it holds the empty-element mark only at its end.
bool isEmptyElementTag(TextView startTag) { return startTag.ends_with(texts::kXmlEmptyElementMark); }

// Whether an attribute name or an unquoted value ends at i: blank, '>' or the
// empty-element mark.
bool endsToken(TextView tag, std::size_t i) {
  const char16_t c = tag[i];
  return isWhitespace(c) || c == kTagEnd || (c == kSlash && i + 1 < tag.size() && tag[i + 1] == kTagEnd);
}

// The start tag without its closing '>' or empty-element mark.
std::size_t innerEnd(TextView tag) {
  if (tag.ends_with(texts::kXmlEmptyElementMark)) return tag.size() - 2;
  if (tag.ends_with(texts::kXmlTagClose)) return tag.size() - 1;
  return tag.size();
}

}  // namespace

void XmlNode::addAttribute(const RawAttribute& attribute) {
  if (attributeCount_ < kInlineAttributes) {
    inlineAttributes_[attributeCount_++] = attribute;
    return;
  }
  if (moreAttributes_.empty())
    moreAttributes_.assign(inlineAttributes_.begin(), inlineAttributes_.begin() + kInlineAttributes);
  moreAttributes_.push_back(attribute);
  ++attributeCount_;
}

std::span<const XmlNode::RawAttribute> XmlNode::attributes() const {
  if (attributeCount_ <= kInlineAttributes) return {inlineAttributes_.data(), attributeCount_};
  return moreAttributes_;
}

// The attributes of the start tag in order, walked once so that text inside
// another value is never taken for a name. A value without closing quote runs
// to the end of the tag.
void XmlNode::indexAttributes() {
  const TextView tag = startTag_;
  const char16_t* const base = tag.data();
  const std::size_t end = innerEnd(tag);
  // Whether c at i ends a name: blank, '>', the empty-element mark, or '=' when it is one.
  const auto endsName = [&](std::size_t i, bool atEquals) {
    const char16_t c = base[i];
    return c <= kHighestDelimiter && ((atEquals && c == kEquals) || endsToken(tag, i));
  };
  std::size_t i = tag.starts_with(texts::kXmlTagOpen) ? 1 : 0;
  while (i < end && !endsName(i, false)) ++i;  // the element's own name
  while (i < end) {
    if (isWhitespace(base[i])) {
      ++i;
      continue;
    }
    const std::size_t nameStart = i;
    while (i < end && !endsName(i, true)) ++i;
    const std::size_t nameSize = i - nameStart;
    std::size_t valueStart = i;
    std::size_t valueSize = 0;
    if (i < end && base[i] == kEquals) {
      ++i;
      if (i < end && (base[i] == kDoubleQuote || base[i] == kApostrophe)) {
        const char16_t quote = base[i];
        valueStart = i + 1;
        const char16_t* close = base + valueStart;
        while (close < base + end && *close != quote) ++close;
        valueSize = static_cast<std::size_t>(close - base) - valueStart;
        i = valueStart + valueSize + 1;
      } else {
        valueStart = i;
        while (i < end && !endsToken(tag, i)) ++i;
        valueSize = i - valueStart;
      }
    } else if (nameSize == 0) {
      ++i;  // a stray character where a name should start
      continue;
    }
    addAttribute({nameStart, nameSize, valueStart, valueSize});
  }
}

namespace {

// Where "<tag" (opening then tag) starts at or after from; npos when nowhere.
// Found without building the joined text, as every element read searches.
std::size_t findJoined(TextView text, TextView opening, TextView tag, std::size_t from) {
  const std::size_t size = opening.size() + tag.size();
  for (std::size_t at = findUnit(text, opening.front(), from); at != TextView::npos;
       at = findUnit(text, opening.front(), at + 1)) {
    if (text.size() - at < size) return TextView::npos;
    if (piecesEqual(text.data() + at, opening) && piecesEqual(text.data() + at + opening.size(), tag))
      return at;
  }
  return TextView::npos;
}

// The first "<tag" at or after from that is followed by a blank, '>' or the
// empty-element mark, so that a longer tag name is not taken for this one.
std::size_t findStartTag(TextView text, TextView tag, std::size_t from) {
  const TextView opening = texts::kXmlTagOpen;
  for (std::size_t at = findJoined(text, opening, tag, from); at != TextView::npos;
       at = findJoined(text, opening, tag, at + 1)) {
    const std::size_t next = at + opening.size() + tag.size();
    if (next < text.size() && endsToken(text, next)) return at;
  }
  return TextView::npos;
}

std::size_t endTagSize(TextView tag) {
  return TextView(texts::kXmlEndTagOpen).size() + tag.size() + TextView(texts::kXmlTagClose).size();
}

// Where "</tag>" starts at or after from; npos when nowhere. Each level of nesting searches
// its content for its children's end tags, most of which lie a few characters on: one that
// follows at once is compared there, others by the '<' the C library's byte search finds,
// looking at the character after it before the tag.
std::size_t findEndTagStart(TextView text, TextView tag, std::size_t from) {
  const TextView opening = texts::kXmlEndTagOpen;
  const TextView close = texts::kXmlTagClose;
  const std::size_t length = endTagSize(tag);
  const auto endTagAt = [&](std::size_t at) {
    const char16_t* p = text.data() + at;
    return p[1] == opening[1] && piecesEqual(p, opening) && piecesEqual(p + opening.size(), tag) &&
           piecesEqual(p + opening.size() + tag.size(), close);
  };
  for (std::size_t at =
           from < text.size() && text[from] == opening.front() ? from : findUnit(text, opening.front(), from);
       at != TextView::npos; at = findUnit(text, opening.front(), at + 1)) {
    if (text.size() - at < length) return TextView::npos;
    if (endTagAt(at)) return at;
  }
  return TextView::npos;
}

Text decodeByLevel(TextView value, int level) {
  if (level >= 16) return TextCodec::decodeUrlSafe(value, texts::kOutputCharset);
  if (level >= 13) return TextCodec::decodeUrlSafe(value, texts::kDefaultCharset);
  if (level >= 11) return TextCodec::decodePadSubstituted(value);
  return TextHelpers::decodeRequestValue(value, texts::kDefaultCharset);
}

// A document repeats a few encoded values (font names, note digits) thousands of times: the
// latest decodings of short values are kept, per thread. Only the URL-safe levels are kept;
// they report nothing, so a value decoded from here says all that decoding it again would.
class RecentDecodings {
 public:
  // The decoded value, which holds until the next decoding on this thread.
  const Text& decode(TextView value, int level) {
    if (level < kFirstKeptLevel || value.size() > kLongestKept) {
      uncached_ = decodeByLevel(value, level);
      return uncached_;
    }
    Slot& slot = slots_[(std::hash<TextView>{}(value) ^ static_cast<std::size_t>(level)) % kSlots];
    if (!slot.used || slot.level != level || slot.value != value) {
      slot.decoded = decodeByLevel(value, level);
      slot.value = value;
      slot.level = level;
      slot.used = true;
    }
    return slot.decoded;
  }

 private:
  static constexpr int kFirstKeptLevel = 13;
  static constexpr std::size_t kLongestKept = 64;
  static constexpr std::size_t kSlots = 64;
  struct Slot {
    bool used = false;
    int level = 0;
    Text value;
    Text decoded;
  };
  std::array<Slot, kSlots> slots_;
  Text uncached_;
};

const Text& decodeRecent(TextView value, int level) {
  thread_local RecentDecodings recent;
  return recent.decode(value, level);
}

// The level of the latest version asked for, per thread: a document's every encoded value is
// decoded by the one version.
int levelOf(TextView version) {
  thread_local Text latest;
  thread_local int level = 0;
  thread_local bool known = false;
  if (!known || latest != version) {
    level = AttributeText::versionLevel(version);
    latest = version;
    known = true;
  }
  return level;
}

}  // namespace

std::optional<XmlNode::ElementSpan> XmlNode::findElement(TextView text, TextView tag) {
  const std::size_t start = findJoined(text, texts::kXmlTagOpen, tag, 0);
  if (start == TextView::npos) return std::nullopt;
  const std::size_t close = findUnit(text, kTagEnd, start);
  if (close == TextView::npos) return std::nullopt;
  ElementSpan span{.start = start, .contentStart = close + 1, .contentSize = 0};
  if (!isEmptyElementTag(text.substr(start, close + 1 - start))) {
    const std::size_t endTag = findEndTagStart(text, tag, close);
    if (endTag != TextView::npos) span.contentSize = endTag - span.contentStart;
  }
  return span;
}

void XmlNode::take(std::shared_ptr<const Text> text, std::size_t offset, const ElementSpan& span) {
  text_ = std::move(text);
  const TextView own = *text_;
  startTag_ = own.substr(span.start - offset, span.contentStart - span.start);
  content_ = own.substr(span.contentStart - offset, span.contentSize);
  indexAttributes();
}

XmlNode::XmlNode(TextView text, TextView tag) {
  const std::optional<ElementSpan> span = findElement(text, tag);
  if (!span) return;
  // Only the element is kept, not the text around it.
  const std::size_t end = span->contentStart + span->contentSize;
  take(std::make_shared<const Text>(text.substr(span->start, end - span->start)), span->start, *span);
}

XmlNode XmlNode::ofOwnedText(Text text, TextView tag) {
  XmlNode node;
  if (const std::optional<ElementSpan> span = findElement(text, tag))
    node.take(std::make_shared<const Text>(std::move(text)), 0, *span);
  return node;
}

XmlNode::XmlNode(Found, std::shared_ptr<const Text> text, TextView startTag, TextView content)
    : text_(std::move(text)), startTag_(startTag), content_(content) {
  indexAttributes();
}

std::optional<XmlNode::ChildSpan> XmlNode::findChild(TextView tag) {
  const TextView content = content_;
  const std::size_t start = findStartTag(content, tag, cursor_);
  if (start == TextView::npos) return std::nullopt;
  const std::size_t close = findUnit(content, kTagEnd, start);
  if (close == TextView::npos) return std::nullopt;
  const TextView startTag = content.substr(start, close + 1 - start);
  ChildSpan child{.startTag = startTag, .content = TextView(), .end = close + 1};
  if (!isEmptyElementTag(startTag)) {
    if (const std::optional<std::size_t> endTagEnd = findEndTag(tag, close + 1)) {
      child.end = *endTagEnd;
      child.content = content.substr(close + 1, *endTagEnd - endTagSize(tag) - (close + 1));
    }
  }
  cursor_ = child.end;
  return child;
}

std::optional<Text> XmlNode::nextChild(TextView tag) {
  const std::optional<ChildSpan> child = findChild(tag);
  if (!child) return std::nullopt;
  const TextView content = content_;
  const auto start = static_cast<std::size_t>(child->startTag.data() - content.data());
  return Text(content.substr(start, child->end - start));
}

std::optional<XmlNode> XmlNode::nextChildNode(TextView tag) {
  const std::optional<ChildSpan> child = findChild(tag);
  if (!child) return std::nullopt;
  return XmlNode(Found{}, text_, child->startTag, child->content);
}

std::optional<std::size_t> XmlNode::findEndTag(TextView tag, std::size_t from) {
  const auto known = std::ranges::find(missingEndTags_, tag, &MissingEndTag::tag);
  if (known != missingEndTags_.end() && from >= known->from) return std::nullopt;
  const std::size_t at = findEndTagStart(content_, tag, from);
  if (at != TextView::npos) return at + endTagSize(tag);
  if (known != missingEndTags_.end()) {
    known->from = from;
  } else {
    missingEndTags_.push_back({Text(tag), from});
  }
  return std::nullopt;
}

std::optional<Text> XmlNode::nextChildName() const {
  const TextView content = content_;
  const std::size_t open = content.find(texts::kXmlTagOpen, cursor_);
  if (open == TextView::npos) return std::nullopt;
  const std::size_t nameEnd = content.find_first_of(Text(kWhitespace) + kTagEnd, open + 1);
  if (nameEnd == TextView::npos || nameEnd == open + 1) return std::nullopt;
  Text name(content.substr(open + 1, nameEnd - open - 1));
  std::erase(name, kSlash);
  return name;
}

Text XmlNode::getAttribute(TextView name) const {
  const std::optional<TextView> raw = rawAttribute(name);
  return raw ? decodeEntities(*raw) : Text();
}

std::optional<TextView> XmlNode::rawAttribute(TextView name) const {
  // Asked for every key of a record's table, most of them missing: names of another
  // length are passed over without a comparison.
  const char16_t* tag = startTag_.data();
  for (const RawAttribute& attribute : attributes()) {
    if (attribute.nameSize == name.size() &&
        TextView(tag + attribute.nameStart, attribute.nameSize) == name) {
      return TextView(tag + attribute.valueStart, attribute.valueSize);
    }
  }
  return std::nullopt;
}

Text XmlNode::getAttributeDecoded(TextView name, TextView mode, TextView defaultValue,
                                  TextView version) const {
  static constexpr TextView kEncoded = texts::kAttributeModeEncoded;
  if (mode == kEncoded) {
    Text value;
    if (const std::optional<TextView> raw = rawAttribute(name)) assignDecoded(value, *raw, version);
    return value;
  }
  Text value = getAttribute(name);
  if (value.empty()) return Text(defaultValue);
  return value;
}

void XmlNode::assignDecoded(Text& out, TextView raw, TextView version) {
  if (raw.find(u'&') == TextView::npos) {
    if (raw.empty()) {
      out.clear();
    } else {
      out.assign(decodeRecent(raw, levelOf(version)));
    }
    return;
  }
  const Text plain = decodeEntities(raw);
  if (plain.empty()) {
    out.clear();
  } else {
    out.assign(decodeRecent(plain, levelOf(version)));
  }
}

Text XmlNode::getAttributeDecodedNoDefault(TextView name, TextView mode, TextView version) const {
  return getAttributeDecoded(name, mode, texts::kFillerText, version);
}

Text XmlNode::decodeEntities(TextView text) { return AttributeText::unescapeValue(text); }

}  // namespace vexnor
