/*
 * Records the drawing calls made between beginFrame() and endFrame(), compares them with those of
 * the last finished frame, and repaints the target only within one rectangle around the tiles that
 * differ. Transforms and save/restore go to the target at once, and record() stamps the transform,
 * colour and stroke of the moment on a call, so that it can be replayed later on its own. Callers
 * that know a stretch of calls is unchanged can carry it over with repeatLastFrameCalls(), which
 * also spares the comparison. Drawing outside a frame goes straight to the target and makes the
 * next finished frame repaint everything.
 */
#include "platform/graphics/retained_draw_surface.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "foundation/numbers.h"
#include "platform/graphics/cairo_draw_surface.h"
#include "platform/graphics/raster_image.h"

namespace vexnor {
namespace {

// Anti-aliasing reaches into the pixel next to a shape's edge.
constexpr float kEdgePixels = 2.0f;
// Square caps reach half the width times the square root of 2 past a line's end.
constexpr float kSquareCapReach = 1.5f;

}  // namespace

// Adding kTileSize - 1 rounds the tile counts up, so a partial tile at the right or bottom edge
// has its own flag in dirty_.
RetainedDrawSurface::RetainedDrawSurface(std::unique_ptr<CairoDrawSurface> target, int width, int height)
    : target_(std::move(target)),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      tilesWide_(numbers::divide(width_ + kTileSize - 1, kTileSize)),
      tilesHigh_(numbers::divide(height_ + kTileSize - 1, kTileSize)),
      dirty_(static_cast<std::size_t>(tilesWide_) * static_cast<std::size_t>(tilesHigh_), 0) {}

// Clearing the frames releases the cairo references that their image calls hold.
RetainedDrawSurface::~RetainedDrawSurface() {
  current_.clear();
  previous_.clear();
}

void RetainedDrawSurface::Frame::clear() {
  // The pictures of other images were kept alive for the replay.
  for (const Op& op : ops) {
    if (op.image != nullptr) cairo_surface_destroy(op.image);
  }
  ops.clear();
  strokes.clear();
}

// ---- Frames ----

void RetainedDrawSurface::beginFrame() {
  // An unfinished frame without repeats took nothing from previous_, which then stays fit for
  // comparing and repeating.
  if (inFrame_ && !repeats_.empty()) {
    // A frame left unfinished took calls out of the last one: that one can neither be
    // compared with nor repeated from.
    previousNumber_ = 0;
    previousValid_ = false;
  }
  current_.clear();
  repeats_.clear();
  // Numbered across all surfaces, so that a number names one frame of one surface.
  static std::atomic<std::uint64_t> frames{0};
  // Counting starts at 1, which leaves 0 free to mean that no frame can be repeated from.
  frameNumber_ = ++frames;
  inFrame_ = true;
}

// Moves calls [begin, end) of the last finished frame into the current one and notes the run for
// endFrame(). On false nothing has changed, and the caller has to draw those calls again.
// previousValid_ is not asked here: drawing outside a frame spoils the pixels, but the recorded
// calls still hold.
bool RetainedDrawSurface::repeatLastFrameCalls(std::uint64_t frame, std::size_t begin, std::size_t end) {
  if (!inFrame_ || frame == 0 || frame != previousNumber_ || begin > end || end > previous_.ops.size())
    return false;
  // Runs must go forward without overlap, since their calls have been moved out and endFrame()
  // walks both frames in one direction. After repeating 3 to 7, the next run may begin at 7 or
  // later.
  if (!repeats_.empty() && begin < repeats_.back().before + repeats_.back().count) return false;
  repeats_.push_back({current_.ops.size(), begin, end - begin});
  current_.ops.reserve(current_.ops.size() + (end - begin));
  for (std::size_t i = begin; i < end; ++i) {
    Op& from = previous_.ops[i];
    const int stroke = from.stroke;
    Op& op = current_.ops.emplace_back(std::move(from));
    // The image reference moves with the call.
    from.image = nullptr;
    // A stroke number counts within its own frame's list, so the style is looked up in the old
    // list and given a number in the new one.
    if (stroke >= 0) {
      const StrokeStyle& style = previous_.strokes[static_cast<std::size_t>(stroke)];
      if (current_.strokes.empty() || !(current_.strokes.back() == style)) current_.strokes.push_back(style);
      op.stroke = static_cast<int>(current_.strokes.size()) - 1;
    }
  }
  return true;
}

// Works in four steps: flag the tiles where the two frames differ, put one rectangle around them,
// clear it and replay the calls that touch it, then make this frame the one to compare with next
// time.
void RetainedDrawSurface::endFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  std::fill(dirty_.begin(), dirty_.end(), 0);
  const std::vector<Op>& now = current_.ops;
  const std::vector<Op>& before = previous_.ops;
  // With nothing reliable to compare against, the whole image is redrawn.
  if (!previousValid_) {
    std::fill(dirty_.begin(), dirty_.end(), 1);
  } else {
    // Moved runs are the same calls in both frames; the stretches between them are
    // compared call by call.
    std::size_t nowAt = 0;
    std::size_t beforeAt = 0;
    // Say calls 3 to 7 of the last frame were repeated after 2 new calls. Then new 0 to 2 is
    // compared with old 0 to 3, and the next stretch starts at new 6 and old 7. The moved calls
    // themselves must not be compared, because their old entries have been emptied.
    for (const Repeat& r : repeats_) {
      markChanges(nowAt, r.now, beforeAt, r.before);
      nowAt = r.now + r.count;
      beforeAt = r.before + r.count;
    }
    // The stretch after the last run, or both whole frames when nothing was repeated.
    markChanges(nowAt, now.size(), beforeAt, before.size());
  }
  redrawnTiles_ = static_cast<int>(std::count(dirty_.begin(), dirty_.end(), std::uint8_t{1}));

  if (redrawnTiles_ > 0) {
    // One rectangle around the changed tiles: cairo draws the same pixels inside a clip of
    // one pixel-aligned rectangle as without it, which a clip of many rectangles does not
    // promise (strokes crossing its edges come out a shade apart).
    PixelBox area{width_, height_, 0, 0};
    for (int ty = 0; ty < tilesHigh_; ++ty) {
      for (int tx = 0; tx < tilesWide_; ++tx) {
        if (dirty_[static_cast<std::size_t>(ty * tilesWide_ + tx)] == 0) continue;
        area.left = std::min(area.left, tx * kTileSize);
        area.top = std::min(area.top, ty * kTileSize);
        // Tiles at the right and bottom edges may stick out of the image, so the area is cut back
        // to it.
        area.right = std::max(area.right, std::min((tx + 1) * kTileSize, width_));
        area.bottom = std::max(area.bottom, std::min((ty + 1) * kTileSize, height_));
      }
    }
    redrawn_ = area;
    cairo_t* cr = target_->context();
    // Paired with the restore() below, which takes back the clip and the transforms of the replay.
    // That is why the cached transform_ needs no reset here.
    target_->save();
    // The area is in device pixels, so the clip must not pass through the caller's transform.
    cairo_identity_matrix(cr);
    const bool whole = area.left == 0 && area.top == 0 && area.right == width_ && area.bottom == height_;
    if (!whole) {
      cairo_new_path(cr);
      cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
      cairo_clip(cr);
    }
    // What is redrawn starts from a clear image, as a new one would.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The area was cleared, so unchanged calls that touch it are drawn again too, in recorded
    // order to keep what lies on top on top. Boxes exclude their right and bottom sides, so one
    // that merely meets the area's edge is skipped.
    for (const Op& op : now) {
      if (op.box.left < area.right && area.left < op.box.right && op.box.top < area.bottom &&
          area.top < op.box.bottom) {
        replay(op, current_);
      }
    }
    target_->restore();
  } else {
    redrawn_ = PixelBox{};
  }
  // This frame becomes the last one, and the older one is cleared, which releases its images.
  // Images that were moved into this frame are null over there and so are not released twice.
  std::swap(previous_, current_);
  current_.clear();
  repeats_.clear();
  previousNumber_ = frameNumber_;
  previousValid_ = true;
}

// Compares new calls [nowBegin, nowEnd) with old calls [beforeBegin, beforeEnd) from both ends.
// For new A B X D against old A B C D, the head is 2 and the tail is 1, so the boxes of X and C
// are marked. For new A X B against old A B, only X is marked: an inserted call does not make
// those after it count as changed.
void RetainedDrawSurface::markChanges(std::size_t nowBegin, std::size_t nowEnd, std::size_t beforeBegin,
                                      std::size_t beforeEnd) {
  // What lies between the common start and the common end changed: those calls' boxes, in
  // both frames, are redrawn.
  const std::vector<Op>& now = current_.ops;
  const std::vector<Op>& before = previous_.ops;
  const std::size_t shorter = std::min(nowEnd - nowBegin, beforeEnd - beforeBegin);
  std::size_t head = 0;
  while (head < shorter && sameOp(now[nowBegin + head], current_, before[beforeBegin + head], previous_))
    ++head;
  std::size_t tail = 0;
  // Stopping at shorter - head keeps a call from being matched twice: with new A A against old A,
  // the head takes the old call and the second new one is marked.
  while (tail < shorter - head &&
         sameOp(now[nowEnd - 1 - tail], current_, before[beforeEnd - 1 - tail], previous_)) {
    ++tail;
  }
  for (std::size_t i = nowBegin + head; i < nowEnd - tail; ++i) markTiles(now[i].box);
  // The old boxes count as well, or a shape that moved or vanished would leave its pixels behind.
  for (std::size_t i = beforeBegin + head; i < beforeEnd - tail; ++i) markTiles(before[i].box);
}

// Tells whether two calls would draw the same. The frames come along because a stroke number means
// something only in its own frame's list; the styles behind the numbers are compared.
bool RetainedDrawSurface::sameOp(const Op& a, const Frame& fa, const Op& b, const Frame& fb) const {
  if (a.kind != b.kind || a.color != b.color || !(a.transform == b.transform)) return false;
  // These count as changed whenever they are compared. An image call holds a reference, not a
  // copy, so its pixels may differ although the surface is the same. Calls carried over by
  // repeatLastFrameCalls() skip this test.
  if (a.kind == Kind::DirectText || a.kind == Kind::Image) return false;
  if (!std::equal(std::begin(a.values), std::end(a.values), std::begin(b.values))) return false;
  if (a.stroke >= 0 || b.stroke >= 0) {
    if (a.stroke < 0 || b.stroke < 0) return false;
    if (!(fa.strokes[static_cast<std::size_t>(a.stroke)] == fb.strokes[static_cast<std::size_t>(b.stroke)]))
      return false;
  }
  // Left to the end because a path can be long and the cheaper tests have mostly settled the
  // matter by then.
  return a.path == b.path;
}

// Adds a call with the state of the moment; the caller fills in its values and box. The reference
// holds until the next call is added, as the list may then move in memory.
RetainedDrawSurface::Op& RetainedDrawSurface::record(Kind kind) {
  Op& op = current_.ops.emplace_back();
  op.kind = kind;
  op.color = color_;
  op.transform = currentTransform();
  // Calls that do not stroke keep -1, so a changed stroke style does not make a fill count as
  // changed.
  op.stroke = -1;
  if (kind == Kind::StrokePath || kind == Kind::StrokeRect || kind == Kind::StrokeOval ||
      kind == Kind::StrokeLine) {
    // Only the latest entry is looked at: neighbouring calls in one style share it, while styles
    // A, B, A make three entries.
    if (current_.strokes.empty() || !(current_.strokes.back() == stroke_))
      current_.strokes.push_back(stroke_);
    op.stroke = static_cast<int>(current_.strokes.size()) - 1;
  }
  return op;
}

// Sets the pixel box that a shape may touch, from its bounds in user units and `grow` in device
// pixels. All four corners are transformed, because after a rotation any of them can be the
// outermost. An untransformed rectangle from 10 to 20 with no growth gives 8 to 22.
void RetainedDrawSurface::setBox(Op& op, float left, float top, float right, float bottom, float grow) const {
  const AffineTransform& t = op.transform;
  const PointF corners[4] = {t.apply({left, top}), t.apply({right, top}), t.apply({left, bottom}),
                             t.apply({right, bottom})};
  double x1 = corners[0].x;
  double x2 = corners[0].x;
  double y1 = corners[0].y;
  double y2 = corners[0].y;
  for (const PointF& c : corners) {
    x1 = std::min<double>(x1, c.x);
    x2 = std::max<double>(x2, c.x);
    y1 = std::min<double>(y1, c.y);
    y2 = std::max<double>(y2, c.y);
  }
  const double reach = static_cast<double>(grow) + kEdgePixels;
  // Without usable numbers the call counts as touching the whole image: that costs a larger redraw
  // but misses nothing.
  if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2) ||
      !std::isfinite(reach)) {
    op.box = {0, 0, width_, height_};
    return;
  }
  // Clamped first: a shape far off the image cannot overflow the pixel numbers.
  const auto pixel = [](double v, int limit) {
    // One pixel of slack on either side keeps shapes outside the image outside. With a limit of
    // 100, a shape from 500 to 600 becomes 101 to 101, which markTiles() drops.
    return numbers::toInt(std::clamp(v, -1.0, static_cast<double>(limit) + 1.0));
  };
  op.box.left = pixel(std::floor(x1 - reach), width_);
  op.box.right = pixel(std::ceil(x2 + reach), width_);
  op.box.top = pixel(std::floor(y1 - reach), height_);
  op.box.bottom = pixel(std::ceil(y2 + reach), height_);
}

// Boxes a call by the bounds of its path, widened by the reach of the stroke. It reads stroke_
// directly, so it has to run right after record(), while that is still the call's style.
void RetainedDrawSurface::setPathBox(Op& op, bool stroked) const {
  const std::optional<RectF> bounds = op.path.bounds();
  if (!bounds) return;  // no points: nothing drawn
  float grow = 0.0f;
  if (stroked) {
    const StrokeStyle& s = stroke_;
    const AffineTransform& t = op.transform;
    // A bound on how far the transform stretches a unit length.
    const double stretch = std::sqrt(t.xx * t.xx + t.xy * t.xy + t.yx * t.yx + t.yy * t.yy);
    // A miter may reach half the width times the limit past a corner. Width 3 with limit 10 gives
    // 15 units, or about 42 pixels at a stretch of 2.83; without a miter join it is 2.25 units, or
    // about 6.4 pixels.
    const float reach = s.join == LineJoin::Miter ? std::max(s.miterLimit, kSquareCapReach) : kSquareCapReach;
    grow = static_cast<float>(static_cast<double>(std::abs(s.width) / 2.0f * reach) * stretch);
  }
  setBox(op, bounds->left, bounds->top, bounds->right, bounds->bottom, grow);
}

void RetainedDrawSurface::markTiles(const PixelBox& box) {
  // Boxes may run from -1 to one past the image; cutting them back keeps the tile numbers within
  // dirty_.
  const int left = std::max(box.left, 0);
  const int top = std::max(box.top, 0);
  const int right = std::min(box.right, width_);
  const int bottom = std::min(box.bottom, height_);
  if (left >= right || top >= bottom) return;
  // Right and bottom are exclusive, so the last pixel covered is one less. A box ending exactly on
  // a tile border does not mark the tile beyond it.
  for (int ty = top / kTileSize; ty <= (bottom - 1) / kTileSize; ++ty) {
    for (int tx = left / kTileSize; tx <= (right - 1) / kTileSize; ++tx) {
      dirty_[static_cast<std::size_t>(ty * tilesWide_ + tx)] = 1;
    }
  }
}

// Brings the target's style in line just before drawing, and sets it only when it differs, so runs
// of calls in one style do not set it again.
void RetainedDrawSurface::syncTarget(ArgbColor color, const StrokeStyle& stroke) {
  if (target_->color() != color) target_->setColor(color);
  if (!(target_->stroke() == stroke)) target_->setStroke(stroke);
}

void RetainedDrawSurface::replay(const Op& op, const Frame& frame) {
  if (!(target_->transform() == op.transform)) target_->setTransform(op.transform);
  // A call without a stroke passes the target's own style back, which leaves it as it is.
  syncTarget(op.color,
             op.stroke >= 0 ? frame.strokes[static_cast<std::size_t>(op.stroke)] : target_->stroke());
  // Whole coordinates were stored as float and are turned back for the target's integer methods.
  const auto i = [&op](int k) { return static_cast<int>(op.values[k]); };
  switch (op.kind) {
    case Kind::FillPath:
      target_->fillPath(op.path);
      break;
    case Kind::StrokePath:
      target_->strokePath(op.path);
      break;
    case Kind::FillRect:
      target_->fillRect(i(0), i(1), i(2), i(3));
      break;
    case Kind::StrokeRect:
      target_->strokeRect(i(0), i(1), i(2), i(3));
      break;
    case Kind::FillOval:
      target_->fillOval(i(0), i(1), i(2), i(3));
      break;
    case Kind::StrokeOval:
      target_->strokeOval(i(0), i(1), i(2), i(3));
      break;
    case Kind::StrokeLine:
      target_->strokeLine(op.values[0], op.values[1], op.values[2], op.values[3]);
      break;
    case Kind::DirectText:
      if (op.font) target_->drawDirectText(op.text, op.values[0], op.values[1], *op.font);
      break;
    case Kind::Image:
      if (op.image != nullptr) {
        // As the image surface draws another image: pixel for pixel.
        cairo_t* cr = target_->context();
        // Keeps the source and filter set for this picture from staying on the context for later
        // calls.
        cairo_save(cr);
        cairo_set_source_surface(cr, op.image, op.values[0], op.values[1]);
        // The filter belongs to the source pattern, so it has to be set after the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
      }
      break;
  }
}

// ---- Transform and state ----

const AffineTransform& RetainedDrawSurface::currentTransform() const {
  // Kept until the target's transform changes, so that recording many calls does not ask for it
  // again. Code that changes that transform must reset transform_, or later calls are recorded in
  // the wrong place.
  if (!transform_) transform_ = target_->transform();
  return *transform_;
}

void RetainedDrawSurface::scale(double sx, double sy) {
  target_->scale(sx, sy);
  transform_.reset();
}

void RetainedDrawSurface::rotate(double radians, double cx, double cy) {
  target_->rotate(radians, cx, cy);
  transform_.reset();
}

AffineTransform RetainedDrawSurface::transform() const { return currentTransform(); }

void RetainedDrawSurface::setTransform(const AffineTransform& transform) {
  target_->setTransform(transform);
  transform_.reset();
}

// Colour and stroke are stacked here and the rest on the target, so both stacks must grow and
// shrink together. This works inside a frame too, as recorded calls carry their own state.
void RetainedDrawSurface::save() {
  target_->save();
  saved_.emplace_back(color_, stroke_);
}

void RetainedDrawSurface::restore() {
  // Without a matching save() nothing may reach the target either: an unmatched restore puts a
  // cairo context into an error state.
  if (saved_.empty()) return;
  target_->restore();
  transform_.reset();
  color_ = saved_.back().first;
  stroke_ = std::move(saved_.back().second);
  saved_.pop_back();
}

// ---- Drawing ----

void RetainedDrawSurface::fillPath(const VectorPath& path) {
  if (!inFrame_) {
    // Pixels drawn directly are in no recorded frame, so comparing with the last one would no
    // longer tell what the image shows. The other drawing methods do the same.
    previousValid_ = false;
    syncTarget(color_, stroke_);
    target_->fillPath(path);
    return;
  }
  Op& op = record(Kind::FillPath);
  op.path = path;
  setPathBox(op, false);
}

void RetainedDrawSurface::strokePath(const VectorPath& path) {
  if (!inFrame_) {
    previousValid_ = false;
    syncTarget(color_, stroke_);
    target_->strokePath(path);
    return;
  }
  Op& op = record(Kind::StrokePath);
  op.path = path;
  setPathBox(op, true);
}

void RetainedDrawSurface::fillGlyphRun(const Font& font, const GlyphRun& run, float x, float y, float sx,
                                       float sy) {
  if (!inFrame_) {
    previousValid_ = false;
    syncTarget(color_, stroke_);
    target_->fillGlyphRun(font, run, x, y, sx, sy);
    return;
  }
  // The image fills glyphs as outlines: the same calls as a path fill.
  Op& op = record(Kind::FillPath);
  // Position and scale are worked into the outline, so the replay needs neither font nor run, and
  // two runs compare by their shapes.
  op.path = font.outline(run, x, y, sx, sy);
  setPathBox(op, false);
}

void RetainedDrawSurface::fillRect(int x, int y, int width, int height) {
  if (!inFrame_) {
    previousValid_ = false;
    syncTarget(color_, stroke_);
    target_->fillRect(x, y, width, height);
    return;
  }
  Op& op = record(Kind::FillRect);
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  const float fw = static_cast<float>(width);
  const float fh = static_cast<float>(height);
  op.values[0] = fx;
  op.values[1] = fy;
  op.values[2] = fw;
  op.values[3] = fh;
  // Adding as float keeps x + width from overflowing an int.
  if (width >= 0 && height >= 0) setBox(op, fx, fy, fx + fw, fy + fh, 0.0f);
}

void RetainedDrawSurface::strokeRect(int x, int y, int width, int height) {
  if (!inFrame_) {
    previousValid_ = false;
    syncTarget(color_, stroke_);
    target_->strokeRect(x, y, width, height);
    return;
  }
  Op& op = record(Kind::StrokeRect);
  op.values[0] = static_cast<float>(x);
  op.values[1] = static_cast<float>(y);
  op.values[2] = static_cast<float>(width);
  op.values[3] = static_cast<float>(height);
  if (width >= 0 && height >= 0) {
    // The path serves the box and the comparison; the replay draws from the values through
    // strokeRect().
    op.path = VectorPath::rectangle(op.values[0], op.values[1], op.values[2], op.values[3]);
    setPathBox(op, true);
  }
}

void RetainedDrawSurface::fillOval(int x, int y, int width, int height) {
  if (!inFrame_) {
    previousValid_ = false;
    syncTarget(color_, stroke_);
    target_->fillOval(x, y, width, height);
    return;
  }
  Op& op = record(Kind::FillOval);
  op.values[0] = static_cast<float>(x);
  op.values[1] = static_cast<float>(y);
  op.values[2] = static_cast<float>(width);
  op.values[3] = static_cast<float>(height);
  if (width >= 0 && height >= 0) {
    // An oval stays within its rectangle and a fill has no stroke to reach further, so no path is
    // needed.
    setBox(op, op.values[0], op.values[1], op.values[0] + op.values[2], op.values[1] + op.values[3], 0.0f);
  }
}

void RetainedDrawSurface::strokeOval(int x, int y, int width, int height) {
  if (!inFrame_) {
    previousValid_ = false;
    syncTarget(color_, stroke_);
    target_->strokeOval(x, y, width, height);
    return;
  }
  Op& op = record(Kind::StrokeOval);
  op.values[0] = static_cast<float>(x);
  op.values[1] = static_cast<float>(y);
  op.values[2] = static_cast<float>(width);
  op.values[3] = static_cast<float>(height);
  if (width >= 0 && height >= 0) {
    op.path = VectorPath::oval(op.values[0], op.values[1], op.values[2], op.values[3]);
    setPathBox(op, true);
  }
}

void RetainedDrawSurface::strokeLine(float x1, float y1, float x2, float y2) {
  if (!inFrame_) {
    previousValid_ = false;
    syncTarget(color_, stroke_);
    target_->strokeLine(x1, y1, x2, y2);
    return;
  }
  Op& op = record(Kind::StrokeLine);
  op.values[0] = x1;
  op.values[1] = y1;
  op.values[2] = x2;
  op.values[3] = y2;
  // As with rectangles, the path gives the box, while the replay uses the four values.
  op.path.moveTo(x1, y1);
  op.path.lineTo(x2, y2);
  setPathBox(op, true);
}

void RetainedDrawSurface::drawDirectText(const Text& text, float x, float y, const Font& font) {
  if (!inFrame_) {
    previousValid_ = false;
    syncTarget(color_, stroke_);
    target_->drawDirectText(text, x, y, font);
    return;
  }
  // The target's own text drawing has no box we know beforehand: it counts as everywhere.
  Op& op = record(Kind::DirectText);
  op.text = text;
  op.font = font;
  op.values[0] = x;
  op.values[1] = y;
  // Unless it is carried over as a repeat, one such call in either frame therefore redraws the
  // whole image.
  op.box = {0, 0, width_, height_};
}

void RetainedDrawSurface::drawImage(const RasterImage& image, int x, int y) {
  if (!inFrame_) {
    previousValid_ = false;
    syncTarget(color_, stroke_);
    target_->drawImage(image, x, y);
    return;
  }
  Op& op = record(Kind::Image);
  // The reference keeps the pixels alive after the caller's image is gone, until the frame is
  // cleared. They are shared, not copied: the replay shows them as they are at that time, not as
  // they were at this call.
  if (image.cairoSurface() != nullptr) op.image = cairo_surface_reference(image.cairoSurface());
  op.values[0] = static_cast<float>(x);
  op.values[1] = static_cast<float>(y);
  // The picture covers one user unit per pixel, and the call's transform then applies to that
  // rectangle.
  setBox(op, op.values[0], op.values[1], op.values[0] + static_cast<float>(image.width()),
         op.values[1] + static_cast<float>(image.height()), 0.0f);
}

}  // namespace vexnor
