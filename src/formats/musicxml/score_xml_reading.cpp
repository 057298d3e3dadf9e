#include "formats/musicxml/score_xml_reading.h"

#include <cstring>

#include "foundation/text_helpers.h"

namespace vexnor::score_xml_reading {

Text textOf(const pugi::xml_node& node) { return fromUtf8(node.text().get()); }

Text childText(const pugi::xml_node& node, const char* name) { return textOf(node.child(name)); }

Text attributeText(const pugi::xml_node& node, const char* name) {
  return fromUtf8(node.attribute(name).value());
}

std::optional<int> wholeNumber(TextView text) { return TextHelpers::integerValue(text); }

std::optional<int> childNumber(const pugi::xml_node& node, const char* name) {
  return wholeNumber(childText(node, name));
}

bool hasChild(const pugi::xml_node& node, const char* name) { return static_cast<bool>(node.child(name)); }

bool named(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

}  // namespace vexnor::score_xml_reading
