// Writes registry keys, with their values and subkeys, into a file in one of
// the three export forms. The Unicode form is the store file's own form (the
// store's encoder writes its lines), so every Unicode export reads back
// through RegFileText::decodeFile; the 8-bit form is the same text in the
// 8-bit charset; the listing is labelled lines and hex dump rows.
//
// The key and value writers append to a text; exportKeys encodes it and
// writes the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "registry/reg_key.h"

namespace vexnor {

class RegExportVariant;
class RegValue;

class RegExportWriter {
 public:
  // Every system this runs on takes the Unicode form.
  static bool isUnicodeAllowed() { return true; }

  // Writes the file anew through a temporary file that replaces it once
  // complete: false after an input or output failure, which leaves an
  // existing file untouched. A key of another computer, or the Unicode form
  // where it is not allowed, throws RegException before anything is made.
  static bool exportKeys(const std::filesystem::path& file, const RegExportVariant& variant,
                         const std::vector<RegKey::Ptr>& keys);

  // The .reg forms: the key's block, then its subkeys' blocks, depth first; a
  // key that is gone is left out with its subtree.
  static void writeRegKey(Text& out, const RegKey::Ptr& key, const RegExportVariant& variant);
  // One value's line(s): name part, data part, line end. A value whose bytes
  // cannot be read any more is left out.
  static void writeRegValue(const RegValue& value, const RegExportVariant& variant, Text& out);
  // The listing's block of one key, then its subkeys'.
  static void writeTextKey(Text& out, const RegKey::Ptr& key);
  // One listing row of 1 to 16 bytes.
  static void writeHexDumpRow(Text& out, std::span<const std::uint8_t> bytes, int row);
};

}  // namespace vexnor
