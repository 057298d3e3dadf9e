// The names of the benchmark's stages on its command line: each runs in a process of its own,
// started by the program itself with the stage's flag.
#pragma once

#include <string_view>

namespace vexnor::bench {

constexpr std::string_view kStageFlag = "--stage=";
constexpr const char* kImportStage = "import";
// Where the import stage keeps its PDF.
constexpr std::string_view kPdfFlag = "--pdf=";
// Not for users: the fresh processes of the cold open and of one row of the growth sweep.
constexpr const char* kColdOpenStage = "cold-open";
constexpr const char* kSweepRowStage = "sweep-row";

}  // namespace vexnor::bench
