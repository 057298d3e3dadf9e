// The PDF export stage of the benchmark: a score XML file imported and read in as a document
// (not timed), then laid out cold and every page exported to one PDF file. The text-notation
// stage lays out and exports its imported score the same way.
#pragma once

#include <string>

namespace vexnor {
class CommonUtil;
class ElementBuilder;
class ElementReader;
class GraphicsHub;
class TextBlockList;
}  // namespace vexnor

namespace vexnor::bench {

// Prints the pages, the layout's and the export's times and the peak memory; false when the
// file did not import or the PDF was not written.
bool runPdfExportStage(const std::string& scorePath, CommonUtil& state, GraphicsHub& hub);

// Lays the document out cold on A4 pages and exports every page to one PDF file; prints the
// pages, both times and the peak memory. False when the PDF was not written.
bool layOutAndExportPdf(CommonUtil& state, GraphicsHub& hub, ElementReader& root, ElementBuilder& rows,
                        TextBlockList& blocks);

}  // namespace vexnor::bench
