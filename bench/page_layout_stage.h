// The page layout stage of the benchmark: a two-staff piano score built through the model
// and broken into lines and pages, cold, unchanged and after one edit.
#pragma once

namespace vexnor {
class CommonUtil;
class GraphicsHub;
}  // namespace vexnor

namespace vexnor::bench {

// Prints the median times of the passes and the lines each one measured.
void runPageLayoutStage(int barCount, CommonUtil& state, GraphicsHub& hub);

}  // namespace vexnor::bench
