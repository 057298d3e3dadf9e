// Reads the score document of a Guitar Pro 6 container (XML) into the plain
// records the importer uses.
//
// The document comes from a file from anywhere: pugixml loads no external
// entities and expands no declared ones, and every number goes through a
// checked conversion, so non-finite or out-of-range values read as 0.
#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <span>

#include "formats/gp6/gpx_score_data.h"
#include "foundation/text.h"

namespace vexnor {

class GpxDocumentReader {
 public:
  // Parses the document; a document that cannot be parsed is reported as a
  // diagnostic and reads as an empty score.
  explicit GpxDocumentReader(std::span<const std::uint8_t> document);

  // The records; none when the document lacks one of the record lists or an
  // attribute the reader requires (a damaged file).
  std::optional<GpxScoreData> read() const;

  // A whole number from XML text: a decimal number (sign, digits, fraction,
  // exponent) cut toward zero. Surrounding blanks, non-finite values and
  // values outside 32 bits give none.
  static std::optional<std::int32_t> readNumber(TextView text);
  // The text trimmed of characters up to 32 at both ends and split at the
  // separator (trailing empty pieces dropped); each piece trimmed and read,
  // 0 where it cannot be read.
  static GpxIntList readNumberList(TextView text, TextView separator);

 private:
  pugi::xml_document document_;
  bool parsed_ = false;
};

}  // namespace vexnor
