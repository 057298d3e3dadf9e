// What an export or a print did: how it ended and how many pages it wrote.
#pragma once

namespace vexnor {

enum class ExportStatus {
  kDone,
  kUnknownFormat,     // no image writer for the format; nothing was written
  kBadName,           // the path names no file (no name before the extension)
  kFolderNotCreated,  // the folder for the pages could not be made
  kNotWritten,        // a file could not be created or completed
  kUnknownPrinter,    // no printer of the name: nothing was printed
  kPrintFailed,       // the printing system refused or broke off the job
  kCancelled,
};

struct ExportResult {
  ExportStatus status = ExportStatus::kDone;
  // Page files written whole (PDF: pages drawn into the document; print: pages sent).
  int pages = 0;

  bool ok() const { return status == ExportStatus::kDone; }
};

}  // namespace vexnor
