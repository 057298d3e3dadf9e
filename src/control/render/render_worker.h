// The render overlay's worker: keeps the posted overlay requests and, on its own thread,
// draws the newest one about ten times a second into its own drawing context, publishes each
// finished frame and asks the window to repaint. A request holding the signal marker is
// handed to the controller as notification 50 on every turn instead of being drawn.
//
// Any thread posts and removes; the request list, the active flag, the request drawn last,
// the last item text, the paused flag and the canvas geometry are kept under one lock. The
// worker draws outside the lock into an image no other thread sees, and publishes a copy of
// each complete frame; the window paints only published frames. Calls into the owner are
// never made under the lock, so the controller may post from inside them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "control/panel/panel_item.h"
#include "control/render/render_frame.h"
#include "control/render/render_request.h"
#include "foundation/text.h"
#include "foundation/work_queue.h"
#include "foundation/worker_clock.h"
#include "graphics/graphics_hub.h"

namespace vexnor {

class CommonUtil;
class DrawSurface;
class RenderOwner;

class RenderWorker {
 public:
  // Queue codes: draw the newest request, end the thread.
  static constexpr int kDrawCode = 1;
  static constexpr int kEndCode = 100;
  // The controller's result code and the notifications sent with it.
  static constexpr int kResultCode = 104;
  static constexpr char16_t kRepaintNotification[] = u"1";
  static constexpr char16_t kSignalNotification[] = u"50";
  // The pause of every turn and of every post.
  static constexpr int kPauseMillis = 100;
  // The drawing context's size until the first frame sets it from the canvas.
  static constexpr float kInitialWidthMm = 18.0f;
  static constexpr float kInitialHeightMm = 20.0f;
  static constexpr float kDefaultCanvasWidth = 300.0f;
  static constexpr float kDefaultCanvasHeight = 200.0f;

  // The drawing context is made on the owner's font registry; the thread starts with start().
  explicit RenderWorker(RenderOwner& owner, const WorkerClock& clock = WorkerClock::system());
  // Ends a running thread (code 100) and waits for it.
  ~RenderWorker();
  RenderWorker(const RenderWorker&) = delete;
  RenderWorker& operator=(const RenderWorker&) = delete;

  // Before start(): keeps the state (resolution, overlay colour) and gives it to the drawing
  // context at its initial size; clears the requests and centres the text line from now on.
  void attachState(const CommonUtil& state);
  // Device pixels.
  void setCanvasSize(float width, float height);
  // Window pixels: where the window paints the overlay.
  void setCanvasOrigin(float x, float y);

  // Before start(): told the text of each request as it comes on screen (a test reads what the
  // user was shown through it).
  void setShownTextWatcher(std::function<void(TextView)> watcher) { shownTextWatcher_ = std::move(watcher); }

  // ---- Posting, from any thread ----
  // Each post appends a request stamped with the current time and asks for a draw, then
  // pauses the caller for one turn outside the lock. Nothing happens while paused, or when the
  // item text equals that of the request drawn last (so a plain text over a plain text keeps
  // the first on screen).
  void postText(TextView text, TextView itemText);
  void postRequest(TextView text, TextView itemText, TextView codeText);
  void postItems(TextView text);
  // postRequest without the pause, for callers that hold a lock other threads wait for.
  void postRequestNoPause(TextView text, TextView itemText, TextView codeText);
  // Removes the newest request with this text, or the newest request when none has it and
  // that one has no buttons (a notice waiting for an answer goes only by its own text); the
  // overlay goes off when the list is empty. Nothing happens while paused.
  void removeRequest(TextView text);
  // Appends a message with the code and no values.
  void postCode(int code);
  // From then on posting and removing do nothing: the overlay keeps what it shows.
  void setPaused(bool paused);

  // ---- The thread ----
  void start();
  // Waits for the thread to end after code 100 was posted.
  void join();
  // Turns with a pause after each until code 100.
  void run();
  // One turn without the pause; false when it took code 100.
  bool runTurn();

  // ---- Read by the window and tests ----
  bool isActive() const;
  bool isPaused() const;
  Text lastItemText() const;
  // The texts of the requests, oldest first.
  std::vector<Text> requestTexts() const;
  int lastPollResult() const { return lastPollResult_.load(); }
  float originX() const;
  float originY() const;
  // The last complete frame; none before the first.
  std::shared_ptr<const RenderFrame> frame() const;
  // Paints the last complete frame at the origin while the overlay is active.
  void paint(DrawSurface& target) const;
  // The name of the shown button under a window point; empty for none or while inactive.
  Text buttonAt(float windowX, float windowY) const;
  // A button under a window point with the text of the request it belongs to; both empty for
  // none, while inactive or before a request was drawn.
  struct ButtonHit {
    Text requestText;
    Text name;
  };
  ButtonHit buttonHitAt(float windowX, float windowY) const;
  // A press at a window point while the overlay is active: the buttons under it are drawn
  // pressed from the next draw on, until another request shows.
  void markPressedAt(float windowX, float windowY);

 private:
  // What a draw needs of the guarded fields, taken in one step.
  struct DrawJob {
    std::shared_ptr<const RenderRequest> request;
    bool changed = false;
    float width = 0.0f;
    float height = 0.0f;
    bool centred = false;
    // Relative to the origin.
    std::optional<std::pair<float, float>> pressedAt;
  };

  void post(TextView text, TextView itemText, TextView codeText, bool pause);
  void requestDraw();
  // False when there is nothing to draw (the overlay is off).
  bool drawNewest();
  std::optional<DrawJob> takeDrawJob();
  void publish();

  RenderOwner& owner_;
  const WorkerClock& clock_;
  WorkQueue queue_;
  // Set before the thread starts, read by it.
  const CommonUtil* state_ = nullptr;

  mutable std::mutex mutex_;
  bool active_ = false;
  std::vector<std::shared_ptr<const RenderRequest>> requests_;
  std::shared_ptr<const RenderRequest> current_;
  Text lastItemText_;
  bool paused_ = false;
  bool centred_ = false;
  float originX_ = 0.0f;
  float originY_ = 0.0f;
  std::optional<std::pair<float, float>> pressedAt_;
  float canvasWidth_ = kDefaultCanvasWidth;
  float canvasHeight_ = kDefaultCanvasHeight;

  // The worker thread's own: the drawing context and the buttons of the request drawn last.
  GraphicsHub hub_;
  std::vector<PanelItem> buttons_;

  mutable std::mutex frameMutex_;
  std::shared_ptr<const RenderFrame> frame_;

  std::function<void(TextView)> shownTextWatcher_;
  std::atomic<int> lastPollResult_{0};
  std::thread thread_;
};

}  // namespace vexnor
