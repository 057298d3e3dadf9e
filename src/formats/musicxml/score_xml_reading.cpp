#include "formats/musicxml/score_xml_reading.h"

#include <cstring>

#include "foundation/text_helpers.h"

namespace vexnor::score_xml_reading {

namespace {

// Longer than any whole number that fits an int, with its sign and blanks around it.
constexpr std::size_t kShortNumberUnits = 32;

}  // namespace

Text textOf(const pugi::xml_node& node) { return fromUtf8(node.text().get()); }

bool textIs(const pugi::xml_node& node, const char* value) {
  return std::strcmp(node.text().get(), value) == 0;
}

Text childText(const pugi::xml_node& node, const char* name) { return textOf(node.child(name)); }

Text attributeText(const pugi::xml_node& node, const char* name) {
  return fromUtf8(node.attribute(name).value());
}

std::optional<int> wholeNumber(TextView text) { return TextHelpers::integerValue(text); }

std::optional<int> childNumber(const pugi::xml_node& node, const char* name) {
  return numberOf(node.child(name));
}

std::optional<int> numberOf(const pugi::xml_node& node) {
  // Every note reads several numbers: a short ASCII text is read where it lies, as the same
  // UTF-16 units, without a text of its own.
  const char* value = node.text().get();
  char16_t units[kShortNumberUnits];
  std::size_t length = 0;
  for (; value[length] != '\0'; ++length) {
    const auto byte = static_cast<unsigned char>(value[length]);
    if (length == kShortNumberUnits || byte >= 0x80) return wholeNumber(fromUtf8(value));
    units[length] = static_cast<char16_t>(byte);
  }
  return wholeNumber(TextView(units, length));
}

bool hasChild(const pugi::xml_node& node, const char* name) { return static_cast<bool>(node.child(name)); }

bool named(const pugi::xml_node& node, const char* name) { return std::strcmp(node.name(), name) == 0; }

}  // namespace vexnor::score_xml_reading
