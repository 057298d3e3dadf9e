// The panel stage of the benchmark: the three panel refreshes that follow every notification,
// timed after one edit of a selected event on a two-staff score.
#pragma once

#include <cstddef>
#include <vector>

namespace vexnor {
class CommonUtil;
class DocumentSettings;
class FontRegistry;
class ScoreEngine;
}  // namespace vexnor

namespace vexnor::bench {

// The median times under one panel layout, with an event of the bar selected.
struct PanelRefreshTimes {
  const char16_t* layout = u"";
  int bar = 0;
  // The three refreshes right after the layout was shown and the event selected, once: what a
  // panel keeps between refreshes is read then.
  double firstMs = 0.0;
  // The three refreshes after one edit, together, then each alone.
  double allMs = 0.0;
  double panelMs = 0.0;
  double boxesMs = 0.0;
  double tableMs = 0.0;
  std::size_t panelItems = 0;
};

// Times the refreshes under each panel layout on the engine's score, laid out and in view.
std::vector<PanelRefreshTimes> timePanelRefreshes(ScoreEngine& engine, CommonUtil& state,
                                                  const FontRegistry& fonts);

// Prints the median time of the three refreshes together and of each alone.
void runPanelRefreshStage(int barCount, CommonUtil& state, DocumentSettings& settings,
                          const FontRegistry& fonts);

}  // namespace vexnor::bench
