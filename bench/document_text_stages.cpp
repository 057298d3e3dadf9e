/*
 * Sends one score through import, document text, a read back into fresh records and a second
 * write, printing time and peak memory after each step. The first text is the input of the read
 * and outlives the importer that made it. A Start value taken before a step and handed to
 * printStage after it gives that step's figures; the counts and sizes at the end show how much was
 * handled.
 */
#include "document_text_stages.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "formats/musicxml/score_xml_importer.h"
#include "foundation/foundation_texts.h"
#include "foundation/text.h"
#include "model/document_body_text.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/text_block_list.h"

namespace vexnor::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The process's processor time, which a loaded machine disturbs less than the clock.
double cpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  // Seconds and nanoseconds joined as milliseconds: 2 s and 500,000,000 ns give 2500.
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// A stage's start on the clock and in processor time.
struct Start {
  // Both are read when a Start is made, so assigning a new Start() restarts the two together.
  Clock::time_point wall = Clock::now();
  double cpu = cpuMilliseconds();
};

// How many records the document read holds, for the memory figures.
struct RecordCounts {
  long cells = 0;
  long events = 0;
  long parts = 0;
};

RecordCounts countRecords(const ElementReader& root) {
  RecordCounts counts;
  for (int b = 0; b < root.getPartCount(); ++b) {
    const ElementOps& bar = *root.getPart(b);
    counts.parts += bar.openingGroup.partCount() + bar.closingGroup.partCount();
    for (const auto& cell : bar.cells) {
      ++counts.cells;
      counts.events += static_cast<long>(cell->events.size());
      // A header node held, not an implied one.
      if (cell->headerNode) {
        // A held header node counts as an event: a cell with three events and a held header adds
        // four.
        ++counts.events;
        counts.parts += cell->headerNode->partCount();
      }
      for (const auto& event : cell->events) counts.parts += event->partCount();
    }
  }
  return counts;
}

// The size as UTF-8, not the size the text takes in memory.
double megabytes(const Text& text) { return static_cast<double>(toUtf8(text).size()) / (1024.0 * 1024.0); }

}  // namespace

double peakMemoryMb() {
  // The process's high-water mark: it never falls, so a later step's figure includes the peak of
  // the earlier ones.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

namespace {

// Prints the stage's time since its start and returns the processor time it took.
double printStage(const char* stage, const Start& start) {
  // Read before the wall clock and the printing, so neither adds to it.
  const double cpu = cpuMilliseconds() - start.cpu;
  const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start.wall).count();
  std::printf("%-20s %8.1f ms (processor %8.1f ms)   peak memory so far %6.1f MB\n", stage, wall, cpu,
              peakMemoryMb());
  return cpu;
}

}  // namespace

bool runDocumentTextStages(const std::string& scorePath, CommonUtil& state, GraphicsHub& hub) {
  Start start;
  Text written;
  int bars = 0;
  {
    ScoreXmlImporter importer(hub, state);
    const ImportResult result = importer.importFile(fromUtf8(scorePath));
    if (!result.converted()) {
      std::fprintf(stderr, "vexnor_bench: %s did not import\n", scorePath.c_str());
      return false;
    }
    importer.buildElementGroups();
    const double importing = printStage("import", start);
    // Restarted after the print above, so that printing is not charged to the write.
    start = Start();
    written = importer.documentText();
    const double writing = printStage("write imported text", start);
    std::printf("%-20s %8s    (processor %8.1f ms)\n", "import + write", "", importing + writing);
    // Taken while the importer still exists, to be printed beside the count read back.
    bars = static_cast<int>(importer.builder.bars.size());
  }

  TextBlockList blocks;
  blocks.setContext(&state, &hub);
  ElementBuilder rows;
  rows.appState = &state;
  rows.drawingContext = &hub;
  ElementReader root(state, rows, hub);
  const DocumentBodyText body(blocks, rows, root);
  start = Start();
  body.read(written, texts::kProgramVersion, state, hub, DocumentBodyText::Limits{.bars = 1'000'000});
  printStage("read back", start);

  start = Start();
  const Text rewritten = body.write();
  printStage("write document", start);

  std::printf("bars: %d imported, %d read; rows: %d\n", bars, root.getPartCount(), rows.itemCount());
  const RecordCounts counts = countRecords(root);
  std::printf("records read: %ld cells, %ld events (header nodes and placeholders too), %ld parts\n",
              counts.cells, counts.events, counts.parts);
  // No bars gives 0 rather than a division by zero; 2 MB over 100 bars prints 20.5 KB a bar.
  std::printf("imported text: %.2f MB (%.1f KB a bar); rewritten: %.2f MB\n", megabytes(written),
              bars > 0 ? megabytes(written) * 1024.0 / bars : 0.0, megabytes(rewritten));
  // Comes last, since the counts above walk the bars that this clears.
  root.clearParts();
  return true;
}

}  // namespace vexnor::bench
