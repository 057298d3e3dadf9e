// The PDF drawing surface: one PDF document written page by page by our own writer, with
// the page bookkeeping (page counter, one title and one outline item per page, warnings for
// a page opened twice or closed when none is open).
//
// Drawing units are points with the origin at the page's top-left corner and y down.
// Drawing while no page is open is dropped; state calls (transform, colour, stroke) always
// go through, so the document keeps its state between pages. Every drawing call becomes
// page content at once: paths as path operators, translucent colours through constant-alpha
// graphics states, images as image objects (alpha as a soft mask), glyph runs as text shown
// through embedded font subsets (Identity-H, glyph ids as character codes) that keep the
// text searchable. The file appears whole when the export ends (written beside it and
// renamed), and not at all when the surface is dropped before.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/text.h"
#include "platform/graphics/draw_surface.h"
#include "platform/graphics/font_face.h"

namespace vexnor {

class AtomicFileWriter;
class PdfObjectWriter;

struct PageSize {
  double width = 0.0;   // points
  double height = 0.0;  // points
};

struct PdfDocumentInfo {
  Text title;
  Text author;
  Text subject;
  Text keywords;
  Text creator;
};

class PdfGraphics final : public DrawSurface {
 public:
  // A document for `file` whose pages are `pageSize` unless a page asks otherwise; none when
  // the file cannot be created. Sizes that are not finite or below 1 point count as 1.
  static std::unique_ptr<PdfGraphics> create(const std::filesystem::path& file, PageSize pageSize);
  ~PdfGraphics() override;
  PdfGraphics(const PdfGraphics&) = delete;
  PdfGraphics& operator=(const PdfGraphics&) = delete;

  // Taken over by startExport; the creator is ours unless set.
  void setDocumentInfo(const PdfDocumentInfo& info) { info_ = info; }
  // Multi-page: the caller opens and closes every page. Otherwise startExport opens the one
  // page and endExport closes it.
  void setMultiPage(bool multiPage) { multiPage_ = multiPage; }
  bool isMultiPage() const { return multiPage_; }

  // Writes the document information; opens the first page unless multi-page.
  void startExport();
  // Opens the next page at `size`, titled `title` or, without one, the untitled-page text
  // and its number. While a page is open this only warns.
  void openPage(PageSize size, const std::optional<Text>& title);
  // Ends the open page; with none open this only warns.
  void closePage();
  // Closes an open page, completes the document and writes the file. False when the
  // document or the file could not be written; the failure is reported.
  bool endExport();

  int currentPage() const { return currentPage_; }
  bool pageOpen() const { return pageOpen_; }
  const std::vector<Text>& titles() const { return titles_; }

  void scale(double sx, double sy) override;
  void rotate(double radians, double cx, double cy) override;
  AffineTransform transform() const override { return state_.transform; }
  void setTransform(const AffineTransform& transform) override;
  void save() override;
  void restore() override;

  void setColor(ArgbColor color) override { state_.color = color; }
  ArgbColor color() const override { return state_.color; }
  void setStroke(const StrokeStyle& stroke) override { state_.stroke = stroke; }
  const StrokeStyle& stroke() const override { return state_.stroke; }

  void fillPath(const VectorPath& path) override;
  void strokePath(const VectorPath& path) override;
  void fillRect(int x, int y, int width, int height) override;
  void strokeRect(int x, int y, int width, int height) override;
  void fillOval(int x, int y, int width, int height) override;
  void strokeOval(int x, int y, int width, int height) override;
  void strokeLine(float x1, float y1, float x2, float y2) override;
  void fillGlyphRun(const Font& font, const GlyphRun& run, float x, float y, float sx, float sy) override;
  void drawDirectText(const Text& text, float x, float y, const Font& font) override;
  void drawImage(const RasterImage& image, int x, int y) override;

 private:
  struct State {
    AffineTransform transform;
    ArgbColor color = 0xFF000000;
    StrokeStyle stroke;
  };
  // What the content stream's graphics state holds, so unchanged values are not written again.
  struct WrittenState {
    int rgb = 0x000000;
    int alpha = 255;
    float width = 1.0f;
    // Caps and joins are written by the first stroke of a group, so every file states them.
    int cap = -1;
    int join = -1;
    float miterLimit = 10.0f;
    std::vector<float> dashes;
    float dashPhase = 0.0f;
  };
  struct GlyphUse {
    char32_t character = 0;
    double width = 0.0;  // thousandths of an em
  };
  struct EmbeddedFont {
    std::string path;
    int faceIndex = 0;
    int unitsPerEm = 0;
    int object = 0;  // the Type0 font; the rest is written at the end
    std::map<GlyphId, GlyphUse> glyphs;
  };
  struct Page {
    int object = 0;
    PageSize size;
  };

  PdfGraphics(std::unique_ptr<AtomicFileWriter> file, std::filesystem::path path, PageSize pageSize);
  bool drawing() const { return pageOpen_ && !exportEnded_; }

  // Content state brought in line with the current state before a drawing operator.
  void useTransform();
  void useColor(ArgbColor color);
  void useAlpha(int alpha);
  // False when the stroke draws nothing (zero or no width).
  bool useStroke();
  void appendPoint(float x, float y);
  // `forFill`: segments that only a stroke would show may be left out.
  void appendPath(const VectorPath& path, bool forFill);
  static std::optional<RectF> asRectangle(const VectorPath& path);
  // The entry of a face's font file; -1 when its glyphs cannot be embedded.
  int embeddedFontFor(const FontFacePtr& face);

  void writeFonts();
  void writeFont(const EmbeddedFont& font, int number);
  static void appendGlyphWidths(std::string& out, const EmbeddedFont& font);
  static std::string toUnicodeMap(const EmbeddedFont& font);
  void writeDocument();
  bool closeStream();

  std::unique_ptr<AtomicFileWriter> file_;
  std::unique_ptr<PdfObjectWriter> writer_;
  std::filesystem::path path_;
  PageSize pageSize_;
  PdfDocumentInfo info_;
  bool multiPage_ = false;
  bool exportEnded_ = false;
  bool exportSucceeded_ = false;
  bool pageOpen_ = false;
  int currentPage_ = 0;
  std::vector<Text> titles_;
  std::vector<Page> pages_;

  State state_;
  std::vector<State> saved_;

  // The open page's content and what its state holds; the drawing transform applies inside
  // one q/Q group at a time.
  std::string content_;
  bool groupOpen_ = false;
  AffineTransform groupTransform_;
  int decimals_ = 3;
  WrittenState written_;

  int pagesObject_ = 0;
  int resourcesObject_ = 0;
  std::vector<EmbeddedFont> fonts_;
  // By face; the faces are kept so that an address is never reused for another face.
  std::unordered_map<const FontFace*, int> fontByFace_;
  std::vector<FontFacePtr> facesSeen_;
  int ovalForm_ = 0;               // the unit oval's form, once an oval is filled
  std::vector<int> images_;        // image object numbers, named Im1, Im2, ...
  std::vector<bool> alphaStates_;  // by alpha byte: a graphics state named A<alpha> is used
};

}  // namespace vexnor
