// What the engine, the controller, the render overlay and the key handlers need of the
// window, without GTK: the flags they share with the painting (atomics: every thread reads
// them), engine events on to the controller, and repaint requests. A request that arrives
// while a paint runs becomes engine message 9 (the engine keeps one queued and asks again
// later); any other asks the window's thread for a draw. The engine and the workers are made
// before the controller, so they reach it through here.
#pragma once

#include <atomic>
#include <functional>

#include "control/commands/command_window.h"
#include "control/controller_window.h"
#include "control/input/input_field_window.h"
#include "control/notification_sink.h"
#include "control/render/render_owner.h"
#include "engine/deferred_command_sink.h"
#include "engine/engine_window.h"

namespace vexnor {

class FontRegistry;
class KeyInputHandler;
class RenderWorker;
class ScoreEngine;
class TextEntryKeys;

class WindowBridge final : public EngineWindow,
                           public ControllerWindow,
                           public CommandWindow,
                           public RenderOwner,
                           public InputFieldWindow,
                           public DeferredCommandSink,
                           public NotificationSink {
 public:
  struct Links {
    ScoreEngine* engine = nullptr;
    // The controller's notification, result and command entries.
    NotificationSink* notifications = nullptr;
    WorkerResultSink* results = nullptr;
    DeferredCommandSink* commands = nullptr;
    RenderWorker* overlay = nullptr;
    // Asks the window's thread to draw the whole window again; any thread, never waits.
    std::function<void()> queueDraw;
    // Refreshes the panel items, the settings boxes and the panel values from the selection
    // and the document; none leaves them as they are.
    std::function<void()> refreshPanels;
    // Hands a layout pass (force or not) to the window's thread; any thread, never waits.
    std::function<void(bool force)> layoutWindow;
    // The key bindings the binding commands load and store.
    KeyInputHandler* keys = nullptr;
    // The text-entry box's keys, whose typing flag holds back caret steps.
    const TextEntryKeys* entryKeys = nullptr;
  };

  explicit WindowBridge(const FontRegistry& fonts) : fonts_(fonts) {}

  // Once, before any worker thread starts.
  void connect(Links links) { links_ = std::move(links); }

  // Marks a paint for its lifetime.
  class PaintScope {
   public:
    explicit PaintScope(WindowBridge& bridge) : bridge_(bridge) { bridge_.painting_ = true; }
    ~PaintScope() { bridge_.painting_ = false; }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

   private:
    WindowBridge& bridge_;
  };

  // ---- Shared by the engine, the controller and the overlay ----
  bool isPainting() const override { return painting_.load(); }
  int viewMode() const override { return viewMode_.load(); }
  void requestRepaint(bool refreshPanels) override;

  // ---- EngineWindow ----
  // On to the controller's notification handler, on the engine thread.
  void onEngineEvent(int code) override;
  bool isPlaying() const override { return playing_.load(); }
  // Also ControllerWindow's: the engine and the commands share the one caret side.
  int cursorSide() const override { return cursorSide_.load(); }
  void setCursorSide(int side) override { cursorSide_ = side; }
  // The panel sits at the top, over nothing of the score's bottom.
  int panelHeight() const override { return 0; }

  // ---- ControllerWindow ----
  void setPlaying(bool playing) override { playing_ = playing; }
  int placementX() const override { return placementX_.load(); }
  int placementY() const override { return placementY_.load(); }
  void setPlacementX(int value) override { placementX_ = value; }
  void setPlacementY(int value) override { placementY_ = value; }
  void layoutWindow(bool force) override;
  int pressedButton() const override { return pressedButton_.load(); }
  float pressX() const override { return pressX_.load(); }
  // The window's pointer press, for the release that follows.
  void recordPress(int button, float x) {
    pressedButton_ = button;
    pressX_ = x;
  }

  // ---- CommandWindow ----
  void setViewMode(int mode) override { viewMode_ = mode; }
  // Keys go into the text-entry box's editing area (an edge key's own step excepted).
  bool isTyping() const override;
  void loadBindings() override;
  void clearHint() override;
  void storeBindings() override;

  // ---- RenderOwner ----
  void handleWorkerResult(int code, TextView value, TextView extra) override;
  const FontRegistry& fontRegistry() const override { return fonts_; }

  // ---- NotificationSink: the playback thread's reports on to the controller ----
  void handleNotification(int code) override;

  // ---- DeferredCommandSink: the engine's waiting commands on to the controller ----
  void dispatch(TextView command, int mode) override;

  // ---- InputFieldWindow ----
  bool overlayUp() const override;

 private:
  const FontRegistry& fonts_;
  Links links_;
  std::atomic<bool> painting_{false};
  std::atomic<bool> playing_{false};
  std::atomic<int> viewMode_{0};
  std::atomic<int> cursorSide_{0};
  std::atomic<int> placementX_{0};
  std::atomic<int> placementY_{0};
  std::atomic<int> pressedButton_{0};
  std::atomic<float> pressX_{0.0f};
};

}  // namespace vexnor
