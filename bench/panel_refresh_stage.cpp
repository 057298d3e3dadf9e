#include "panel_refresh_stage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench_fakes.h"
#include "control/command_controller.h"
#include "control/controller_window.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/settings_store.h"
#include "control/panel/window_panel.h"
#include "control/render/render_worker.h"
#include "control/settings_box_texts.h"
#include "control/workers/playback_control.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/immediate_invoker.h"
#include "foundation/work_queue.h"
#include "view_stage.h"

namespace vexnor::bench {
namespace {

constexpr int kRounds = 51;
// The layouts the refresh is timed under: the editing palette, the page setup, and three whose
// rules read more of the score: the row's tokens from the selected bar on (also from the first
// bar, its longest text), the row's font, the row list.
struct TimedLayout {
  const char16_t* name;
  bool firstBar;
};
constexpr TimedLayout kLayouts[] = {{u"edit", false},  {u"pagesetup", false}, {u"lyrics", false},
                                    {u"lyrics", true}, {u"rowsize", false},   {u"rows", false}};

using Clock = std::chrono::steady_clock;

class QuietWindow : public ControllerWindow {
 public:
  bool isPainting() const override { return false; }
  void setPlaying(bool) override {}
  int viewMode() const override { return 0; }
  int cursorSide() const override { return 0; }
  int placementX() const override { return 0; }
  int placementY() const override { return 0; }
  void setPlacementX(int) override {}
  void setPlacementY(int) override {}
  void requestRepaint(bool) override {}
};

class NoPlayback : public PlaybackControl {
 public:
  void setPath(Text) override {}
  void setStart(std::int64_t) override {}
  std::int64_t progress() const override { return 0; }
  bool setCommand(char16_t) override { return true; }
  void toggle() override {}
  void stopPlayback() override {}
};

double medianMs(const std::function<void()>& step) {
  std::vector<double> ms;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = Clock::now();
    step();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// The three refreshes of one notification. Out of line so that a profiler can count them
// alone (valgrind --tool=callgrind --toggle-collect='*refreshAll*').
[[gnu::noinline]] void refreshAll(CommandController& controller) {
  controller.refreshPanel();
  controller.refreshSettingsEntries();
  controller.refreshPanelValues();
}

}  // namespace

std::vector<PanelRefreshTimes> timePanelRefreshes(ScoreEngine& engine, CommonUtil& state,
                                                  const FontRegistry& fonts) {
  const int barCount = engine.read([](const ScoreDocument& doc) { return doc.root.getPartCount(); });
  std::vector<PanelRefreshTimes> times;
  QuietWindow window;
  NoPlayback playback;
  NoEntryBox entryBox;
  QuietOverlayOwner overlayOwner(fonts);
  RenderWorker overlay(overlayOwner);
  overlay.attachState(state);
  PanelLayoutStore layouts;
  layouts.loadStyles(state);
  WindowPanel panel;
  panel.setTextEntryArea(&entryBox);
  panel.setGeometry(static_cast<float>(state.viewWidth.load()), 200.0f, 6, false);
  SettingsStore boxes(state);
  boxes.load();
  // Every box the refresh lights is open: the most a refresh may have to do.
  for (const char16_t* box : texts::kRefreshedBoxes) {
    boxes.addDefaultEntry(Text(box) + u"-main", false);
  }
  PanelItemTable items(state);
  ImmediateInvoker invoker;
  WorkQueue requestQueue;
  WorkQueue timerQueue;
  CommandController controller(CommandController::Links{window, state, engine, requestQueue, entryBox,
                                                        timerQueue, overlay, layouts, playback, panel, boxes,
                                                        items, invoker, [] {}});

  for (const auto& [layout, firstBar] : kLayouts) {
    // A late bar, so the queries walk past most of the score.
    const int bar = firstBar ? 0 : std::max(barCount - 10, 0);
    layouts.showLayout(layout, panel);
    engine.change([&](ScoreDocument& doc) {
      doc.selection.clear();
      doc.selection.toggle(bar, 0, 1, -1, -1, -1, -1);
    });
    const auto first = Clock::now();
    refreshAll(controller);
    const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - first).count();
    // Each round edits the selected event and lays the score out again, untimed, then times
    // the refreshes that the edit's notification runs.
    std::vector<double> afterEdit;
    for (int round = 0; round < kRounds; ++round) {
      engine.applyInput(u"event;", round % 2 == 0 ? u"dots=1" : u"dots=0", true);
      engine.relayoutAndDraw(false);
      const auto start = Clock::now();
      refreshAll(controller);
      afterEdit.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(afterEdit.begin(), afterEdit.end());
    const double all = afterEdit[afterEdit.size() / 2];
    const double panelOnly = medianMs([&] { controller.refreshPanel(); });
    const double boxesOnly = medianMs([&] { controller.refreshSettingsEntries(); });
    const double tableOnly = medianMs([&] { controller.refreshPanelValues(); });
    times.push_back({layout, bar, firstMs, all, panelOnly, boxesOnly, tableOnly, panel.items().size()});
  }
  return times;
}

void runPanelRefreshStage(int barCount, CommonUtil& state, DocumentSettings& settings,
                          const FontRegistry& fonts) {
  ScoreEngine engine(state, settings, fonts, ScoreEngine::Links{});
  openBenchView(engine, state);
  fillPianoScore(engine, barCount);
  engine.setPageArea(210.0f, 297.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0);
  engine.relayoutAndDraw(false);
  for (const PanelRefreshTimes& time : timePanelRefreshes(engine, state, fonts)) {
    std::printf(
        "panels, layout %s, %d bars, event of bar %d selected: the three refreshes after one edit %.3f ms "
        "(panel %.3f, settings boxes %.3f, item table %.3f; %zu panel items); the first after the "
        "selection %.3f ms\n",
        toUtf8(time.layout).c_str(), barCount, time.bar, time.allMs, time.panelMs, time.boxesMs, time.tableMs,
        time.panelItems, time.firstMs);
  }
}

}  // namespace vexnor::bench
