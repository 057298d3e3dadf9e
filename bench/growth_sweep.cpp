/*
 * Runs the benchmark again as a new process for each score length and joins the printed lines into
 * one table. runGrowthSweep writes a score to a temporary folder, starts the row's process on it
 * and reads back its output; runGrowthRow is the work of that process, which imports, saves,
 * reopens, edits and exports, then prints sixteen columns. The parent adds the seventeenth,
 * growth, because it alone sees two rows. The header, the row's format and the parent's parsing
 * must therefore agree on the order of the columns.
 */
#include "growth_sweep.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "bench_stages.h"
#include "cold_open_stage.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/score_xml_score_importer.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text.h"
#include "graphics/platform_vector_targets.h"
#include "midi_export_stage.h"
#include "page_layout_stage.h"
#include "panel_refresh_stage.h"
#include "self_process.h"
#include "stage_meter.h"
#include "synth_score.h"
#include "view_stage.h"

namespace vexnor::bench {
namespace {

constexpr int kSaveRounds = 3;

void printHeader() {
  std::printf(
      "growth sweep (each row a fresh process; import = import + layout + PDF; peak = the process's peak RSS "
      "after it;\n"
      "  open = a saved document opened by a fresh process; edit = one edit with re-layout and redraw on the "
      "first\n"
      "  bar of an early or late page, median; unchanged / 1-bar = page layout passes, median; panels = "
      "the worst\n"
      "  of the three refreshes after an edit, median; cpu in ms of processor time, others wall ms)\n");
  std::printf(
      "  KB/bar = peak / bars; growth = KB a bar added since the row above (the memory a longer score "
      "costs)\n");
  // The column widths here are repeated in the format of runGrowthRow and in the growth column
  // that runGrowthSweep adds; a change to one needs the same change in the others.
  std::printf("%6s %8s %9s %8s %7s %9s %8s %8s %8s %7s %7s %7s %9s %7s %7s %7s %7s\n", "bars", "xml KB",
              "import", "peak MB", "KB/bar", "faults", "open", "open ms", "open MB", "save", "edit-e",
              "edit-l", "unchanged", "1-bar", "MIDI", "panels", "growth");
  std::printf("%6s %8s %9s %8s %7s %9s %8s %8s %8s %7s %7s %7s %9s %7s %7s %7s %7s\n", "", "", "cpu ms", "",
              "", "minor", "cpu ms", "wall", "", "ms", "ms", "ms", "ms", "ms", "ms", "ms", "KB/bar");
}

// Takes its own copy, so the caller's order is kept. The list must hold at least one value. For an
// even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool writeFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  return static_cast<bool>(out);
}

}  // namespace

// For "100,200" the first comma is at 3, which gives 100 and moves start to 4; no further comma is
// found, so the end is 7, which gives 200 and moves start to 8, past the end. The loop also runs
// when start equals the length, so the piece after a trailing comma is checked too. One bad piece
// empties the whole list. Order and repeats are kept as given.
std::vector<int> readSizes(const std::string& text, int most) {
  std::vector<int> sizes;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    const std::optional<int> size = numbers::parseInt(fromUtf8(text.substr(start, end - start)));
    if (!size || *size < 1 || *size > most) return {};
    sizes.push_back(*size);
    start = end + 1;
  }
  return sizes;
}

bool runGrowthSweep(const std::vector<int>& sizes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vexnor-sweep-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "vexnor_bench: no temporary folder for the sweep's scores\n");
    return false;
  }
  // mkdtemp replaces the X characters inside the string itself, so the path can be taken from it
  // only after the call.
  const std::filesystem::path folder(pattern);
  printHeader();
  bool ok = true;
  // Zero means that there is no row above yet, which leaves the first row without a growth figure.
  int lastBars = 0;
  double lastPeakMb = 0.0;
  for (const int bars : sizes) {
    // Written here, not in the row's process, so that the text's memory is not in its peak.
    const std::filesystem::path score = folder / ("synth-" + std::to_string(bars) + ".xml");
    if (!writeFile(score, synthPianoScoreXml(bars))) {
      std::fprintf(stderr, "vexnor_bench: the score of %d bars was not written\n", bars);
      ok = false;
      break;
    }
    const std::optional<std::string> row =
        runSelfForOutput({std::to_string(bars), score.string(), std::string(kStageFlag) + kSweepRowStage});
    // A failed row leaves the loop rather than the function, so the rows already printed stand and
    // the folder is still removed below.
    if (!row) {
      std::fprintf(stderr, "vexnor_bench: the sweep's row of %d bars failed\n", bars);
      ok = false;
      break;
    }
    // The row's line is its last; the growth needs its peak beside the row above's.
    const std::string line = row->substr(0, row->find_last_not_of('\n') + 1);
    // The closing line breaks are cut first, so the last one left parts the row from any text
    // printed before it. That text is passed on unchanged, and the row is kept without a line
    // break so that the growth can follow on the same line.
    const std::size_t lineStart =
        line.find_last_of('\n') == std::string::npos ? 0 : line.find_last_of('\n') + 1;
    std::printf("%s", line.substr(0, lineStart).c_str());
    int rowBars = 0;
    double xmlKb = 0.0, importCpu = 0.0, peakMb = 0.0;
    const std::string rowLine = line.substr(lineStart);
    // Only the first four columns are read: bars, XML size, import time and peak. Growth needs a
    // longer score than the row above, which also rules out a division by zero. From 100 bars at
    // 80 MB to 200 bars at 90 MB it is 10 * 1024 / 100 = 102.4 KB a bar.
    if (std::sscanf(rowLine.c_str(), "%d %lf %lf %lf", &rowBars, &xmlKb, &importCpu, &peakMb) == 4 &&
        rowBars > lastBars && lastBars > 0) {
      std::printf("%s %7.1f\n", rowLine.c_str(), (peakMb - lastPeakMb) * 1024.0 / (rowBars - lastBars));
    } else {
      std::printf("%s %7s\n", rowLine.c_str(), "-");
    }
    lastBars = rowBars;
    lastPeakMb = peakMb;
    std::filesystem::remove(score);
  }
  std::error_code error;
  // The form with an error code does not throw when the folder cannot be removed, and the sweep's
  // result stays as it was.
  std::filesystem::remove_all(folder, error);
  return ok;
}

bool runGrowthRow(int bars, const std::string& scorePath, CommonUtil& state, DocumentSettings& settings,
                  const FontRegistry& registry, GraphicsHub& hub) {
  ScoreEngine engine(state, settings, registry, ScoreEngine::Links{});
  openBenchView(engine, state);
  PlatformVectorTargets targets;
  engine.backSurface().setVectorTargets(&targets);
  engine.setImporter(ScoreImporter::Kind::kScoreXml, std::make_shared<ScoreXmlScoreImporter>(engine));

  const std::string pdf = (std::filesystem::path(toUtf8(state.userDataDir)) / "sweep.pdf").string();
  const StageMeter importMeter;
  const bool imported = engine.runImport(texts::kScoreXmlKind, fromUtf8(scorePath));
  engine.setLayoutDirty(true);
  engine.relayoutAndDraw(false);
  // After a failed import the export is skipped, so the one test below covers both steps.
  const bool exported = imported && engine.runExport(u"PDF", fromUtf8(pdf));
  // Read before the saves, edits and other measurements, because the process's peak never falls
  // and their memory would otherwise show up in the import's column.
  const StageFigures importing = importMeter.figures();
  if (!exported) {
    std::fprintf(stderr, "vexnor_bench: the score of %d bars was not imported and exported\n", bars);
    return false;
  }

  const Text document = state.userDataDir + u"sweep.vxd";
  std::vector<double> saves;
  // Each round writes the same path, so the file left by the last one is what the cold open below
  // reads.
  for (int round = 0; round < kSaveRounds; ++round) {
    const StageMeter meter;
    if (!engine.saveDocument(document)) {
      std::fprintf(stderr, "vexnor_bench: the document of %d bars was not saved\n", bars);
      return false;
    }
    saves.push_back(meter.figures().wallMs);
  }
  const std::optional<StageFigures> opened = measureColdOpen(toUtf8(document));
  if (!opened) {
    std::fprintf(stderr, "vexnor_bench: the document of %d bars did not open cold\n", bars);
    return false;
  }

  const int pages = engine.read([](const ScoreDocument& doc) { return doc.renderer.getPageCount(); });
  int round = 0;
  const double editEarly = medianEditAndRedrawMs(engine, 0, round);
  // Pages count from 0, so this is the last page but one: index 8 of 10 pages. A score of one page
  // would give -1, which is raised to 0, and both edit columns then measure the same page.
  const double editLate = medianEditAndRedrawMs(engine, std::max(pages - 2, 0), round);
  const std::optional<MidiExportTimes> midi = measureMidiExport(engine);
  if (!midi) return false;
  double worstPanels = 0.0;
  for (const PanelRefreshTimes& times : timePanelRefreshes(engine, state, registry))
    worstPanels = std::max(worstPanels, times.allMs);
  // Works from the bar count and the hub passed in, not from the engine that holds the imported
  // score.
  const LayoutPasses passes = timeLayoutPasses(bars, state, hub);

  std::error_code error;
  const auto xmlBytes = std::filesystem::file_size(scorePath, error);
  // Must stay the last line this process prints, because the parent takes the last line as the
  // row. KB/bar divides the whole process's peak, so its fixed part weighs less as scores grow: 90
  // MB over 200 bars is 460.8.
  std::printf(
      "%6d %8.0f %9.1f %8.1f %7.1f %9ld %8.1f %8.1f %8.1f %7.1f %7.2f %7.2f %9.2f %7.2f %7.2f %7.3f\n", bars,
      error ? 0.0 : static_cast<double>(xmlBytes) / 1024.0, importing.cpuMs, importing.peakRssMb,
      importing.peakRssMb * 1024.0 / bars, importing.minorFaults, opened->cpuMs, opened->wallMs,
      opened->peakRssMb, median(saves), editEarly, editLate, passes.unchanged.medianMs,
      passes.edited.medianMs, midi->medianMs, worstPanels);
  std::filesystem::remove(pdf, error);
  return true;
}

}  // namespace vexnor::bench
