// The Guitar Pro 6 stage of the benchmark: a file imported into an engine,
// laid out, exported to PDF and to MIDI, each step timed.
#pragma once

#include <string>

namespace vexnor {
class CommonUtil;
class DocumentSettings;
class FontRegistry;
}  // namespace vexnor

namespace vexnor::bench {

// Whether the file is a Guitar Pro 6 file, by its extension or its magic.
bool isGuitarProFile(const std::string& path);

// Prints each step's time, or the status that refused the file; false when a
// step failed.
bool runGpxImportStage(const std::string& path, CommonUtil& state, DocumentSettings& settings,
                       const FontRegistry& fonts);

}  // namespace vexnor::bench
