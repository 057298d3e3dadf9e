// The root element of a document held as its stored text (UTF-8 bytes as a file
// holds them, or UTF-16 units), whose children are read one at a time: each is
// made an XmlNode of its own, decoded from the stored text, when it is reached.
// A large document is then never held whole as program text beside what is read
// from it.
//
// The root and its children are found as XmlNode finds them (a child's start
// tag by its whole name, its end tag as the first "</name>" after it, the same
// for a child without end tag), so a child reads the same here as from a node
// of the whole text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/text.h"
#include "model/xml_node.h"

namespace vexnor {

class XmlRootElement {
 public:
  // The first element whose tag begins with the name, as XmlNode::ofOwnedText finds it;
  // none when the text holds no such start tag.
  static std::optional<XmlRootElement> ofUtf8(std::string bytes, TextView tag);
  static std::optional<XmlRootElement> ofText(Text text, TextView tag);

  // The start tag alone, for its attributes.
  const XmlNode& startTag() const { return startTag_; }

  // The next child of the tag at or after the cursor, as XmlNode::nextChildNode gives it,
  // and the cursor past it.
  std::optional<XmlNode> nextChildNode(TextView tag);
  // The same move past the next child of the tag, without reading it.
  bool skipChild(TextView tag);

  // Places in the content, counted in the stored text's units.
  std::size_t cursor() const { return cursor_; }
  void rewindTo(std::size_t place) { cursor_ = place < contentSize_ ? place : contentSize_; }
  std::size_t contentSize() const { return contentSize_; }

 private:
  struct Span {
    std::size_t start;
    std::size_t end;
  };
  XmlRootElement(std::variant<std::string, Text> text, XmlNode startTag, std::size_t contentStart,
                 std::size_t contentSize)
      : text_(std::move(text)),
        startTag_(std::move(startTag)),
        contentStart_(contentStart),
        contentSize_(contentSize) {}
  // Where the next child of the tag lies in the stored text; the cursor moves past it.
  std::optional<Span> findChild(TextView tag);

  std::variant<std::string, Text> text_;
  XmlNode startTag_;
  std::size_t contentStart_;
  std::size_t contentSize_;
  std::size_t cursor_ = 0;
  // Tags whose end tag is not in the content from the place on: a run of children
  // without end tags then costs one search of the rest, not one each.
  struct MissingEndTag {
    Text tag;
    std::size_t from;
  };
  std::vector<MissingEndTag> missingEndTags_;
};

}  // namespace vexnor
