/*
 * Finds a root element and then its children by plain text search over the stored form, UTF-8 or
 * UTF-16, decoding only the root's start tag and each child that is read. rootOf runs once and
 * fixes where the content starts and how long it is. After that findChild moves the cursor from
 * child to child, and nextChildNode decodes the span it gives while skipChild drops it. Places in
 * the stored text and places in the content differ by contentStart_, and the cursor is always of
 * the second kind.
 */
#include "model/xml_root_element.h"

#include <string.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "model/model_texts.h"

namespace vexnor {
namespace {

constexpr char16_t kTagOpen = u'<';
constexpr char16_t kTagEnd = u'>';
constexpr char16_t kSlash = u'/';
constexpr std::size_t kNone = std::string::npos;

// A unit of either stored form as the character it stands for. Only ASCII is ever compared:
// each byte of a wider character in UTF-8, like each unit above ASCII, counts as a letter of a
// name, so both forms find the same tags.
char16_t unitOf(char c) { return static_cast<unsigned char>(c); }
char16_t unitOf(char16_t c) { return c; }

std::string_view viewOf(const std::string& stored) { return stored; }
TextView viewOf(const Text& stored) { return stored; }

Text decoded(std::string_view piece) { return fromUtf8(piece); }
Text decoded(TextView piece) { return Text(piece); }

template <typename View>
bool standsAt(View text, std::size_t at, TextView piece) {
  // The order matters: with at past the end, text.size() - at would wrap to a huge number and the
  // loop would read outside the text.
  if (at > text.size() || text.size() - at < piece.size()) return false;
  for (std::size_t k = 0; k < piece.size(); ++k) {
    if (unitOf(text[at + k]) != piece[k]) return false;
  }
  return true;
}

// As XmlNode::endsToken: blank, '>' or the empty-element mark.
template <typename View>
bool endsTokenAt(View text, std::size_t i) {
  // Reads the unit at i unchecked, so i must lie inside the text; findChild tests that before it
  // calls.
  const char16_t c = unitOf(text[i]);
  return XmlNode::isBlank(c) || c == kTagEnd ||
         (c == kSlash && i + 1 < text.size() && unitOf(text[i + 1]) == kTagEnd);
}

// In UTF-8 the byte of '<' never occurs inside a wider character, so a search of bytes stops only
// at real ones.
template <typename View>
std::size_t findOpen(View text, std::size_t from) {
  return text.find(static_cast<typename View::value_type>(kTagOpen), from);
}

// One size serves both stored forms because tags are ASCII, where a character takes one unit in
// either.
std::size_t endTagSize(TextView tag) {
  return TextView(texts::kXmlEndTagOpen).size() + tag.size() + TextView(texts::kXmlTagClose).size();
}

// Where the first "</tag>" starts at or after from and before end.
std::size_t findEndTagStart(TextView text, TextView tag, std::size_t from, std::size_t end) {
  const TextView opening = texts::kXmlEndTagOpen;
  for (std::size_t at = findOpen(text, from); at != kNone && at < end; at = findOpen(text, at + 1)) {
    if (standsAt(text, at, opening) && standsAt(text, at + opening.size(), tag) &&
        standsAt(text, at + opening.size() + tag.size(), texts::kXmlTagClose))
      return at;
  }
  return kNone;
}

// The same in bytes. Every child's end is sought through its whole content, where a '<'
// stands every few bytes: the C library's search for the whole end tag passes them faster.
std::size_t findEndTagStart(std::string_view text, TextView tag, std::size_t from, std::size_t end) {
  const std::string endTag = toUtf8(Text(texts::kXmlEndTagOpen) + Text(tag) + texts::kXmlTagClose);
  // The end tag may start anywhere before the end.
  const std::size_t last = std::min(text.size(), end + endTag.size() - 1);
  // With end at 100 and an end tag of six bytes, last is 105, so a match starts at 99 at the
  // latest. Leaving here also keeps last - from below from wrapping.
  if (from >= last) return kNone;
  const void* found = ::memmem(text.data() + from, last - from, endTag.data(), endTag.size());
  return found == nullptr ? kNone : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

bool endsEmptyElement(auto text, std::size_t close) { return close > 0 && unitOf(text[close - 1]) == kSlash; }

template <typename Stored>
std::optional<XmlRootElement> rootOf(Stored stored, TextView tag, auto make) {
  const auto text = viewOf(stored);
  // The root's name is matched as a prefix, while findChild also wants the name to end there.
  std::size_t start = findOpen(text, 0);
  while (start != kNone && !standsAt(text, start + 1, tag)) start = findOpen(text, start + 1);
  if (start == kNone) return std::nullopt;
  const std::size_t close = text.find(static_cast<typename decltype(text)::value_type>(kTagEnd), start);
  if (close == kNone) return std::nullopt;
  // Stays 0 for an empty element and for a root without end tag, and findChild then gives no
  // children. For "<r>ab</r>" close is 2 and the end tag starts at 5, so the size is 5 - 3 = 2.
  std::size_t contentSize = 0;
  if (!endsEmptyElement(text, close)) {
    const std::size_t endTag = findEndTagStart(text, tag, close, text.size());
    if (endTag != kNone) contentSize = endTag - (close + 1);
  }
  // Decoded before the next line moves stored away, since text is only a view of it.
  XmlNode startTag(decoded(text.substr(start, close + 1 - start)), tag);
  return make(std::move(stored), std::move(startTag), close + 1, contentSize);
}

}  // namespace

// The lambda stands inside a member so that it may call the private constructor, which the free
// function rootOf could not.
std::optional<XmlRootElement> XmlRootElement::ofUtf8(std::string bytes, TextView tag) {
  return rootOf(std::move(bytes), tag,
                [](std::string stored, XmlNode startTag, std::size_t at, std::size_t size) {
                  return XmlRootElement(std::move(stored), std::move(startTag), at, size);
                });
}

std::optional<XmlRootElement> XmlRootElement::ofText(Text text, TextView tag) {
  return rootOf(std::move(text), tag, [](Text stored, XmlNode startTag, std::size_t at, std::size_t size) {
    return XmlRootElement(std::move(stored), std::move(startTag), at, size);
  });
}

// Every return without a child leaves the cursor where it was, so a caller can go on to look for
// another tag from the same place.
std::optional<XmlRootElement::Span> XmlRootElement::findChild(TextView tag) {
  if (contentSize_ == 0) return std::nullopt;
  return std::visit(
      [&](const auto& stored) -> std::optional<Span> {
        const auto text = viewOf(stored);
        const std::size_t contentEnd = contentStart_ + contentSize_;
        // A start tag of the whole name: followed by a blank, '>' or the empty-element mark.
        std::size_t start = findOpen(text, contentStart_ + cursor_);
        for (; start != kNone && start < contentEnd; start = findOpen(text, start + 1)) {
          const std::size_t next = start + 1 + tag.size();
          if (next < text.size() && standsAt(text, start + 1, tag) && endsTokenAt(text, next)) break;
        }
        if (start == kNone || start >= contentEnd) return std::nullopt;
        const std::size_t close = text.find(static_cast<typename decltype(text)::value_type>(kTagEnd), start);
        // A start tag that does not close within the content counts as no child.
        if (close == kNone || close >= contentEnd) return std::nullopt;
        // The span is the start tag alone until an end tag is found, and stays so for an empty
        // element or a child without end tag.
        Span child{start, close + 1};
        if (!endsEmptyElement(text, close)) {
          const std::size_t from = close + 1 - contentStart_;
          const auto known = std::ranges::find(missingEndTags_, tag, &MissingEndTag::tag);
          // A search that failed from one place fails from every later one, so only an earlier
          // start is worth trying. After a failure at 40, a child at 70 skips the search; after a
          // rewind, one at 10 searches again and, if that fails too, lowers the remembered place
          // to 10.
          if (known == missingEndTags_.end() || from < known->from) {
            const std::size_t endTag = findEndTagStart(text, tag, close + 1, contentEnd);
            if (endTag != kNone) {
              child.end = endTag + endTagSize(tag);
            } else if (known != missingEndTags_.end()) {
              known->from = from;
            } else {
              missingEndTags_.push_back({Text(tag), from});
            }
          }
        }
        // Back to a place in the content: with contentStart_ 20 and a child ending at 55 the
        // cursor becomes 35, and the next search starts at 55 again.
        cursor_ = child.end - contentStart_;
        return child;
      },
      text_);
}

std::optional<XmlNode> XmlRootElement::nextChildNode(TextView tag) {
  const std::optional<Span> child = findChild(tag);
  if (!child) return std::nullopt;
  return std::visit(
      [&](const auto& stored) {
        // The piece begins at the child's own '<', so the node's search for the tag succeeds at
        // once. The node keeps the decoded copy and does not depend on the stored text.
        return XmlNode::ofOwnedText(decoded(viewOf(stored).substr(child->start, child->end - child->start)),
                                    tag);
      },
      text_);
}

// Costs the same search as reading the child, and remembers missing end tags likewise, but decodes
// nothing.
bool XmlRootElement::skipChild(TextView tag) { return findChild(tag).has_value(); }

}  // namespace vexnor
