// The engine import stage of the benchmark: a score file (score XML, text notation or Guitar
// Pro 6) taken through the engine's own import step as the window's import message runs it, the
// page layout the step asks for, the PDF export of every page and the MIDI export of the
// imported score.
#pragma once

#include <string>

namespace vexnor {
class CommonUtil;
class DocumentSettings;
class FontRegistry;
}  // namespace vexnor

namespace vexnor::bench {

// Whether the file is one the import stage takes rather than the score XML document stages:
// a Guitar Pro 6 file or text notation, told as the engine's import step tells them (its
// extension names a kind, its content decides; a compressed score XML file is score XML).
bool isGuitarProFile(const std::string& path);
bool isTextNotationFile(const std::string& path);

// Prints each stage's time and the peak memory, or the importer's status for a refused file;
// false when the file was refused or an export failed. The PDF goes to pdfPath when it is not
// empty (and is kept), else to a file of the user data folder.
bool runEngineImportStage(const std::string& scorePath, const std::string& pdfPath, CommonUtil& state,
                          DocumentSettings& settings, const FontRegistry& fonts);

}  // namespace vexnor::bench
