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
constexpr char16_t kSlash = u'/';
constexpr char16_t kTagEnd = u'>';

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

}  // namespace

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
    if (next < text.size() && XmlNode::endsToken(text, next)) return at;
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

// Sets out to an encoded value read back by the level of the document's version.
void assignByLevel(Text& out, TextView value, int level) {
  if (level >= 16) {
    TextCodec::assignUrlSafe(out, value, texts::kOutputCharset);
  } else if (level >= 13) {
    TextCodec::assignUrlSafe(out, value, texts::kDefaultCharset);
  } else if (level >= 11) {
    out = TextCodec::decodePadSubstituted(value);
  } else {
    out = TextHelpers::decodeRequestValue(value, texts::kDefaultCharset);
  }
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

std::shared_ptr<const XmlNode::Source> XmlNode::makeSource(Text text) {
  auto source = std::make_shared<Source>();
  source->text = std::move(text);
  const TextView all = source->text;
  if (all.size() >= kUndelimitedName) return source;
  // Tags are a few dozen characters apart in the documents our writer makes; room for more
  // costs only address space, while growing copies every mark.
  source->tags.reserve(all.size() / 16);
  const std::size_t size = all.size();
  // The letters of a name lie above every delimiter, '>' the highest, and the text ends with
  // its terminating NUL: a run of letters is passed without looking for the end of the text.
  const char16_t* const units = all.data();
  const auto passLetters = [units](std::size_t i) {
    while (units[i] > kTagEnd) ++i;
    return i;
  };
  for (std::size_t at = findUnit(all, u'<'); at != TextView::npos; at = findUnit(all, u'<', at + 1)) {
    TagMark mark{.at = static_cast<std::uint32_t>(at), .nameSize = 0, .endTag = 0};
    std::size_t i = at + 1;
    if (i < size && all[i] == kSlash) {
      // "</name>": the name runs to the '>', and no '<' comes first.
      std::size_t nameEnd = passLetters(i + 1);
      while (nameEnd < size && all[nameEnd] != kTagEnd && all[nameEnd] != u'<')
        nameEnd = passLetters(nameEnd + 1);
      if (nameEnd < size && all[nameEnd] == kTagEnd) {
        mark.nameSize = static_cast<std::uint32_t>(nameEnd - i - 1);
        mark.endTag = 1;
        source->tags.push_back(mark);
        continue;
      }
    }
    i = passLetters(i);
    while (i < size && !endsToken(all, i)) i = passLetters(i + 1);
    mark.nameSize = i < size ? static_cast<std::uint32_t>(i - at - 1) : kUndelimitedName;
    source->tags.push_back(mark);
  }
  source->indexed = true;
  return source;
}

void XmlNode::take(std::shared_ptr<const Source> source, std::size_t offset, const ElementSpan& span) {
  source_ = std::move(source);
  const TextView own = source_->text;
  startTag_ = own.substr(span.start - offset, span.contentStart - span.start);
  content_ = own.substr(span.contentStart - offset, span.contentSize);
  rewindTo(0);
}

XmlNode::XmlNode(TextView text, TextView tag) {
  const std::optional<ElementSpan> span = findElement(text, tag);
  if (!span) return;
  // Only the element is kept, not the text around it.
  const std::size_t end = span->contentStart + span->contentSize;
  take(makeSource(Text(text.substr(span->start, end - span->start))), span->start, *span);
}

XmlNode XmlNode::ofOwnedText(Text text, TextView tag) {
  XmlNode node;
  std::shared_ptr<const Source> source = makeSource(std::move(text));
  const std::optional<ElementSpan> span =
      source->indexed ? findElementByMarks(*source, tag) : findElement(source->text, tag);
  if (span) node.take(std::move(source), 0, *span);
  return node;
}

std::optional<XmlNode::ElementSpan> XmlNode::findElementByMarks(const Source& source, TextView tag) {
  // As findElement finds it, the text looked at only where a tag begins.
  const TextView text = source.text;
  const TextView opening = texts::kXmlTagOpen;
  const std::size_t size = opening.size() + tag.size();
  const auto& tags = source.tags;
  std::size_t mark = 0;
  while (mark < tags.size() && !(text.size() - tags[mark].at >= size &&
                                 piecesEqual(text.data() + tags[mark].at + opening.size(), tag))) {
    ++mark;
  }
  if (mark == tags.size()) return std::nullopt;
  const std::size_t start = tags[mark].at;
  const std::size_t close = findUnit(text, kTagEnd, start);
  if (close == TextView::npos) return std::nullopt;
  ElementSpan span{.start = start, .contentStart = close + 1, .contentSize = 0};
  if (!isEmptyElementTag(text.substr(start, close + 1 - start))) {
    for (std::size_t i = mark + 1; i < tags.size(); ++i) {
      const TagMark end = tags[i];
      if (end.endTag == 1 && end.at >= close && end.nameSize == tag.size() &&
          piecesEqual(text.data() + end.at + 2, tag)) {
        span.contentSize = end.at - span.contentStart;
        break;
      }
    }
  }
  return span;
}

XmlNode::XmlNode(Found, std::shared_ptr<const Source> source, TextView startTag, TextView content,
                 std::size_t tagHint)
    : source_(std::move(source)), startTag_(startTag), content_(content), tagHint_(tagHint) {}

void XmlNode::rewindTo(std::size_t place) {
  cursor_ = place < content_.size() ? place : content_.size();
  tagHint_ = 0;
  if (source_ == nullptr || !source_->indexed || content_.empty()) return;
  const std::size_t from = contentOffset() + cursor_;
  const auto& tags = source_->tags;
  tagHint_ = static_cast<std::size_t>(
      std::ranges::partition_point(tags, [from](const TagMark& mark) { return mark.at < from; }) -
      tags.begin());
}

std::size_t XmlNode::findStartMark(TextView tag) const {
  const auto& tags = source_->tags;
  const char16_t* base = source_->text.data();
  const std::size_t from = contentOffset() + cursor_;
  const std::size_t end = contentOffset() + content_.size();
  std::size_t i = tagHint_;
  while (i < tags.size() && tags[i].at < from) ++i;
  for (; i < tags.size() && tags[i].at < end; ++i) {
    const TagMark mark = tags[i];
    if (mark.endTag == 0 && mark.nameSize == tag.size() && piecesEqual(base + mark.at + 1, tag)) return i;
  }
  return tags.size();
}

std::optional<XmlNode::ChildSpan> XmlNode::findChild(TextView tag) {
  const TextView content = content_;
  if (content.empty()) return std::nullopt;
  const bool indexed = source_ != nullptr && source_->indexed;
  std::size_t start = TextView::npos;
  std::size_t mark = 0;
  if (indexed) {
    mark = findStartMark(tag);
    if (mark < source_->tags.size()) start = source_->tags[mark].at - contentOffset();
  } else {
    start = findStartTag(content, tag, cursor_);
  }
  if (start == TextView::npos) return std::nullopt;
  const std::size_t close = findUnit(content, kTagEnd, start);
  if (close == TextView::npos) return std::nullopt;
  const TextView startTag = content.substr(start, close + 1 - start);
  ChildSpan child{.startTag = startTag, .content = TextView(), .end = close + 1, .firstMark = mark + 1};
  std::size_t nextMark = mark + 1;
  if (!isEmptyElementTag(startTag)) {
    if (const std::optional<std::size_t> endTagEnd = findEndTag(tag, close + 1, mark + 1, nextMark)) {
      child.end = *endTagEnd;
      child.content = content.substr(close + 1, *endTagEnd - endTagSize(tag) - (close + 1));
    }
  }
  cursor_ = child.end;
  // The end tag's mark lies before the cursor now; the marks between are passed over.
  tagHint_ = indexed ? nextMark : 0;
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
  return XmlNode(Found{}, source_, child->startTag, child->content, child->firstMark);
}

std::optional<std::size_t> XmlNode::findEndTag(TextView tag, std::size_t from, std::size_t firstMark,
                                               std::size_t& nextMark) {
  const auto known = std::ranges::find(missingEndTags_, tag, &MissingEndTag::tag);
  if (known != missingEndTags_.end() && from >= known->from) return std::nullopt;
  if (source_ != nullptr && source_->indexed) {
    const auto& tags = source_->tags;
    const char16_t* base = source_->text.data();
    const std::size_t offset = contentOffset();
    const std::size_t start = offset + from;
    const std::size_t end = offset + content_.size();
    for (std::size_t i = firstMark; i < tags.size() && tags[i].at < end; ++i) {
      const TagMark mark = tags[i];
      if (mark.endTag == 1 && mark.nameSize == tag.size() && mark.at >= start &&
          piecesEqual(base + mark.at + 2, tag)) {
        nextMark = i + 1;
        return mark.at - offset + endTagSize(tag);
      }
    }
  } else {
    const std::size_t at = findEndTagStart(content_, tag, from);
    if (at != TextView::npos) return at + endTagSize(tag);
  }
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
  // Names of another length are passed over without a comparison.
  const char16_t* tag = startTag_.data();
  std::optional<TextView> value;
  walkAttributes(startTag_, [&](const RawAttribute& attribute) {
    if (attribute.nameSize != name.size() || TextView(tag + attribute.nameStart, attribute.nameSize) != name)
      return true;
    value = TextView(tag + attribute.valueStart, attribute.valueSize);
    return false;
  });
  return value;
}

Text XmlNode::getAttributeDecoded(TextView name, TextView mode, TextView defaultValue,
                                  TextView version) const {
  return decodedValue(rawAttribute(name), mode, defaultValue, version);
}

Text XmlNode::decodedValue(std::optional<TextView> raw, TextView mode, TextView defaultValue,
                           TextView version) {
  static constexpr TextView kEncoded = texts::kAttributeModeEncoded;
  if (mode == kEncoded) {
    Text value;
    if (raw) assignDecoded(value, *raw, version);
    return value;
  }
  Text value = raw ? decodeEntities(*raw) : Text();
  if (value.empty()) return Text(defaultValue);
  return value;
}

void XmlNode::assignDecoded(Text& out, TextView raw, TextView version) {
  // Entity references are rare in encoded values: only those are read back into a text first.
  Text plain;
  TextView value = raw;
  if (raw.find(u'&') != TextView::npos) {
    plain = decodeEntities(raw);
    value = plain;
  }
  if (value.empty()) {
    out.clear();
    return;
  }
  assignByLevel(out, value, AttributeText::versionLevel(version));
}

Text XmlNode::getAttributeDecodedNoDefault(TextView name, TextView mode, TextView version) const {
  return getAttributeDecoded(name, mode, texts::kFillerText, version);
}

Text XmlNode::decodeEntities(TextView text) { return AttributeText::unescapeValue(text); }

}  // namespace vexnor
