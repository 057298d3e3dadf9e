#include "graphics/graphics_hub.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string_view>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_equality.h"
#include "foundation/unit_helpers.h"
#include "graphics/font_registry.h"
#include "graphics/font_spec.h"
#include "graphics/graphics_texts.h"
#include "graphics/vector_target_factory.h"
#include "platform/graphics/cairo_draw_surface.h"
#include "platform/graphics/draw_surface.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/retained_draw_surface.h"

namespace vexnor {
namespace {

// The lowest effective resolution the program runs at, used until a state is given.
constexpr int kFallbackResolution = 96;
// The ui scale of a standard display, until a state is given.
constexpr float kStandardUiScale = 240.0f;

bool finite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

int rounded(float value) { return numbers::roundToInt(value); }

// Bounds of the kept text widths: texts per font, and fonts.
constexpr std::size_t kMostMeasuredTexts = 4096;
constexpr std::size_t kMostMeasuredFonts = 64;

// Whether two fonts give every text the same advance: the same faces, glyph set and size.
bool measuresAlike(const Font& a, const Font& b) {
  const StyledFace& faceA = a.styledFace();
  const StyledFace& faceB = b.styledFace();
  return faceA.face == faceB.face && faceA.syntheticBold == faceB.syntheticBold &&
         faceA.syntheticItalic == faceB.syntheticItalic && a.size() == b.size() && a.style() == b.style() &&
         a.glyphSet() == b.glyphSet() && a.fallbacks().music == b.fallbacks().music &&
         a.fallbacks().text == b.fallbacks().text;
}

// The difference of two rounded coordinates; none when it does not fit an int.
bool intDifference(int from, int to, int& out) {
  const std::int64_t d = std::int64_t{to} - from;
  if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(d);
  return true;
}

// From a line's start to the same corner of its band's far edge. A horizontal line grows
// down and a vertical one right; a sloped one grows straight across itself, so that a band
// is one width thick in every direction, towards the lower right like the two straight
// ones (on the tie, a line running down-right at 45 degrees, towards the lower left).
// A single point has no direction and gets an empty band.
PointF bandOffset(float ex, float ey, float width) {
  if (ex == 0.0f && ey == 0.0f) return {0.0f, 0.0f};
  if (ey == 0.0f) return {0.0f, width};
  if (ex == 0.0f) return {width, 0.0f};
  const float length = std::hypot(ex, ey);
  const float nx = -ey / length * width;
  const float ny = ex / length * width;
  const float towardsLowerRight = nx + ny;
  if (towardsLowerRight > 0.0f || (towardsLowerRight == 0.0f && ny > 0.0f)) return {nx, ny};
  return {-nx, -ny};
}

StrokeStyle solidStroke(float width) {
  StrokeStyle stroke;
  stroke.width = width;
  stroke.cap = LineCap::Square;
  stroke.join = LineJoin::Miter;
  stroke.miterLimit = 10.0f;
  return stroke;
}

}  // namespace

GraphicsHub::GraphicsHub(const FontRegistry& fontRegistry) : fontRegistry_(fontRegistry) {
  fontStyle_ = FontSpec::style(fontSpec_);
}

GraphicsHub::~GraphicsHub() = default;

// ---- Application state ----

int GraphicsHub::resolution() const { return appState_ ? appState_->dpi.load() : kFallbackResolution; }

Text GraphicsHub::userDataDir() const { return appState_ ? appState_->userDataDir : Text(); }

float GraphicsHub::sizeUnit() const { return appState_ ? appState_->zoom.load() : 0.0f; }

int GraphicsHub::scalePercent() const { return appState_ ? UnitHelpers::scalePercent(*appState_) : -1; }

float GraphicsHub::uiScale() const {
  return appState_ ? static_cast<float>(appState_->uiScaleBase) : kStandardUiScale;
}

// The state names no user-interface font yet; the registry's panel entry is that font.
Text GraphicsHub::uiFontSpec() const { return Text(texts::kFontPanel); }

// ---- Targets ----

int GraphicsHub::deviceLength(float mm) const {
  return numbers::toInt(UnitHelpers::mmToPixelsAt(mm, resolution()));
}

void GraphicsHub::applyZoomScale() {
  const float scale = zoom_ / 100.0f;
  target_->scale(scale, scale);
}

bool GraphicsHub::openTarget(int type, float widthMm, float heightMm, TextView fileName) {
  switch (type) {
    case kScreenTarget:
      return openImageTarget(type, static_cast<float>(widthMm_), static_cast<float>(heightMm_));
    case kExportImageTarget:
      return openImageTarget(type, widthMm, heightMm);
    case kPdfTarget:
    case kSvgTarget:
    case kEmfTarget:
      return openVectorTarget(type, widthMm, heightMm, fileName);
    default:
      return false;
  }
}

bool GraphicsHub::openTargetDefault(int type, float widthMm, float heightMm) {
  return openTarget(type, widthMm, heightMm, Text());
}

bool GraphicsHub::openImageTarget(int type, float widthMm, float heightMm) {
  if (!finite({widthMm, heightMm})) return false;
  auto image = std::make_unique<RasterImage>(deviceLength(widthMm), deviceLength(heightMm));
  if (type == kScreenTarget && retainedScreen_) {
    auto retained =
        std::make_unique<RetainedDrawSurface>(image->createSurface(), image->width(), image->height());
    retained_ = retained.get();
    target_ = std::move(retained);
  } else {
    target_ = image->createSurface();
    retained_ = nullptr;
  }
  image_ = std::move(image);
  targetType_ = type;
  applyZoomScale();
  return true;
}

bool GraphicsHub::openVectorTarget(int type, float widthMm, float heightMm, TextView fileName) {
  if (vectorTargets_ == nullptr || !finite({widthMm, heightMm})) return false;
  Text path;
  if (type != kSvgTarget) {
    path = Text(fileName);
    if (path.size() < 3) {
      path = userDataDir() + (type == kPdfTarget ? texts::kDefaultPdfFileName : texts::kDefaultEmfFileName);
    }
  }
  std::unique_ptr<DrawSurface> surface =
      vectorTargets_->create(type, deviceLength(widthMm), deviceLength(heightMm), toUtf8(path));
  // A file that cannot be created leaves everything as it was: the caller must not believe
  // it writes a file while it draws on the screen image.
  if (!surface) return false;
  target_ = std::move(surface);
  retained_ = nullptr;
  targetType_ = type;
  applyZoomScale();
  return true;
}

bool GraphicsHub::setSize(float widthMm, float heightMm) {
  if (!finite({widthMm, heightMm})) return false;
  const int w = rounded(widthMm);
  const int h = rounded(heightMm);
  if (w == widthMm_ && h == heightMm_) return true;
  widthMm_ = w;
  heightMm_ = h;
  zoom_ = 100.0f;
  return openTarget(targetType_, static_cast<float>(w), static_cast<float>(h), Text());
}

bool GraphicsHub::setSizeForState(const CommonUtil& appState, float widthMm, float heightMm) {
  appState_ = &appState;
  return setSize(widthMm, heightMm);
}

bool GraphicsHub::finishEmf() {
  if (targetType_ != kEmfTarget || !target_ || vectorTargets_ == nullptr) return false;
  return vectorTargets_->finish(*target_);
}

void GraphicsHub::attachTarget(int type, std::unique_ptr<DrawSurface> surface) {
  if (!surface) return;
  target_ = std::move(surface);
  retained_ = nullptr;
  targetType_ = type;
}

void GraphicsHub::beginFrame() {
  if (retained_ != nullptr) retained_->beginFrame();
}

void GraphicsHub::endFrame() {
  if (retained_ != nullptr) retained_->endFrame();
}

GraphicsHub::DrawState GraphicsHub::drawState() const {
  DrawState state;
  state.fontSpec = fontSpec_;
  state.fontSize = fontSize_;
  state.savedFontSpec = savedFontSpec_;
  state.savedFontSize = savedFontSize_;
  state.font = font_;
  state.paintMode = paintMode_;
  state.strokeWidth = strokeWidth_;
  state.drawingEnabled = drawingEnabled_;
  state.zoom = zoom_;
  if (target_) {
    state.color = target_->color();
    state.stroke = target_->stroke();
    state.transform = target_->transform();
  }
  return state;
}

void GraphicsHub::restoreDrawState(const DrawState& state) {
  adoptFontSpec(state.fontSpec);
  fontSize_ = state.fontSize;
  savedFontSpec_ = state.savedFontSpec;
  savedFontSize_ = state.savedFontSize;
  // The font request memo belonged to the font before.
  adoptFont(state.font);
  paintMode_ = state.paintMode;
  strokeWidth_ = state.strokeWidth;
  drawingEnabled_ = state.drawingEnabled;
  zoom_ = state.zoom;
  if (target_) {
    target_->setColor(state.color);
    if (!(target_->stroke() == state.stroke)) target_->setStroke(state.stroke);
    if (!(target_->transform() == state.transform)) target_->setTransform(state.transform);
  }
}

// ---- Zoom and transform ----

void GraphicsHub::setZoom(float percent) {
  // A zero zoom would make the target's transform singular and undoZoom divide by zero.
  if (!std::isfinite(percent) || percent <= 0.0f) return;
  zoom_ = percent;
  if (target_) applyZoomScale();
}

void GraphicsHub::undoZoom() {
  if (!target_) return;
  const float scale = zoom_ / 100.0f;
  target_->scale(1.0 / scale, 1.0 / scale);
}

void GraphicsHub::rotate(float x, float y, float degrees) {
  if (!target_ || !finite({x, y, degrees})) return;
  const float radians = static_cast<float>(static_cast<double>(degrees / 180.0f) * std::numbers::pi);
  target_->rotate(radians, x, y);
}

// ---- Colour, paint and stroke ----

void GraphicsHub::setColor(ArgbColor rgb) {
  if (target_) target_->setColor(0xFF000000u | (rgb & 0x00FFFFFFu));
}

bool GraphicsHub::setColorAlpha(ArgbColor rgb, int alpha) {
  if (alpha < 0 || alpha > 255) return false;
  if (target_) target_->setColor(argb::make(alpha, argb::red(rgb), argb::green(rgb), argb::blue(rgb)));
  return true;
}

ArgbColor GraphicsHub::getColor() const { return target_ ? target_->color() : argb::kBlack; }

void GraphicsHub::setStrokeWidth(float width) {
  if (std::isnan(width)) return;
  strokeWidth_ = width < 0.0f ? 0.0f : width;
  if (target_) target_->setStroke(solidStroke(strokeWidth_));
}

bool GraphicsHub::canDraw() const { return drawingEnabled_ && target_ != nullptr; }

bool GraphicsHub::canPaintShapes() const { return canDraw() && (paintMode_ == 0 || paintMode_ == 1); }

// ---- Fonts ----

namespace {

// Whether a UTF-8 text and a program text are the same text: ASCII, as face names
// are, compared in place, since every part measured asks; anything else converted.
bool sameText(std::string_view utf8, TextView text) {
  const bool ascii = std::ranges::all_of(utf8, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) return fromUtf8(utf8) == text;
  return utf8.size() == text.size() &&
         std::ranges::equal(utf8, text, [](char a, char16_t b) { return static_cast<char16_t>(a) == b; });
}

}  // namespace

void GraphicsHub::setFont(TextView spec) {
  const std::size_t entries = fontRegistry_.entries().size();
  if (fontState_ == lastFontRequestState_ && entries == lastFontRequestEntries_ &&
      sameUnits(spec, lastFontRequest_))
    return;
  // Kept before the font applies: the request may be a view of the font text in force, which
  // applying replaces.
  lastFontRequest_.assign(spec);
  applyFont(spec);
  lastFontRequestState_ = fontState_;
  lastFontRequestEntries_ = entries;
}

void GraphicsHub::applyFont(TextView spec) {
  const std::optional<Text> name = FontSpec::name(spec);
  if (!name) return;
  const FontEntry* entry = fontRegistry_.find(*name);
  // Several entries draw from the one music face in different glyph sets, so the face name
  // alone does not tell whether the font in use is the one named.
  if (font_.valid() && sameText(font_.faceName(), *name) &&
      (!entry || entry->glyphSet() == font_.glyphSet())) {
    return;
  }
  if (entry == nullptr || entry->font() == nullptr) return;
  adoptEntryFont(*entry->font(), spec);
}

void GraphicsHub::adoptEntryFont(const Font& entryFont, TextView spec) {
  const int style = FontSpec::style(spec);
  adoptFont(fontRegistry_.derive(entryFont, style, fontSize_));
  fontSpec_.assign(spec);
  fontStyle_ = style;
}

Text GraphicsHub::textFontSpec(TextView spec) const {
  const std::optional<Text> name = FontSpec::name(spec);
  const FontEntry* entry = name ? fontRegistry_.find(*name) : nullptr;
  if (entry != nullptr && entry->font() != nullptr) return Text(spec);
  // The style words stay: an unknown "Some Face:bold" draws in the bold plain text font.
  const std::size_t words = spec.find(texts::kFontSpecSeparator);
  return Text(texts::kFontPlainText) + Text(words == TextView::npos ? TextView() : spec.substr(words));
}

void GraphicsHub::setTextFont(TextView spec) {
  const Text own = textFontSpec(spec);
  setFont(own);
  // setFont keeps the font in force when it has the face named, whatever its style or the
  // spec it was chosen by; a text of the page is drawn in its own.
  if (fontSpec_ == own) return;
  const std::optional<Text> name = FontSpec::name(own);
  const FontEntry* entry = name ? fontRegistry_.find(*name) : nullptr;
  if (entry == nullptr || entry->font() == nullptr) return;
  adoptEntryFont(*entry->font(), own);
  lastFontRequest_ = own;
  lastFontRequestState_ = fontState_;
  lastFontRequestEntries_ = fontRegistry_.entries().size();
}

void GraphicsHub::pushTextFont(TextView spec, float size) {
  savedFontSpec_ = fontSpec_;
  savedFontSize_ = fontSize_;
  setTextFont(spec);
  setFontSize(size);
}

void GraphicsHub::setFontSize(float size) {
  if (!std::isfinite(size) || size < 0.0f) return;
  if (static_cast<float>(fontFacts().wholeSize) == size) return;
  fontSize_ = size;
  // A size change keeps the face and its glyph set: the font text asked last still names the font
  // in force, and asking it again changes nothing.
  const bool requestKept = lastFontRequestState_ == fontState_;
  adoptFont(fontRegistry_.derive(font_, fontStyle_, size));
  if (requestKept) lastFontRequestState_ = fontState_;
}

void GraphicsHub::adoptFont(Font next) {
  const bool factsKept = factsInForce().state == fontState_;
  ++fontState_;
  const bool back = leftFont_.font.valid() && measuresAlike(next, leftFont_.font);
  const bool broughtFactsKept = leftFont_.factsKept;
  // The font in force becomes the one left; the one left comes back when it is asked for.
  std::swap(font_, leftFont_.font);
  std::swap(measuredFontIndex_, leftFont_.measuredIndex);
  factsSlot_ = 1 - factsSlot_;
  leftFont_.factsKept = factsKept;
  if (!back) {
    font_ = std::move(next);
    measuredFontIndex_ = kNoMeasuredFont;
  }
  factsInForce().state = back && broughtFactsKept ? fontState_ : FontFacts::kStale;
  // The kept widths may have been dropped (a bounded set) since the font was left.
  if (measuredFontIndex_ >= measuredFonts_.size() ||
      !measuresAlike(measuredFonts_[measuredFontIndex_].font, font_))
    measuredFontIndex_ = kNoMeasuredFont;
}

void GraphicsHub::adoptFontSpec(TextView spec) {
  fontSpec_.assign(spec);
  fontStyle_ = FontSpec::style(fontSpec_);
}

GraphicsHub::FontFacts& GraphicsHub::fontFacts() const {
  FontFacts& facts = factsInForce();
  if (facts.state != fontState_) {
    facts.state = fontState_;
    facts.height = font_.wholeAscent() - font_.wholeDescent();
    facts.wholeSize = font_.wholeSize();
    facts.sampleCount = 0;
  }
  return facts;
}

int GraphicsHub::getSampleWidth(TextView text) const {
  FontFacts& facts = fontFacts();
  for (std::size_t i = 0; i < facts.sampleCount; ++i) {
    if (sameUnits(facts.samples[i], text)) return facts.sampleWidths[i];
  }
  const int width = getTextWidth(text);
  // The first texts asked stay: a part asks for the same few each time.
  if (facts.sampleCount < FontFacts::kSamples) {
    facts.samples[facts.sampleCount].assign(text);
    facts.sampleWidths[facts.sampleCount] = width;
    ++facts.sampleCount;
  }
  return width;
}

int GraphicsHub::getFontHeight() const { return fontFacts().height; }

int GraphicsHub::getTextWidth(TextView text) const {
  MeasuredFont& measured = measuredFont();
  if (const auto known = measured.widths.find(text); known != measured.widths.end()) return known->second;
  const int width = rounded(font_.advance(text));
  // Texts typed by the user are without number; a font keeps a bounded set.
  if (measured.widths.size() >= kMostMeasuredTexts) measured.widths.clear();
  measured.widths.emplace(text, width);
  return width;
}

GraphicsHub::MeasuredFont& GraphicsHub::measuredFont() const {
  if (measuredFontIndex_ < measuredFonts_.size()) return measuredFonts_[measuredFontIndex_];
  const auto same = [&](const MeasuredFont& entry) { return measuresAlike(entry.font, font_); };
  auto found = std::ranges::find_if(measuredFonts_, same);
  if (found == measuredFonts_.end()) {
    if (measuredFonts_.size() >= kMostMeasuredFonts) measuredFonts_.clear();
    measuredFonts_.push_back({font_, {}});
    found = measuredFonts_.end() - 1;
  }
  measuredFontIndex_ = static_cast<std::size_t>(found - measuredFonts_.begin());
  return *found;
}

void GraphicsHub::drawText(TextView text, float x, float y) {
  if (!canPaintShapes() || !finite({x, y})) return;
  const float baselineX = static_cast<float>(rounded(x));
  const float baselineY = static_cast<float>(rounded(y));
  if (paintMode_ == 0) {
    // Vector files show filled runs through an embedded font; other targets fill the outline.
    target_->fillGlyphRun(font_, font_.layout(text), baselineX, baselineY, 1.0f, 1.0f);
  } else {
    target_->strokePath(font_.outline(text, baselineX, baselineY));
  }
}

// ---- Primitives ----

void GraphicsHub::drawRect(float x1, float y1, float x2, float y2) {
  if (!canPaintShapes() || !finite({x1, y1, x2, y2})) return;
  const int left = rounded(x1);
  const int top = rounded(y1);
  int width = 0;
  int height = 0;
  if (!intDifference(left, rounded(x2), width) || !intDifference(top, rounded(y2), height)) return;
  if (width < 0 || height < 0) return;
  if (paintMode_ == 0) {
    target_->fillRect(left, top, width, height);
  } else {
    target_->strokeRect(left, top, width, height);
  }
}

void GraphicsHub::drawOval(float x1, float y1, float x2, float y2) {
  if (!finite({x1, y1, x2, y2})) return;
  paintOval(rounded(x1), rounded(y1), rounded(x2 - x1), rounded(y2 - y1));
}

void GraphicsHub::drawCircle(float cx, float cy, float r) {
  if (!finite({cx, cy, r})) return;
  const int diameter = rounded(2.0f * r);
  paintOval(rounded(cx - r), rounded(cy - r), diameter, diameter);
}

void GraphicsHub::paintOval(int x, int y, int width, int height) {
  if (!canPaintShapes()) return;
  if (paintMode_ == 0) {
    target_->fillOval(x, y, width, height);
  } else {
    target_->strokeOval(x, y, width, height);
  }
}

void GraphicsHub::drawLine(float x1, float y1, float x2, float y2) {
  if (!canDraw() || !finite({x1, y1, x2, y2})) return;
  const float ax = static_cast<float>(rounded(x1));
  const float ay = static_cast<float>(rounded(y1));
  const float bx = static_cast<float>(rounded(x2));
  const float by = static_cast<float>(rounded(y2));
  const PointF across = bandOffset(bx - ax, by - ay, strokeWidth_);
  VectorPath band;
  band.moveTo(ax, ay);
  band.lineTo(bx, by);
  band.lineTo(bx, by);
  band.lineTo(bx + across.x, by + across.y);
  band.lineTo(ax + across.x, ay + across.y);
  band.close();
  target_->fillPath(band);
}

void GraphicsHub::drawDashedLine(float x1, float y1, float x2, float y2) {
  if (!canDraw() || !finite({x1, y1, x2, y2})) return;
  const float g = sizeUnit() * 0.1f * static_cast<float>(scalePercent()) / 100.0f;
  const float w = 2.0f * (g < 1.0f ? 1.0f : g);
  StrokeStyle dashed;
  dashed.width = w;
  dashed.cap = LineCap::Butt;
  dashed.join = LineJoin::Round;
  dashed.miterLimit = w;
  dashed.dashes = {3.0f * w, 3.0f * w};
  dashed.dashPhase = 0.0f;
  target_->setStroke(dashed);
  target_->strokeLine(static_cast<float>(rounded(x1)), static_cast<float>(rounded(y1)),
                      static_cast<float>(rounded(x2)), static_cast<float>(rounded(y2)));
  target_->setStroke(solidStroke(w));
}

void GraphicsHub::paintImage(DrawSurface& graphics, float x, float y) const {
  if (!image_ || !finite({x, y})) return;
  graphics.drawImage(*image_, numbers::toInt(x), numbers::toInt(y));
}

}  // namespace vexnor
