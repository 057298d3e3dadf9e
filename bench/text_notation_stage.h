// The text-notation stage of the benchmark: a text-notation file imported through the engine's
// import step, then laid out and exported to PDF as the PDF export stage does, and exported
// as MIDI as the MIDI export stage does.
#pragma once

#include <string>

namespace vexnor {
class CommonUtil;
class DocumentSettings;
class FontRegistry;
}  // namespace vexnor

namespace vexnor::bench {

// Whether the file is in the text notation rather than score XML: told by its extension, or
// else by its first character that is not a blank (score XML starts with '<').
bool isTextNotationFile(const std::string& path);

// Prints each stage's time, or the status the import was refused with; false when the file
// did not import or an export was not written.
bool runTextNotationStage(const std::string& path, CommonUtil& state, DocumentSettings& settings,
                          const FontRegistry& fonts);

}  // namespace vexnor::bench
