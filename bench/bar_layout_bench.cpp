// Times the bar layout on a long piano score: 2000 bars of two staves (chords of eighths over
// chords of quarters), measured with the shipped fonts, laid out bar after bar as the page
// layout does after a document is read. Prints the time per bar; run it on one core
// (taskset -c 0) for steady figures.
//
// vexnor_bench [bars] [score.xml|score.gpx|score.abc] [--pdf=out.pdf]
// [--stage=import|text|documents|export|bars|pages|view|midi|panels|window]: a score file first goes through
// the engine's own import step (its kind told by extension or content), with the page layout and the PDF and
// MIDI exports of the imported score, or a refused file's status (engine_import_stage.cpp; --pdf keeps the
// PDF at the path given). A score XML file is then also imported, written as our document text, read back and
// written again (document_text_stages.cpp), saved as a document file and opened again
// (document_file_stage.cpp), then a cold layout of that document and the export of all its
// pages to one PDF file (pdf_export_stage.cpp). Then it times the page layout of a document of as many bars:
// a cold pass, an unchanged pass and a pass after one edit (page_layout_stage.cpp), and the
// engine's view on it: an input edit with the re-layout and draw that follows, and the hit
// tests per query on an early and a late page (view_stage.cpp), and the MIDI export of the
// same score (midi_export_stage.cpp), and the three panel refreshes that follow an edit's notification
// (panel_refresh_stage.cpp), and one whole window frame composed at full HD (frame_compose_stage.cpp).
//
// Without a stage argument each stage runs in a process of its own (the program starts
// itself with the stage argument), so that each stage's peak memory is its own; each stage ends
// with its wall and processor time, the process's peak memory and its minor page faults. The
// document file stage also opens the saved document in a fresh process (the cold open).
//
// vexnor_bench --sizes=500,1000,2000,4000,8000: the growth table instead (growth_sweep.cpp), one
// fresh process per length of the generated piano score.
//
// vexnor_bench --gp6=100: the import stage on a generated ten-track Guitar Pro 6 file of that many
// bars instead (guitar_pro_import_run.cpp, synth_guitar_pro.cpp).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench_stages.h"
#include "cold_open_stage.h"
#include "document_file_stage.h"
#include "document_text_stages.h"
#include "engine_import_stage.h"
#include "foundation/common_util.h"
#include "foundation/heap_tuning.h"
#include "foundation/text.h"
#include "frame_compose_stage.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "graphics/unit_drawing.h"
#include "growth_sweep.h"
#include "guitar_pro_import_run.h"
#include "midi_export_stage.h"
#include "model/document_settings.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"
#include "page_layout_stage.h"
#include "panel_refresh_stage.h"
#include "pdf_export_stage.h"
#include "platform/graphics/system_font_source.h"
#include "self_process.h"
#include "stage_meter.h"
#include "view_stage.h"

namespace {

using vexnor::ElementBuilder;
using vexnor::ElementOps;
using vexnor::Text;

// Bars laid out unless the first argument names another count (the test run
// uses a few to see that the program works).
constexpr int kDefaultBars = 2000;
constexpr int kMostBars = 100000;
constexpr int kRounds = 5;
constexpr int kStaffHeads = 9;
constexpr int kEighth = 1;
constexpr int kQuarter = 0;
// Staff heads from the bottom line up; "o" holds a note, "_" is a free line or space.
constexpr char16_t kRightHandChords[2][18] = {u"_;_;o;_;o;_;o;_;_", u"_;o;_;o;_;_;o;_;_"};
constexpr char16_t kLeftHandChord[] = u"o;_;_;_;o;_;_;_;_";

// A folder of its own for the user data the application state makes; empty when none could be made.
std::string makeUserFolder() {
  const std::string pattern = (std::filesystem::temp_directory_path() / "vexnor-bench-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const char* made = mkdtemp(name.data());
  return made != nullptr ? std::string(made) : std::string();
}

int addStaff(ElementBuilder& rows, vexnor::TextBlockList& blocks, vexnor::GraphicsHub& hub,
             const char16_t* clef) {
  const int index = rows.insertDefaultItem(ElementBuilder::kAppend, blocks);
  vexnor::ItemRecord& row = *rows.getItem(index);
  row.type = vexnor::ItemRecord::kStaffType;
  row.clef = clef;
  row.applyFont(&hub);
  return index;
}

void fillBar(ElementOps& bar, const ElementBuilder& rows, int barIndex) {
  for (int row = 0; row < 2; ++row) {
    bar.insertRecord(row);
    bar.getRecord(row)->headerText = rows.getItem(row)->clef;
  }
  for (int i = 0; i < 8; ++i) {
    bar.addNode(0, ElementOps::kAppend, kEighth, 0, 0, 0, 0, kRightHandChords[(barIndex + i) % 2], Text(),
                rows, kStaffHeads);
  }
  for (int i = 0; i < 4; ++i) {
    bar.addNode(1, ElementOps::kAppend, kQuarter, 0, 0, 0, 0, kLeftHandChord, Text(), rows, kStaffHeads);
  }
}

using vexnor::bench::kColdOpenStage;
using vexnor::bench::kImportStage;
using vexnor::bench::kPdfFlag;
using vexnor::bench::kStageFlag;
using vexnor::bench::kSweepRowStage;
constexpr std::string_view kSizesFlag = "--sizes=";
constexpr std::string_view kGuitarProFlag = "--gp6=";
constexpr const char* kTextStage = "text";
constexpr const char* kDocumentStage = "documents";
constexpr const char* kExportStage = "export";
constexpr const char* kBarsStage = "bars";
constexpr const char* kPagesStage = "pages";
constexpr const char* kViewStage = "view";
constexpr const char* kMidiStage = "midi";
constexpr const char* kPanelStage = "panels";
constexpr const char* kWindowStage = "window";

struct Arguments {
  int barCount = kDefaultBars;
  std::string scorePath;
  // Where the import stage keeps its PDF; empty for none kept.
  std::string pdfPath;
  // Empty: every stage, each in a process of its own.
  std::string stage;
  // The lengths of the growth sweep; empty for none.
  std::vector<int> sizes;
  bool sizesRead = true;
  // The bars of the generated Guitar Pro 6 score to import; 0 for none.
  int guitarProBars = 0;
};

Arguments readArguments(int argc, char** argv) {
  Arguments out;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.starts_with(kStageFlag)) {
      out.stage = std::string(arg.substr(kStageFlag.size()));
    } else if (arg.starts_with(kSizesFlag)) {
      out.sizes = vexnor::bench::readSizes(std::string(arg.substr(kSizesFlag.size())), kMostBars);
      out.sizesRead = !out.sizes.empty();
    } else if (arg.starts_with(kGuitarProFlag)) {
      out.guitarProBars =
          static_cast<int>(std::clamp(std::strtol(argv[i] + kGuitarProFlag.size(), nullptr, 10), 1L,
                                      static_cast<long>(vexnor::bench::kMostGuitarProBars)));
    } else if (arg.starts_with(kPdfFlag)) {
      out.pdfPath = std::string(arg.substr(kPdfFlag.size()));
    } else if (positional++ == 0) {
      out.barCount =
          static_cast<int>(std::clamp(std::strtol(argv[i], nullptr, 10), 1L, static_cast<long>(kMostBars)));
    } else {
      out.scorePath = std::string(arg);
    }
  }
  return out;
}

// Runs this program again for one stage and waits for it; true when it exited with 0.
bool runStageProcess(const Arguments& args, const char* stage) {
  std::vector<std::string> arguments{std::to_string(args.barCount)};
  if (!args.scorePath.empty()) arguments.push_back(args.scorePath);
  if (!args.pdfPath.empty()) arguments.push_back(std::string(kPdfFlag) + args.pdfPath);
  arguments.push_back(std::string(kStageFlag) + stage);
  if (vexnor::bench::runSelf(arguments)) return true;
  std::fprintf(stderr, "vexnor_bench: the %s stage failed\n", stage);
  return false;
}

int runStage(const Arguments& args);
void runBarLayoutStage(int barCount, vexnor::CommonUtil& state, vexnor::GraphicsHub& hub);

}  // namespace

int main(int argc, char** argv) {
  // The heap as the program sets it up.
  vexnor::tuneHeapForDocuments();
  const Arguments args = readArguments(argc, argv);
  if (!args.stage.empty()) return runStage(args);
  if (!args.sizesRead) {
    std::fprintf(stderr, "vexnor_bench: --sizes= takes bar counts between commas, 1 to %d\n", kMostBars);
    return 1;
  }
  std::printf("build: %s\n", VEXNOR_BENCH_BUILD_TYPE);
  if (!args.sizes.empty()) return vexnor::bench::runGrowthSweep(args.sizes) ? 0 : 1;
  if (args.guitarProBars > 0)
    return vexnor::bench::runGeneratedGuitarProImport(args.guitarProBars, args.pdfPath) ? 0 : 1;
  std::vector<const char*> stages;
  const bool scoreXml = !args.scorePath.empty() && !vexnor::bench::isGuitarProFile(args.scorePath) &&
                        !vexnor::bench::isTextNotationFile(args.scorePath);
  if (!args.scorePath.empty()) stages.push_back(kImportStage);
  if (scoreXml) {
    stages.push_back(kTextStage);
    stages.push_back(kDocumentStage);
    stages.push_back(kExportStage);
  }
  stages.push_back(kBarsStage);
  stages.push_back(kPagesStage);
  stages.push_back(kViewStage);
  stages.push_back(kMidiStage);
  stages.push_back(kPanelStage);
  stages.push_back(kWindowStage);
  for (const char* stage : stages) {
    if (!runStageProcess(args, stage)) return 1;
  }
  return 0;
}

namespace {

int runStage(const Arguments& args) {
  const int barCount = args.barCount;
  if (args.stage != kImportStage && args.stage != kTextStage && args.stage != kDocumentStage &&
      args.stage != kExportStage && args.stage != kBarsStage && args.stage != kPagesStage &&
      args.stage != kViewStage && args.stage != kMidiStage && args.stage != kPanelStage &&
      args.stage != kWindowStage && args.stage != kColdOpenStage && args.stage != kSweepRowStage) {
    std::fprintf(stderr,
                 "vexnor_bench: unknown stage %s (import, text, documents, export, bars, pages, view, midi, "
                 "panels or window)\n",
                 args.stage.c_str());
    return 1;
  }
  const std::string userFolder = makeUserFolder();
  if (userFolder.empty()) {
    std::fprintf(stderr, "vexnor_bench: no temporary folder for the user data\n");
    return 1;
  }
  setenv("VEXNOR_USER_DATA_DIR", userFolder.c_str(), 1);
  setenv("VEXNOR_BASE_DIR", VEXNOR_SHIPPED_BASE_DIR, 1);
  vexnor::CommonUtil::initStatics();
  vexnor::CommonUtil state(nullptr);
  vexnor::FontFolder folder(vexnor::fromUtf8(VEXNOR_SHIPPED_BASE_DIR));
  vexnor::SystemFontSource source(vexnor::toUtf8(folder.path()));
  vexnor::FontRegistry registry(folder, source);
  vexnor::GraphicsHub hub(registry);
  vexnor::DocumentSettings settings(state);
  settings.scalePercent = 100;
  settings.attach();
  state.dpi = 96;
  vexnor::UnitDrawing::initFontScale(state, hub);
  hub.setSizeForState(state, 297.0f, 210.0f);

  const vexnor::bench::StageMeter meter;
  int result = 0;
  if (args.stage == kColdOpenStage) {
    result = vexnor::bench::runColdOpenStage(args.scorePath, state, settings, registry) ? 0 : 1;
  } else if (args.stage == kSweepRowStage) {
    result = vexnor::bench::runGrowthRow(barCount, args.scorePath, state, settings, registry, hub) ? 0 : 1;
  } else if (args.stage == kImportStage) {
    result =
        vexnor::bench::runEngineImportStage(args.scorePath, args.pdfPath, state, settings, registry) ? 0 : 1;
  } else if (args.stage == kTextStage) {
    result = vexnor::bench::runDocumentTextStages(args.scorePath, state, hub) ? 0 : 1;
    std::printf("peak memory after the document stages: %.1f MB\n", vexnor::bench::peakMemoryMb());
  } else if (args.stage == kDocumentStage) {
    result = vexnor::bench::runDocumentFileStage(args.scorePath, state, settings, registry) ? 0 : 1;
  } else if (args.stage == kExportStage) {
    result = vexnor::bench::runPdfExportStage(args.scorePath, state, hub) ? 0 : 1;
  } else if (args.stage == kBarsStage) {
    runBarLayoutStage(barCount, state, hub);
  } else if (args.stage == kPagesStage) {
    vexnor::bench::runPageLayoutStage(barCount, state, hub);
  } else if (args.stage == kViewStage) {
    vexnor::bench::runViewStage(barCount, state, settings, registry);
  } else if (args.stage == kPanelStage) {
    vexnor::bench::runPanelRefreshStage(barCount, state, settings, registry);
  } else if (args.stage == kWindowStage) {
    vexnor::bench::runFrameComposeStage(barCount, state, settings, registry);
  } else {
    result = vexnor::bench::runMidiExportStage(barCount, state, settings, registry) ? 0 : 1;
  }
  // The hidden stages print records their parent reads; the others end with their whole cost.
  if (args.stage != kColdOpenStage && args.stage != kSweepRowStage) {
    std::printf("stage %s: %s\n", args.stage.c_str(), vexnor::bench::figuresText(meter.figures()).c_str());
  }
  std::filesystem::remove_all(userFolder);
  return result;
}

// Lays the bars out on their own, as the page layout does after a document is read.
void runBarLayoutStage(int barCount, vexnor::CommonUtil& state, vexnor::GraphicsHub& hub) {
  vexnor::TextBlockList blocks;
  blocks.setContext(&state, &hub);
  ElementBuilder rows;
  rows.appState = &state;
  rows.drawingContext = &hub;
  addStaff(rows, blocks, hub, vexnor::texts::kClefTreble);
  addStaff(rows, blocks, hub, vexnor::texts::kClefBass);

  std::vector<std::unique_ptr<ElementOps>> bars;
  bars.reserve(barCount);
  for (int b = 0; b < barCount; ++b) {
    bars.push_back(std::make_unique<ElementOps>(state, hub, u"4/4"));
    fillBar(*bars.back(), rows, b);
  }

  using Clock = std::chrono::steady_clock;
  std::vector<double> perBar;
  double width = 0.0;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    for (const auto& bar : bars) bar->layout(rows);
    const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
    perBar.push_back(spent.count() / barCount);
    width = 0.0;
    for (const auto& bar : bars) width += bar->width;
  }
  std::sort(perBar.begin(), perBar.end());
  std::printf("bar layout: %d bars of a two-staff piano texture (8 eighth chords over 4 quarter chords)\n",
              barCount);
  std::printf("per bar: best %.1f us, median %.1f us over %d rounds\n", perBar.front(),
              perBar[perBar.size() / 2], kRounds);
  std::printf("all bars: best %.1f ms\n", perBar.front() * barCount / 1000.0);
  std::printf("total width: %.1f (a check that the bars were laid out)\n", width);
  std::printf("peak memory: %.1f MB\n", vexnor::bench::peakMemoryMb());
}

}  // namespace
