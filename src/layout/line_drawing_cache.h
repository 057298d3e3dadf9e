// The drawings of lines of bars on the view's retained screen, kept from one frame to the
// next: a line whose drawing would come out the same as in the last frame is not drawn
// again. Its recorded calls move over to the new frame, the span shapes it added are added
// again in their order and the hub is left as the drawing left it. The boxes that drawing
// wrote into the line's bars, cells and events are still there from the last frame.
//
// The key holds what the drawing reads; the caller builds it. A drawing is kept only for
// the frame after the one it was made or repeated in. Engine thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "graphics/graphics_hub.h"
#include "layout/shape_text_painter.h"

namespace vexnor {

class SpanShapeList;

class LineDrawingCache {
 public:
  struct Key {
    // The serials of the line and of the lines of bars before and after it (0 for none).
    std::uint64_t line = 0;
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    // A digest of everything else the drawing reads.
    std::uint64_t inputs = 0;
    bool operator==(const Key&) const = default;
  };
  // Where a drawing made afresh starts.
  struct Recording {
    bool active = false;
    std::size_t firstCall = 0;
    int firstShape = 0;
    GraphicsHub::DrawState entry;
  };

  // Repeats the drawing kept under the key in the hub's current frame and gives the line's
  // bottom it returned; none, with nothing changed, when there is no such drawing, the hub
  // is not as it was before that drawing, or it cannot be repeated.
  std::optional<float> repeat(GraphicsHub& hub, const Key& key, SpanShapeList* shapes);
  // Before drawing a line afresh: inactive unless the hub is a retained screen in a frame.
  Recording startRecording(const GraphicsHub& hub, const SpanShapeList* shapes) const;
  // After drawing it: keeps the drawing under the key.
  void keep(const GraphicsHub& hub, const Recording& recording, const Key& key, float bottom,
            const SpanShapeList* shapes);
  // Whether the kept drawings were made on this hub; the first hub asked about after a
  // clear becomes theirs.
  bool drawsOn(const GraphicsHub& hub) {
    if (hub_ == nullptr) hub_ = &hub;
    return hub_ == &hub;
  }
  void clear() {
    entries_.clear();
    hub_ = nullptr;
  }
  std::size_t size() const { return entries_.size(); }
  // Drawings repeated so far.
  std::uint64_t repeatCount() const { return repeats_; }

 private:
  struct Entry {
    Key key;
    std::uint64_t frame = 0;
    std::size_t firstCall = 0;
    std::size_t endCall = 0;
    float bottom = 0.0f;
    GraphicsHub::DrawState entry;
    GraphicsHub::DrawState exit;
    std::vector<ShapeTextPainter> shapes;
  };
  // Drops drawings older than the last frame once there are many.
  void prune(std::uint64_t frame);

  // By line serial.
  std::unordered_map<std::uint64_t, Entry> entries_;
  const GraphicsHub* hub_ = nullptr;
  std::uint64_t repeats_ = 0;
};

}  // namespace vexnor
