/*
 * Tells text notation from score XML, and runs a text-notation file through one engine: import,
 * then PDF export, then MIDI export of the same document. The engine reports an import only as
 * true or false, so the importer is wrapped in one that the stage also holds and asks afterwards
 * for the status and the failure text. A failed import ends the stage before either export.
 */
#include "text_notation_stage.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "document_text_stages.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/score_importer.h"
#include "engine/text_notation/text_notation_score_importer.h"
#include "foundation/text.h"
#include "midi_export_stage.h"
#include "pdf_export_stage.h"

namespace vexnor::bench {
namespace {

constexpr std::string_view kTextNotationExtension = ".abc";
// Extensions of score XML; any other name is told by the content.
constexpr std::string_view kScoreXmlExtensions[] = {".xml", ".musicxml"};
// Enough of the file's start to pass a byte-order mark and leading blank lines.
constexpr std::size_t kSniffedBytes = 4096;

// Gives ".abc" for "Tune.ABC" and an empty string for a name without an extension. The lambda
// takes an unsigned char because std::tolower is undefined for negative values other than EOF.
std::string lowerExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// The engine's text-notation importer, keeping whether the last import was refused or failed
// so that the stage can tell the two apart.
class RecordingImporter final : public ScoreImporter {
 public:
  explicit RecordingImporter(ScoreEngine& engine) : importer_(engine) {}
  Status importFile(TextView path) override {
    status = importer_.importFile(path);
    return status;
  }
  Text failureText() const override { return importer_.failureText(); }

  // Starts as failed, so an import that ends before importFile is reached is reported as failed,
  // not refused.
  Status status = Status::kFailed;

 private:
  TextNotationScoreImporter importer_;
};

}  // namespace

bool isTextNotationFile(const std::string& path) {
  const std::string extension = lowerExtension(path);
  if (extension == kTextNotationExtension) return true;
  for (const std::string_view xml : kScoreXmlExtensions) {
    if (extension == xml) return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string head(kSniffedBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer ends the read early, and one that cannot be opened gives a
  // count of 0. Without this cut the zero padding would be taken for a first character and make an
  // empty file pass as text notation.
  head.resize(static_cast<std::size_t>(in.gcount()));
  for (const char c : head) {
    const auto byte = static_cast<unsigned char>(c);
    // Blanks and the bytes of a byte-order mark come before either kind's first character.
    if (std::isspace(byte) != 0 || byte >= 0x80) continue;
    // The first character that is not skipped decides: "X:1" gives true, "<?xml" gives false.
    return c != '<';
  }
  // Reached when the head is empty or holds nothing but skipped bytes.
  return false;
}

bool runTextNotationStage(const std::string& path, CommonUtil& state, DocumentSettings& settings,
                          const FontRegistry& fonts) {
  ScoreEngine engine(state, settings, fonts, ScoreEngine::Links{});
  // Shared with the engine, so that status and failureText() can still be read here once runImport
  // has returned.
  auto importer = std::make_shared<RecordingImporter>(engine);
  engine.setImporter(ScoreImporter::Kind::kTextNotation, importer);
  engine.newDocument();

  const auto start = std::chrono::steady_clock::now();
  const bool imported = engine.runImport(texts::kTextNotationKind, fromUtf8(path));
  // Taken before the result is looked at, so the failure message carries the elapsed time too.
  const double importMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!imported) {
    const bool refused = importer->status == ScoreImporter::Status::kRefused;
    std::printf("text-notation import %s after %.1f ms: %s\n", refused ? "refused" : "failed", importMs,
                toUtf8(importer->failureText()).c_str());
    return false;
  }
  const int bars = engine.root.getPartCount();
  const int rows = engine.rows.itemCount();
  std::printf("text-notation import: %d bars, %d rows, %.1f ms (with the bar layout after it)\n", bars, rows,
              importMs);
  std::printf("  peak memory: %.1f MB\n", peakMemoryMb());
  // Both exports run before their results are combined; calling them inside the && would skip the
  // MIDI export whenever the PDF failed.
  const bool pdf = layOutAndExportPdf(state, engine.backHub, engine.root, engine.rows, engine.textBlocks);
  const bool midi =
      timeMidiExport(engine, std::to_string(bars) + " imported bars of " + std::to_string(rows) + " rows");
  return pdf && midi;
}

}  // namespace vexnor::bench
