/*
 * Puts an import's outcome into words: the status selects a fixed text, and a parse error also
 * gets its byte offset appended.
 */
#include "formats/musicxml/import_status.h"

#include "formats/musicxml/score_xml_texts.h"
#include "foundation/numbers.h"

namespace vexnor {

Text ImportResult::message() const {
  namespace t = score_xml_texts;
  switch (status) {
    case ImportStatus::kConverted:
      return Text();
    case ImportStatus::kMissingFile:
      return t::kStatusMissingFile;
    case ImportStatus::kUnreadable:
      return t::kStatusUnreadable;
    case ImportStatus::kTooLarge:
      return t::kStatusTooLarge;
    case ImportStatus::kParseError:
      return t::kStatusParseError + numbers::formatInt(static_cast<std::int64_t>(offset));
    case ImportStatus::kCompressed:
      return t::kStatusCompressed;
    case ImportStatus::kTimeWise:
      return t::kStatusTimeWise;
    case ImportStatus::kNotScore:
      return t::kStatusNotScore;
    case ImportStatus::kNoPart:
      return t::kStatusNoPart;
    case ImportStatus::kWriteFailed:
      return t::kStatusWriteFailed;
  }
  // Reached only by a value outside the enumeration. As the switch has no default, a compiler can
  // warn when a new status lacks its case.
  return Text();
}

Text ImportResult::notice() const {
  namespace t = score_xml_texts;
  // A refused import gives no notice whatever its count says, and a count below zero reads as
  // none.
  if (!converted() || notesLeftOut <= 0) return Text();
  return numbers::formatInt(notesLeftOut) + t::kNoticeNotesLeftOut;
}

}  // namespace vexnor
