// One element of the program's own document XML, held as text with a forward
// read cursor over its content. There is no tree and no validation: children
// and attributes are found by plain, case-sensitive text search, which is all
// the documents our writer produces need. Malformed or truncated input never
// reads outside the text; what cannot be found reads as missing.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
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
  void rewindTo(std::size_t place) { cursor_ = place < content_.size() ? place : content_.size(); }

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
  // reader that looks up many names: one walk instead of one per name.
  template <typename Each>
  void forEachRawAttribute(Each each) const {
    const char16_t* tag = startTag_.data();
    for (const RawAttribute& attribute : attributes()) {
      each(TextView(tag + attribute.nameStart, attribute.nameSize),
           TextView(tag + attribute.valueStart, attribute.valueSize));
    }
  }

  // getAttribute; an empty value gives the default unless the mode is the
  // encoded one (then it stays empty); an encoded value is decoded by the
  // level of the document's version, undoing AttributeText's stored forms (a
  // version that does not read counts as level 0, the percent form).
  Text getAttributeDecoded(TextView name, TextView mode, TextView defaultValue, TextView version) const;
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

 private:
  // A child found in the content: its start tag, its content (empty when
  // there is none) and where it ends.
  struct ChildSpan {
    TextView startTag;
    TextView content;
    std::size_t end;
  };
  std::optional<ChildSpan> findChild(TextView tag);
  // Where the first element of the tag lies in a text.
  struct ElementSpan {
    std::size_t start;
    std::size_t contentStart;
    std::size_t contentSize;
  };
  static std::optional<ElementSpan> findElement(TextView text, TextView tag);
  // Keeps the text, which holds the element's span from the offset on.
  void take(std::shared_ptr<const Text> text, std::size_t offset, const ElementSpan& span);
  XmlNode() = default;
  struct Found {};
  // A child lies in its parent's text, which it shares rather than copies.
  XmlNode(Found, std::shared_ptr<const Text> text, TextView startTag, TextView content);

  // Where an attribute's name and raw value lie in the start tag.
  struct RawAttribute {
    std::size_t nameStart;
    std::size_t nameSize;
    std::size_t valueStart;
    std::size_t valueSize;
  };

  // Finds the attributes of the start tag once; each value is then looked up
  // by name without walking the tag again.
  void indexAttributes();
  void addAttribute(const RawAttribute& attribute);
  std::span<const RawAttribute> attributes() const;

  // A tag whose end tag does not occur in the content at or after `from`.
  struct MissingEndTag {
    Text tag;
    std::size_t from;
  };

  // The position just past the first end tag of the tag at or after from. A search that
  // failed is remembered, since it fails from every later place too: a run of children
  // without end tags then costs one scan of the rest of the text, not one scan each.
  std::optional<std::size_t> findEndTag(TextView tag, std::size_t from);

  // The element's text, start tag through end tag, shared by every node read from it; the
  // views below lie in it.
  std::shared_ptr<const Text> text_;
  TextView startTag_;
  // A node is made for every element read, and most start tags hold a few attributes: those
  // are kept in place, without an allocation; a longer tag keeps them all in the vector.
  static constexpr std::size_t kInlineAttributes = 6;
  std::array<RawAttribute, kInlineAttributes> inlineAttributes_{};
  std::size_t attributeCount_ = 0;
  std::vector<RawAttribute> moreAttributes_;
  TextView content_;
  std::size_t cursor_ = 0;
  std::vector<MissingEndTag> missingEndTags_;
};

}  // namespace vexnor
