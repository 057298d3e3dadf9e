// The PDF drawing surface: one PDF document written page by page through cairo's PDF
// surface, with our own page bookkeeping (page counter, one title and one outline item per
// page, warnings for a page opened twice or closed when none is open).
//
// Drawing units are points with the origin at the page's top-left corner and y down.
// Drawing while no page is open is dropped. The file appears whole when the export ends
// (written beside it and renamed), and not at all when the surface is dropped before.
//
// What cairo 1.16 cannot write and this document therefore lacks: our producer text
// (cairo names itself), viewer preferences, an open action and a page mode.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/text.h"
#include "platform/graphics/cairo_document_surface.h"

namespace vexnor {

class AtomicFileWriter;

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

class PdfGraphics final : public CairoDocumentSurface {
 public:
  // A document for `file` whose pages are `pageSize` unless a page asks otherwise; none when
  // the file cannot be created. Sizes that are not finite or below 1 point count as 1.
  static std::unique_ptr<PdfGraphics> create(const std::filesystem::path& file, PageSize pageSize);
  ~PdfGraphics() override;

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

 private:
  PdfGraphics(std::unique_ptr<AtomicFileWriter> file, std::filesystem::path path, PageSize pageSize);
  void writeHeader();
  bool closeStream();

  std::unique_ptr<AtomicFileWriter> file_;
  std::filesystem::path path_;
  PageSize pageSize_;
  PdfDocumentInfo info_;
  bool multiPage_ = false;
  bool exportEnded_ = false;
  bool exportSucceeded_ = false;
  bool pageOpen_ = false;
  int currentPage_ = 0;
  std::vector<Text> titles_;
};

}  // namespace vexnor
