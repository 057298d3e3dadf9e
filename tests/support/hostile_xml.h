// Document type declarations that a careless XML reader turns into harm: a
// chain of entities that expands a thousand-million-fold when &j; is used,
// and an external entity &x; naming a local file. A reader must leave both
// unexpanded.
#pragma once

#include <string>

namespace vexnor::test_support {

inline constexpr char kExpandingEntity[] = "&j;";
inline constexpr char kExternalEntity[] = "&x;";

// The declaration and the internal subset, closed, ready for the root element.
inline std::string expandingEntitiesPrologue() {
  std::string out = "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaaaaaaaa\">";
  for (int i = 1; i < 10; ++i) {
    out += "<!ENTITY " + std::string(1, static_cast<char>('a' + i)) + " \"";
    for (int k = 0; k < 10; ++k) out += "&" + std::string(1, static_cast<char>('a' + i - 1)) + ";";
    out += "\">";
  }
  return out + "]>";
}

inline std::string externalEntityPrologue(const std::string& localPath) {
  return "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY x SYSTEM \"file://" + localPath + "\">]>";
}

}  // namespace vexnor::test_support
