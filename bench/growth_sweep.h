// The growth sweep: the generated two-staff piano score at several lengths, one fresh process
// per length so that lengths share no heap, printed as one table of what a user meets as the
// score grows (the import, the memory it holds, the cold open, the save, an edit, the layout
// passes, the MIDI export and the panel refresh).
#pragma once

#include <string>
#include <vector>

namespace vexnor {
class CommonUtil;
class DocumentSettings;
class FontRegistry;
class GraphicsHub;
}  // namespace vexnor

namespace vexnor::bench {

// The sizes of a --sizes= list (numbers between commas); empty when the text is no such list.
std::vector<int> readSizes(const std::string& text, int most);

// Writes each length's score and runs its row in a fresh process; false when a row failed.
bool runGrowthSweep(const std::vector<int>& sizes);

// One row, in its fresh process: the score XML file of the given length is imported, measured and
// printed as the table's line; false when a step failed.
bool runGrowthRow(int bars, const std::string& scorePath, CommonUtil& state, DocumentSettings& settings,
                  const FontRegistry& registry, GraphicsHub& hub);

}  // namespace vexnor::bench
