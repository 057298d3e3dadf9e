/*
 * Carries out drawing calls on one cairo context. Shapes become a VectorPath, setPath loads it
 * into the context in place of the old path, and fillPath or strokePath paints it. Colour and
 * stroke live both in fields, for the getters, and in the context, for painting, so setColor,
 * setStroke, save and restore keep the two in step. A cairo error lasts for the life of the
 * context, so several methods drop or replace unusable numbers before cairo sees them. Font faces
 * made for text stay cached until the destructor.
 */
#include "platform/graphics/cairo_draw_surface.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

#include "platform/graphics/font.h"
#include "platform/graphics/raster_image.h"

namespace vexnor {
namespace {

bool finite(double v) { return std::isfinite(v); }

cairo_line_cap_t cairoCap(LineCap cap) {
  switch (cap) {
    case LineCap::Butt:
      return CAIRO_LINE_CAP_BUTT;
    case LineCap::Round:
      return CAIRO_LINE_CAP_ROUND;
    case LineCap::Square:
      return CAIRO_LINE_CAP_SQUARE;
  }
  return CAIRO_LINE_CAP_BUTT;  // a code outside the three counts as the first
}

cairo_line_join_t cairoJoin(LineJoin join) {
  switch (join) {
    case LineJoin::Miter:
      return CAIRO_LINE_JOIN_MITER;
    case LineJoin::Round:
      return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::Bevel:
      return CAIRO_LINE_JOIN_BEVEL;
  }
  return CAIRO_LINE_JOIN_MITER;
}

// cairo puts the whole context into a lasting error state for a dash array with a negative
// entry or only zeros: such a pattern is drawn solid instead.
bool usableDashes(const std::vector<float>& dashes) {
  if (dashes.empty()) return false;
  bool anyOn = false;
  // The pattern {4, 0} is usable, since one entry is above zero; {0, 0} and {4, -1} are not.
  for (float d : dashes) {
    if (!std::isfinite(d) || d < 0.0f) return false;
    if (d > 0.0f) anyOn = true;
  }
  return anyOn;
}

}  // namespace

CairoDrawSurface::CairoDrawSurface(cairo_t* cr, GlyphDrawing glyphDrawing)
    : cr_(cairo_reference(cr)), glyphDrawing_(glyphDrawing) {
  // A new cairo context has its own defaults, such as a line width of 2 and butt caps. Pushing the
  // field values in here makes the context agree with the getters from the start.
  setColor(color_);
  applyStroke();
  setUnhintedFontOptions();
}

void CairoDrawSurface::setUnhintedFontOptions() {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  // Cairo copies the options, so they can be destroyed at once.
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
}

CairoDrawSurface::~CairoDrawSurface() {
  // The map owns one reference to each face; the context holds its own on the face it has
  // selected.
  for (auto& [key, face] : fontFaces_) cairo_font_face_destroy(face);
  cairo_destroy(cr_);
}

void CairoDrawSurface::scale(double sx, double sy) {
  // A zero or non-finite factor would leave cairo with a singular matrix and stop all drawing.
  if (!finite(sx) || !finite(sy) || sx == 0.0 || sy == 0.0) return;
  cairo_scale(cr_, sx, sy);
}

void CairoDrawSurface::rotate(double radians, double cx, double cy) {
  if (!finite(radians) || !finite(cx) || !finite(cy)) return;
  // Each cairo call applies before the existing transform, so points are moved by (-cx, -cy)
  // first, then turned, then moved back, and only then meet the earlier transform. A rotation can
  // always be inverted, so finite arguments are enough.
  cairo_translate(cr_, cx, cy);
  cairo_rotate(cr_, radians);
  cairo_translate(cr_, -cx, -cy);
}

AffineTransform CairoDrawSurface::transform() const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  AffineTransform t;
  t.xx = m.xx;
  t.yx = m.yx;
  t.xy = m.xy;
  t.yy = m.yy;
  t.x0 = m.x0;
  t.y0 = m.y0;
  return t;
}

void CairoDrawSurface::setTransform(const AffineTransform& t) {
  // A matrix with determinant 0 cannot be inverted, which cairo treats as an error. A non-finite
  // xx, xy, yx or yy makes the determinant non-finite as well, so only the offsets need tests of
  // their own. A refused transform leaves the current one in place.
  const double det = t.xx * t.yy - t.xy * t.yx;
  if (!finite(det) || det == 0.0 || !finite(t.x0) || !finite(t.y0)) return;
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.xx, t.yx, t.xy, t.yy, t.x0, t.y0);
  cairo_set_matrix(cr_, &m);
}

void CairoDrawSurface::save() {
  cairo_save(cr_);
  // Each entry matches one cairo_save. The text and image methods call cairo_save directly
  // instead, because they leave color_ and stroke_ alone.
  saved_.emplace_back(color_, stroke_);
}

void CairoDrawSurface::restore() {
  if (saved_.empty()) return;  // cairo would enter a lasting error state
  // Cairo brings back its own colour, line settings, transform and clip, so only the fields have
  // to be reset by hand.
  cairo_restore(cr_);
  color_ = saved_.back().first;
  stroke_ = std::move(saved_.back().second);
  saved_.pop_back();
}

void CairoDrawSurface::setColor(ArgbColor color) {
  color_ = color;
  // Cairo expects components from 0 to 1, not premultiplied: 0x80FF0000 becomes red 1.0 with alpha
  // 128/255, about 0.5.
  cairo_set_source_rgba(cr_, argb::red(color) / 255.0, argb::green(color) / 255.0, argb::blue(color) / 255.0,
                        argb::alpha(color) / 255.0);
}

void CairoDrawSurface::setStroke(const StrokeStyle& stroke) {
  // The field keeps the caller's values as given; the corrected ones go only to cairo, so stroke()
  // returns what was set.
  stroke_ = stroke;
  applyStroke();
}

void CairoDrawSurface::applyStroke() {
  // A width of -3 or a non-finite one becomes 0, with which cairo strokes nothing.
  const double width = std::isfinite(stroke_.width) ? std::max(0.0f, stroke_.width) : 0.0;
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, cairoCap(stroke_.cap));
  cairo_set_line_join(cr_, cairoJoin(stroke_.join));
  // Values below 1 are raised to 1, and a non-finite limit becomes 10, which is also cairo's
  // default.
  const double miter = std::isfinite(stroke_.miterLimit) ? std::max(1.0f, stroke_.miterLimit) : 10.0;
  cairo_set_miter_limit(cr_, miter);
  if (usableDashes(stroke_.dashes)) {
    std::vector<double> dashes(stroke_.dashes.begin(), stroke_.dashes.end());
    const double phase = std::isfinite(stroke_.dashPhase) ? stroke_.dashPhase : 0.0;
    cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), phase);
  } else {
    // Clears the pattern of an earlier stroke, which would otherwise stay in force.
    cairo_set_dash(cr_, nullptr, 0, 0.0);
  }
}

void CairoDrawSurface::setPath(const VectorPath& path) {
  cairo_new_path(cr_);
  const auto& points = path.points();
  // Index of the first point of the current verb. Verbs and points are separate lists, so this
  // must advance by exactly the points each verb uses.
  std::size_t p = 0;
  for (VectorPath::Verb verb : path.verbs()) {
    switch (verb) {
      case VectorPath::Verb::Move:
        cairo_move_to(cr_, points[p].x, points[p].y);
        break;
      case VectorPath::Verb::Line:
        cairo_line_to(cr_, points[p].x, points[p].y);
        break;
      case VectorPath::Verb::Quad: {
        // cairo has no quadratic curve: raise it to the cubic with the same shape.
        const PointF q = points[p];
        const PointF end = points[p + 1];
        double x0 = q.x;
        double y0 = q.y;
        // The cubic needs the curve's start. Without a current point, the control point serves as
        // the start.
        if (cairo_has_current_point(cr_)) {
          cairo_get_current_point(cr_, &x0, &y0);
        } else {
          cairo_move_to(cr_, x0, y0);
        }
        // Each cubic control point lies two thirds of the way from an end of the curve to the
        // quadratic's control point. From (0, 0) by (3, 3) to (6, 0) they are (2, 2) and (4, 2).
        cairo_curve_to(cr_, x0 + 2.0 / 3.0 * (q.x - x0), y0 + 2.0 / 3.0 * (q.y - y0),
                       end.x + 2.0 / 3.0 * (q.x - end.x), end.y + 2.0 / 3.0 * (q.y - end.y), end.x, end.y);
        break;
      }
      case VectorPath::Verb::Cubic:
        cairo_curve_to(cr_, points[p].x, points[p].y, points[p + 1].x, points[p + 1].y, points[p + 2].x,
                       points[p + 2].y);
        break;
      case VectorPath::Verb::Close:
        cairo_close_path(cr_);
        break;
    }
    // Must agree with the points read above: one for Move and Line, two for Quad, three for Cubic
    // and none for Close.
    p += static_cast<std::size_t>(VectorPath::pointCount(verb));
  }
}

void CairoDrawSurface::fillPath(const VectorPath& path) {
  setPath(path);
  // Under the winding rule, overlapping contours that run the same way stay filled, and a hole
  // needs a contour running the other way.
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr_);
}

void CairoDrawSurface::strokePath(const VectorPath& path) {
  setPath(path);
  // The pen follows the transform in force now, so an uneven scale makes the line thicker in one
  // direction.
  cairo_stroke(cr_);
}

void CairoDrawSurface::fillRect(int x, int y, int width, int height) {
  // A negative size draws nothing here and in the three methods that follow; zero is passed on to
  // the path.
  if (width < 0 || height < 0) return;
  fillPath(VectorPath::rectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                 static_cast<float>(height)));
}

void CairoDrawSurface::strokeRect(int x, int y, int width, int height) {
  if (width < 0 || height < 0) return;
  strokePath(VectorPath::rectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                   static_cast<float>(height)));
}

void CairoDrawSurface::fillOval(int x, int y, int width, int height) {
  if (width < 0 || height < 0) return;
  fillPath(VectorPath::oval(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height)));
}

void CairoDrawSurface::strokeOval(int x, int y, int width, int height) {
  if (width < 0 || height < 0) return;
  strokePath(VectorPath::oval(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                              static_cast<float>(height)));
}

void CairoDrawSurface::strokeLine(float x1, float y1, float x2, float y2) {
  VectorPath line;
  line.moveTo(x1, y1);
  line.lineTo(x2, y2);
  strokePath(line);
}

// The cache owns the returned face, so callers must not destroy it. A face in an error state is
// cached too and is not tried again, which is why callers check its status.
cairo_font_face_t* CairoDrawSurface::fileFace(const std::string& path, int index) {
  if (path.empty()) return nullptr;
  auto key = std::make_pair(path, index);
  auto it = fontFaces_.find(key);
  if (it != fontFaces_.end()) return it->second;
  // cairo loads the file itself, with its own FreeType lock, so our faces are not shared
  // with cairo's rendering. Glyph indexes are the file's own, the same as ours.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
  FcPatternAddInteger(pattern, FC_INDEX, index);
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  fontFaces_.emplace(std::move(key), cairoFace);
  return cairoFace;
}

cairo_font_face_t* CairoDrawSurface::fontFaceFor(const Font& font) {
  const FontFacePtr& face = font.styledFace().face;
  // Uses the same cache as fillGlyphRun, so text drawn either way from one file shares one cairo
  // face.
  if (face && !face->filePath().empty()) return fileFace(face->filePath(), face->faceIndex());
  auto key = std::make_pair(std::string(), 0);
  auto it = fontFaces_.find(key);
  if (it != fontFaces_.end()) return it->second;
  cairo_font_face_t* toyFace = cairo_toy_font_face_create(font.familyName().c_str(), CAIRO_FONT_SLANT_NORMAL,
                                                          CAIRO_FONT_WEIGHT_NORMAL);
  fontFaces_.emplace(std::move(key), toyFace);
  return toyFace;
}

void CairoDrawSurface::fillGlyphRun(const Font& font, const GlyphRun& run, float x, float y, float sx,
                                    float sy) {
  if (glyphDrawing_ == GlyphDrawing::Outlines) {
    DrawSurface::fillGlyphRun(font, run, x, y, sx, sy);
    return;
  }
  // Consecutive glyphs of one face at one size go out as one glyph string. Glyphs that a
  // cairo face cannot show as we draw them (no font file, synthetic bold or italic) are
  // filled as outlines.
  GlyphRun outlined;
  std::vector<cairo_glyph_t> pending;
  cairo_font_face_t* pendingFace = nullptr;
  double pendingEm = 0.0;
  // Sends the waiting glyphs with the face and size they were collected under. The factors sx and
  // sy go into the font matrix, so the context's transform stays as it is.
  auto flush = [&] {
    if (pending.empty()) return;
    cairo_set_font_face(cr_, pendingFace);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, pendingEm * sx, 0.0, 0.0, pendingEm * sy, 0.0, 0.0);
    cairo_set_font_matrix(cr_, &matrix);
    cairo_show_glyphs(cr_, pending.data(), static_cast<int>(pending.size()));
    pending.clear();
  };
  for (const PlacedGlyph& g : run.glyphs) {
    cairo_font_face_t* face = nullptr;
    if (g.face && !g.embolden && !g.oblique) face = fileFace(g.face->filePath(), g.face->faceIndex());
    // The em size is the glyph's scale times the face's units per em: 0.0078125 with 2048 units
    // gives 16.
    const double em = g.face ? static_cast<double>(g.scale) * g.face->unitsPerEm() : 0.0;
    // A zero or non-finite scale would give cairo a singular font matrix and stop all drawing.
    const bool drawable = face && cairo_font_face_status(face) == CAIRO_STATUS_SUCCESS && finite(em * sx) &&
                          finite(em * sy) && em * sx != 0.0 && em * sy != 0.0;
    if (!drawable) {
      outlined.glyphs.push_back(g);
      continue;
    }
    // Must come before the two assignments below, or the waiting glyphs would be drawn with the
    // new face or size.
    if (face != pendingFace || em != pendingEm) flush();
    pendingFace = face;
    pendingEm = em;
    pending.push_back(
        cairo_glyph_t{g.glyph, static_cast<double>(x) + g.x + g.dx, static_cast<double>(y) + g.dy});
  }
  // The last string has no following change of face to send it.
  flush();
  // The outlined glyphs go out in one fill after the glyph strings, so where they overlap others
  // they lie on top, whatever their place in the run.
  if (!outlined.glyphs.empty()) fillPath(font.outline(outlined, x, y, sx, sy));
}

void CairoDrawSurface::drawDirectText(const Text& text, float x, float y, const Font& font) {
  // Writing the size test as a negation also rejects NaN, which fails every comparison.
  if (text.empty() || !font.valid() || !(font.size() > 0.0f)) return;
  cairo_font_face_t* face = fontFaceFor(font);
  if (!face || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) return;
  // Keeps the face and size chosen here from lasting beyond this call.
  cairo_save(cr_);
  cairo_set_font_face(cr_, face);
  cairo_set_font_size(cr_, font.size());
  cairo_new_path(cr_);
  // The point is the start of the baseline, not the top left corner of the text.
  cairo_move_to(cr_, x, y);
  const std::string utf8 = toUtf8(text);
  // Cairo picks and places the glyphs itself here, with no shaping or kerning, unlike the placed
  // glyphs of fillGlyphRun.
  cairo_show_text(cr_, utf8.c_str());
  cairo_restore(cr_);
}

void CairoDrawSurface::drawImage(const RasterImage& image, int x, int y) {
  if (!image.cairoSurface()) return;
  // The image replaces the colour as the context's source; the restore below brings the colour
  // back, so it matches color_ again.
  cairo_save(cr_);
  cairo_set_source_surface(cr_, image.cairoSurface(), x, y);
  // The filter belongs to the source pattern just created, so it is set after the source. Enlarged
  // pixels stay sharp blocks instead of being blended.
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  // Painting covers the whole clip, but the source is transparent outside the image, so only the
  // image's area changes. The alpha of the current colour plays no part.
  cairo_paint(cr_);
  cairo_restore(cr_);
}

}  // namespace vexnor
