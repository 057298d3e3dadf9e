// The cold open: a saved document opened by a fresh process that does nothing else, as a user's
// program opens it, so that the figures count the first touch of every page of its heap.
#pragma once

#include <optional>
#include <string>

#include "stage_meter.h"

namespace vexnor {
class CommonUtil;
class DocumentSettings;
class FontRegistry;
}  // namespace vexnor

namespace vexnor::bench {

// The fresh process's side: opens the document and prints its figures as a record; false when
// the document did not open.
bool runColdOpenStage(const std::string& documentPath, CommonUtil& state, DocumentSettings& settings,
                      const FontRegistry& registry);

// Starts the fresh process on the document and reads its figures; no value when it failed.
std::optional<StageFigures> measureColdOpen(const std::string& documentPath);

}  // namespace vexnor::bench
