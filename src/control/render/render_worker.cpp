#include "control/render/render_worker.h"

#include <algorithm>
#include <new>
#include <utility>

#include "control/render/render_frame_painter.h"
#include "control/render/render_owner.h"
#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/numbers.h"
#include "foundation/unit_helpers.h"
#include "platform/graphics/draw_surface.h"

namespace vexnor {

RenderWorker::RenderWorker(RenderOwner& owner, const WorkerClock& clock)
    : owner_(owner), clock_(clock), hub_(owner.fontRegistry()) {}

RenderWorker::~RenderWorker() {
  if (!thread_.joinable()) return;
  postCode(kEndCode);
  thread_.join();
}

void RenderWorker::attachState(const CommonUtil& state) {
  state_ = &state;
  // Re-opens the image only when the size differs.
  hub_.setSizeForState(state, kInitialWidthMm, kInitialHeightMm);
  std::scoped_lock lock(mutex_);
  requests_.clear();
  centred_ = true;
}

void RenderWorker::setCanvasSize(float width, float height) {
  std::scoped_lock lock(mutex_);
  canvasWidth_ = width;
  canvasHeight_ = height;
}

void RenderWorker::setCanvasOrigin(float x, float y) {
  std::scoped_lock lock(mutex_);
  originX_ = x;
  originY_ = y;
}

void RenderWorker::postText(TextView text, TextView itemText) { post(text, itemText, TextView(), true); }

void RenderWorker::postRequest(TextView text, TextView itemText, TextView codeText) {
  post(text, itemText, codeText, true);
}

void RenderWorker::postItems(TextView text) { post(text, TextView(), TextView(), true); }

void RenderWorker::postRequestNoPause(TextView text, TextView itemText, TextView codeText) {
  post(text, itemText, codeText, false);
}

void RenderWorker::post(TextView text, TextView itemText, TextView codeText, bool pause) {
  {
    std::scoped_lock lock(mutex_);
    if (paused_) return;
    // Compared with the request drawn last, not the newest: a burst of posts with the same
    // buttons (or none) keeps what is on screen.
    if (current_ && current_->itemText == itemText) return;
    try {
      auto request = std::make_shared<RenderRequest>();
      request->text = Text(text);
      request->start = clock_.nowMillis();
      request->itemText = Text(itemText);
      request->codeText = Text(codeText);
      lastItemText_ = request->itemText;
      requests_.push_back(std::move(request));
      active_ = true;
    } catch (const std::bad_alloc&) {
      diagnostics::report("render overlay: out of memory, request dropped");
    }
  }
  requestDraw();
  // Outside the lock, so the worker and other posters go on meanwhile.
  if (pause) clock_.sleepMillis(kPauseMillis);
}

void RenderWorker::removeRequest(TextView text) {
  {
    std::scoped_lock lock(mutex_);
    if (paused_) return;
    lastItemText_.clear();
    const auto match = std::find_if(requests_.rbegin(), requests_.rend(),
                                    [text](const auto& request) { return request->text == text; });
    if (match != requests_.rend()) {
      requests_.erase(std::next(match).base());
      current_.reset();
    } else if (!requests_.empty() && requests_.back()->buttons().empty()) {
      // A notice with buttons waits for the user's answer, which removes it by its text: a
      // removal meant for another text (one whose post was dropped) must not take away a
      // question or a failure the user has not read.
      requests_.pop_back();
    }
    if (requests_.empty()) {
      active_ = false;
      current_.reset();
    }
  }
  requestDraw();
}

void RenderWorker::postCode(int code) { queue_.post(code); }

// One draw waiting is enough: each turn draws the newest request whatever asked for it. So the
// queue does not grow by a message with every post while the overlay stays up, and code 100
// is never stuck behind a backlog of draws.
void RenderWorker::requestDraw() { queue_.postCoalescing(kDrawCode); }

void RenderWorker::setPaused(bool paused) {
  std::scoped_lock lock(mutex_);
  paused_ = paused;
}

void RenderWorker::start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { run(); });
}

void RenderWorker::join() {
  if (thread_.joinable()) thread_.join();
}

void RenderWorker::run() {
  while (runTurn()) clock_.sleepMillis(kPauseMillis);
}

bool RenderWorker::runTurn() {
  WorkQueue::Holder holder;
  const int code = queue_.poll(holder);
  lastPollResult_.store(code);
  if (code == kEndCode) return false;
  if (code != kDrawCode) return true;
  // The window is showing a frame: draw on a later turn, and ask for no repaint meanwhile.
  if (owner_.isPainting()) {
    requestDraw();
    return true;
  }
  // While there is a request it is drawn again every turn, so its seconds count up.
  if (drawNewest()) requestDraw();
  owner_.handleWorkerResult(kResultCode, kRepaintNotification, Text());
  return true;
}

std::optional<RenderWorker::DrawJob> RenderWorker::takeDrawJob() {
  std::scoped_lock lock(mutex_);
  if (!active_ || requests_.empty()) return std::nullopt;
  DrawJob job;
  job.request = requests_.back();
  job.changed = job.request != current_;
  if (job.changed) pressedAt_.reset();
  job.pressedAt = pressedAt_;
  current_ = job.request;
  job.width = canvasWidth_;
  job.height = canvasHeight_;
  job.centred = centred_;
  return job;
}

bool RenderWorker::drawNewest() {
  const std::optional<DrawJob> job = takeDrawJob();
  if (!job) return false;
  const RenderRequest& request = *job->request;
  if (job->changed) buttons_ = request.buttons();
  for (PanelItem& button : buttons_) {
    button.pressed = job->pressedAt && button.bounds.isSet &&
                     button.bounds.hitTest(job->pressedAt->first, job->pressedAt->second);
  }
  if (request.isSignal()) {
    owner_.handleWorkerResult(kResultCode, kSignalNotification, Text());
    return true;
  }
  if (job->changed && shownTextWatcher_) shownTextWatcher_(request.text);
  // Without the state there is no resolution to draw at.
  if (state_ == nullptr) return true;
  const int dpi = state_->dpi.load();
  hub_.setSize(UnitHelpers::pixelsToMmAt(job->width, dpi), UnitHelpers::pixelsToMmAt(job->height, dpi));
  RenderFramePainter painter(hub_, RenderCanvas{job->width, job->height, dpi, job->centred});
  painter.paint(request, buttons_, state_->defaultStyle.get(), clock_.nowMillis());
  publish();
  return true;
}

void RenderWorker::publish() {
  if (hub_.image() == nullptr) return;
  auto frame = std::make_shared<const RenderFrame>(*hub_.image(), buttons_);
  std::scoped_lock lock(frameMutex_);
  frame_ = std::move(frame);
}

bool RenderWorker::isActive() const {
  std::scoped_lock lock(mutex_);
  return active_;
}

bool RenderWorker::isPaused() const {
  std::scoped_lock lock(mutex_);
  return paused_;
}

Text RenderWorker::lastItemText() const {
  std::scoped_lock lock(mutex_);
  return lastItemText_;
}

std::vector<Text> RenderWorker::requestTexts() const {
  std::scoped_lock lock(mutex_);
  std::vector<Text> texts;
  for (const auto& request : requests_) texts.push_back(request->text);
  return texts;
}

float RenderWorker::originX() const {
  std::scoped_lock lock(mutex_);
  return originX_;
}

float RenderWorker::originY() const {
  std::scoped_lock lock(mutex_);
  return originY_;
}

std::shared_ptr<const RenderFrame> RenderWorker::frame() const {
  std::scoped_lock lock(frameMutex_);
  return frame_;
}

void RenderWorker::paint(DrawSurface& target) const {
  if (!isActive()) return;
  const std::shared_ptr<const RenderFrame> shown = frame();
  if (!shown) return;
  target.drawImage(shown->image(), numbers::toInt(originX()), numbers::toInt(originY()));
}

Text RenderWorker::buttonAt(float windowX, float windowY) const {
  if (!isActive()) return Text();
  const std::shared_ptr<const RenderFrame> shown = frame();
  if (!shown) return Text();
  return shown->buttonAt(windowX - originX(), windowY - originY());
}

void RenderWorker::markPressedAt(float windowX, float windowY) {
  {
    std::scoped_lock lock(mutex_);
    if (!active_) return;
    pressedAt_ = std::make_pair(windowX - originX_, windowY - originY_);
  }
  requestDraw();
}

RenderWorker::ButtonHit RenderWorker::buttonHitAt(float windowX, float windowY) const {
  Text requestText;
  {
    std::scoped_lock lock(mutex_);
    if (!active_ || !current_) return {};
    requestText = current_->text;
  }
  Text name = buttonAt(windowX, windowY);
  if (name.empty()) return {};
  return {std::move(requestText), std::move(name)};
}

}  // namespace vexnor
