// One element of the program's own document XML, held as text with a forward
// read cursor over its content. There is no tree and no validation: children
// and attributes are found by plain, case-sensitive text search, which is all
// the documents our writer produces need. Malformed or truncated input never
// reads outside the text; what cannot be found reads as missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class XmlNode {
 public:
  // The first element in the text whose tag begins with the given name (a
  // longer tag name that starts with it matches too, so the caller's tags
  // must not be prefixes of one another where both can come first).
  XmlNode(TextView text, TextView tag);
  // The same, keeping the text itself rather than a copy of the element.
  static XmlNode ofOwnedText(Text text, TextView tag);

  // The whole text of the next child element of the tag at or after the
  // cursor, start tag through end tag (just the start tag when it is empty or
  // has no end tag), and moves the cursor past it; nothing when there is none.
  std::optional<Text> nextChild(TextView tag);
  // The same child as a node, read from where the search found its start tag
  // and content, without searching its text again.
  std::optional<XmlNode> nextChildNode(TextView tag);

  // Moves the cursor back to a place cursor() gave, so that children can be
  // looked ahead for without copying the node; a place past the content is its end.
  void rewindTo(std::size_t place);

  // The name of the next tag of any kind at or after the cursor, without '/'
  // (so an end tag gives its plain name); the cursor stays.
  std::optional<Text> nextChildName() const;

  // The value of the named attribute of the start tag with its entity
  // references read back, or the empty text when absent. Names are compared
  // whole, and a name-like text inside another attribute's value is skipped.
  Text getAttribute(TextView name) const;
  // The value of the named attribute as the start tag holds it, entity
  // references and all; nothing when the tag has no such attribute.
  std::optional<TextView> rawAttribute(TextView name) const;

  // Each attribute of the start tag in order, as its name and raw value, for a
  // reader that looks up many names: one walk of the tag, nothing kept.
  template <typename Each>
  void forEachRawAttribute(Each each) const {
    const char16_t* tag = startTag_.data();
    walkAttributes(startTag_, [&](const RawAttribute& attribute) {
      each(TextView(tag + attribute.nameStart, attribute.nameSize),
           TextView(tag + attribute.valueStart, attribute.valueSize));
      return true;
    });
  }

  // getAttribute; an empty value gives the default unless the mode is the
  // encoded one (then it stays empty); an encoded value is decoded by the
  // level of the document's version, undoing AttributeText's stored forms (a
  // version that does not read counts as level 0, the percent form).
  Text getAttributeDecoded(TextView name, TextView mode, TextView defaultValue, TextView version) const;
  // The same for a value rawAttribute gave, for a reader that found its values in one walk.
  static Text decodedValue(std::optional<TextView> raw, TextView mode, TextView defaultValue,
                           TextView version);
  // Sets out to an encoded value as the start tag holds it, read back as getAttributeDecoded
  // reads it (entity references, then the stored form of the version), in out's own room.
  static void assignDecoded(Text& out, TextView raw, TextView version);
  // The same with the filler text as the default, as the record readers use it.
  Text getAttributeDecodedNoDefault(TextView name, TextView mode, TextView version) const;

  // The five predefined XML entity references as their characters, in one
  // pass: "&amp;lt;" gives "&lt;".
  static Text decodeEntities(TextView text);

  // The start tag from '<' through the first '>', or empty when not found.
  TextView startTag() const { return startTag_; }
  // The text between the start tag and the first end tag of the same name;
  // empty for an empty element, one without end tag, or when not found.
  TextView content() const { return content_; }
  std::size_t cursor() const { return cursor_; }

  // Called for every character of every start tag read.
  static bool isBlank(char16_t c) { return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r'; }
  // Whether a tag name, an attribute name or an unquoted value ends at i: blank, '>' or the
  // empty-element mark.
  static bool endsToken(TextView text, std::size_t i) {
    const char16_t c = text[i];
    return isBlank(c) || c == u'>' || (c == u'/' && i + 1 < text.size() && text[i + 1] == u'>');
  }

 private:
  // A child found in the content: its start tag, its content (empty when
  // there is none) and where it ends.
  struct ChildSpan {
    TextView startTag;
    TextView content;
    std::size_t end;
    // The first mark after the child's start tag, when the text has marks.
    std::size_t firstMark;
  };
  std::optional<ChildSpan> findChild(TextView tag);
  // Where the first element of the tag lies in a text.
  struct ElementSpan {
    std::size_t start;
    std::size_t contentStart;
    std::size_t contentSize;
  };
  static std::optional<ElementSpan> findElement(TextView text, TextView tag);
  // The text a node and its children are read from, with where its tags lie: every '<' of
  // the text, found once when the text is taken, so that the children of every level are
  // found without searching the characters again. A tag is an end tag ("</name>") or else
  // read as a start tag whose name runs to the first blank, '>' or empty-element mark.
  struct TagMark {
    std::uint32_t at;
    std::uint32_t nameSize : 31;
    std::uint32_t endTag : 1;
  };
  struct Source {
    Text text;
    // Empty, and the characters searched instead, for a text too long for the marks.
    std::vector<TagMark> tags;
    bool indexed = false;
  };
  static std::shared_ptr<const Source> makeSource(Text text);
  // findElement over a text with marks.
  static std::optional<ElementSpan> findElementByMarks(const Source& source, TextView tag);
  // A start tag's name that reaches the end of the text: no tag name is that long.
  static constexpr std::uint32_t kUndelimitedName = (1u << 31) - 1;

  // Keeps the text, which holds the element's span from the offset on.
  void take(std::shared_ptr<const Source> source, std::size_t offset, const ElementSpan& span);
  XmlNode() = default;
  struct Found {};
  // A child lies in its parent's text, which it shares rather than copies.
  XmlNode(Found, std::shared_ptr<const Source> source, TextView startTag, TextView content,
          std::size_t tagHint);

  // Where an attribute's name and raw value lie in the start tag.
  struct RawAttribute {
    std::size_t nameStart;
    std::size_t nameSize;
    std::size_t valueStart;
    std::size_t valueSize;
  };

  // The attributes of the start tag in order, walked so that text inside another value is
  // never taken for a name, until `each` gives false. A value without closing quote runs to
  // the end of the tag. Most elements are read by a walk that matches each name to a
  // table: nothing is kept between walks.
  template <typename Each>
  static void walkAttributes(TextView tag, Each each) {
    // Every character that can end a name or an unquoted value (blanks, '=', '/', '>') lies
    // at or below '>': the letters of names are passed over with one comparison.
    constexpr char16_t kHighestDelimiter = u'>';
    const char16_t* const base = tag.data();
    std::size_t end = tag.size();
    if (end >= 2 && base[end - 2] == u'/' && base[end - 1] == u'>') {
      end -= 2;
    } else if (end >= 1 && base[end - 1] == u'>') {
      end -= 1;
    }
    const auto endsName = [&](std::size_t i, bool atEquals) {
      const char16_t c = base[i];
      return c <= kHighestDelimiter && ((atEquals && c == u'=') || endsToken(tag, i));
    };
    std::size_t i = !tag.empty() && base[0] == u'<' ? 1 : 0;
    while (i < end && !endsName(i, false)) ++i;  // the element's own name
    while (i < end) {
      if (isBlank(base[i])) {
        ++i;
        continue;
      }
      const std::size_t nameStart = i;
      while (i < end && !endsName(i, true)) ++i;
      const std::size_t nameSize = i - nameStart;
      std::size_t valueStart = i;
      std::size_t valueSize = 0;
      if (i < end && base[i] == u'=') {
        ++i;
        if (i < end && (base[i] == u'"' || base[i] == u'\'')) {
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
      if (!each(RawAttribute{nameStart, nameSize, valueStart, valueSize})) return;
    }
  }

  // A tag whose end tag does not occur in the content at or after `from`.
  struct MissingEndTag {
    Text tag;
    std::size_t from;
  };

  // The position just past the first end tag of the tag at or after from; the marks are
  // looked at from the given one on, when the text has them. A search that failed is
  // remembered, since it fails from every later place too: a run of children without end
  // tags then costs one scan of the rest of the text, not one scan each.
  // nextMark is set past the end tag's mark when one is found.
  std::optional<std::size_t> findEndTag(TextView tag, std::size_t from, std::size_t firstMark,
                                        std::size_t& nextMark);
  // The first mark of a start tag of the name in the content at or after the cursor, or
  // the marks' count.
  std::size_t findStartMark(TextView tag) const;
  // Where the content starts in the source's text.
  std::size_t contentOffset() const {
    return static_cast<std::size_t>(content_.data() - source_->text.data());
  }

  // The element's text, start tag through end tag, shared by every node read from it; the
  // views below lie in it.
  std::shared_ptr<const Source> source_;
  TextView startTag_;
  TextView content_;
  std::size_t cursor_ = 0;
  // No mark before this one lies at or after the cursor.
  std::size_t tagHint_ = 0;
  std::vector<MissingEndTag> missingEndTags_;
};

}  // namespace vexnor
