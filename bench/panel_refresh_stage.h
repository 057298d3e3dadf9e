// The panel stage of the benchmark: the three panel refreshes that follow every notification,
// timed after one edit of a selected event on a two-staff score.
#pragma once

namespace vexnor {
class CommonUtil;
class DocumentSettings;
class FontRegistry;
}  // namespace vexnor

namespace vexnor::bench {

// Prints the median time of the three refreshes together and of each alone.
void runPanelRefreshStage(int barCount, CommonUtil& state, DocumentSettings& settings,
                          const FontRegistry& fonts);

}  // namespace vexnor::bench
