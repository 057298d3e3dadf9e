/*
 * Replays a line's recorded surface calls when its key and the hub's state on entry both match,
 * and otherwise records a fresh drawing. A caller tries repeat first; when that gives nothing it
 * calls startRecording, draws, and hands the same recording to keep. An entry is a range of calls
 * within one numbered frame, so repeat and keep both stamp it with the current frame.
 */
#include "layout/line_drawing_cache.h"

#include <iterator>

#include "model/span_shape_list.h"
#include "platform/graphics/retained_draw_surface.h"

namespace vexnor {
namespace {

// More than a view shows at once.
constexpr std::size_t kMostKept = 256;

}  // namespace

std::optional<float> LineDrawingCache::repeat(GraphicsHub& hub, const Key& key, SpanShapeList* shapes) {
  RetainedDrawSurface* surface = hub.retainedTarget();
  if (surface == nullptr || !surface->inFrame()) return std::nullopt;
  const auto found = entries_.find(key.line);
  if (found == entries_.end()) return std::nullopt;
  Entry& kept = found->second;
  if (!(kept.key == key) || !(hub.drawState() == kept.entry)) return std::nullopt;
  // Read before the repeat adds its calls, because the next frame looks for them at their new
  // place: with 40 calls recorded and 12 repeated, the entry becomes 40 to 52.
  const std::size_t at = surface->recordedCalls();
  if (!surface->repeatLastFrameCalls(kept.frame, kept.firstCall, kept.endCall)) return std::nullopt;
  kept.frame = surface->frameNumber();
  kept.firstCall = at;
  kept.endCall = surface->recordedCalls();
  if (shapes != nullptr) {
    for (const ShapeTextPainter& shape : kept.shapes) shapes->appendCopy(shape);
  }
  hub.restoreDrawState(kept.exit);
  ++repeats_;
  return kept.bottom;
}

LineDrawingCache::Recording LineDrawingCache::startRecording(const GraphicsHub& hub,
                                                             const SpanShapeList* shapes) const {
  Recording recording;
  const RetainedDrawSurface* surface = hub.retainedTarget();
  if (surface == nullptr || !surface->inFrame()) return recording;
  recording.active = true;
  recording.firstCall = surface->recordedCalls();
  recording.firstShape = shapes != nullptr ? shapes->size() : 0;
  recording.entry = hub.drawState();
  return recording;
}

void LineDrawingCache::keep(const GraphicsHub& hub, const Recording& recording, const Key& key, float bottom,
                            const SpanShapeList* shapes) {
  const RetainedDrawSurface* surface = hub.retainedTarget();
  if (!recording.active || surface == nullptr || !surface->inFrame()) return;
  Entry kept;
  kept.key = key;
  kept.frame = surface->frameNumber();
  kept.firstCall = recording.firstCall;
  kept.endCall = surface->recordedCalls();
  kept.bottom = bottom;
  kept.entry = recording.entry;
  kept.exit = hub.drawState();
  if (shapes != nullptr) {
    // Starts at the list's size before the drawing, so shapes of earlier lines are not kept with
    // this one.
    for (int i = recording.firstShape; i < shapes->size(); ++i) kept.shapes.push_back(*shapes->getShape(i));
  }
  entries_.insert_or_assign(key.line, std::move(kept));
  prune(surface->frameNumber());
}

void LineDrawingCache::prune(std::uint64_t frame) {
  if (entries_.size() <= kMostKept) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // In frame 10 an entry from frame 9 stays, as 9 + 1 is not below 10, and one from frame 8
    // goes.
    it = it->second.frame + 1 < frame ? entries_.erase(it) : std::next(it);
  }
}

}  // namespace vexnor
