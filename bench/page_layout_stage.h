// The page layout stage of the benchmark: a two-staff piano score built through the model
// and broken into lines and pages, cold, unchanged and after one edit.
#pragma once

namespace vexnor {
class CommonUtil;
class GraphicsHub;
}  // namespace vexnor

namespace vexnor::bench {

struct LayoutPasses {
  struct Timing {
    double medianMs = 0.0;
    int linesMeasured = 0;
  };
  Timing cold;
  Timing unchanged;
  // After one bar in the middle of the score was laid out again.
  Timing edited;
  int pageCount = 0;
};

// Builds the score of as many bars and times the three passes.
LayoutPasses timeLayoutPasses(int barCount, CommonUtil& state, GraphicsHub& hub);

// Prints the median times of the passes and the lines each one measured.
void runPageLayoutStage(int barCount, CommonUtil& state, GraphicsHub& hub);

}  // namespace vexnor::bench
