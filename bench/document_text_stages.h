// The document-text stages of the benchmark: a score XML file imported and
// written as our document text, read back into a document and written again.
#pragma once

#include <string>

namespace vexnor {
class CommonUtil;
class GraphicsHub;
}  // namespace vexnor

namespace vexnor::bench {

// Prints each stage's time and the text's size; false when the file did not
// import.
bool runDocumentTextStages(const std::string& scorePath, CommonUtil& state, GraphicsHub& hub);

// The peak resident memory of the process so far, in MB.
double peakMemoryMb();

}  // namespace vexnor::bench
