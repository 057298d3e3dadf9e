// Print and export (code 62), import (code 63) and the steps around them: the
// view-area picture put on the clipboard, the clean-up after a score XML
// import and the empty score an importer builds into.
#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/document_file_names.h"
#include "engine/document_loader.h"
#include "engine/engine_texts.h"
#include "engine/failure_notice.h"
#include "engine/import_kind.h"
#include "engine/score_engine.h"
#include "engine/status_overlay.h"
#include "formats/export/export_engine.h"
#include "formats/export/print_exporter.h"
#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "foundation/text_file_util.h"
#include "foundation/text_helpers.h"
#include "foundation/unit_helpers.h"
#include "foundation/write_refusal.h"
#include "graphics/graphics_hub.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "platform/desktop/print_service.h"
#include "platform/graphics/draw_surface.h"

namespace vexnor {
namespace {

// Drawing units per inch of the view-area picture, whatever the screen.
constexpr float kEmfUnitsPerInch = 96.0f;
// GraphicsHub target types.
constexpr int kEmfTarget = 4;

// Folds only the ASCII letters a to z; every other character passes through unchanged, so the
// result does not depend on the locale.
Text upperCase(TextView text) {
  Text upper(text);
  for (char16_t& ch : upper)
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
  return upper;
}

// The comparison is exact, so the caller passes a kind that upperCase has already folded, as
// runExport does.
bool isImageKind(TextView kind) {
  for (const char16_t* name : texts::kImageKinds)
    if (kind == name) return true;
  return false;
}

// What the exporter needs of the engine. The zoom changes only the zoom: the
// step puts the whole view back when it ends.
class EngineExportSide final : public ExportEngine {
 public:
  // Under the model lock, for as long as the export runs.
  EngineExportSide(ScoreEngine& engine, ScoreDocument& doc) : engine_(engine), doc_(doc) {}
  CommonUtil& appState() override { return engine_.applicationState(); }
  GraphicsHub& backHub() override { return engine_.backSurface(); }
  PageRenderer& pageRenderer() override { return doc_.renderer; }
  // The size in millimetres is the document's own, while the page width and height come from the
  // engine's pageSize.
  ExportPaper paper() const override {
    const auto [pageWidth, pageHeight] = engine_.pageSize();
    return {doc_.paperWidthMm, doc_.paperHeightMm, pageWidth, pageHeight};
  }
  Text firstTextField() const override { return doc_.docTexts[0]; }
  float zoom() const override { return engine_.view().zoom; }
  // The zoom is kept in three places, the view state, the back surface and the renderer, and they
  // must change together. The surface's old zoom is undone before the new one is set, the same
  // order runExport uses to put the view back.
  void applyZoom(float zoom) override {
    engine_.editView([zoom](ScoreEngine::ViewState& v) { v.zoom = zoom; });
    engine_.backSurface().undoZoom();
    engine_.backSurface().setZoom(zoom);
    doc_.renderer.zoomPercent = zoom;
  }

 private:
  // Both are plain references, so the engine and the document must outlive this object; runExport
  // and printPages keep it on the stack for one export.
  ScoreEngine& engine_;
  ScoreDocument& doc_;
};

// Pages that a print draws on the GTK thread are drawn with the score held,
// while the engine thread waits for the job without holding it.
class ScoreHoldingPrintService final : public PrintService {
 public:
  ScoreHoldingPrintService(PrintService& inner, ModelLock& lock) : inner_(inner), lock_(lock) {}
  // Passes on a copy of the request whose drawPage wraps the caller's. The caller's function is
  // captured by copy, but the wrapper also captures this object, which therefore has to live until
  // the last page is drawn.
  PrintOutcome print(const PrintRequest& request, PrintJob& job) override {
    PrintRequest held = request;
    held.drawPage = [this, draw = request.drawPage](std::unique_ptr<DrawSurface> page, int index) {
      // Held for one page at a time, so other users of the score can get in between two pages.
      const ModelLock::Hold hold = lock_.hold();
      draw(std::move(page), index);
    };
    return inner_.print(held, job);
  }
  std::vector<std::string> printerNames() override { return inner_.printerNames(); }

 private:
  PrintService& inner_;
  ModelLock& lock_;
};

// Stands in when no printing service was given: every print fails.
class NoPrintService final : public PrintService {
 public:
  PrintOutcome print(const PrintRequest&, PrintJob&) override { return PrintOutcome::kFailed; }
  std::vector<std::string> printerNames() override { return {}; }
};

// What did not complete and, where the system tells, why the target refused the file.
Text exportFailureNotice(TextView target) {
  // A view-area target is a list of coordinates and not a file name, so there is no file to ask a
  // reason about; the same goes for an empty target.
  if (target.empty() || target.starts_with(texts::kViewAreaMarker)) return texts::kExportFailedStatus;
  const Text reason = WriteRefusal::reason(target);
  if (reason.empty()) return texts::kExportFailedStatus;
  return fileFailureNotice(texts::kExportFailedStart, target, texts::kExportFailedReasonSeparator, reason,
                           texts::kExportFailedEnd);
}

// A number item of the view-area text; 0 when missing or no number.
float viewAreaItem(const std::vector<Text>& items, std::size_t index) {
  if (index >= items.size() || !TextHelpers::isNumber(items[index])) return 0.0f;
  return numbers::parseFloat(items[index]).value_or(0.0f);
}

}  // namespace

// Both handlers take the kind from the message's value and the file from its first argument. The
// results of runExport and runImport are not looked at here: the notification goes out after a
// failure too, and those methods show their own status text.
void ScoreEngine::registerExportHandlers() {
  setHandler(kExportCode, [this](const WorkMessage& message) {
    runExport(message.value, message.a);
    notify(kExportNotification);
    currentCode_ = 0;
  });
  setHandler(kImportCode, [this](const WorkMessage& message) {
    runImport(message.value, message.a);
    notify(kExportNotification);
    // Posted whether or not the import succeeded, as a message of its own and not a direct call.
    postCode(kRelayoutCode);
  });
}

void ScoreEngine::setImporter(ScoreImporter::Kind kind, std::shared_ptr<ScoreImporter> importer) {
  // One slot per kind: a second call replaces the importer, and a null one makes runImport return
  // false for that kind.
  importers_[static_cast<std::size_t>(kind)] = std::move(importer);
}

// ---- Print and export ----------------------------------------------------------

bool ScoreEngine::runExport(TextView kindText, TextView target) {
  // Copied before anything else, because applyZoom and exportViewArea change the view while the
  // export runs. The block after the try puts this copy back on success, failure and exception
  // alike.
  const ViewState before = view();
  const Text kind = upperCase(kindText);
  bool done = true;
  Text failure;
  try {
    if (kind == texts::kPrintKind) {
      // Called without the model lock: the pages may be drawn on another thread that takes the
      // lock for each page, and holding it here while waiting for the job would block both. An
      // empty text means there is nothing to report.
      failure = printPages();
      done = failure.empty();
    } else if (kind == texts::kMidiKind) {
      // Built with the score held, written without it.
      done = exportMidi(target);
    } else {
      const ModelLock::Hold hold = modelLock_.hold();
      EngineExportSide side(*this, doc_);
      NoPrintService noPrinter;
      PrintExporter exporter(side, noPrinter);
      if (kind == texts::kPdfKind) {
        done = exporter.exportPdf(target).ok();
      } else if (isImageKind(kind)) {
        done = exporter.exportImages(target, kindText).ok();
      } else if (kind == texts::kSvgKind) {
        done = exporter.exportSvg(target).ok();
      } else if (kind == texts::kEmfKind) {
        // The target decides between two different results: with the marker it holds coordinates
        // and the picture goes to the clipboard, otherwise it is the file to write.
        done = target.starts_with(texts::kViewAreaMarker) ? exportViewArea(target)
                                                          : exporter.exportEmf(target).ok();
      }
    }
  } catch (const std::exception& failure) {
    diagnostics::report(std::string("print or export failed: ") + failure.what());
    done = false;
  }
  {
    const ModelLock::Hold hold = modelLock_.hold();
    // An export that stopped half way, for example when exportViewArea could not open its target,
    // may leave the surface away from its default target, so it is reset before the zoom is put
    // back.
    if (!done) backHub_.openTargetDefault(0, 0.0f, 0.0f);
    // The zoom and the scroll offsets as the user left them, exactly.
    editView([&before](ViewState& v) { v = before; });
    backHub_.undoZoom();
    backHub_.setZoom(before.zoom);
    doc_.renderer.zoomPercent = before.zoom;
  }
  // Only printPages fills in the failure text. File exports and exceptions leave it empty, and the
  // notice is then made from the target.
  if (!done) showStatus(failure.empty() ? exportFailureNotice(target) : failure);
  return done;
}

// Returns the status text to show, or an empty text when there is nothing to tell. The caller must
// not hold the model lock, since the wrapped service takes it for each page.
Text ScoreEngine::printPages() {
  NoPrintService noPrinter;
  ScoreHoldingPrintService service(printService_ != nullptr ? *printService_ : noPrinter, modelLock_);
  EngineExportSide side(*this, doc_);
  PrintExporter exporter(side, service);
  // Read before the job starts, so that the message names the printer chosen at that time.
  const Text printer = appState_.printerName.get();
  switch (exporter.print().status) {
    // Cancelling counts as done: the empty text makes runExport return true and show no failure.
    case ExportStatus::kDone:
    case ExportStatus::kCancelled:
      return Text();
    case ExportStatus::kUnknownPrinter:
      if (printer.empty()) return texts::kPrintNoPrinterStatus;
      return texts::kPrintUnknownPrinterStart + printer + texts::kPrintUnknownPrinterEnd;
    default:
      return texts::kPrintFailedStatus;
  }
}

bool ScoreEngine::exportViewArea(TextView viewAreaText) {
  // Item 0 is the start of the text, where the marker stands, so the corners x1, y1, x2 and y2 are
  // items 1 to 4.
  const std::vector<Text> items = TextHelpers::split(viewAreaText, Text(1, texts::kViewAreaSeparator));
  const float x1 = viewAreaItem(items, 1);
  const float y1 = viewAreaItem(items, 2);
  const float x2 = viewAreaItem(items, 3);
  const float y2 = viewAreaItem(items, 4);

  const ViewState shown = view();
  // Converts view coordinates to the renderer's, which are independent of the zoom. At zoom 200, s
  // is 0.5 and a view x of 300 becomes 150; dividing by s goes the other way, so a page box
  // starting at 100 lies at 200 in the view. When no page is found, the view offsets stay as the
  // origin.
  const float s = 100.0f / shown.zoom;
  const int page = doc_.renderer.findPageAtRect(x1 * s, y1 * s, x2 * s, y2 * s);
  float x = shown.viewX;
  float y = shown.viewY;
  if (const LayoutLineList* found = doc_.renderer.getPage(page); found != nullptr) {
    x = found->box.x1 / s;
    y = found->box.y1 / s;
  }
  const float k = getDisplayScale() / 100.0f;
  // Written as a negation so that a NaN scale is refused as well as zero and below, before the
  // divisions by k.
  if (!(k > 0.0f)) return false;
  const float width = UnitHelpers::pixelsToMm(appState_, (x2 - x1) / k);
  const float height = UnitHelpers::pixelsToMm(appState_, (y2 - y1) / k);
  const float dpi = static_cast<float>(appState_.dpi);
  // Scales from the screen's resolution to the picture's. At 144 dpi q is about 0.667, and the
  // zoom set next is 66.67 rounded to 67 percent. That call changes the live view, so the shown
  // view and k must be read before it.
  const float q = kEmfUnitsPerInch / dpi;
  setZoom(static_cast<float>(numbers::roundToInt(kEmfUnitsPerInch * 100.0f / dpi)), -1, 0.0f, 0.0f);

  const Text file = DocumentFileNames::viewAreaEmfPath(appState_.userDataDir);
  if (!backHub_.openTarget(kEmfTarget, width * q, height * q, file)) return false;
  std::array<float, 2> extent{0.0f, 0.0f};
  // The offsets move the page so that the chosen corner lands on the picture's origin. With x 200,
  // x1 300, q 1 and k 2 the page shifts by -50.
  doc_.renderer.drawPage(page, -1, (x - x1) * q / k, (y - y1) * q / k, extent, false);
  // The picture is finished before the surface goes back to its default target, which happens even
  // when finishing failed. The file is copied to the clipboard only after that, so a partial one
  // never gets there.
  const bool finished = backHub_.finishEmf();
  backHub_.openTargetDefault(0, 0.0f, 0.0f);
  if (!finished) return false;
  FileUtil::copyFileToClipboard(file);
  return true;
}

// ---- Import --------------------------------------------------------------------

bool ScoreEngine::runImport(TextView kindText, TextView path) {
  const Text kind = upperCase(kindText);
  ScoreImporter::Kind which;
  if (kind == texts::kScoreXmlKind) {
    which = ScoreImporter::Kind::kScoreXml;
  } else if (kind == texts::kTextNotationKind) {
    which = ScoreImporter::Kind::kTextNotation;
  } else if (kind == texts::kGuitarProKind) {
    which = ScoreImporter::Kind::kGuitarPro;
  } else {
    return false;
  }
  // The requested kind is only an input here. Everything below goes by the result, so the score
  // XML steps can run or be skipped against what the caller asked for.
  which = importKindOf(path, which);
  // A shared copy keeps the importer alive to the end of the import even if setImporter replaces
  // the slot meanwhile.
  const std::shared_ptr<ScoreImporter> importer = importers_[static_cast<std::size_t>(which)];
  if (importer == nullptr) return false;

  // Taken whole, so that an import that fails half way can be undone.
  std::string documentBefore;
  const Text pathBefore = documentPath();
  const bool modifiedBefore = modified_;
  {
    // Held only while the text is taken; the importer itself is then called without this lock.
    const ModelLock::Hold hold = modelLock_.hold();
    documentBefore = serialiseStateUtf8();
  }
  ScoreImporter::Status status = ScoreImporter::Status::kFailed;
  try {
    status = importer->importFile(path);
    if (status == ScoreImporter::Status::kImported && which == ScoreImporter::Kind::kScoreXml) {
      // The importer hands its result over as the text of a document of ours.
      std::optional<std::string> document = importer->takeDocumentText();
      // A missing text and a load that does not succeed both count as a failed import, so the
      // score from before is brought back below.
      if (document && loadText(std::move(*document)) == DocumentLoader::kLoaded) {
        moveGraceTexts();
      } else {
        status = ScoreImporter::Status::kFailed;
      }
    }
  } catch (const std::exception& failure) {
    diagnostics::report(std::string("import failed: ") + failure.what());
    status = ScoreImporter::Status::kFailed;
  }

  if (status != ScoreImporter::Status::kImported) {
    // Only a failed import restores the old score. Any other status that is not an import leaves
    // the score as it is, and still shows a message and returns false.
    if (status == ScoreImporter::Status::kFailed)
      restoreBeforeImport(std::move(documentBefore), pathBefore, modifiedBefore);
    const Text reason = importer->failureText();
    showStatus(reason.empty() ? Text(texts::kImportFailedStatus) : reason);
    return false;
  }
  // Score XML came in through loadText, which lays out every bar; the other kinds need their fonts
  // applied and their bars laid out here.
  if (which != ScoreImporter::Kind::kScoreXml) {
    applyFonts();
    relayoutAllBars();
  }
  {
    // Save must ask where the imported score goes: the imported file is not
    // its document.
    const ModelLock::Hold hold = modelLock_.hold();
    // The path is kept by the engine and by the application state, and both copies have to be
    // emptied together.
    documentPath_.clear();
    appState_.documentPath.set(Text());
  }
  markChanged();
  if (const Text outcome = importer->outcomeText(); !outcome.empty()) showStatus(outcome);
  return true;
}

// The load comes first, so that the old path and modified flag have the last word over anything it
// sets. They are put back even when the load fails, which is only reported.
void ScoreEngine::restoreBeforeImport(std::string documentText, TextView path, bool wasModified) {
  if (loadText(std::move(documentText)) != DocumentLoader::kLoaded) {
    diagnostics::report("the document from before the failed import could not be brought back");
  }
  const ModelLock::Hold hold = modelLock_.hold();
  documentPath_ = Text(path);
  appState_.documentPath.set(Text(path));
  modified_ = wasModified;
}

// Moves the text of a zero-duration event to the next event with a duration in the same cell. A
// text "A" before an event with "B" gives "AB"; before an event with the blank text it gives just
// "A".
void ScoreEngine::moveGraceTexts() {
  const ModelLock::Hold hold = modelLock_.hold();
  for (int b = 0; b < doc_.root.getPartCount(); ++b) {
    ElementOps& bar = *doc_.root.getPart(b);
    // The load laid every bar out; only a bar whose texts moved needs it again.
    bool moved = false;
    for (int r = 0; r < doc_.rows.itemCount(); ++r) {
      const ItemRecord* row = doc_.rows.getItem(r);
      ElementRecord* cell = bar.getRecord(r);
      if (row == nullptr || cell == nullptr || !ItemRecord::isTypeOneOrThree(row->type)) continue;
      // Starts empty for each cell, so no text passes into another row or bar.
      Text carried;
      for (const auto& event : cell->events) {
        // Looks the main part up again before the pointer is read; an event without one is skipped
        // and leaves the carried text waiting.
        event->findMainPart();
        ElementPainter* main = event->mainPart;
        if (main == nullptr) continue;
        if (event->zeroDuration != 0) {
          if (!main->nameText.empty()) {
            carried = main->nameText;
            // The event keeps the blank text, not an empty one; the branch below treats that same
            // blank as no text when it joins.
            main->nameText = texts::kBlankText;
            moved = true;
          }
        } else if (!carried.empty()) {
          main->nameText = main->nameText == texts::kBlankText ? carried : carried + main->nameText;
          carried.clear();
        }
      }
    }
    if (moved) bar.layout(doc_.rows);
  }
  markChanged();
}

// ---- The empty score of an import ------------------------------------------------

void ScoreEngine::applyDocumentSettings() {
  // Leaves a score with no rows and at most one bar. The lock is held throughout, so no other
  // holder sees rows and cells out of step.
  const ModelLock::Hold hold = modelLock_.hold();
  newDocument();
  // The importer brings its own rows: the new document's row group goes.
  while (doc_.rows.itemCount() > 0) {
    // Rows go from the last to the first, and each bar loses its cell at that index before the row
    // itself goes, so the remaining cells keep matching their rows. A bar may hold fewer cells
    // than there are rows, hence the range check.
    const int last = doc_.rows.itemCount() - 1;
    for (int b = 0; b < doc_.root.getPartCount(); ++b) {
      ElementOps& bar = *doc_.root.getPart(b);
      if (last < bar.cellCount()) bar.cells.erase(bar.cells.begin() + last);
    }
    doc_.rows.removeItem(last);
  }
  while (doc_.root.getPartCount() > 1) doc_.root.removePart(doc_.root.getPartCount() - 1);
  // The selection and the undo steps refer to the rows and bars just removed, so neither may
  // outlive them.
  doc_.selection.clear();
  doc_.history.clear();
  clearPageLines();
  markChanged();
}

void ScoreEngine::resetSelection(bool relayout) {
  const ModelLock::Hold hold = modelLock_.hold();
  doc_.selection.clear();
  clearPageLines();
  // The flag is only ever raised here: passing false leaves a layout already asked for pending.
  if (relayout) layoutDirty_ = true;
}

}  // namespace vexnor
