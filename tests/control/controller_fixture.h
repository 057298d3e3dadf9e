// The controller's world: the real engine of the engine tests (driven turn by turn), the real
// render overlay, panel, layouts, settings boxes and item table on the test's application
// state, and fakes of the window, the playback thread and the text-entry box. Window work
// runs at once unless a test gives another invoker.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "control/command_controller.h"
#include "control/controller_window.h"
#include "control/panel/entry_list_item.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/panel_texts.h"
#include "control/panel/settings_store.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "control/render/render_owner.h"
#include "control/render/render_worker.h"
#include "control/workers/playback_control.h"
#include "engine/engine_fixture.h"
#include "foundation/immediate_invoker.h"
#include "foundation/work_queue.h"
#include "graphics/graphics_hub.h"

namespace vexnor::test_support {

class FakeControllerWindow : public ControllerWindow {
 public:
  bool isPainting() const override { return painting.load(); }
  void setPlaying(bool value) override { playing = value; }
  int viewMode() const override { return mode.load(); }
  int cursorSide() const override { return side.load(); }
  void setCursorSide(int value) override { side = value; }
  int placementX() const override { return placeX.load(); }
  int placementY() const override { return placeY.load(); }
  void setPlacementX(int value) override { placeX = value; }
  void setPlacementY(int value) override { placeY = value; }
  int pressedButton() const override { return pressButton.load(); }
  float pressX() const override { return pressAt.load(); }
  void requestRepaint(bool refreshPanels) override {
    std::lock_guard lock(mutex_);
    repaints_.push_back({std::this_thread::get_id(), refreshPanels});
  }

  void layoutWindow(bool force) override {
    std::lock_guard lock(mutex_);
    layouts_.push_back(force);
  }

  struct Repaint {
    std::thread::id thread;
    bool refreshPanels;
  };
  // The force flag of every layout asked for.
  std::vector<bool> layouts() const {
    std::lock_guard lock(mutex_);
    return layouts_;
  }
  std::vector<Repaint> repaints() const {
    std::lock_guard lock(mutex_);
    return repaints_;
  }

  std::atomic<bool> painting{false};
  std::atomic<bool> playing{false};
  std::atomic<int> mode{0};
  std::atomic<int> side{2};
  std::atomic<int> placeX{0};
  std::atomic<int> placeY{0};
  std::atomic<int> pressButton{0};
  std::atomic<float> pressAt{0.0f};

 private:
  mutable std::mutex mutex_;
  std::vector<Repaint> repaints_;
  std::vector<bool> layouts_;
};

class FakePlayback : public PlaybackControl {
 public:
  void setPath(Text value) override { path = std::move(value); }
  void setStart(std::int64_t value) override { start = value; }
  std::int64_t progress() const override { return progressValue; }
  bool setCommand(char16_t value) override {
    if (command != 0) return false;
    command = value;
    return true;
  }
  void toggle() override {}
  void stopPlayback() override {}

  Text path;
  std::int64_t start = -1;
  std::int64_t progressValue = 0;
  char16_t command = 0;
};

class FakeEntryBox : public TextEntryArea {
 public:
  Text text() const override { return shownText; }
  void setText(TextView value, bool) override { shownText = Text(value); }
  Text rememberedText() const override { return {}; }
  void setRememberedText(TextView) override {}
  int entryMode() const override { return mode; }
  void setEntryMode(int value, int) override { mode = value; }
  void setShown(bool) override {}
  void setOrigin(float, float) override {}
  void setEditingRect(float, float, float, float) override {}

  int mode = 1;
  Text shownText;
};

class OverlayOwner : public RenderOwner {
 public:
  explicit OverlayOwner(const FontRegistry& registry) : registry_(registry) {}
  bool isPainting() const override { return false; }
  void handleWorkerResult(int, TextView, TextView) override {}
  const FontRegistry& fontRegistry() const override { return registry_; }

 private:
  const FontRegistry& registry_;
};

class ControllerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    overlayOwner_ = std::make_unique<OverlayOwner>(*registry_);
    overlay_ = std::make_unique<RenderWorker>(*overlayOwner_, clock_);
    overlay_->attachState(*state_);
    panel_ = std::make_unique<WindowPanel>();
    layouts_ = std::make_unique<PanelLayoutStore>();
    boxes_ = std::make_unique<SettingsStore>(*state_);
    items_ = std::make_unique<PanelItemTable>(*state_);
    makeController(immediate_);
  }
  void TearDown() override {
    listHub_.reset();
    controller_.reset();
    items_.reset();
    boxes_.reset();
    layouts_.reset();
    panel_.reset();
    overlay_.reset();
    overlayOwner_.reset();
    EngineTest::TearDown();
  }

  void makeController(MainThreadInvoker& invoker) {
    controller_ = std::make_unique<CommandController>(CommandController::Links{
        window, *state_, *engine_, requestQueue, entryBox, timerQueue, *overlay_, *layouts_, playback,
        *panel_, *boxes_, *items_, invoker, [this] { exited = true; }});
  }

  // The shipped definition files (layouts, boxes, styles) under the test's base folder.
  void useShippedData() {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(VEXNOR_SHIPPED_BASE_DIR) / "data";
    const fs::path data = fs::path(toUtf8(state_->baseDir)) / "data";
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(shipped)) {
      if (entry.is_regular_file())
        fs::copy_file(entry.path(), data / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
  }

  // Runs the work while another thread holds the score as a long edit does; returns how long
  // the work took.
  std::chrono::steady_clock::duration whileAnEditHoldsTheScore(const std::function<void()>& work) {
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread edit([&] {
      engine_->change([&](ScoreDocument&) {
        held = true;
        while (!release.load()) std::this_thread::yield();
      });
    });
    while (!held.load()) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto took = std::chrono::steady_clock::now() - start;
    release = true;
    edit.join();
    return took;
  }

  // Nothing selected, as before a test's own selection.
  void clearSelection() {
    engine_->change([](ScoreDocument& doc) { doc.selection.clear(); });
  }
  // Appends one quarter note per name to the bar's cell of the row, each with its name as its
  // text, and lays that bar out; laying the score out is left to the caller.
  void appendQuarters(int bar, int row, const std::vector<Text>& names) {
    engine_->change([&](ScoreDocument& doc) {
      ElementOps& target = *doc.root.getPart(bar);
      for (const Text& name : names)
        target.addNodeDefault(row, ElementOps::kAppend, 0, 0, 0, 0, 0, name, Text(), doc.rows);
      target.layout(doc.rows);
    });
  }
  // The paper's width and height, millimetres.
  std::array<int, 2> paperSize() const {
    return engine_->read([](const ScoreDocument& doc) {
      return std::array{doc.paperWidthMm, doc.paperHeightMm};
    });
  }

  // The codes of every queued message, in order, emptying the queue.
  static std::vector<int> drain(WorkQueue& queue) {
    std::vector<int> codes;
    WorkQueue::Holder holder;
    while (const int code = queue.poll(holder)) codes.push_back(code);
    return codes;
  }
  // Runs the engine's queued messages (recorded for the codes given to recordCodes).
  void runEngine() { turns(20); }
  // Checks the named entry of the shown entry list, as a click on its row does.
  void pickEntry(TextView name) {
    EntryListPanel& list = panel_->entryList();
    listHub_ = std::make_unique<GraphicsHub>(*registry_);
    listHub_->setSizeForState(*state_, 200.0f, 200.0f);
    list.attach(*state_, *listHub_);
    list.place(0.0f, 0.0f, 400.0f);
    const std::vector<EntryListItem> entries = list.entries();
    list.setHeight(static_cast<float>(entries.size()) * list.rowHeight());
    list.paint();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].name() != name) continue;
      list.hitEntry(10.0f, (static_cast<float>(i) + 0.5f) * list.rowHeight(), true);
    }
    ASSERT_EQ(list.getSelectedField(texts::kEntryKeyName), name);
  }

  FakeControllerWindow window;
  FakePlayback playback;
  FakeEntryBox entryBox;
  WorkQueue requestQueue;
  WorkQueue timerQueue;
  std::atomic<bool> exited{false};
  ImmediateInvoker immediate_;
  std::unique_ptr<OverlayOwner> overlayOwner_;
  std::unique_ptr<RenderWorker> overlay_;
  std::unique_ptr<WindowPanel> panel_;
  std::unique_ptr<PanelLayoutStore> layouts_;
  std::unique_ptr<SettingsStore> boxes_;
  std::unique_ptr<PanelItemTable> items_;
  std::unique_ptr<CommandController> controller_;
  std::unique_ptr<GraphicsHub> listHub_;
};

}  // namespace vexnor::test_support
