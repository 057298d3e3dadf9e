#include "engine_import_stage.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "document_text_stages.h"
#include "engine/score_engine.h"
#include "engine/score_importer.h"
#include "engine/score_xml_score_importer.h"
#include "foundation/common_util.h"
#include "foundation/text.h"
#include "graphics/platform_vector_targets.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "view_stage.h"

namespace vexnor::bench {
namespace {

using Clock = std::chrono::steady_clock;

// This thread's processor time: on a loaded machine the wall clock also counts the time other
// processes held the core.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// A stage's start on the clock and in processor time.
struct Start {
  Clock::time_point wall = Clock::now();
  double cpu = threadCpuMs();
};

struct Spent {
  double wall = 0.0;
  double cpu = 0.0;
};

Spent since(const Start& start) {
  return {std::chrono::duration<double, std::milli>(Clock::now() - start.wall).count(),
          threadCpuMs() - start.cpu};
}

void printStage(const char* stage, Spent spent) {
  std::printf("  %-34s %8.1f ms (processor %8.1f ms)\n", stage, spent.wall, spent.cpu);
}

// The engine's score XML importer, timed: what the import step spends besides it is opening
// the staging document.
class TimedImporter final : public ScoreImporter {
 public:
  explicit TimedImporter(ScoreEngine& engine) : inner_(engine) {}
  Status importFile(TextView path) override {
    const Start start;
    const Status status = inner_.importFile(path);
    spent = since(start);
    return status;
  }
  Text failureText() const override { return inner_.failureText(); }

  Spent spent;

 private:
  ScoreXmlScoreImporter inner_;
};

}  // namespace

bool runEngineImportStage(const std::string& scorePath, const std::string& pdfPath, CommonUtil& state,
                          DocumentSettings& settings, const FontRegistry& fonts) {
  ScoreEngine engine(state, settings, fonts, ScoreEngine::Links{});
  openBenchView(engine, state);
  PlatformVectorTargets targets;
  engine.backHub.setVectorTargets(&targets);
  auto importer = std::make_shared<TimedImporter>(engine);
  engine.setImporter(ScoreImporter::Kind::kScoreXml, importer);

  const Start importStart;
  const bool imported = engine.runImport(u"XML", fromUtf8(scorePath));
  const Spent importing = since(importStart);
  if (!imported) {
    std::printf("engine import: %s was refused: %s\n", scorePath.c_str(),
                toUtf8(importer->failureText()).c_str());
    return false;
  }
  // The re-layout the import step asks for when it is done.
  const Start layoutStart;
  engine.layoutDirty = true;
  engine.relayoutAndDraw(false);
  const Spent layout = since(layoutStart);

  const std::string pdf =
      pdfPath.empty() ? (std::filesystem::path(toUtf8(state.userDataDir)) / "bench-import.pdf").string()
                      : pdfPath;
  const Start pdfStart;
  const bool exported = engine.runExport(u"PDF", fromUtf8(pdf));
  const Spent pdfExport = since(pdfStart);

  const Text midi = state.userDataDir + u"bench-import.mid";
  const Start midiStart;
  const bool midiWritten = engine.exportMidi(midi);
  const Spent midiExport = since(midiStart);

  // A check that a faster import lays out the same score: every bar's width and every event's
  // place in it, summed.
  double layoutSum = 0.0;
  for (int b = 0; b < engine.root.getPartCount(); ++b) {
    const ElementOps& bar = *engine.root.getPart(b);
    layoutSum += bar.width;
    for (const auto& cell : bar.cells) {
      for (const auto& event : cell->events)
        layoutSum += (event->width + event->columnOffset) * static_cast<double>(b % 97 + 1);
    }
  }

  std::error_code error;
  const auto bytes = std::filesystem::file_size(pdf, error);
  std::printf("engine import: %d bars, %d rows, %d pages; PDF %.1f MB%s\n", engine.root.getPartCount(),
              engine.rows.itemCount(), engine.renderer.getPageCount(),
              error ? 0.0 : static_cast<double>(bytes) / 1.0e6, exported ? "" : " (export failed)");
  std::printf("  layout check: %.3f\n", layoutSum);
  printStage("convert and write the staging file", importer->spent);
  printStage("open the staging document",
             {importing.wall - importer->spent.wall, importing.cpu - importer->spent.cpu});
  printStage("import step", importing);
  printStage("page layout and first draw", layout);
  printStage("PDF export", pdfExport);
  printStage("import + layout + PDF",
             {importing.wall + layout.wall + pdfExport.wall, importing.cpu + layout.cpu + pdfExport.cpu});
  printStage("MIDI export", midiExport);
  std::printf("  peak memory: %.1f MB\n", peakMemoryMb());
  if (pdfPath.empty()) std::filesystem::remove(pdf, error);
  return exported && midiWritten;
}

}  // namespace vexnor::bench
