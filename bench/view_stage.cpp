/*
 * Fills an engine with a piano score, times the first layout and draw, then measures edits,
 * redraws and pointer queries on an early and a late page. Changes to the score go through
 * engine.change. The measurements on a page depend on their order: medianEditAndRedrawMs shows the
 * page and selects an event, and the later steps edit and query that same state. Repeated figures
 * are medians, while the first layout is timed once because it cannot be repeated on the same
 * fresh document.
 */
#include "view_stage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/text.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor::bench {
namespace {

constexpr int kRounds = 9;
constexpr int kQueries = 200;
constexpr int kStaffHeads = 9;
constexpr int kEighth = 1;
constexpr int kQuarter = 0;
constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 900;
// Each pattern has nine fields parted by semicolons, matching kStaffHeads: 17 characters, which
// with the terminator fill the 18. A change to the number of fields has to be made in all the
// patterns and in kStaffHeads.
constexpr char16_t kRightHandChords[2][18] = {u"_;_;o;_;o;_;o;_;_", u"_;o;_;o;_;_;o;_;_"};
constexpr char16_t kLeftHandChord[] = u"o;_;_;_;o;_;_;_;_";

using Clock = std::chrono::steady_clock;

// Runs the step in sequence on live state, so whatever one round changes is there for the next.
// With 9 rounds the result is the fifth smallest time; with an even number it is the upper of the
// middle two. At least one round is needed, since the result is read from the list of times.
double medianMs(const std::function<void()>& step, int rounds) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    step();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

void addStaff(ScoreEngine& engine, const char16_t* clef) {
  engine.change([&](ScoreDocument& doc) {
    // The new row is fetched by the index the insertion returns, then its default type and clef
    // are replaced.
    const int index = doc.rows.insertDefaultItem(ElementBuilder::kAppend, doc.textBlocks);
    ItemRecord& row = *doc.rows.getItem(index);
    row.type = ItemRecord::kStaffType;
    row.clef = clef;
    doc.rows.renumberItems();
    row.applyFont(&engine.backSurface());
  });
}

// The centres of the main parts of the events of the bars on the drawn page, in pixels.
std::vector<std::array<float, 2>> pointsOnPage(ScoreEngine& engine, int page) {
  std::vector<std::array<float, 2>> points;
  // The zoom is a percentage: at 150 the factor is 1.5, and a centre at 40 becomes 60 pixels.
  const float zoom = engine.view().drawnZoom / 100.0f;
  // Finding an event's main part keeps it on the event: a change of the score.
  engine.change([&](ScoreDocument& doc) {
    const LayoutLineList* lines = doc.renderer.getPage(page);
    // A page that does not exist leaves the list empty, which timePage checks for.
    if (lines == nullptr) return;
    for (const auto& line : lines->lines) {
      if (line->isTextLine != 0) continue;
      for (int b = line->firstIndex; b <= line->lastIndex; ++b) {
        ElementOps& bar = *doc.root.getPart(b);
        for (int r = 0; r < bar.cellCount(); ++r) {
          for (const auto& node : bar.getRecord(r)->events) {
            node->findMainPart();
            // Events without a main part have no box to aim at, so they are also absent from the
            // count of events printed.
            if (node->mainPart == nullptr) continue;
            const BoxValue& box = node->mainPart->bounds;
            points.push_back({box.centerX() * zoom, box.centerY() * zoom});
          }
        }
      }
    }
  });
  return points;
}

// One edit of the selected event and the redraw after it. A function of its own, kept out of
// line, so that a profiler can count this step alone
// (valgrind --tool=callgrind --toggle-collect='*editAndRedraw*').
[[gnu::noinline]] void editAndRedraw(ScoreEngine& engine, int round) {
  // The value alternates with the round, so consecutive rounds do not ask for the dots already
  // set.
  engine.applyInput(u"event;", round % 2 == 0 ? u"dots=1" : u"dots=0", true);
  engine.relayoutAndDraw(false);
}

void timePage(ScoreEngine& engine, int page, const char* name) {
  // Shared by the two edit measurements to keep the alternation going: the first uses rounds 0 to
  // 8 and ends on dots=1, so the second starts at round 9 with dots=0.
  int round = 0;
  const double edit = medianEditAndRedrawMs(engine, page, round);

  // Where the time goes: the edit alone, the draw alone (nothing to lay out), the layout pass.
  const double editOnly = medianMs(
      [&] { engine.applyInput(u"event;", round++ % 2 == 0 ? u"dots=1" : u"dots=0", true); }, kRounds);
  // Clears the work left by the last edit, so that the draws timed next have no layout pending.
  engine.relayoutAndDraw(false);
  const double drawOnly = medianMs([&] { engine.relayoutAndDraw(false); }, kRounds);
  // Marking the layout dirty forces a pass in each round, and the draw's median is then
  // subtracted: 12 ms for both and 5 ms for the draw gives 7 ms. As a difference of two medians it
  // carries the noise of both.
  const double layoutOnly = medianMs(
                                [&] {
                                  engine.setLayoutDirty(true);
                                  engine.relayoutAndDraw(false);
                                },
                                kRounds) -
                            drawOnly;
  std::printf("view, %s page %d: the edit %.2f ms, the draw %.2f ms, the layout pass %.2f ms\n", name, page,
              editOnly, drawOnly, layoutOnly);

  const std::vector<std::array<float, 2>> points = pointsOnPage(engine, page);
  // Without points the modulo below would divide by zero; the edit-and-redraw figure is then not
  // printed either.
  if (points.empty()) return;
  const float zoom = engine.view().drawnZoom;
  // Times kQueries calls as one round and divides the median by their number, so 2 ms a round is
  // 0.01 ms a query. The points are reused in turn: with 150 of them, queries 150 to 199 go back
  // to the first 50.
  const auto perQuery = [&](const std::function<void(float, float)>& query) {
    return medianMs(
               [&] {
                 for (int i = 0; i < kQueries; ++i) {
                   const auto& p = points[static_cast<std::size_t>(i) % points.size()];
                   query(p[0], p[1]);
                 }
               },
               kRounds) /
           kQueries;
  };
  // The points are in pixels, so findAt and hitsSelection get them divided back by the zoom (60 at
  // 150 percent becomes 40), while clickAt takes the pixels as they are.
  const double find =
      perQuery([&](float x, float y) { engine.findAt(x * 100.0f / zoom, y * 100.0f / zoom); });
  const double click = perQuery([&](float x, float y) { engine.clickAt(x, y); });
  const double hits =
      perQuery([&](float x, float y) { engine.hitsSelection(x * 100.0f / zoom, y * 100.0f / zoom); });
  std::printf(
      "view, %s page %d (%zu events drawn): edit and redraw %.2f ms; per query findAt %.4f ms, "
      "clickAt %.4f ms, hitsSelection %.4f ms\n",
      name, page, points.size(), edit, find, click, hits);
}

}  // namespace

double medianEditAndRedrawMs(ScoreEngine& engine, int page, int& round) {
  // Shown and drawn once untimed, so the cost of turning to the page stays out of the median.
  engine.showPage(page);
  engine.relayoutAndDraw(false);
  engine.change([&](ScoreDocument& doc) {
    // Bar 0 stays the choice when the page holds only text lines. When the page does not exist,
    // the return below leaves the selection untouched.
    int bar = 0;
    const LayoutLineList* lines = doc.renderer.getPage(page);
    if (lines == nullptr) return;
    for (const auto& line : lines->lines) {
      if (line->isTextLine == 0) {
        bar = line->firstIndex;
        break;
      }
    }
    doc.selection.clear();
    doc.selection.toggle(bar, 0, 1, -1, -1, -1, -1);
  });
  // Moves the caller's round on by kRounds, so a later measurement can continue the alternation.
  return medianMs([&] { editAndRedraw(engine, round++); }, kRounds);
}

void fillPianoScore(ScoreEngine& engine, int barCount) {
  // Has to come first: getPart(b) below is the bar just appended only if the document starts
  // without bars. The staves follow before any notes, because addNode is given the rows.
  engine.clearDocument();
  addStaff(engine, texts::kClefTreble);
  addStaff(engine, texts::kClefBass);
  engine.change([&](ScoreDocument& doc) {
    for (int b = 0; b < barCount; ++b) {
      doc.root.insertPart(ElementReader::kAppend, u"4/4");
      ElementOps& bar = *doc.root.getPart(b);
      for (int i = 0; i < 8; ++i) {
        // The pattern alternates within a bar and from bar to bar: even bars start with the first
        // one, odd bars with the second.
        bar.addNode(0, ElementOps::kAppend, kEighth, 0, 0, 0, 0, kRightHandChords[(b + i) % 2], Text(),
                    doc.rows, kStaffHeads);
      }
      for (int i = 0; i < 4; ++i) {
        bar.addNode(1, ElementOps::kAppend, kQuarter, 0, 0, 0, 0, kLeftHandChord, Text(), doc.rows,
                    kStaffHeads);
      }
      // Done once for each bar, after the notes of both staves are in.
      bar.layout(doc.rows);
    }
  });
}

void openBenchView(ScoreEngine& engine, CommonUtil& state) {
  state.viewWidth = kViewWidth;
  state.viewHeight = kViewHeight;
  // An inch is 25.4 mm, so at 96 dpi the 1600 pixels of width become about 423 mm.
  const float mmPerPixel = 25.4f / static_cast<float>(state.dpi.load());
  engine.backSurface().setSizeForState(state, kViewWidth * mmPerPixel, kViewHeight * mmPerPixel);
  engine.initZoom();
}

void runViewStage(int barCount, CommonUtil& state, DocumentSettings& settings, const FontRegistry& fonts) {
  ScoreEngine engine(state, settings, fonts, ScoreEngine::Links{});
  // The engine starts on a new document, as the window starts it; this score replaces it.
  openBenchView(engine, state);
  fillPianoScore(engine, barCount);
  // Set before the timed layout, so that the first pass and the page count already use this page
  // area.
  engine.setPageArea(210.0f, 297.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0);

  const auto start = Clock::now();
  engine.relayoutAndDraw(false);
  const double cold = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const int pages = engine.read([](const ScoreDocument& doc) { return doc.renderer.getPageCount(); });
  std::printf("view: %d bars, %d pages; first layout and draw %.1f ms\n", barCount, pages, cold);
  timePage(engine, 0, "early");
  // With 40 pages this is index 38, the last but one, as the last page may be only partly filled.
  // With one or two pages it falls back to 0 and the early page is measured again.
  timePage(engine, std::max(pages - 2, 0), "late");
}

}  // namespace vexnor::bench
