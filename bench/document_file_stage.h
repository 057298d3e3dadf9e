// The document file stage of the benchmark: a score XML file imported into the score engine
// (not timed), then saved as a document file and opened again, each several times.
#pragma once

#include <string>

namespace vexnor {
class CommonUtil;
class DocumentSettings;
class FontRegistry;
}  // namespace vexnor

namespace vexnor::bench {

// Prints the file's size and the save's and the open's times; false when the file did not
// import, or the document was not saved or did not open.
bool runDocumentFileStage(const std::string& scorePath, CommonUtil& state, DocumentSettings& settings,
                          const FontRegistry& registry);

}  // namespace vexnor::bench
