// How an import ended: converted, or refused before anything was written,
// with the reason and, for a parse error, where it was found.
#pragma once

#include <cstddef>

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

  bool converted() const { return status == ImportStatus::kConverted; }
  // The reason in words, for the status line; empty when converted.
  Text message() const;
};

}  // namespace vexnor
