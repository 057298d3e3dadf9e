/*
 * Puts an imported score into an engine and uses one file path for all that follows: repeated
 * saves, an open in a fresh process, and repeated opens in this one. It then times the steps of a
 * save and an open one by one on the same engine and file. The order matters, since the opens need
 * the file that the saves left. Times are gathered first and printed near the end, so a failed
 * import, save or open returns early without the table.
 */
#include "document_file_stage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <vector>

#include "cold_open_stage.h"
#include "document_digest.h"
#include "document_text_stages.h"
#include "engine/document_loader.h"
#include "engine/score_engine.h"
#include "formats/musicxml/score_xml_importer.h"
#include "foundation/common_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/text.h"
#include "foundation/text_file_util.h"
#include "layout/element_painter.h"
#include "model/document_body_text.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"

namespace vexnor::bench {
namespace {

// Odd, so the middle of the sorted times is the true median: 5 / 2 gives index 2, the third of
// five.
constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes the times by value, so sorting leaves the caller's order alone; the list must not be
// empty.
void printTimes(const char* stage, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-24s best %8.1f ms   median %8.1f ms   (%d rounds)\n", stage, times.front(),
              times[times.size() / 2], kRounds);
}

}  // namespace

bool runDocumentFileStage(const std::string& scorePath, CommonUtil& state, DocumentSettings& settings,
                          const FontRegistry& registry) {
  ScoreEngine engine(state, settings, registry, {});
  engine.newDocument();
  {
    // The importer lives only in this block, so it is gone before the timed rounds start.
    ScoreXmlImporter importer(engine.backSurface(), state);
    if (!importer.importFile(fromUtf8(scorePath)).converted()) {
      std::fprintf(stderr, "vexnor_bench: %s did not import\n", scorePath.c_str());
      return false;
    }
    importer.buildElementGroups();
    engine.clearDocument();
    // The score passes into the engine as text, through the body reader, with a bar limit far
    // above an ordinary score's length.
    engine.change([&](ScoreDocument& doc) {
      DocumentBodyText(doc.textBlocks, doc.rows, doc.root)
          .read(importer.documentText(), texts::kProgramVersion, state, engine.backSurface(),
                DocumentBodyText::Limits{.bars = 1'000'000});
    });
  }
  const Text path = state.userDataDir + u"bench-document.vxd";

  std::vector<double> saves;
  for (int round = 0; round < kRounds; ++round) {
    // Each round saves to the same path, so from the second on the save replaces an existing file.
    const Clock::time_point start = Clock::now();
    if (!engine.saveDocument(path)) {
      std::fprintf(stderr, "vexnor_bench: the document was not saved\n");
      return false;
    }
    saves.push_back(msSince(start));
  }
  // The open a user meets: a fresh process whose heap has never held a document.
  const std::optional<StageFigures> coldOpen = measureColdOpen(toUtf8(path));
  if (!coldOpen) {
    std::fprintf(stderr, "vexnor_bench: the document did not open in a fresh process\n");
    return false;
  }
  // Copied out as plain numbers, so nothing refers to the document once read() returns. They count
  // the imported score, before an open replaces it.
  const auto [barCount, rowCount] = engine.read([](const ScoreDocument& doc) {
    return std::array<int, 2>{doc.root.getPartCount(), doc.rows.itemCount()};
  });
  std::vector<double> loads;
  for (int round = 0; round < kRounds; ++round) {
    // The engine frees the score an open replaced in its next idle turn.
    engine.releaseReplacedDocument();
    DocumentLoader loader(state);
    const Clock::time_point start = Clock::now();
    if (loader.load(engine, path, 0, -1, -1) != DocumentLoader::kLoaded) {
      std::fprintf(stderr, "vexnor_bench: the document did not open\n");
      return false;
    }
    loads.push_back(msSince(start));
  }
  // The body: the settings text ahead of it numbers the document from the clock.
  const auto [bodyDigest, barsDigest] = engine.read([](const ScoreDocument& doc) {
    return std::array<std::uint64_t, 2>{
        textDigest(DocumentBodyText::write(doc.textBlocks, doc.rows, doc.root)), layoutDigest(doc.root)};
  });
  std::printf("opened document: body digest %016llx, layout digest %016llx\n",
              static_cast<unsigned long long>(bodyDigest), static_cast<unsigned long long>(barsDigest));
  // Where the time goes: the steps the save and the open are made of.
  std::vector<double> checks, serialising, writes, copies, clears, frees;
  for (int round = 0; round < kRounds; ++round) {
    // The steps feed each other: the text just serialised is written to the path, and the copy is
    // then made from that file.
    Clock::time_point start = Clock::now();
    DocumentLoader::checkFile(path);
    checks.push_back(msSince(start));
    start = Clock::now();
    const Text text = engine.serialiseState();
    serialising.push_back(msSince(start));
    start = Clock::now();
    TextFileUtil::writeTextFile(text, path);
    writes.push_back(msSince(start));
    start = Clock::now();
    TextFileUtil::keepBeforeReplacing(path, path + u".kept");
    copies.push_back(msSince(start));
  }
  // Emptying uses the score up, so each round first loads it again, untimed.
  for (int round = 0; round < kRounds; ++round) {
    DocumentLoader loader(state);
    loader.load(engine, path, 0, -1, -1);
    // Frees the score this load replaced, so that the free timed below covers only the one emptied
    // next.
    engine.releaseReplacedDocument();
    Clock::time_point start = Clock::now();
    engine.clearDocument();
    clears.push_back(msSince(start));
    start = Clock::now();
    engine.releaseReplacedDocument();
    frees.push_back(msSince(start));
  }
  printTimes("  reading and checking", checks);
  printTimes("  the document text", serialising);
  printTimes("  writing the file", writes);
  printTimes("  the backup", copies);
  printTimes("  emptying the score", clears);
  printTimes("  freeing it when idle", frees);
  std::error_code error;
  // With an error code passed, a failed size query does not throw.
  const auto bytes = std::filesystem::file_size(toUtf8(path), error);
  std::printf("document file: %d bars, %d rows, %.2f MB\n", barCount, rowCount,
              static_cast<double>(bytes) / (1024.0 * 1024.0));
  printTimes("save (backup, write)", saves);
  printTimes("open (the load alone)", loads);
  std::printf("cold open (fresh process)  %s\n", figuresText(*coldOpen).c_str());
  std::printf("peak memory after the document file stage: %.1f MB\n", peakMemoryMb());
  return true;
}

}  // namespace vexnor::bench
