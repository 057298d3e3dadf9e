/*
 * Collects drawing calls as PDF operators in a text buffer for the current page and writes the
 * document's objects as they become complete. Opening a page starts the buffer with a flip to
 * top-left coordinates; a drawing call first brings transform, colour and line state up to date,
 * then appends its shape; closing the page writes the buffer as its content stream. Fonts, alpha
 * levels and the oval shape are only noted while drawing and written at the end, when their use is
 * known. Object numbers are reserved early, so pages can refer to objects that follow later.
 */
#include "platform/graphics/pdf_graphics.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "foundation/atomic_file_writer.h"
#include "foundation/diagnostics.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "platform/graphics/font.h"
#include "platform/graphics/path_dashing.h"
#include "platform/graphics/pdf_font_program.h"
#include "platform/graphics/pdf_numbers.h"
#include "platform/graphics/pdf_object_writer.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/vector_output_texts.h"

namespace vexnor {
namespace {

// 1.5: constant alpha in graphics states, so translucent colours stay vector.
constexpr char kPdfVersion[] = "1.5";
// Transform entries multiply every coordinate: kept finer than the coordinates.
constexpr int kMatrixDecimals = 6;
// Also used for page sizes, translations and the miter limit. Colour steps of 1/255, about 0.0039,
// stay distinct at three decimals.
constexpr int kColorDecimals = 3;
// Text positioning in thousandths of an em.
constexpr int kTextAdjustDecimals = 2;
// Smaller shifts are left out of the text arrays; at an em of 12 units this is 0.0006 units.
constexpr double kSmallestTextAdjust = 0.05;
// Glyph widths in thousandths of an em, to this many decimals.
constexpr int kWidthDecimals = 2;
// Ten to the power of the decimals above; the two must change together, or the widths used for
// positioning differ from the ones written.
constexpr double kWidthPrecision = 100.0;
// ToUnicode entries per bfchar block (the format allows 100).
constexpr std::size_t kToUnicodeBlock = 100;

double sanePageLength(double points) { return std::isfinite(points) && points >= 1.0 ? points : 1.0; }

PageSize sane(PageSize size) { return {sanePageLength(size.width), sanePageLength(size.height)}; }

bool finite(double v) { return std::isfinite(v); }

int capCode(LineCap cap) {
  switch (cap) {
    case LineCap::Butt:
      return 0;
    case LineCap::Round:
      return 1;
    case LineCap::Square:
      return 2;
  }
  return 0;  // a code outside the three counts as the first
}

int joinCode(LineJoin join) {
  switch (join) {
    case LineJoin::Miter:
      return 0;
    case LineJoin::Round:
      return 1;
    case LineJoin::Bevel:
      return 2;
  }
  return 0;
}

// The current local time as a PDF date: D:20240501123456+02'00'.
std::string localPdfDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char dateTime[32];
  // strftime returns 0 when the text does not fit; the empty result then makes the caller leave
  // out both date entries.
  if (std::strftime(dateTime, sizeof dateTime, "D:%Y%m%d%H%M%S", &local) == 0) return std::string();
  // Zone offsets stay within a day.
  const int offsetMinutes = static_cast<int>(std::clamp<long>(local.tm_gmtoff / 60, -1439, 1439));
  const int absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  const auto twoDigits = [](int n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  return std::string(dateTime) + (offsetMinutes < 0 ? '-' : '+') + twoDigits(absMinutes / 60) + '\'' +
         twoDigits(absMinutes % 60) + '\'';
}

// Writes the low 16 bits as four digits, so 0x41 becomes 0041; higher bits are dropped.
void appendHex4(std::string& out, unsigned int value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += kHex[(value >> 12) & 0xF];
  out += kHex[(value >> 8) & 0xF];
  out += kHex[(value >> 4) & 0xF];
  out += kHex[value & 0xF];
}

// A code point as UTF-16 hex digits, for ToUnicode maps.
void appendUtf16Hex(std::string& out, char32_t c) {
  // Above the basic plane a surrogate pair is needed: U+1D11E leaves 0xD11E after the subtraction,
  // giving D834 and DD1E.
  if (c >= 0x10000 && c <= 0x10FFFF) {
    const char32_t v = c - 0x10000;
    appendHex4(out, 0xD800 + (v >> 10));
    appendHex4(out, 0xDC00 + (v & 0x3FF));
  } else {
    appendHex4(out, static_cast<unsigned int>(c));
  }
}

// Six capital letters that tell one subset from another, as subset font names begin.
std::string subsetTag(std::uint64_t seed) {
  // Base-26 digits, lowest first: a seed of 27 gives BBAAAA. Equal seeds give equal tags, so the
  // caller mixes in what makes a subset distinct.
  std::string tag(6, 'A');
  for (char& letter : tag) {
    letter = static_cast<char>('A' + seed % 26);
    seed /= 26;
  }
  return tag;
}

double colorComponent(int value) { return value / 255.0; }

}  // namespace

std::unique_ptr<PdfGraphics> PdfGraphics::create(const std::filesystem::path& file, PageSize pageSize) {
  auto writer = std::make_unique<AtomicFileWriter>();
  if (!writer->open(file)) return nullptr;
  return std::unique_ptr<PdfGraphics>(new PdfGraphics(std::move(writer), file, sane(pageSize)));
}

PdfGraphics::PdfGraphics(std::unique_ptr<AtomicFileWriter> file, std::filesystem::path path,
                         PageSize pageSize)
    : file_(std::move(file)), path_(std::move(path)), pageSize_(pageSize), alphaStates_(256, false) {
  // The writer works on the file object owned beside it, so file_ has to be set first. The page
  // tree and shared resources get their numbers now because each page refers to them before they
  // are written.
  writer_ = std::make_unique<PdfObjectWriter>(*file_, kPdfVersion);
  pagesObject_ = writer_->reserve();
  resourcesObject_ = writer_->reserve();
  info_.creator = texts::kVectorCreator;
}

PdfGraphics::~PdfGraphics() = default;

// Single-page use gets its page here; with multiPage_ set, no page is opened until openPage is
// called.
void PdfGraphics::startExport() {
  if (!multiPage_) openPage(pageSize_, std::nullopt);
}

void PdfGraphics::openPage(PageSize size, const std::optional<Text>& title) {
  if (exportEnded_) return;
  if (pageOpen_) {
    diagnostics::report(std::string(texts::kPdfPageAlreadyOpen) + std::to_string(currentPage_));
    return;
  }
  ++currentPage_;
  // One title per page, in the same order as pages_, as the outline entries are built from both by
  // index.
  titles_.push_back(title ? *title : Text(texts::kPdfUntitledPage) + fromAscii(std::to_string(currentPage_)));
  const PageSize page = sane(size);
  pages_.push_back(Page{writer_->reserve(), page});
  content_.clear();
  // Page space turned to ours: origin at the top-left corner, y down, one unit a point.
  content_ += "1 0 0 -1 0 ";
  // On a page 842 high, y = 100 lands at 842 - 100 = 742 in PDF space.
  pdf::appendNumber(content_, page.height, kColorDecimals);
  content_ += " cm\n";
  groupOpen_ = false;
  pageOpen_ = true;
}

void PdfGraphics::closePage() {
  if (!pageOpen_) {
    diagnostics::report(std::string(texts::kPdfNoPageOpen) + std::to_string(currentPage_));
    return;
  }
  // Balances the q that useTransform leaves open; an unmatched q would make the content stream
  // malformed.
  if (groupOpen_) content_ += "Q\n";
  groupOpen_ = false;
  pageOpen_ = false;
  const Page& page = pages_.back();
  const int contents = writer_->reserve();
  writer_->writeStream(contents, "", content_, true);
  std::string& out = writer_->begin(page.object);
  out += "<</Type/Page/Parent ";
  PdfObjectWriter::appendReference(out, pagesObject_);
  out += "/MediaBox[0 0 ";
  pdf::appendNumbers(out, {page.size.width, page.size.height}, kColorDecimals);
  out += "]/Resources ";
  PdfObjectWriter::appendReference(out, resourcesObject_);
  out += "/Contents ";
  PdfObjectWriter::appendReference(out, contents);
  out += ">>";
  writer_->end();
  content_.clear();
  content_.shrink_to_fit();
}

bool PdfGraphics::endExport() {
  if (exportEnded_) return exportSucceeded_;
  // A page left open is closed even in multi-page use, so the document is always complete.
  if (pageOpen_) closePage();
  exportEnded_ = true;
  exportSucceeded_ = closeStream();
  return exportSucceeded_;
}

bool PdfGraphics::closeStream() {
  // Has to wait until the last page is closed: the subset, widths and character map depend on all
  // glyphs used in the document.
  writeFonts();
  writeDocument();
  const int catalog = writer_->reserve();
  const int info = writer_->reserve();
  const int outlines = writer_->reserve();
  // Counts on reserve handing out consecutive numbers: with outlines at 10 and three pages, the
  // items are 11, 12 and 13, so neighbours are found by adding or subtracting one.
  const int firstItem = outlines + 1;
  for (std::size_t i = 0; i < pages_.size(); ++i) writer_->reserve();

  std::string& catalogOut = writer_->begin(catalog);
  catalogOut += "<</Type/Catalog/Pages ";
  PdfObjectWriter::appendReference(catalogOut, pagesObject_);
  catalogOut += "/Outlines ";
  PdfObjectWriter::appendReference(catalogOut, outlines);
  catalogOut += "/PageMode/UseOutlines/ViewerPreferences<</FitWindow true/CenterWindow false>>";
  if (!pages_.empty()) {
    catalogOut += "/OpenAction[";
    PdfObjectWriter::appendReference(catalogOut, pages_.front().object);
    catalogOut += "/Fit]";
  }
  catalogOut += ">>";
  writer_->end();

  std::string& outlinesOut = writer_->begin(outlines);
  outlinesOut += "<</Type/Outlines/Count ";
  pdf::appendInt(outlinesOut, static_cast<long long>(pages_.size()));
  if (!pages_.empty()) {
    outlinesOut += "/First ";
    PdfObjectWriter::appendReference(outlinesOut, firstItem);
    outlinesOut += "/Last ";
    PdfObjectWriter::appendReference(outlinesOut, firstItem + static_cast<int>(pages_.size()) - 1);
  }
  outlinesOut += ">>";
  writer_->end();
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const int item = firstItem + static_cast<int>(i);
    std::string& out = writer_->begin(item);
    out += "<</Title ";
    PdfObjectWriter::appendTextString(out, titles_[i]);
    out += "/Parent ";
    PdfObjectWriter::appendReference(out, outlines);
    if (i > 0) {
      out += "/Prev ";
      PdfObjectWriter::appendReference(out, item - 1);
    }
    if (i + 1 < pages_.size()) {
      out += "/Next ";
      PdfObjectWriter::appendReference(out, item + 1);
    }
    out += "/Dest[";
    PdfObjectWriter::appendReference(out, pages_[i].object);
    out += "/Fit]>>";
    writer_->end();
  }

  std::string& infoOut = writer_->begin(info);
  infoOut += "<<";
  const auto entry = [&](const char* key, const Text& value) {
    if (value.empty()) return;
    infoOut += key;
    PdfObjectWriter::appendTextString(infoOut, value);
  };
  entry("/Title", info_.title);
  entry("/Author", info_.author);
  entry("/Subject", info_.subject);
  entry("/Keywords", info_.keywords);
  entry("/Creator", info_.creator);
  entry("/Producer", Text(texts::kPdfProducer) + texts::kProgramVersion);
  const std::string now = localPdfDate();
  if (!now.empty()) {
    infoOut += "/CreationDate(" + now + ")/ModDate(" + now + ")";
  }
  infoOut += "/Trapped/False>>";
  writer_->end();

  // The file is committed only if the writer finished; a failure at either step is reported once
  // with the path.
  const bool stored = writer_->finish(catalog, info) && file_->commit();
  if (!stored) diagnostics::report(std::string(texts::kVectorFileNotWritten) + path_.string());
  return stored;
}

// The page tree and the resources that every page shares.
void PdfGraphics::writeDocument() {
  if (ovalForm_ != 0) {
    // The unit oval, filled in whatever colour and alpha the page has set.
    const int savedDecimals = decimals_;
    decimals_ = kMatrixDecimals;
    content_.clear();
    appendPath(VectorPath::oval(0.0f, 0.0f, 1.0f, 1.0f), true);
    content_ += "f";
    decimals_ = savedDecimals;
    writer_->writeStream(ovalForm_, "/Type/XObject/Subtype/Form/BBox[0 0 1 1]/Resources<<>>", content_,
                         false);
    content_.clear();
  }

  std::string& pagesOut = writer_->begin(pagesObject_);
  pagesOut += "<</Type/Pages/Kids[";
  for (const Page& page : pages_) {
    PdfObjectWriter::appendReference(pagesOut, page.object);
    pagesOut += ' ';
  }
  pagesOut += "]/Count ";
  pdf::appendInt(pagesOut, static_cast<long long>(pages_.size()));
  pagesOut += ">>";
  writer_->end();

  std::string& out = writer_->begin(resourcesObject_);
  out += "<</ProcSet[/PDF/Text/ImageC]";
  if (!fonts_.empty()) {
    out += "/Font<<";
    // The numbering from 1 has to match the names fillGlyphRun writes, /F1 for the first font;
    // images follow the same rule in drawImage.
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      out += "/F";
      pdf::appendInt(out, static_cast<long long>(i + 1));
      out += ' ';
      PdfObjectWriter::appendReference(out, fonts_[i].object);
    }
    out += ">>";
  }
  if (!images_.empty() || ovalForm_ != 0) {
    out += "/XObject<<";
    if (ovalForm_ != 0) {
      out += "/Ov ";
      PdfObjectWriter::appendReference(out, ovalForm_);
    }
    for (std::size_t i = 0; i < images_.size(); ++i) {
      out += "/Im";
      pdf::appendInt(out, static_cast<long long>(i + 1));
      out += ' ';
      PdfObjectWriter::appendReference(out, images_[i]);
    }
    out += ">>";
  }
  if (std::find(alphaStates_.begin(), alphaStates_.end(), true) != alphaStates_.end()) {
    out += "/ExtGState<<";
    // Just the alpha levels that useAlpha marked get an entry. Level 128 becomes /A128, with ca
    // (fills) and CA (strokes) at about 0.502.
    for (int alpha = 0; alpha < 256; ++alpha) {
      if (!alphaStates_[static_cast<std::size_t>(alpha)]) continue;
      out += "/A";
      pdf::appendInt(out, alpha);
      out += "<</Type/ExtGState/ca ";
      pdf::appendNumber(out, colorComponent(alpha), kColorDecimals);
      out += "/CA ";
      pdf::appendNumber(out, colorComponent(alpha), kColorDecimals);
      out += "/BM/Normal/AIS false>>";
    }
    out += ">>";
  }
  out += ">>";
  writer_->end();
}

void PdfGraphics::writeFonts() {
  for (std::size_t i = 0; i < fonts_.size(); ++i) writeFont(fonts_[i], static_cast<int>(i + 1));
}

void PdfGraphics::writeFont(const EmbeddedFont& font, int number) {
  std::vector<GlyphId> glyphs;
  glyphs.reserve(font.glyphs.size());
  // The glyph ids and the font's number are mixed into the seed, so two different subsets are
  // unlikely to share a tag; unsigned overflow wraps and is well defined.
  std::uint64_t seed = 1469598103934665603ULL + static_cast<std::uint64_t>(number);
  for (const auto& [glyph, use] : font.glyphs) {
    glyphs.push_back(glyph);
    seed = (seed ^ glyph) * 1099511628211ULL;
  }
  const std::optional<PdfFontProgram> program = PdfFontProgram::subset(font.path, font.faceIndex, glyphs);
  // A failed subset does not stop the export: the font objects are still written because pages
  // already refer to them, but with no font file and a generic name.
  if (!program) diagnostics::report(std::string(texts::kPdfFontNotEmbedded) + font.path);
  const bool cff = program && program->cff;
  std::string name =
      program && !program->postscriptName.empty() ? program->postscriptName : "Font" + std::to_string(number);
  if (program) name = subsetTag(seed) + "+" + name;

  const int cidFont = writer_->reserve();
  const int toUnicode = writer_->reserve();
  const int descriptor = writer_->reserve();
  // Reserved only when there is a program to write, so that no number is used up for a missing
  // font file.
  const int fontFile = program ? writer_->reserve() : 0;

  std::string& out = writer_->begin(font.object);
  out += "<</Type/Font/Subtype/Type0/BaseFont";
  PdfObjectWriter::appendName(out, name);
  out += "/Encoding/Identity-H/DescendantFonts[";
  PdfObjectWriter::appendReference(out, cidFont);
  out += "]/ToUnicode ";
  PdfObjectWriter::appendReference(out, toUnicode);
  out += ">>";
  writer_->end();

  std::string& cid = writer_->begin(cidFont);
  cid += cff ? "<</Type/Font/Subtype/CIDFontType0/BaseFont" : "<</Type/Font/Subtype/CIDFontType2/BaseFont";
  PdfObjectWriter::appendName(cid, name);
  cid += "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ";
  PdfObjectWriter::appendReference(cid, descriptor);
  // Character codes are glyph ids, so TrueType fonts get the identity map; the entry does not
  // apply to CIDFontType0.
  if (!cff) cid += "/CIDToGIDMap/Identity";
  // The default width is 0, so a glyph missing from the W array would not advance; each used glyph
  // is therefore listed.
  cid += "/DW 0/W[";
  appendGlyphWidths(cid, font);
  cid += "]>>";
  writer_->end();

  std::string& fd = writer_->begin(descriptor);
  // PDF wants descriptor values in thousandths of an em: with 2048 units per em an ascent of 1900
  // becomes about 928.
  const double unit = program && program->unitsPerEm > 0 ? 1000.0 / program->unitsPerEm : 1.0;
  const auto scaled = [&](int value) { pdf::appendNumber(fd, value * unit, 0); };
  fd += "<</Type/FontDescriptor/FontName";
  PdfObjectWriter::appendName(fd, name);
  // Symbolic: the glyphs are chosen by id, not through a standard encoding.
  fd += "/Flags 4/FontBBox[";
  if (program) {
    pdf::appendNumbers(fd,
                       {program->boxLeft * unit, program->boxBottom * unit, program->boxRight * unit,
                        program->boxTop * unit},
                       0);
    fd += "]/ItalicAngle 0/Ascent ";
    scaled(program->ascent);
    fd += "/Descent ";
    scaled(program->descent);
    fd += "/CapHeight ";
    scaled(program->capHeight);
  } else {
    fd += "0 0 1000 1000]/ItalicAngle 0/Ascent 800/Descent -200/CapHeight 700";
  }
  fd += "/StemV 80";
  if (program) {
    fd += cff ? "/FontFile3 " : "/FontFile2 ";
    PdfObjectWriter::appendReference(fd, fontFile);
  }
  fd += ">>";
  writer_->end();

  if (program) {
    std::string dictionary;
    if (cff) {
      dictionary = "/Subtype/CIDFontType0C";
    } else {
      dictionary = "/Length1 " + std::to_string(program->bytes.size());
    }
    writer_->writeStream(fontFile, dictionary, program->bytes, true);
  }

  writer_->writeStream(toUnicode, "", toUnicodeMap(font), true);
}

// Runs of consecutive glyph ids share one array of widths.
void PdfGraphics::appendGlyphWidths(std::string& out, const EmbeddedFont& font) {
  // A run goes on while each id is one above the last: glyphs 5, 6 and 9 with widths 500, 600 and
  // 250 give 5[500 600]9[250].
  GlyphId next = 0;
  bool inRun = false;
  for (const auto& [glyph, use] : font.glyphs) {
    if (!inRun || glyph != next) {
      if (inRun) out += ']';
      pdf::appendInt(out, glyph);
      out += '[';
      inRun = true;
    } else {
      out += ' ';
    }
    pdf::appendNumber(out, use.width, kWidthDecimals);
    next = glyph + 1;
  }
  if (inRun) out += ']';
}

// The CMap that maps the glyphs back to the characters they were drawn for.
std::string PdfGraphics::toUnicodeMap(const EmbeddedFont& font) {
  std::string cmap =
      "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo<</Registry(Adobe)"
      "/Ordering(UCS)/Supplement 0>>def\n/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
  std::vector<std::pair<GlyphId, char32_t>> mapped;
  for (const auto& [glyph, use] : font.glyphs) {
    // A glyph with no recorded character gets no entry; codes are two bytes, so larger ids could
    // not be written.
    if (use.character != 0 && glyph <= 0xFFFF) mapped.emplace_back(glyph, use.character);
  }
  for (std::size_t start = 0; start < mapped.size(); start += kToUnicodeBlock) {
    const std::size_t count = std::min(kToUnicodeBlock, mapped.size() - start);
    pdf::appendInt(cmap, static_cast<long long>(count));
    cmap += " beginbfchar\n";
    for (std::size_t i = start; i < start + count; ++i) {
      cmap += '<';
      appendHex4(cmap, mapped[i].first);
      cmap += "><";
      appendUtf16Hex(cmap, mapped[i].second);
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
  return cmap;
}

// --- state ---

void PdfGraphics::scale(double sx, double sy) {
  // A zero or non-finite factor would make the transform singular.
  if (!finite(sx) || !finite(sy) || sx == 0.0 || sy == 0.0) return;
  state_.transform = state_.transform.concatenated(AffineTransform::scaling(sx, sy));
}

void PdfGraphics::rotate(double radians, double cx, double cy) {
  // A NaN here would spread through the matrix and from there to later coordinates, so the call is
  // ignored.
  if (!finite(radians) || !finite(cx) || !finite(cy)) return;
  state_.transform = state_.transform.concatenated(AffineTransform::rotation(radians, cx, cy));
}

void PdfGraphics::setTransform(const AffineTransform& t) {
  // An infinite or NaN entry makes the determinant non-finite, so one test covers all four. Zero
  // means the matrix flattens the plane to a line or point. In either case the former transform
  // stays.
  const double det = t.xx * t.yy - t.xy * t.yx;
  if (!finite(det) || det == 0.0 || !finite(t.x0) || !finite(t.y0)) return;
  state_.transform = t;
}

// Saving and restoring touch only our own state; no q or Q is written. The difference reaches the
// page at the next drawing call, through the use methods.
void PdfGraphics::save() { saved_.push_back(state_); }

void PdfGraphics::restore() {
  if (saved_.empty()) return;
  state_ = std::move(saved_.back());
  saved_.pop_back();
}

// --- content ---

void PdfGraphics::useTransform() {
  // Groups do not nest: a changed transform closes the old group and opens a new one from page
  // space, so the matrix is absolute. Successive calls under one transform share a group and its
  // line and colour settings.
  if (groupOpen_ && groupTransform_ == state_.transform) return;
  if (groupOpen_) content_ += "Q\n";
  content_ += "q\n";
  const AffineTransform& t = state_.transform;
  if (!t.isIdentity()) {
    // PDF wants x and y of the first axis, then of the second, hence yx before xy; doubling both
    // axes gives 2 0 0 2 0 0.
    pdf::appendNumbers(content_, {t.xx, t.yx, t.xy, t.yy}, kMatrixDecimals);
    content_ += ' ';
    pdf::appendNumbers(content_, {t.x0, t.y0}, kColorDecimals);
    content_ += " cm\n";
  }
  groupOpen_ = true;
  groupTransform_ = t;
  // The scale is the longer of the two transformed unit axes, which holds under rotation as well:
  // for x scale 3 and y scale 4 it is 4.
  decimals_ = pdf::decimalsForScale(std::max(std::hypot(t.xx, t.yx), std::hypot(t.xy, t.yy)));
  written_ = WrittenState{};  // the group starts from the page's initial state
}

void PdfGraphics::useColor(ArgbColor color) {
  useAlpha(argb::alpha(color));
  const int rgb = static_cast<int>(color & 0xFFFFFF);
  if (rgb == written_.rgb) return;
  written_.rgb = rgb;
  const int r = argb::red(color);
  const int g = argb::green(color);
  const int b = argb::blue(color);
  // Fill (rg) and stroke (RG) colours are set together, so one remembered value is valid for both.
  for (const char* op : {" rg\n", " RG\n"}) {
    pdf::appendNumbers(content_, {colorComponent(r), colorComponent(g), colorComponent(b)}, kColorDecimals);
    content_ += op;
  }
}

// The level indexes a table of 256 entries, so it must lie in 0 to 255. Marking it makes
// writeDocument define the /A name used here.
void PdfGraphics::useAlpha(int alpha) {
  if (alpha == written_.alpha) return;
  written_.alpha = alpha;
  alphaStates_[static_cast<std::size_t>(alpha)] = true;
  content_ += "/A";
  pdf::appendInt(content_, alpha);
  content_ += " gs\n";
}

// Writes just the line settings that differ from those last written in this group, so useTransform
// must come first: it resets that record and sets the decimals. False means nothing is to be
// drawn, and the caller must then add no path.
bool PdfGraphics::useStroke() {
  const StrokeStyle& s = state_.stroke;
  const float width = std::isfinite(s.width) ? std::max(0.0f, s.width) : 0.0f;
  // A zero width is the thinnest line a device can show in PDF, but no line at all here.
  if (width == 0.0f) return false;
  if (width != written_.width) {
    written_.width = width;
    pdf::appendNumber(content_, width, decimals_);
    content_ += " w\n";
  }
  const int cap = capCode(s.cap);
  if (cap != written_.cap) {
    written_.cap = cap;
    pdf::appendInt(content_, cap);
    content_ += " J\n";
  }
  const int join = joinCode(s.join);
  if (join != written_.join) {
    written_.join = join;
    pdf::appendInt(content_, join);
    content_ += " j\n";
  }
  // PDF miter limits start at 1, so lower values are raised to it; non-finite ones become 10,
  // which is also PDF's own default.
  const float miter = std::isfinite(s.miterLimit) ? std::max(1.0f, s.miterLimit) : 10.0f;
  if (miter != written_.miterLimit) {
    written_.miterLimit = miter;
    pdf::appendNumber(content_, miter, kColorDecimals);
    content_ += " M\n";
  }
  // Unusable patterns (negative entries, only zeros) draw solid.
  static const std::vector<float> kSolid;
  const std::vector<float>& dashes = dashing::usable(s.dashes) ? s.dashes : kSolid;
  // A solid line gets phase 0, so a leftover phase does not cause a needless dash operator.
  const float phase = dashes.empty() || !std::isfinite(s.dashPhase) ? 0.0f : s.dashPhase;
  if (dashes != written_.dashes || phase != written_.dashPhase) {
    written_.dashes = dashes;
    written_.dashPhase = phase;
    content_ += '[';
    for (std::size_t i = 0; i < dashes.size(); ++i) {
      if (i > 0) content_ += ' ';
      pdf::appendNumber(content_, dashes[i], decimals_);
    }
    content_ += "] ";
    pdf::appendNumber(content_, phase, decimals_);
    content_ += " d\n";
  }
  return true;
}

void PdfGraphics::appendPoint(float x, float y) {
  pdf::appendNumbers(content_, {x, y}, decimals_);
  content_ += ' ';
}

// An axis-aligned rectangle drawn as one closed sub-path of straight lines (repeated points
// allowed): written as such, readers align its edges to device pixels as they do for strokes,
// which keeps thin stems and staff lines crisp.
std::optional<RectF> PdfGraphics::asRectangle(const VectorPath& path) {
  const auto& verbs = path.verbs();
  // Move, three lines and Close make 5 verbs; an explicit last side or repeated points may add up
  // to three more.
  if (verbs.size() < 5 || verbs.size() > 8 || verbs.front() != VectorPath::Verb::Move ||
      verbs.back() != VectorPath::Verb::Close) {
    return std::nullopt;
  }
  PointF corners[5];
  int count = 0;
  for (std::size_t i = 0; i + 1 < verbs.size(); ++i) {
    if (i > 0 && verbs[i] != VectorPath::Verb::Line) return std::nullopt;
    // Move and Line carry one point each, so the verb index is also the point index.
    const PointF p = path.points()[i];
    if (count > 0 && p == corners[count - 1]) continue;
    if (count == 5) return std::nullopt;
    corners[count++] = p;
  }
  // A fifth corner is accepted only as a return to the first: (0,0) (10,0) (10,5) (0,5) (0,0)
  // counts as four.
  if (count == 5 && corners[4] == corners[0]) count = 4;
  if (count != 4) return std::nullopt;
  // Each side horizontal or vertical, alternating.
  const bool horizontalFirst = corners[0].y == corners[1].y;
  for (int i = 0; i < 4; ++i) {
    const PointF a = corners[i];
    const PointF b = corners[(i + 1) % 4];
    const bool horizontal = (i % 2 == 0) == horizontalFirst;
    if (horizontal ? a.y != b.y : a.x != b.x) return std::nullopt;
  }
  // Corners 0 and 2 are diagonal, whichever way round the path runs, so their extremes give the
  // whole box.
  const float left = std::min(corners[0].x, corners[2].x);
  const float right = std::max(corners[0].x, corners[2].x);
  const float top = std::min(corners[0].y, corners[2].y);
  const float bottom = std::max(corners[0].y, corners[2].y);
  return RectF{left, top, right, bottom};
}

// Translates the path verbs into PDF operators but paints nothing; the caller adds f or S. Colour
// and line state have to be written before, since PDF allows no such operators between a path and
// its painting.
void PdfGraphics::appendPath(const VectorPath& path, bool forFill) {
  // Strokes keep their own start corner, where dashes begin.
  if (const std::optional<RectF> box = forFill ? asRectangle(path) : std::nullopt) {
    appendPoint(box->left, box->top);
    pdf::appendNumbers(content_, {box->width(), box->height()}, decimals_);
    content_ += " re\n";
    return;
  }
  const auto& points = path.points();
  std::size_t p = 0;
  bool hasPoint = false;
  PointF current;
  PointF start;
  for (VectorPath::Verb verb : path.verbs()) {
    switch (verb) {
      case VectorPath::Verb::Move:
        current = start = points[p];
        appendPoint(current.x, current.y);
        content_ += "m\n";
        hasPoint = true;
        break;
      case VectorPath::Verb::Line:
        // A line to where the path already stands adds nothing to a fill; a stroke may cap it.
        if (hasPoint && forFill && points[p] == current) break;
        current = points[p];
        appendPoint(current.x, current.y);
        // A line without a current point starts the path there.
        content_ += hasPoint ? "l\n" : "m\n";
        if (!hasPoint) start = current;
        hasPoint = true;
        break;
      case VectorPath::Verb::Quad: {
        // PDF has no quadratic curve: raised to the cubic of the same shape.
        const PointF q = points[p];
        const PointF end = points[p + 1];
        if (!hasPoint) {
          current = start = q;
          appendPoint(q.x, q.y);
          content_ += "m\n";
          hasPoint = true;
        }
        // Each control point lies two thirds of the way from an end to the quadratic's control:
        // ends 0 and 9 with control 3 give 2 and 5.
        const double x0 = current.x;
        const double y0 = current.y;
        pdf::appendNumbers(content_,
                           {x0 + 2.0 / 3.0 * (q.x - x0), y0 + 2.0 / 3.0 * (q.y - y0),
                            end.x + 2.0 / 3.0 * (q.x - end.x), end.y + 2.0 / 3.0 * (q.y - end.y)},
                           decimals_);
        content_ += ' ';
        appendPoint(end.x, end.y);
        content_ += "c\n";
        current = end;
        break;
      }
      case VectorPath::Verb::Cubic:
        if (!hasPoint) {
          current = start = points[p];
          appendPoint(current.x, current.y);
          content_ += "m\n";
          hasPoint = true;
        }
        appendPoint(points[p].x, points[p].y);
        appendPoint(points[p + 1].x, points[p + 1].y);
        appendPoint(points[p + 2].x, points[p + 2].y);
        content_ += "c\n";
        current = points[p + 2];
        break;
      case VectorPath::Verb::Close:
        if (hasPoint) {
          content_ += "h\n";
          current = start;
        }
        break;
    }
    // Runs after each verb, also for a line skipped above, so points and verbs stay in step.
    p += static_cast<std::size_t>(VectorPath::pointCount(verb));
  }
}

void PdfGraphics::fillPath(const VectorPath& path) {
  if (!drawing() || path.verbs().empty()) return;
  useTransform();
  useColor(state_.color);
  appendPath(path, true);
  content_ += "f\n";
}

void PdfGraphics::strokePath(const VectorPath& path) {
  if (!drawing() || path.verbs().empty()) return;
  useTransform();
  // Tested before any path operator is written, as a path without a painting operator must not be
  // left in the content.
  if (!useStroke()) return;
  useColor(state_.color);
  appendPath(path, false);
  content_ += "S\n";
}

void PdfGraphics::fillRect(int x, int y, int width, int height) {
  if (!drawing() || width < 0 || height < 0) return;
  useTransform();
  useColor(state_.color);
  pdf::appendInt(content_, x);
  content_ += ' ';
  pdf::appendInt(content_, y);
  content_ += ' ';
  pdf::appendInt(content_, width);
  content_ += ' ';
  pdf::appendInt(content_, height);
  content_ += " re f\n";
}

void PdfGraphics::strokeRect(int x, int y, int width, int height) {
  if (width < 0 || height < 0) return;
  strokePath(VectorPath::rectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                   static_cast<float>(height)));
}

void PdfGraphics::fillOval(int x, int y, int width, int height) {
  // A degenerate oval covers nothing.
  if (!drawing() || width <= 0 || height <= 0) return;
  useTransform();
  useColor(state_.color);
  // Every filled oval is the one unit oval, placed: a score has thousands of dots.
  if (ovalForm_ == 0) ovalForm_ = writer_->reserve();
  // Nested in its own q and Q so the placing matrix does not outlast the oval; an oval 4 by 6 at
  // 10, 20 gives 4 0 0 6 10 20.
  content_ += "q ";
  pdf::appendInt(content_, width);
  content_ += " 0 0 ";
  pdf::appendInt(content_, height);
  content_ += ' ';
  pdf::appendInt(content_, x);
  content_ += ' ';
  pdf::appendInt(content_, y);
  content_ += " cm/Ov Do Q\n";
}

void PdfGraphics::strokeOval(int x, int y, int width, int height) {
  if (width < 0 || height < 0) return;
  strokePath(VectorPath::oval(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                              static_cast<float>(height)));
}

void PdfGraphics::strokeLine(float x1, float y1, float x2, float y2) {
  if (!drawing()) return;
  useTransform();
  if (!useStroke()) return;
  useColor(state_.color);
  appendPoint(x1, y1);
  content_ += "m ";
  appendPoint(x2, y2);
  content_ += "l S\n";
}

int PdfGraphics::embeddedFontFor(const FontFacePtr& face) {
  const auto known = fontByFace_.find(face.get());
  if (known != fontByFace_.end()) return known->second;
  // The map is keyed by raw address, so the face is kept alive here; otherwise a new face could
  // reuse a freed address and get the wrong font.
  facesSeen_.push_back(face);
  // The value -1 stands for a face that cannot be embedded and is remembered too, so the file is
  // not examined again for each glyph.
  int entry = -1;
  const std::string path = face->filePath();
  if (!path.empty() && face->unitsPerEm() > 0) {
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      // Different face objects can come from one file and index; they share an entry, so the font
      // is embedded once.
      if (fonts_[i].path == path && fonts_[i].faceIndex == face->faceIndex()) entry = static_cast<int>(i);
    }
    if (entry < 0 && PdfFontProgram::canEmbed(path, face->faceIndex())) {
      EmbeddedFont font;
      font.path = path;
      font.faceIndex = face->faceIndex();
      font.unitsPerEm = face->unitsPerEm();
      font.object = writer_->reserve();
      fonts_.push_back(std::move(font));
      entry = static_cast<int>(fonts_.size() - 1);
    }
  }
  fontByFace_.emplace(face.get(), entry);
  return entry;
}

void PdfGraphics::fillGlyphRun(const Font& font, const GlyphRun& run, float x, float y, float sx, float sy) {
  if (!drawing() || run.glyphs.empty()) return;
  useTransform();
  useColor(state_.color);
  // Consecutive glyphs of one font file at one size on one baseline go out as one TJ array.
  // Glyphs no embedded font can show as we draw them (no font file, synthetic bold or italic)
  // are filled as outlines.
  GlyphRun outlined;
  int openFont = -1;
  double openEm = 0.0;
  double openDy = 0.0;
  double penX = 0.0;  // where the text position stands after the last glyph, user units
  bool inString = false;
  // Ends the open text object, if there is one. It must run before another BT and before the
  // outlines, since text objects can neither nest nor contain paths.
  const auto closeText = [&] {
    if (openFont < 0) return;
    if (inString) content_ += '>';
    content_ += "]TJ ET\n";
    openFont = -1;
    inString = false;
  };
  for (const PlacedGlyph& g : run.glyphs) {
    int entry = -1;
    const double em = g.face ? static_cast<double>(g.scale) * g.face->unitsPerEm() : 0.0;
    // The product tests exclude a zero scale, which would make the text matrix singular and divide
    // by zero below; ids above 0xFFFF do not fit the two-byte codes.
    if (g.face && !g.embolden && !g.oblique && finite(em * sx) && finite(em * sy) && em * sx != 0.0 &&
        em * sy != 0.0 && g.glyph <= 0xFFFF) {
      entry = embeddedFontFor(g.face);
    }
    if (entry < 0) {
      outlined.glyphs.push_back(g);
      continue;
    }
    // Taken after embeddedFontFor, which may add to fonts_ and move its elements.
    EmbeddedFont& embedded = fonts_[static_cast<std::size_t>(entry)];
    auto [use, added] = embedded.glyphs.try_emplace(g.glyph);
    if (added) {
      use->second.character = g.character;
      // The width as the font's widths array states it, so the positions below add up.
      use->second.width =
          numbers::roundToLong(g.face->advance(g.glyph) * 1000.0 * kWidthPrecision / embedded.unitsPerEm) /
          kWidthPrecision;
    } else if (use->second.character == 0) {
      // The first known character stays; a glyph first met without one gets it from a later use.
      use->second.character = g.character;
    }
    const double glyphX = static_cast<double>(x) + g.x + g.dx;
    const double glyphY = static_cast<double>(y) + g.dy;
    const double xScale = em * sx;
    if (entry != openFont || em != openEm || g.dy != openDy) {
      closeText();
      content_ += "BT /F";
      pdf::appendInt(content_, entry + 1);
      content_ += " 1 Tf ";
      // The font size is 1 and the matrix carries the real size. Its y scale is negative to undo
      // the page flip, or glyphs would stand upside down: em 12 at scale 1 gives 12 0 0 -12.
      pdf::appendNumber(content_, xScale, decimals_ + 1);
      content_ += " 0 0 ";
      pdf::appendNumber(content_, -em * sy, decimals_ + 1);
      content_ += ' ';
      appendPoint(static_cast<float>(glyphX), static_cast<float>(glyphY));
      content_ += "Tm[";
      openFont = entry;
      openEm = em;
      openDy = g.dy;
      penX = glyphX;
    }
    // How far the text position must move back (thousandths of an em) to land on this glyph.
    const double adjust = (penX - glyphX) * 1000.0 / xScale;
    // Pen at 110, glyph at 108 and an x scale of 10 give 200, which PDF subtracts from the
    // position: 200 / 1000 * 10 = 2 units back.
    if (std::fabs(adjust) >= kSmallestTextAdjust) {
      if (inString) content_ += '>';
      inString = false;
      pdf::appendNumber(content_, adjust, kTextAdjustDecimals);
    }
    if (!inString) content_ += '<';
    inString = true;
    appendHex4(content_, g.glyph);
    // Advances by the rounded width that the widths array states, since that is how far a reader
    // moves.
    penX = glyphX + use->second.width * xScale / 1000.0;
  }
  closeText();
  if (!outlined.glyphs.empty()) {
    appendPath(font.outline(outlined, x, y, sx, sy), true);
    content_ += "f\n";
  }
}

void PdfGraphics::drawDirectText(const Text& text, float x, float y, const Font& font) {
  // Written as a negated comparison so that a NaN size is refused too.
  if (text.empty() || !font.valid() || !(font.size() > 0.0f)) return;
  fillGlyphRun(font, font.layout(text), x, y, 1.0f, 1.0f);
}

void PdfGraphics::drawImage(const RasterImage& image, int x, int y) {
  if (!drawing() || image.width() <= 0 || image.height() <= 0) return;
  const int width = image.width();
  const int height = image.height();
  std::string rgb;
  std::string alpha;
  rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  alpha.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  bool translucent = false;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const ArgbColor pixel = image.pixel(column, row);
      // Colour and alpha are split because a PDF image in DeviceRGB holds no alpha channel; it
      // goes into a separate grey mask, and only when some pixel is not fully opaque.
      rgb += static_cast<char>(argb::red(pixel));
      rgb += static_cast<char>(argb::green(pixel));
      rgb += static_cast<char>(argb::blue(pixel));
      alpha += static_cast<char>(argb::alpha(pixel));
      if (argb::alpha(pixel) != 255) translucent = true;
    }
  }
  const std::string size = "/Width " + std::to_string(width) + "/Height " + std::to_string(height);
  int mask = 0;
  if (translucent) {
    mask = writer_->reserve();
    writer_->writeStream(mask,
                         "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceGray/BitsPerComponent 8",
                         alpha, true);
  }
  const int object = writer_->reserve();
  std::string dictionary = "/Type/XObject/Subtype/Image" + size + "/ColorSpace/DeviceRGB/BitsPerComponent 8";
  if (mask) dictionary += "/SMask " + std::to_string(mask) + " 0 R";
  // The image object can be written while a page is open, as the page's own content is still held
  // in content_. Each call stores the image anew.
  writer_->writeStream(object, dictionary, rgb, true);
  images_.push_back(object);

  useTransform();
  // The image is painted as it is, whatever the colour's alpha.
  useAlpha(255);
  content_ += "q ";
  pdf::appendInt(content_, width);
  content_ += " 0 0 ";
  // A PDF image fills the unit square with its top row at y = 1, so it is flipped: 100 by 50 at
  // 10, 20 gives 100 0 0 -50 10 70, and the top lands on 70 - 50 = 20.
  pdf::appendInt(content_, -height);
  content_ += ' ';
  pdf::appendInt(content_, x);
  content_ += ' ';
  pdf::appendInt(content_, static_cast<long long>(y) + height);
  content_ += " cm /Im";
  pdf::appendInt(content_, static_cast<long long>(images_.size()));
  content_ += " Do Q\n";
}

}  // namespace vexnor
