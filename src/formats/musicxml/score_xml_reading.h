// Small readers of the foreign score's tree: texts of children and
// attributes as program text, and whole numbers through the guarded parse.
#pragma once

#include <optional>
#include <pugixml.hpp>

#include "foundation/text.h"

namespace vexnor::score_xml_reading {

// The element's own text (its first text or CDATA child), the empty text
// when it has none.
Text textOf(const pugi::xml_node& node);
// Whether the element's own text is the value, byte for byte (the empty text
// for an empty node).
bool textIs(const pugi::xml_node& node, const char* value);
// The text of the first child of that name.
Text childText(const pugi::xml_node& node, const char* name);
Text attributeText(const pugi::xml_node& node, const char* name);
// A whole number that fits an int; none for any other text.
std::optional<int> wholeNumber(TextView text);
std::optional<int> childNumber(const pugi::xml_node& node, const char* name);
// The element's own text as a whole number; none for an empty node.
std::optional<int> numberOf(const pugi::xml_node& node);
bool hasChild(const pugi::xml_node& node, const char* name);
bool named(const pugi::xml_node& node, const char* name);

}  // namespace vexnor::score_xml_reading
