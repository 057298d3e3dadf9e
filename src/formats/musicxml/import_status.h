// How an import ended: converted, or refused before anything was written,
// with the reason and, for a parse error, where it was found.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text.h"

namespace vexnor {

enum class ImportStatus {
  kConverted,
  kMissingFile,
  kUnreadable,
  kTooLarge,
  kParseError,
  kCompressed,
  kTimeWise,
  kNotScore,
  kNoPart,
  kWriteFailed,
};

struct ImportResult {
  ImportStatus status = ImportStatus::kConverted;
  // The byte offset of a parse error.
  std::size_t offset = 0;
  // Notes of a converted score that found no row.
  std::int64_t notesLeftOut = 0;

  bool converted() const { return status == ImportStatus::kConverted; }
  // The reason in words, for the status line; empty when converted.
  Text message() const;
  // What a converted score left out, in words; empty when nothing was.
  Text notice() const;
};

}  // namespace vexnor
