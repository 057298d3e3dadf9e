// The registry export text in its Unicode form: a header line, then one block
// per key (a bracketed path line, name=data value lines, an empty line).
// Writing follows the registry editor's form, so the files read back there;
// reading accepts what writing makes and reports anything else, so a damaged
// file never half-loads.
//
// Round trips are exact: data that the quoted or dword forms cannot carry
// byte for byte (a text without its terminator, a word of another size) is
// written as a typed hex list, and key details the form has no place for
// (class text, last-write time, link flag, security bytes) ride in comment
// lines that other readers skip.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text.h"
#include "platform/registry/reg_file_key.h"

namespace vexnor {

class RegFileText {
 public:
  // The whole text, lines ending in CR LF.
  static Text format(const std::vector<RegFileKey>& keys);
  // One value's line(s) without the final line end: name part and data part.
  // Without `quoteText` a REG_SZ value is always a hex list.
  static Text formatValue(const RegistryValue& value, bool quoteText = true);
  // The pieces of a value line, for writers of the export text:
  // the default-value marker, or the quoted, escaped name and the closer;
  static Text formatNamePart(TextView name);
  // and two-digit hex bytes with separators, breaking lines after
  // `firstLineLimit` bytes on the first line and 25 on later ones.
  static void appendHexList(Text& out, const std::vector<std::uint8_t>& bytes, int firstLineLimit);
  // Whether a REG_SZ value stands between quotes: its bytes are one line of
  // text and its terminator.
  static bool isQuotable(const RegistryValue& value);
  // The file's bytes: byte-order mark and UTF-16 little-endian.
  static std::string encodeFile(const std::vector<RegFileKey>& keys);

  // No value when the text is not a well-formed export; `error` then says
  // where and why.
  static std::optional<std::vector<RegFileKey>> parse(TextView text, std::string& error);
  // Accepts UTF-16 little-endian with its mark, or UTF-8.
  static std::optional<std::vector<RegFileKey>> decodeFile(std::string_view bytes, std::string& error);
};

}  // namespace vexnor
