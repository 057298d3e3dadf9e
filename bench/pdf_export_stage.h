// The PDF export stage of the benchmark: a score XML file imported and read in as a document
// (not timed), then laid out cold and every page exported to one PDF file.
#pragma once

#include <string>

namespace vexnor {
class CommonUtil;
class GraphicsHub;
}  // namespace vexnor

namespace vexnor::bench {

// Prints the pages, the layout's and the export's times and the peak memory; false when the
// file did not import or the PDF was not written.
bool runPdfExportStage(const std::string& scorePath, CommonUtil& state, GraphicsHub& hub);

}  // namespace vexnor::bench
