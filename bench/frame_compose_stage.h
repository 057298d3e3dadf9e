// The window stage of the benchmark: one whole window frame composed off-screen at full HD,
// the engraved page with the command panel, a settings box and the open menus over it.
#pragma once

namespace vexnor {
class CommonUtil;
class DocumentSettings;
class FontRegistry;
}  // namespace vexnor

namespace vexnor::bench {

// Prints the median time of one frame.
void runFrameComposeStage(int barCount, CommonUtil& state, DocumentSettings& settings,
                          const FontRegistry& fonts);

}  // namespace vexnor::bench
