/*
 * Builds dialog filter patterns and completes chosen names, folding only the letters A to Z, so
 * other letters must match exactly.
 */
#include "foundation/file_name_rules.h"

#include <algorithm>

#include "foundation/foundation_texts.h"

namespace vexnor {
namespace {

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

Text mapped(TextView text, char16_t (*map)(char16_t)) {
  Text out(text);
  std::transform(out.begin(), out.end(), out.begin(), map);
  return out;
}

}  // namespace

std::vector<Text> FileNameRules::filterPatterns(TextView extension) {
  std::vector<Text> patterns;
  if (extension.empty()) return patterns;
  const Text stem = u"*.";
  for (const Text& form : {Text(extension), mapped(extension, asciiLower), mapped(extension, asciiUpper)}) {
    Text pattern = stem + form;
    // Forms that coincide are added once: "abc" gives "*.abc" and "*.ABC", while "Abc" gives three
    // patterns.
    if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end()) patterns.push_back(pattern);
  }
  return patterns;
}

Text FileNameRules::withExtension(TextView name, TextView extension) {
  // Without this test an empty extension would append a lone dot to names that hold none.
  if (extension.empty()) return Text(name);
  // The dot is part of the search, so "myabc" with "abc" still becomes "myabc.abc".
  const Text dotted = mapped(u"." + Text(extension), asciiLower);
  if (mapped(name, asciiLower).find(dotted) != Text::npos) return Text(name);
  return Text(name) + u"." + Text(extension);
}

bool FileNameRules::isDocumentName(TextView name) { return name.ends_with(texts::kDocumentSuffix); }

}  // namespace vexnor
