// The drawing context: every painter draws through one of these and never touches a
// platform surface itself. A hub owns one output target at a time, chosen by a type code,
// and keeps the current colour, paint mode, stroke width, font and zoom. Lengths are device
// units derived from page millimetres at the application state's resolution; the zoom is a
// scale on the target.
//
// One thread drives a hub at a time (the window's, the engine's two, the overlay's); the hub
// takes no lock. Drawing with no target open, or with coordinates that are not finite, draws
// nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/text.h"
#include "platform/graphics/affine_transform.h"
#include "platform/graphics/argb_color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/stroke_style.h"

namespace vexnor {

class CommonUtil;
class DrawSurface;
class FontRegistry;
class RasterImage;
class RetainedDrawSurface;
class VectorTargetFactory;

class GraphicsHub {
 public:
  // Target type codes. Painters draw the screen-only items only on kScreenTarget.
  static constexpr int kScreenTarget = 0;       // the hub's own image, at the stored size
  static constexpr int kPdfTarget = 1;          // a PDF file
  static constexpr int kExportImageTarget = 2;  // an image for raster export
  static constexpr int kSvgTarget = 3;          // an SVG document in memory
  static constexpr int kEmfTarget = 4;          // an EMF file
  static constexpr float kDefaultFontSize = 25.0f;

  // No target and no application state yet: open a target before drawing.
  explicit GraphicsHub(const FontRegistry& fontRegistry);
  ~GraphicsHub();
  GraphicsHub(const GraphicsHub&) = delete;
  GraphicsHub& operator=(const GraphicsHub&) = delete;

  // ---- Targets ----
  // Builds a target of `type`: the screen image from the stored millimetres (the size
  // arguments are ignored), the other types from widthMm x heightMm. A PDF or EMF file name
  // under 3 characters means the default file in the user data folder. The new target carries
  // the scale of the current zoom; opening a vector target keeps the last screen image.
  // False, with target and type as they were, for an unknown type, a vector type when no
  // factory is set, or a file that cannot be created.
  bool openTarget(int type, float widthMm, float heightMm, TextView fileName);
  bool openTargetDefault(int type, float widthMm, float heightMm);
  // Rounds to whole millimetres (half up); when that changes the stored size, stores it,
  // resets the zoom to 100 and re-opens the current type. Sizes that are not finite are
  // ignored (false).
  bool setSize(float widthMm, float heightMm);
  // Keeps the application state (resolution, user data folder, size unit) and sets the size.
  bool setSizeForState(const CommonUtil& appState, float widthMm, float heightMm);
  // Makes the vector targets; not owned. Without one, those types do not open.
  void setVectorTargets(VectorTargetFactory* factory) { vectorTargets_ = factory; }
  // Ends the EMF file of the current target; false when the target is not an EMF surface.
  // The finished surface stays the target until the next openTarget.
  bool finishEmf();
  // Makes a surface drawn elsewhere (a printer page) the target, with no scale added.
  void attachTarget(int type, std::unique_ptr<DrawSurface> surface);
  // Screen images opened from now on redraw between beginFrame and endFrame only where a
  // frame's drawing differs from the last one's (the view's back surface).
  void setRetainedScreen(bool retained) { retainedScreen_ = retained; }
  // Whether the current target is such a screen image; the frame calls do nothing otherwise.
  bool retainsFrames() const { return retained_ != nullptr; }
  void beginFrame();
  void endFrame();
  const RetainedDrawSurface* retainedTarget() const { return retained_; }
  RetainedDrawSurface* retainedTarget() { return retained_; }

  // Everything drawing sets on the hub and its target (colour, stroke, paint mode, fonts,
  // transform): taken after a piece of drawing and put back when that piece is repeated
  // from the last frame instead of being drawn again.
  struct DrawState {
    Text fontSpec;
    float fontSize = kDefaultFontSize;
    Text savedFontSpec;
    float savedFontSize = kDefaultFontSize;
    Font font;
    int paintMode = 0;
    float strokeWidth = 1.0f;
    bool drawingEnabled = true;
    float zoom = 100.0f;
    ArgbColor color = 0;
    StrokeStyle stroke;
    AffineTransform transform;
    bool operator==(const DrawState&) const = default;
  };
  // With no target open the target's part is left at its defaults.
  DrawState drawState() const;
  void restoreDrawState(const DrawState& state);

  // ---- Zoom and transform ----
  // Scales the target by percent / 100 on top of any scale it has: callers pair it with
  // undoZoom or re-open the target. A percent that is not a finite positive number is ignored.
  void setZoom(float percent);
  // Scales the target by 1 / (zoom / 100); the stored zoom stays.
  void undoZoom();
  // Rotates the target about (x, y); rotations accumulate, callers turn back themselves.
  void rotate(float x, float y, float degrees);

  // ---- Colour, paint and stroke ----
  // The low 24 bits of rgb, opaque.
  void setColor(ArgbColor rgb);
  // Red, green and blue from rgb with the given alpha; an alpha outside 0..255 is refused
  // (false) and the colour stays.
  bool setColorAlpha(ArgbColor rgb, int alpha);
  ArgbColor getColor() const;
  // 0 fill, 1 outline; any other value makes the shapes and texts that honour it draw nothing.
  void setPaintMode(int mode) { paintMode_ = mode; }
  int paintMode() const { return paintMode_; }
  // A solid stroke of that width (negative counts as 0) with square caps and mitre joins; also
  // the thickness of drawLine bands. A width that is not finite is ignored.
  void setStrokeWidth(float width);
  float strokeWidth() const { return strokeWidth_; }
  // While off, every drawing operation returns without drawing; state changes still apply.
  void setDrawingEnabled(bool enabled) { drawingEnabled_ = enabled; }
  bool drawingEnabled() const { return drawingEnabled_; }

  // ---- Fonts ----
  const Text& getFontSpec() const { return fontSpec_; }
  float getFontSize() const { return fontSize_; }
  const Font& font() const { return font_; }
  // Selects the font of a spec (registry name and style words) at the current size. Nothing
  // changes for an empty spec, a name that no entry with a font has, or the name of the
  // current face (so naming the current face alone does not change its style).
  void setFont(TextView spec);
  // Selects the font of a font text for a text of the page (a text block, a row name, a page
  // number). Unlike setFont, such a text always gets a text font of its own: a font text that
  // names no entry with a font (an empty one included) selects the plain text font with its
  // style words, and naming the face in force selects the font text's own style, so the text
  // never draws in whatever font the drawing before it left.
  void setTextFont(TextView spec);
  // pushFont for a text of the page: keeps the font text and size in force, then setTextFont.
  void pushTextFont(TextView spec, float size);
  // Keeps the font, sets the size; nothing when the font's whole-number size already equals
  // it, or for a size that is not a finite number of 0 or more.
  void setFontSize(float size);
  // Ascent minus descent, each in whole device units rounded up from the font's metrics, both
  // taken as positive distances from the baseline. So the height is smaller than the font's
  // extent: a font with ascent 20 and descent 5 is 15 high.
  int getFontHeight() const;
  // The advance of the text, rounded half up to whole device units.
  int getTextWidth(TextView text) const;
  // getTextWidth for the few short sample texts that every measured part asks for: the
  // last ones asked of the font in force are compared before the widths are looked up.
  int getSampleWidth(TextView text) const;
  // The glyph outlines of the text with the baseline starting at the rounded (x, y): filled in
  // paint mode 0, outlined in 1, nothing otherwise.
  void drawText(TextView text, float x, float y);
  // Keeps one spec and size (overwritten by every push), then selects spec at size.
  void pushFont(TextView spec, float size);
  // Selects the pushed spec and size again; the pair stays saved. Nothing before a push.
  void popFont();
  // Sets the size that makes the text fit width x height: the smaller of the size scaled by
  // height / font height and by width / text width, rounded half up when `round` is set. An
  // empty text (width 0) is fitted by the height alone. A box that is not a positive finite
  // size, or a font with no height and no text width, keeps the current size.
  void fitFontSize(TextView text, float width, float height, bool round);
  void fitFontToBox(TextView text, float width, float height);
  // One run with its baseline at the rounded (x, y): in the direct-text font through the
  // target's own text drawing (in the current colour, whatever the paint mode and scales);
  // otherwise glyph outlines with each glyph scaled by (sx, sy) about its origin, by paint mode.
  void drawTextRun(TextView text, float x, float y, float sx, float sy);
  // A symbol-font glyph whose origin is (x1, y1), whose advance is 1.5 times the box width and
  // whose font height is stretched to 0.325 of the box height. Leaves the symbol font at the
  // fitted size. A box of no width or height, a glyph of no width or a font of no height
  // leaves nothing to scale by: nothing is drawn.
  void drawSymbolGlyph(TextView text, float x1, float y1, float x2, float y2);
  // The flag of the registry entry named by the font spec; false for an empty or unknown name.
  bool isFontFlagged(TextView spec) const;

  // ---- Tag text ----
  // Texts with inline font tags, "<font=Spec>", that switch the font for what follows (an empty
  // value returns to the font spec in force when the call began; other tags change nothing). Each
  // call starts from the current spec and leaves the last tag's font selected.
  //
  // The width of the runs, slashes separating runs and not measured, truncated to whole units.
  int measureTagText(TextView text);
  // Run by run from (x, y), slashes drawn as ordinary characters; sx is not applied (runs are
  // drawn at horizontal scale 1), sy scales the glyphs vertically.
  void drawTagText(TextView text, float x, float y, float sx, float sy);
  // The runs between slashes spread across `width`: the first at x, the last ending at
  // x + width, equal gaps between; textWidth is measureTagText of the text. A text without
  // slashes is drawn left-aligned at x.
  void drawTagTextSpread(TextView text, float x, float y, float width, float textWidth);

  // ---- Primitives (user units, before the target's zoom and rotation) ----
  // The rectangle between the rounded corners; filled in paint mode 0, outlined in 1. A
  // negative width or height draws nothing.
  void drawRect(float x1, float y1, float x2, float y2);
  // The rectangle at the rounded (x, y) with the rounded width and height, its corners
  // rounded by quarter ellipses the rounded `arc` across; by paint mode. A negative width or
  // height draws nothing.
  void drawRoundRect(float x, float y, float width, float height, float arc);
  // The oval inscribed in the box at the rounded (x1, y1) with the rounded width x2 - x1 and
  // height y2 - y1 (rounded differences, not differences of rounded corners); by paint mode.
  void drawOval(float x1, float y1, float x2, float y2);
  // The oval at the rounded (cx - r, cy - r) with width and height the rounded 2 x r.
  void drawCircle(float cx, float cy, float r);
  // A filled band one stroke width thick beside the rounded ends, whatever the paint mode: a
  // horizontal line grows down, a vertical one right, a sloped one straight across itself
  // towards the lower right, so a line covers as much ink in any direction.
  void drawLine(float x1, float y1, float x2, float y2);
  // A dashed stroke between the rounded ends, its width from the size unit and the document's
  // scale; leaves a solid stroke of that width on the target (strokeWidth() is unchanged).
  void drawDashedLine(float x1, float y1, float x2, float y2);
  // Draws this hub's image onto another surface at the truncated (x, y), unfiltered, whether
  // drawing is enabled or not.
  void paintImage(DrawSurface& graphics, float x, float y) const;

  // ---- Shape paths (device units; fills ignore the paint mode, strokes use the stroke) ----
  // A filled band between two arches over the chord (x1, y1)-(x2, y1), rising y2 - y1 away
  // from y2 and `thickness` thick at its middle.
  void fillBoxPath(float x1, float y1, float x2, float y2, float thickness);
  // The filled quadrilateral 1, 2, 4, 3.
  void drawFourPointPath(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  // A stroked line at y1 with a hook from y2 at the left (kind 1), none (2) or at the right
  // (3); other kinds draw nothing. The hook size comes from the current font.
  void drawKindPath(float x1, float y1, float x2, float y2, int kind);
  // A stroked bracket with hooks at both ends, or an arch (variant 1, or variant 0 when the
  // span is at most ten hook units); nothing when x1 equals x2.
  void drawTwoWayPath(float x1, float y1, float x2, float y2, int variant, bool upward);
  // A filled curly brace from y1 to y2, ends at x2, point at x1 - 0.4 (x2 - x1).
  void fillBracePath(float x1, float y1, float x2, float y2);
  // A stroked bracket open at x2.
  void drawConnectorPathKind5(float x1, float y1, float x2, float y2);
  // A column of a wavy symbol glyph as wide as the box, from y1 down past y2. Leaves the
  // symbol font at the fitted size.
  void drawConnectorPathKind4(float x1, float y1, float x2, float y2);
  // A row of a wiggle symbol glyph as high as the box, from x1 to x2. Leaves the symbol font
  // at the fitted size.
  void drawSymbolText(float x1, float y1, float x2, float y2);

  // ---- QR codes ----
  // Encodes the content's code text (the part before the content separator) as a QR code
  // whose module matrix, the writer's light margin included, is 2 x w wide from
  // (x - w / 2, y - h / 2), scaled by the application state's ui scale; the dark modules in
  // the colour (hexadecimal RRGGBB, empty for black), the caption lines (the part after the
  // separator) centred below, faint. Returns the matrix size drawn, or 0 with nothing drawn
  // for a content of 5 characters or fewer, a box of no size, a code text that cannot be
  // encoded or a colour text that is not hexadecimal.
  float drawBarcode(float x, float y, float w, float h, TextView content, TextView color);
  float drawBarcodeBlack(float x, float y, float w, float h, TextView content);

  // ---- State ----
  int targetType() const { return targetType_; }
  float zoom() const { return zoom_; }
  int widthMm() const { return widthMm_; }
  int heightMm() const { return heightMm_; }
  DrawSurface* target() const { return target_.get(); }
  const RasterImage* image() const { return image_.get(); }
  const FontRegistry& fontRegistry() const { return fontRegistry_; }
  const CommonUtil* appState() const { return appState_; }

 private:
  bool openImageTarget(int type, float widthMm, float heightMm);
  bool openVectorTarget(int type, float widthMm, float heightMm, TextView fileName);
  int deviceLength(float mm) const;
  void applyZoomScale();
  void paintOval(int x, int y, int width, int height);
  // Paint mode 0 or 1, drawing on and a target open.
  bool canPaintShapes() const;
  bool canDraw() const;
  // Selects the font spec in force again and its size (a tag text starts from it).
  void reapplyFontSpec();
  // Applies a tag's content: a font tag selects its spec, or `baseSpec` when its value is empty.
  void applyTag(TextView content, TextView baseSpec);
  // Fills (paint mode 0) or strokes (1) a text outline; other modes draw nothing.
  void paintOutline(const VectorPath& outline);
  // Half the width of the hook-unit text in the current font, at least 1.
  int hookUnit() const;
  void drawBarcodeCaption(TextView caption, float left, float lastY, float matrixSize, float module);

  // Read from the application state, with the values of a state not yet given.
  int resolution() const;
  Text userDataDir() const;
  float sizeUnit() const;
  int scalePercent() const;
  float uiScale() const;
  Text uiFontSpec() const;

  void applyFont(TextView spec);
  // The font text a text of the page is drawn in: `spec` when its name has a font, else the
  // plain text font with the given style words.
  Text textFontSpec(TextView spec) const;
  // Selects the entry's font in the font text's style at the current size.
  void adoptEntryFont(const Font& entryFont, TextView spec);

  std::unique_ptr<DrawSurface> target_;
  std::unique_ptr<RasterImage> image_;
  const CommonUtil* appState_ = nullptr;
  Text fontSpec_;
  float fontSize_ = kDefaultFontSize;
  Text savedFontSpec_;
  float savedFontSize_ = kDefaultFontSize;
  Font font_;
  // Painters name their font again for every piece: a spec given again while the font state
  // (counted up at every change) and the registry are as that call left them changes nothing.
  std::uint64_t fontState_ = 0;
  // The style words of fontSpec_, read once per font text rather than at every size change.
  int fontStyle_ = 0;
  void adoptFontSpec(TextView spec);
  // The font's height and whole size as of fontState_: every part measured asks for both.
  struct FontFacts {
    static constexpr std::uint64_t kStale = ~std::uint64_t{0};
    std::uint64_t state = kStale;
    int height = 0;
    int wholeSize = 0;
    static constexpr std::size_t kSamples = 4;
    std::array<Text, kSamples> samples;
    std::array<int, kSamples> sampleWidths{};
    std::size_t sampleCount = 0;
  };
  // The facts of font_, worked out again when they are not of the font state in force.
  FontFacts& fontFacts() const;
  FontFacts& factsInForce() const { return fontFacts_[factsSlot_]; }
  // Bar layout switches back and forth between a row's font and its header's, mostly by size
  // alone: the font left last is kept with its facts (the other slot) and its width entry, so
  // switching back to it measures nothing again.
  mutable std::array<FontFacts, 2> fontFacts_;
  std::size_t factsSlot_ = 0;
  struct LeftFont {
    Font font;
    bool factsKept = false;
    std::size_t measuredIndex = static_cast<std::size_t>(-1);
  };
  LeftFont leftFont_;
  // Every change of font_ goes through here.
  void adoptFont(Font next);
  Text lastFontRequest_;
  std::uint64_t lastFontRequestState_ = ~std::uint64_t{0};
  std::size_t lastFontRequestEntries_ = 0;

  // A layout pass measures the same few texts (sample texts, digits, rests) for every part
  // in a handful of fonts: each font's widths are kept, so each text is laid out once. An
  // entry holds its font, and so its faces, alive: a face's address stands for its metrics.
  struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(TextView text) const { return std::hash<TextView>{}(text); }
  };
  struct MeasuredFont {
    Font font;
    std::unordered_map<Text, int, TextKeyHash, std::equal_to<>> widths;
  };
  MeasuredFont& measuredFont() const;
  mutable std::vector<MeasuredFont> measuredFonts_;
  // The entry of font_, looked up again after each font change; npos until then.
  static constexpr std::size_t kNoMeasuredFont = static_cast<std::size_t>(-1);
  mutable std::size_t measuredFontIndex_ = kNoMeasuredFont;
  int paintMode_ = 0;
  float strokeWidth_ = 1.0f;
  int widthMm_ = 0;
  int heightMm_ = 0;
  const FontRegistry& fontRegistry_;
  VectorTargetFactory* vectorTargets_ = nullptr;
  int targetType_ = kScreenTarget;
  bool retainedScreen_ = false;
  // The target when it is a retained screen image; owned by target_.
  RetainedDrawSurface* retained_ = nullptr;
  float zoom_ = 100.0f;
  bool drawingEnabled_ = true;
};

}  // namespace vexnor
