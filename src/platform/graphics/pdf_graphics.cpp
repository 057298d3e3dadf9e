#include "platform/graphics/pdf_graphics.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "foundation/atomic_file_writer.h"
#include "foundation/diagnostics.h"
#include "platform/graphics/vector_output_texts.h"

namespace vexnor {
namespace {

double sanePageLength(double points) { return std::isfinite(points) && points >= 1.0 ? points : 1.0; }

PageSize sane(PageSize size) { return {sanePageLength(size.width), sanePageLength(size.height)}; }

// The current local time as cairo takes PDF dates: 2024-05-01T12:34:56+02:00.
std::string localDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char dateTime[32];
  if (std::strftime(dateTime, sizeof dateTime, "%Y-%m-%dT%H:%M:%S", &local) == 0) return std::string();
  // Zone offsets stay within a day.
  const int offsetMinutes = static_cast<int>(std::clamp<long>(local.tm_gmtoff / 60, -1439, 1439));
  const int absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  const auto twoDigits = [](int n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  return std::string(dateTime) + (offsetMinutes < 0 ? '-' : '+') + twoDigits(absMinutes / 60) + ':' +
         twoDigits(absMinutes % 60);
}

void setMetadata(cairo_surface_t* surface, cairo_pdf_metadata_t key, const Text& value) {
  if (!value.empty()) cairo_pdf_surface_set_metadata(surface, key, toUtf8(value).c_str());
}

}  // namespace

std::unique_ptr<PdfGraphics> PdfGraphics::create(const std::filesystem::path& file, PageSize pageSize) {
  auto writer = std::make_unique<AtomicFileWriter>();
  if (!writer->open(file)) return nullptr;
  return std::unique_ptr<PdfGraphics>(new PdfGraphics(std::move(writer), file, sane(pageSize)));
}

PdfGraphics::PdfGraphics(std::unique_ptr<AtomicFileWriter> file, std::filesystem::path path,
                         PageSize pageSize)
    : CairoDocumentSurface(Format::Pdf, pageSize.width, pageSize.height),
      file_(std::move(file)),
      path_(std::move(path)),
      pageSize_(pageSize) {
  // 1.5 has constant alpha in graphics states, so translucent colours stay vector.
  cairo_pdf_surface_restrict_to_version(cairoSurface(), CAIRO_PDF_VERSION_1_5);
  info_.creator = texts::kVectorCreator;
  setAcceptsDrawing(false);
}

PdfGraphics::~PdfGraphics() = default;

void PdfGraphics::startExport() { writeHeader(); }

void PdfGraphics::writeHeader() {
  cairo_surface_t* surface = cairoSurface();
  setMetadata(surface, CAIRO_PDF_METADATA_TITLE, info_.title);
  setMetadata(surface, CAIRO_PDF_METADATA_AUTHOR, info_.author);
  setMetadata(surface, CAIRO_PDF_METADATA_SUBJECT, info_.subject);
  setMetadata(surface, CAIRO_PDF_METADATA_KEYWORDS, info_.keywords);
  setMetadata(surface, CAIRO_PDF_METADATA_CREATOR, info_.creator);
  const std::string now = localDateText();
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, now.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, now.c_str());
  if (!multiPage_) openPage(pageSize_, std::nullopt);
}

void PdfGraphics::openPage(PageSize size, const std::optional<Text>& title) {
  if (exportEnded_) return;
  if (pageOpen_) {
    diagnostics::report(std::string(texts::kPdfPageAlreadyOpen) + std::to_string(currentPage_));
    return;
  }
  ++currentPage_;
  titles_.push_back(title ? *title : Text(texts::kPdfUntitledPage) + fromAscii(std::to_string(currentPage_)));
  const PageSize page = sane(size);
  // cairo takes the size of a page only before anything is drawn on it.
  cairo_pdf_surface_set_size(cairoSurface(), page.width, page.height);
  const std::string destination = "page=" + std::to_string(currentPage_);
  cairo_pdf_surface_add_outline(cairoSurface(), CAIRO_PDF_OUTLINE_ROOT, toUtf8(titles_.back()).c_str(),
                                destination.c_str(), static_cast<cairo_pdf_outline_flags_t>(0));
  pageOpen_ = true;
  setAcceptsDrawing(true);
}

void PdfGraphics::closePage() {
  if (!pageOpen_) {
    diagnostics::report(std::string(texts::kPdfNoPageOpen) + std::to_string(currentPage_));
    return;
  }
  cairo_surface_show_page(cairoSurface());
  pageOpen_ = false;
  setAcceptsDrawing(false);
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
  const bool stored = finishDocument() && file_->write(written()) && file_->commit();
  if (!stored) diagnostics::report(std::string(texts::kVectorFileNotWritten) + path_.string());
  return stored;
}

}  // namespace vexnor
