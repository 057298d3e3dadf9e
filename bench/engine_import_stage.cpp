#include "engine_import_stage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "document_digest.h"
#include "document_text_stages.h"
#include "engine/engine_texts.h"
#include "engine/gp6/gpx_score_importer.h"
#include "engine/import_kind.h"
#include "engine/score_engine.h"
#include "engine/score_importer.h"
#include "engine/score_xml_score_importer.h"
#include "engine/text_notation/text_notation_score_importer.h"
#include "foundation/common_util.h"
#include "foundation/text.h"
#include "graphics/platform_vector_targets.h"
#include "model/document_body_text.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "stage_meter.h"
#include "view_stage.h"

namespace vexnor::bench {
namespace {

// Parts of a stage that the meters of its start and end do not give directly: the rest of
// the import step besides the importer.
StageFigures without(const StageFigures& whole, const StageFigures& part) {
  return {whole.wallMs - part.wallMs, whole.cpuMs - part.cpuMs, whole.peakRssMb,
          whole.minorFaults - part.minorFaults};
}

void printStage(const char* stage, const StageFigures& figures) {
  std::printf("  %-34s %s\n", stage, figuresText(figures).c_str());
}

constexpr std::string_view kTextNotationExtension = ".abc";
constexpr std::string_view kGuitarProExtension = ".gpx";

std::string lowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// The kind the import step takes the file for: its extension names one, its content decides.
ScoreImporter::Kind importKindOfFile(const std::string& path) {
  const std::string extension = lowerExtension(path);
  ScoreImporter::Kind named = ScoreImporter::Kind::kScoreXml;
  if (extension == kGuitarProExtension) named = ScoreImporter::Kind::kGuitarPro;
  if (extension == kTextNotationExtension) named = ScoreImporter::Kind::kTextNotation;
  return importKindOf(fromUtf8(path), named);
}

// The engine's importer of one kind, timed, with the status it gave: what the import step
// spends besides it is opening the staging document (score XML) and the bar layout.
class TimedImporter final : public ScoreImporter {
 public:
  explicit TimedImporter(std::shared_ptr<ScoreImporter> inner) : inner_(std::move(inner)) {}
  Status importFile(TextView path) override {
    const StageMeter meter;
    status = inner_->importFile(path);
    spent = meter.figures();
    return status;
  }
  Text failureText() const override { return inner_->failureText(); }
  Text outcomeText() const override { return inner_->outcomeText(); }
  std::optional<std::string> takeDocumentText() override { return inner_->takeDocumentText(); }

  StageFigures spent;
  Status status = Status::kFailed;

 private:
  std::shared_ptr<ScoreImporter> inner_;
};

struct ImportKind {
  ScoreImporter::Kind kind;
  const char16_t* text;
  const char* name;
};

ImportKind kindOf(const std::string& path) {
  switch (importKindOfFile(path)) {
    case ScoreImporter::Kind::kGuitarPro:
      return {ScoreImporter::Kind::kGuitarPro, texts::kGuitarProKind, "Guitar Pro"};
    case ScoreImporter::Kind::kTextNotation:
      return {ScoreImporter::Kind::kTextNotation, texts::kTextNotationKind, "text-notation"};
    case ScoreImporter::Kind::kScoreXml:
      break;
  }
  return {ScoreImporter::Kind::kScoreXml, texts::kScoreXmlKind, "score XML"};
}

std::shared_ptr<ScoreImporter> importerOf(ScoreImporter::Kind kind, ScoreEngine& engine) {
  switch (kind) {
    case ScoreImporter::Kind::kGuitarPro:
      return std::make_shared<GpxScoreImporter>(engine);
    case ScoreImporter::Kind::kTextNotation:
      return std::make_shared<TextNotationScoreImporter>(engine);
    case ScoreImporter::Kind::kScoreXml:
      break;
  }
  return std::make_shared<ScoreXmlScoreImporter>(engine);
}

}  // namespace

bool isGuitarProFile(const std::string& path) {
  return importKindOfFile(path) == ScoreImporter::Kind::kGuitarPro;
}

bool isTextNotationFile(const std::string& path) {
  return importKindOfFile(path) == ScoreImporter::Kind::kTextNotation;
}

bool runEngineImportStage(const std::string& scorePath, const std::string& pdfPath, CommonUtil& state,
                          DocumentSettings& settings, const FontRegistry& fonts) {
  ScoreEngine engine(state, settings, fonts, ScoreEngine::Links{});
  openBenchView(engine, state);
  PlatformVectorTargets targets;
  engine.backSurface().setVectorTargets(&targets);
  const ImportKind kind = kindOf(scorePath);
  auto importer = std::make_shared<TimedImporter>(importerOf(kind.kind, engine));
  engine.setImporter(kind.kind, importer);

  // The import step, its layout and the PDF export measured as one too: this stage runs in a
  // process of its own, so that is the cold import a user meets.
  const StageMeter wholeMeter;
  const StageMeter importMeter;
  const bool imported = engine.runImport(kind.text, fromUtf8(scorePath));
  const StageFigures importing = importMeter.figures();
  if (!imported) {
    const bool refused = importer->status == ScoreImporter::Status::kRefused;
    std::printf("%s import: %s was %s: %s\n", kind.name, scorePath.c_str(),
                refused ? "refused" : "not imported", toUtf8(importer->failureText()).c_str());
    return false;
  }
  if (const Text notice = importer->outcomeText(); !notice.empty())
    std::printf("%s import: %s\n", kind.name, toUtf8(notice).c_str());
  // The re-layout the import step asks for when it is done.
  const StageMeter layoutMeter;
  engine.setLayoutDirty(true);
  engine.relayoutAndDraw(false);
  const StageFigures layout = layoutMeter.figures();

  const std::string pdf =
      pdfPath.empty() ? (std::filesystem::path(toUtf8(state.userDataDir)) / "bench-import.pdf").string()
                      : pdfPath;
  const StageMeter pdfMeter;
  const bool exported = engine.runExport(u"PDF", fromUtf8(pdf));
  const StageFigures pdfExport = pdfMeter.figures();
  const StageFigures whole = wholeMeter.figures();

  const Text midi = state.userDataDir + u"bench-import.mid";
  const StageMeter midiMeter;
  const bool midiWritten = engine.exportMidi(midi);
  const StageFigures midiExport = midiMeter.figures();

  // A check that a faster import lays out the same score: every bar's width and every event's
  // place in it, summed.
  struct Counts {
    int bars = 0;
    int rows = 0;
    int pages = 0;
  };
  double layoutSum = 0.0;
  const Counts counts = engine.read([&](const ScoreDocument& doc) {
    for (int b = 0; b < doc.root.getPartCount(); ++b) {
      const ElementOps& bar = *doc.root.getPart(b);
      layoutSum += bar.width;
      for (const auto& cell : bar.cells) {
        for (const auto& event : cell->events)
          layoutSum += (event->width + event->columnOffset) * static_cast<double>(b % 97 + 1);
      }
    }
    return Counts{doc.root.getPartCount(), doc.rows.itemCount(), doc.renderer.getPageCount()};
  });
  // The imported document and its layout, so that a faster import can show it builds the same.
  const auto [bodyDigest, barsDigest] = engine.read([](const ScoreDocument& doc) {
    return std::array<std::uint64_t, 2>{
        textDigest(DocumentBodyText::write(doc.textBlocks, doc.rows, doc.root)), layoutDigest(doc.root)};
  });

  std::error_code error;
  const auto bytes = std::filesystem::file_size(pdf, error);
  std::printf("%s import: %d bars, %d rows, %d pages; PDF %.1f MB%s\n", kind.name, counts.bars, counts.rows,
              counts.pages, error ? 0.0 : static_cast<double>(bytes) / 1.0e6,
              exported ? "" : " (export failed)");
  std::printf("  layout check: %.3f\n", layoutSum);
  std::printf("  imported document: body digest %016llx, layout digest %016llx\n",
              static_cast<unsigned long long>(bodyDigest), static_cast<unsigned long long>(barsDigest));
  printStage("the importer", importer->spent);
  printStage("the rest of the import step", without(importing, importer->spent));
  printStage("import step", importing);
  printStage("page layout and first draw", layout);
  printStage("PDF export", pdfExport);
  printStage("cold import + layout + PDF", whole);
  printStage("MIDI export", midiExport);
  std::printf("  peak memory: %.1f MB\n", peakMemoryMb());
  if (pdfPath.empty()) std::filesystem::remove(pdf, error);
  return exported && midiWritten;
}

}  // namespace vexnor::bench
