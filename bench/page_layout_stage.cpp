/*
 * Builds a two-staff score bar by bar in the model, then times the page renderer breaking it into
 * pages. Three runs share one renderer and need their order: the cold one discards the measured
 * lines before each round, the unchanged one builds on what the cold one left behind, and the
 * edited one touches a single bar before each round. The printing function reports those figures
 * together with the peak memory.
 */
#include "page_layout_stage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "a4_pages.h"
#include "document_text_stages.h"
#include "foundation/common_util.h"
#include "foundation/text.h"
#include "graphics/graphics_hub.h"
#include "layout/page_renderer.h"
#include "model/document_settings.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"

namespace vexnor::bench {
namespace {

constexpr int kRounds = 5;
constexpr int kStaffHeads = 9;
constexpr int kEighth = 1;
constexpr int kQuarter = 0;
// The same score for every run.
constexpr unsigned kSeed = 20240501;

// Staff heads from the bottom line up; "o" holds a note. A treble head among the steps of
// two octaves; with a dyad, a third above it.
Text trebleChord(std::mt19937& random, bool dyad) {
  // Nine heads sit at the even indexes with semicolons between them, so head n is at n * 2. step
  // is 0 to 6: step 6 writes index 12, and its dyad note goes to head 8, index 16, the last
  // character.
  Text heads = u"_;_;_;_;_;_;_;_;_";
  const std::size_t step = random() % 7;
  heads[step * 2] = u'o';
  if (dyad) heads[std::min<std::size_t>(step + 2, 8) * 2] = u'o';
  return heads;
}
Text bassNote(std::mt19937& random) {
  Text heads = u"_;_;_;_;_;_;_;_;_";
  heads[(random() % 9) * 2] = u'o';
  return heads;
}

// Appends a default row, turns it into a staff with the given clef, and applies the font once type
// and clef are in place. Returns the row's index.
int addStaff(ElementBuilder& rows, TextBlockList& blocks, GraphicsHub& hub, const char16_t* clef) {
  const int index = rows.insertDefaultItem(ElementBuilder::kAppend, blocks);
  ItemRecord& row = *rows.getItem(index);
  row.type = ItemRecord::kStaffType;
  row.clef = clef;
  row.applyFont(&hub);
  return index;
}

// Eighths with a dyad on every other one over quarter notes, as the synthetic score files.
void fillBar(ElementOps& bar, const ElementBuilder& rows, std::mt19937& random) {
  // Each note takes one draw, so a bar uses twelve, and a given bar comes out the same in a short
  // score as in a long one.
  for (int i = 0; i < 8; ++i) {
    bar.addNode(0, ElementOps::kAppend, kEighth, 0, 0, 0, 0, trebleChord(random, i % 2 == 0), Text(), rows,
                kStaffHeads);
  }
  for (int i = 0; i < 4; ++i) {
    bar.addNode(1, ElementOps::kAppend, kQuarter, 0, 0, 0, 0, bassNote(random), Text(), rows, kStaffHeads);
  }
  bar.layout(rows);
}

// Runs before() ahead of the clock, so its cost stays out of the figure. Returns the median round,
// index 2 of 5, with the line count of the last round.
LayoutPasses::Timing timePasses(PageRenderer& renderer, const std::function<void()>& before) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  int lines = 0;
  for (int round = 0; round < kRounds; ++round) {
    before();
    const auto start = Clock::now();
    renderer.layoutPages(u"4/4", u"");
    const std::chrono::duration<double, std::milli> spent = Clock::now() - start;
    ms.push_back(spent.count());
    lines = renderer.measuredLineCount();
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], lines};
}

}  // namespace

// Needs at least one bar, since the edit picks bar barCount / 2: of 100 bars, the one at index 50.
LayoutPasses timeLayoutPasses(int barCount, CommonUtil& state, GraphicsHub& hub) {
  TextBlockList blocks;
  blocks.setContext(&state, &hub);
  ElementBuilder rows;
  rows.appState = &state;
  rows.drawingContext = &hub;
  addStaff(rows, blocks, hub, texts::kClefTreble);
  addStaff(rows, blocks, hub, texts::kClefBass);
  ElementReader root(state, rows, hub);
  std::mt19937 random(kSeed);
  for (int b = 0; b < barCount; ++b) {
    // Appending in order makes the new part's index equal to b, which the getPart call relies on.
    root.insertPart(ElementReader::kAppend, u"4/4");
    fillBar(*root.getPart(b), rows, random);
  }

  A4Pages pages(state, hub, root, rows, blocks);
  PageRenderer& renderer = pages.renderer;

  LayoutPasses passes;
  passes.cold = timePasses(renderer, [&] { renderer.invalidateLines(); });
  passes.unchanged = timePasses(renderer, [] {});
  // No parts are inserted from here on, so one reference serves all the edited rounds.
  ElementOps& middle = *root.getPart(barCount / 2);
  // A pitch in the middle bar: the bar is laid out again, which marks it changed.
  passes.edited = timePasses(renderer, [&] {
    middle.resetNodeText(0, 0);
    middle.layout(rows);
  });
  passes.pageCount = renderer.getPageCount();
  return passes;
}

void runPageLayoutStage(int barCount, CommonUtil& state, GraphicsHub& hub) {
  const LayoutPasses passes = timeLayoutPasses(barCount, state, hub);
  const LayoutPasses::Timing& cold = passes.cold;
  const LayoutPasses::Timing& unchanged = passes.unchanged;
  const LayoutPasses::Timing& edited = passes.edited;
  std::printf("page layout: %d bars on %d pages\n", barCount, passes.pageCount);
  std::printf("  cold pass:      median %8.2f ms, %d lines measured\n", cold.medianMs, cold.linesMeasured);
  std::printf("  unchanged pass: median %8.2f ms, %d lines measured\n", unchanged.medianMs,
              unchanged.linesMeasured);
  std::printf("  after one edit: median %8.2f ms, %d lines measured\n", edited.medianMs,
              edited.linesMeasured);
  std::printf("  peak memory: %.1f MB\n", peakMemoryMb());
}

}  // namespace vexnor::bench
