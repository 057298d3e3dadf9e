/*
 * Takes one file through import, layout, PDF export and MIDI export in a single engine, each step
 * working on what the step before left there. One start time is set again before each step, so the
 * printing and setup between steps stay out of the figures. A step that does not succeed ends the
 * run, since the later ones would have nothing valid to measure.
 */
#include "gpx_import_stage.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "document_text_stages.h"
#include "engine/gp6/gpx_importer.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/text.h"
#include "graphics/platform_vector_targets.h"

namespace vexnor::bench {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

bool isGuitarProFile(const std::string& path) {
  // Only these two spellings are settled by name. Another one, such as .Gpx, goes on to the test
  // of the content.
  if (path.ends_with(".gpx") || path.ends_with(".GPX")) return true;
  std::ifstream in(path, std::ios::binary);
  // Zero-filled, so a file that is missing or shorter than four bytes compares unequal instead of
  // reading stray memory: a file holding just BC gives B, C and two zeros.
  char magic[4] = {};
  in.read(magic, sizeof magic);
  const std::string start(magic, sizeof magic);
  return start == "BCFS" || start == "BCFZ";
}

bool runGpxImportStage(const std::string& path, CommonUtil& state, DocumentSettings& settings,
                       const FontRegistry& fonts) {
  ScoreEngine engine(state, settings, fonts, ScoreEngine::Links{});
  GpxImporter importer(engine);
  auto start = Clock::now();
  const GpxImportStatus status = importer.importFile(fromUtf8(path), [&] { engine.applyDocumentSettings(); });
  if (status != GpxImportStatus::imported) {
    std::printf("Guitar Pro import refused: %s\n", toUtf8(gpxImportStatusText(status)).c_str());
    // Each status other than imported prints the line above, but just the failed one makes the
    // stage return false; a refusal counts as a finished run.
    return status != GpxImportStatus::failed;
  }
  std::printf("Guitar Pro import: %d rows, %d bars in %.1f ms\n", engine.rows.itemCount(),
              engine.root.getPartCount(), msSince(start));

  start = Clock::now();
  // This figure covers the fonts, the bars and the pages together. The dirty flag is set by hand
  // right before the page layout that follows it.
  engine.applyFonts();
  engine.relayoutAllBars();
  engine.layoutDirty = true;
  engine.relayoutAndDraw(false);
  std::printf("layout: %.1f ms\n", msSince(start));

  PlatformVectorTargets targets;
  engine.backHub.setVectorTargets(&targets);
  start = Clock::now();
  if (!engine.runExport(u"PDF", state.userDataDir + u"score.pdf")) {
    std::fprintf(stderr, "vexnor_bench: the PDF file was not written\n");
    return false;
  }
  std::printf("PDF export: %.1f ms\n", msSince(start));

  start = Clock::now();
  if (!engine.exportMidi(state.userDataDir + u"score.mid")) {
    std::fprintf(stderr, "vexnor_bench: the MIDI file was not written\n");
    return false;
  }
  std::printf("MIDI export: %.1f ms\n", msSince(start));
  std::printf("peak memory: %.1f MB\n", peakMemoryMb());
  return true;
}

}  // namespace vexnor::bench
