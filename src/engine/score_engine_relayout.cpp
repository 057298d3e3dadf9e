// Re-layout and the page strip: the pages lie in one strip along the
// arrangement's axis, with a gap after pages 0, 2, 4, ... so that pages 1 and 2,
// 3 and 4 and so on face each other like a book's spreads. Only the pages that
// meet the view are drawn; the others are passed over arithmetically.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/engine_texts.h"
#include "engine/engine_window.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/text_block.h"
#include "platform/graphics/cairo_draw_surface.h"

namespace vexnor {
namespace {

constexpr ArgbColor kSurround = 0xFF888888;
constexpr int kFillMode = 0;
// Playback progress is in ten-thousandths of the piece.
constexpr std::int64_t kProgressScale = 10000;
// A progress far past the piece lies after every page however it is scaled;
// bounding it keeps the product within 64 bits.
constexpr std::int64_t kProgressBound = std::int64_t{1} << 31;
// The gap between spreads at the base ui scale, pixels.
constexpr int kGapAtBaseScale = 15;
constexpr int kBaseScale = 240;
// The first page's top stands this many page-line widths below the view's top.
constexpr float kTopLineWidths = 5.0f;

int gapUnit(const CommonUtil& state) {
  return numbers::divide(state.uiScaleBase * kGapAtBaseScale, kBaseScale);
}

// The gaps before page k: one after every even page before it.
int gapsBefore(int k) { return numbers::divide(k, 2) + numbers::remainder(k, 2); }

float scaled(float layoutUnits, float zoom) { return layoutUnits * zoom / 100.0f; }

}  // namespace

void ScoreEngine::registerRelayoutHandlers() {
  setHandler(kRelayoutCode, [this](const WorkMessage&) {
    const int page = pageIndexOfSelection();
    editView([page](ViewState& v) { v.currentPage = page; });
    relayoutAndDraw(false);
    notify(kRepaintNotification);
  });
  setHandler(kFollowPlaybackCode, [this](const WorkMessage&) {
    if (links_.window == nullptr || !links_.window->isPlaying()) {
      queue_.removeCode(kFollowPlaybackCode);
      return;
    }
    const int page = pageIndexOfSelection();
    editView([page](ViewState& v) { v.currentPage = page; });
    // The window reads the marks of the last draw while it paints.
    if (links_.window->isPainting()) {
      postCode(kFollowPlaybackCode);
      return;
    }
    relayoutAndDraw(true);
    notify(kRepaintNotification);
  });
  setHandler(kShowCurrentPageCode, [this](const WorkMessage&) {
    showCurrentPage();
    postCode(kRelayoutCode);
  });
}

void ScoreEngine::relayoutAndDraw(bool follow) {
  const ModelLock::Hold hold = modelLock_.hold();
  if (layoutDirty_.exchange(false)) {
    doc_.totalLength =
        doc_.renderer.layoutPages(defaultTimeSignature(), doc_.docTexts[texts::kBarDefaultsIndex]);
  }
  std::array<float, 2> extent{0.0f, 0.0f};

  int markPosition = -1;
  if (follow) {
    const std::int64_t progress = std::clamp(playbackProgress_.load(), -kProgressBound, kProgressBound);
    const std::int64_t position = numbers::divide(progress * doc_.totalLength, kProgressScale);
    int page = doc_.renderer.getPageCount();
    for (int j = 0; j < doc_.renderer.getPageCount(); ++j) {
      const LayoutLineList& p = *doc_.renderer.getPage(j);
      if (p.startTime <= position && position <= p.endTime) {
        page = j;
        break;
      }
    }
    if (!doc_.renderer.hasShownPage(page)) showPage(page);
    markPosition = static_cast<int>(std::clamp<std::int64_t>(position, -1, std::numeric_limits<int>::max()));
  }

  const ViewState v = view();
  const float zoom = v.zoom;
  const float right = static_cast<float>(appState_.viewWidth.load());
  const float bottom = static_cast<float>(appState_.viewHeight.load());
  // The back surface draws in layout units at the view's zoom.
  if (backHub_.zoom() != zoom) {
    backHub_.undoZoom();
    backHub_.setZoom(zoom);
  }
  doc_.renderer.zoomPercent = zoom;

  backHub_.beginFrame();
  if (backHub_.targetType() == GraphicsHub::kScreenTarget) {
    backHub_.setPaintMode(kFillMode);
    backHub_.setColorAlpha(kSurround, 255);
    backHub_.drawRect(0.0f, 0.0f, numbers::divideFloat(right, zoom) * 100.0f,
                      numbers::divideFloat(bottom, zoom) * 100.0f);
  }
  for (int i = 0; i < doc_.textBlocks.size(); ++i) doc_.textBlocks.at(i)->box.reset();
  doc_.renderer.resetPages();

  const bool sideBySide = appState_.pageArrangement.load() == 0;
  const int gap = gapUnit(appState_);
  const float width = scaled(static_cast<float>(pageWidth_.load()), zoom);
  const float height = scaled(static_cast<float>(pageHeight_.load()), zoom);
  std::vector<BoxValue> pageBoxes;
  float x = v.viewX;
  float y = v.viewY;
  for (int j = 0; j < doc_.renderer.getPageCount(); ++j) {
    // A page that only touches the view along an edge is drawn.
    if (std::min(x + width, right) >= std::max(x, 0.0f) &&
        std::min(y + height, bottom) >= std::max(y, 0.0f)) {
      doc_.renderer.drawPage(j, markPosition, x, y, extent, follow);
      doc_.renderer.shownPages.push_back(j);
      pageBoxes.emplace_back().set(x, y, x + width, y + scaled(extent[1], zoom));
    }
    const float spreadGap = static_cast<float>(numbers::remainder(j + 1, 2) * gap);
    if (sideBySide) {
      x += width + spreadGap;
    } else {
      extent[1] = std::max(extent[1], static_cast<float>(pageHeight_.load()));
      y += scaled(extent[1], zoom) + spreadGap;
    }
  }
  backHub_.endFrame();
  if (sideBySide) {
    doc_.drawnExtent.set(v.viewX, v.viewY, x, v.viewY + scaled(extent[1], zoom));
  } else {
    doc_.drawnExtent.set(v.viewX, v.viewY, v.viewX + width, y);
  }
  editView([zoom](ViewState& s) { s.drawnZoom = zoom; });
  ViewState drawn = v;
  drawn.drawnZoom = zoom;
  publishFrame(drawn, std::move(pageBoxes));
}

// The last reader of a frame hands it back here, on whichever thread that is; the lock
// orders its reading before the engine's next writing.
struct ScoreEngine::FramePool {
  static constexpr std::size_t kMostKept = 2;
  std::mutex mutex;
  std::vector<std::unique_ptr<FrameSnapshot>> spare;

  FramePool() { spare.reserve(kMostKept); }
  std::unique_ptr<FrameSnapshot> take() {
    const std::lock_guard lock(mutex);
    if (spare.empty()) return nullptr;
    std::unique_ptr<FrameSnapshot> frame = std::move(spare.back());
    spare.pop_back();
    return frame;
  }
  void give(FrameSnapshot* frame) {
    std::unique_ptr<FrameSnapshot> owned(frame);
    const std::lock_guard lock(mutex);
    if (spare.size() < kMostKept) spare.push_back(std::move(owned));
  }
};

void ScoreEngine::publishFrame(const ViewState& drawnView, std::vector<BoxValue> pageBoxes) {
  if (!framePool_) framePool_ = std::make_shared<FramePool>();
  std::unique_ptr<FrameSnapshot> next = framePool_->take();
  if (!next) next = std::make_unique<FrameSnapshot>();
  if (const RasterImage* drawnImage = backHub_.image()) {
    std::optional<RasterImage>& copy = next->image;
    if (copy && copy->width() == drawnImage->width() && copy->height() == drawnImage->height()) {
      copy->fill(argb::kTransparent);
    } else {
      copy.emplace(drawnImage->width(), drawnImage->height());
    }
    copy->createSurface()->drawImage(*drawnImage, 0, 0);
  } else {
    next->image.reset();
  }
  next->viewX = drawnView.viewX;
  next->viewY = drawnView.viewY;
  next->drawnZoom = drawnView.drawnZoom;
  next->visiblePages = doc_.renderer.shownPages;
  next->pageBoxes = std::move(pageBoxes);
  next->firstDrawnBar = doc_.renderer.firstDrawnBar;
  next->lastDrawnBar = doc_.renderer.lastDrawnBar;
  next->drawnExtent = doc_.drawnExtent;
  next->selection = describeSelection(drawnView.drawnZoom);
  std::shared_ptr<const FrameSnapshot> published(next.release(),
                                                 [pool = framePool_](FrameSnapshot* f) { pool->give(f); });
  const std::lock_guard lock(frameMutex_);
  frame_ = std::move(published);
}

std::shared_ptr<const FrameSnapshot> ScoreEngine::frame() const {
  const std::lock_guard lock(frameMutex_);
  return frame_;
}

void ScoreEngine::showPage(int index) {
  const int k = std::max(index, 0);
  const float gaps = static_cast<float>(gapUnit(appState_) * gapsBefore(k));
  const float pageLine =
      std::max(appState_.lineWidthSetting.load() * 0.1f *
                   static_cast<float>(std::max(appState_.documentScalePercent.load(), 0)) / 100.0f,
               1.0f);
  const float viewWidth = static_cast<float>(appState_.viewWidth.load() - appState_.viewLeft.load());
  const float top = static_cast<float>(appState_.viewTop.load()) + kTopLineWidths * pageLine;
  const bool sideBySide = appState_.pageArrangement.load() == 0;
  const float unitsWide = static_cast<float>(pageWidth_.load());
  const float unitsHigh = static_cast<float>(pageHeight_.load());
  const float before = static_cast<float>(k);
  editView([&](ViewState& v) {
    const float width = scaled(unitsWide, v.drawnZoom);
    v.viewX = (viewWidth - width) / 2.0f;
    if (sideBySide) {
      v.viewX = v.viewX - before * width - gaps;
      v.viewY = top;
    } else {
      v.viewY = top - before * scaled(unitsHigh, v.drawnZoom) - gaps;
    }
  });
}

void ScoreEngine::showCurrentPage() { showPage(view().currentPage); }

int ScoreEngine::pageIndexOfSelection() {
  const ModelLock::Hold hold = modelLock_.hold();
  const PositionRecord* anchor = doc_.selection.getAnchor();
  if (anchor == nullptr || anchor->barIndex < 0 || doc_.renderer.getPageCount() == 0) return 0;
  return doc_.renderer.findPageOfElement(anchor->barIndex);
}

int ScoreEngine::pageAtViewCentre() {
  const ModelLock::Hold hold = modelLock_.hold();
  const float cx = static_cast<float>(numbers::divide(appState_.viewWidth.load(), 2));
  const float cy = static_cast<float>(numbers::divide(appState_.viewHeight.load(), 2));
  // The page boxes are layout units of the last draw: its zoom puts them
  // back where they were drawn, whatever the zoom has become since.
  const float zoom = view().drawnZoom;
  int best = 0;
  float bestDistance = -1.0f;
  for (const int k : doc_.renderer.shownPages) {
    const LayoutLineList* page = doc_.renderer.getPage(k);
    if (page == nullptr) continue;
    const float distance = page->box.distanceToCenterScaled(cx, cy, zoom);
    if (bestDistance < 0.0f || distance < bestDistance) {
      best = k;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace vexnor
