/*
 * Builds an engine with a generated score and the parts of a window by hand, joins them in one
 * FrameComposer and times its compose call. The composer reaches the engine through EngineSources,
 * which asks it for the page and the selection and gives fixed answers for playback, key waits and
 * scale. All setup comes before the clock starts: the score is laid out, the panel and settings
 * box are filled, and openMenus opens the menus. The timed rounds then compose the same frame
 * again and again with nothing edited between them.
 */
#include "frame_compose_stage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/frame_composer.h"
#include "bench_fakes.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/panel_texts.h"
#include "control/panel/settings_store.h"
#include "control/panel/window_panel.h"
#include "control/render/render_worker.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/unit_helpers.h"
#include "graphics/graphics_hub.h"
#include "graphics/unit_drawing.h"
#include "layout/drag_handle.h"
#include "view_stage.h"

namespace vexnor::bench {
namespace {

// Odd, so that the median is one measured round: ms[51 / 2] is ms[25], with 25 rounds sorted on
// either side of it.
constexpr int kRounds = 51;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

using Clock = std::chrono::steady_clock;

// Holds references only, so the engine and the drag handle must outlive it; the stage declares
// both before it.
class EngineSources : public FrameSources {
 public:
  EngineSources(ScoreEngine& engine, DragHandle& handle) : engine_(engine), handle_(handle) {}
  void paintView(GraphicsHub& hub) override { engine_.paintView(hub, handle_); }
  bool playbackRunning() const override { return false; }
  bool awaitingKey() const override { return false; }
  std::optional<SelectionView> selection() override {
    // The local shared pointer keeps the snapshot alive while its selection is copied out. With no
    // frame yet the answer is an empty optional, the same as for no selection.
    const std::shared_ptr<const FrameSnapshot> frame = engine_.frame();
    return frame ? frame->selection : std::nullopt;
  }
  int scalePercent() const override { return 100; }

 private:
  ScoreEngine& engine_;
  DragHandle& handle_;
};

float centre(float a, float b) { return (a + b) / 2.0f; }

// Opens the first top-bar entry's drop-down and the sub-list of its first entry that has one.
void openMenus(PanelItemTable& items, FrameComposer& composer) {
  // The entries' bounds are read only after a compose, and the pointer is then moved to a centre
  // taken from them. The second compose, after the menu is set open, does the same for the
  // drop-down's entries.
  composer.compose(kWidth, kHeight, 0);
  const auto top = items.rootItems();
  if (top.empty()) return;
  items.track(centre(top[0].bounds.x1, top[0].bounds.x2), centre(top[0].bounds.y1, top[0].bounds.y2));
  items.setMenuOpen(true);
  composer.compose(kWidth, kHeight, 0);
  for (const PanelItem& entry : items.levelTwoItems()) {
    // Entries without the sub-list marker and hidden ones are passed over, and the break stops at
    // the first that fits, so at most one sub-list is opened. No compose follows here: the first
    // timed round is the one that draws after this last move.
    if (!entry.name.starts_with(texts::kMenuLevelMarker) || !entry.shown) continue;
    items.track(centre(entry.bounds.x1, entry.bounds.x2), centre(entry.bounds.y1, entry.bounds.y2));
    break;
  }
}

}  // namespace

void runFrameComposeStage(int barCount, CommonUtil& state, DocumentSettings& settings,
                          const FontRegistry& fonts) {
  ScoreEngine engine(state, settings, fonts, ScoreEngine::Links{});
  openBenchView(engine, state);
  state.viewWidth = kWidth;
  state.viewHeight = kHeight;
  // One height of 6 mm serves as the view's top, the top bar's height and the panel's upper edge,
  // so that the three stay in line. The view's top is a whole number of pixels, cut down from this
  // value: 22.7 would give 22.
  const float bar = UnitHelpers::mmToPixels(state, 6.0f);
  state.viewTop = static_cast<int>(bar);
  engine.initDrawingSurfaces(kWidth, kHeight);
  fillPianoScore(engine, barCount);
  engine.setPageArea(210.0f, 297.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0);
  // Comes after the surfaces, the bars and the page area are set, since this call lays out and
  // draws with all of them.
  engine.relayoutAndDraw(false);

  GraphicsHub windowHub(fonts);
  windowHub.setSizeForState(state, UnitHelpers::pixelsToMm(state, kWidth),
                            UnitHelpers::pixelsToMm(state, kHeight));
  UnitDrawing::initFontScale(state, windowHub);
  DragHandle handle(state);
  EngineSources sources(engine, handle);
  NoEntryBox entryBox;
  QuietOverlayOwner overlayOwner(fonts);
  RenderWorker overlay(overlayOwner);
  overlay.attachState(state);
  PanelItemTable items(state);
  items.setTopBarHeight(bar);
  WindowPanel panel;
  panel.attach(state, windowHub);
  panel.setTextEntryArea(&entryBox);
  panel.setFontText(texts::kTextFontSpec);
  const float panelWidth = UnitHelpers::mmToPixels(state, 150.0f);
  panel.setGeometry(panelWidth, UnitHelpers::mmToPixels(state, 36.0f), 6, false);
  // Half of the width left over goes to each side: a panel 600 pixels wide would start at (1920 -
  // 600) / 2 = 660.
  panel.setPosition((kWidth - panelWidth) / 2.0f, bar);
  PanelLayoutStore layouts;
  layouts.loadStyles(state);
  layouts.showLayout(u"edit", panel);
  SettingsStore boxes(state);
  boxes.load();
  // The benchmark's user folder holds no box file: the start box of the shipped one.
  if (boxes.entries().empty()) boxes.addEntry(u"main-start", u"0", u"0", u"2", u"3", u"true", false);
  FrameComposer composer(
      FrameParts{state, windowHub, items, boxes, panel, overlay, layouts, entryBox, sources});
  openMenus(items, composer);

  std::vector<double> ms;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = Clock::now();
    composer.compose(kWidth, kHeight, 0);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  // Counted after the rounds and printed with the time, so a reader can tell whether two runs
  // composed the same number of menu entries before comparing them.
  std::size_t menuEntries = 0;
  for (const PanelItem& item : items.items()) menuEntries += item.shown ? 1 : 0;
  std::printf(
      "window: %d x %d frame, %d bars, %zu panel items, %zu settings boxes, %zu menu entries shown: "
      "%.3f ms (median of %d)\n",
      kWidth, kHeight, barCount, panel.items().size(), boxes.entries().size(), menuEntries, ms[ms.size() / 2],
      kRounds);
}

}  // namespace vexnor::bench
