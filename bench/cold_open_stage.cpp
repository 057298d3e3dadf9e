/*
 * Holds both ends of one exchange: the parent starts this program again on a saved document, and
 * the child loads it and prints a figures record that the parent picks out of its output.
 */
#include "cold_open_stage.h"

#include <cstdio>
#include <sstream>

#include "bench_stages.h"
#include "engine/document_loader.h"
#include "engine/score_engine.h"
#include "foundation/text.h"
#include "self_process.h"

namespace vexnor::bench {

bool runColdOpenStage(const std::string& documentPath, CommonUtil& state, DocumentSettings& settings,
                      const FontRegistry& registry) {
  ScoreEngine engine(state, settings, registry, ScoreEngine::Links{});
  DocumentLoader loader(state);
  // Started after the engine and the loader exist, so their construction time stays out.
  const StageMeter meter;
  if (loader.load(engine, fromUtf8(documentPath), 0, -1, -1) != DocumentLoader::kLoaded) {
    std::fprintf(stderr, "vexnor_bench: the document did not open in a fresh process\n");
    return false;
  }
  std::printf("%s\n", figuresRecord(meter.figures()).c_str());
  return true;
}

std::optional<StageFigures> measureColdOpen(const std::string& documentPath) {
  // The leading 1 fills the bar count's place, so that the path is read as the score path.
  const std::optional<std::string> output =
      runSelfForOutput({"1", documentPath, std::string(kStageFlag) + kColdOpenStage});
  if (!output) return std::nullopt;
  std::istringstream lines(*output);
  StageFigures figures;
  for (std::string line; std::getline(lines, line);) {
    // Other lines are passed over; the first record found ends the search.
    if (readFiguresRecord(line, figures)) return figures;
  }
  return std::nullopt;
}

}  // namespace vexnor::bench
