// Print, export and import as the engine runs them for codes 62 and 63: kinds
// matched ignoring case, failures shown and the view put back, an import that
// fails leaving the document as it was, and the clean-up after a score XML
// import.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/document_difference.h"
#include "engine/document_file_names.h"
#include "engine/document_fixture.h"
#include "engine/engine_texts.h"
#include "engine/score_importer.h"
#include "foundation/common_util.h"
#include "foundation/desktop_access.h"
#include "graphics/platform_vector_targets.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "platform/desktop/gtk_main_thread.h"
#include "platform/desktop/gtk_print_service.h"
#include "platform/desktop/print_service.h"
#include "support/cups_test_queue.h"
#include "support/fake_clipboard.h"

namespace vexnor {
namespace {

using test_support::findProgram;
using test_support::runTool;

// Gives the engine the two helpers an export needs here, a clipboard and the vector targets, and a
// view far from its defaults, so that a view put back can be told from a view merely reset. Tests
// take a copy of the view, send a message with run and compare with expectViewAsBefore. The import
// tests derive from this class and build on the same state.
class ExportStepTest : public test_support::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The registration is static while the clipboard is a member of the fixture, so TearDown has
    // to take the pointer off again before the fixture dies.
    DesktopAccess::install(nullptr, &clipboard_);
    engine_->backSurface().setVectorTargets(&targets_);
    // A view the user scrolled and zoomed.
    engine_->setZoom(150.0f, -1, 40.0f, 30.0f);
    // Both offsets are exact binary fractions, so the float comparisons in expectViewAsBefore can
    // ask for equality without a margin.
    engine_->editView([](ScoreEngine::ViewState& v) {
      v.viewX = -35.5f;
      v.viewY = -120.25f;
    });
    // Tests compare the whole list of window events, so whatever the set-up caused is dropped
    // here.
    window_.clear();
  }
  void TearDown() override {
    DesktopAccess::install(nullptr, nullptr);
    DocumentTest::TearDown();
  }
  // Runs one message through the engine's loop, and what it posts.
  void run(int code, TextView value, TextView a) {
    engine_->postMessage(code, Text(value), Text(a));
    turns(3);
  }
  // The zoom is looked at twice, in the engine's view and in the document's renderer. An export
  // that draws at its own zoom could restore one and forget the other, and the next draw would
  // then disagree with the view. The copy passed in must be taken before the export runs.
  void expectViewAsBefore(const ScoreEngine::ViewState& before) {
    const ScoreEngine::ViewState after = engine_->view();
    EXPECT_EQ(after.zoom, before.zoom);
    EXPECT_EQ(after.viewX, before.viewX);
    EXPECT_EQ(after.viewY, before.viewY);
    EXPECT_EQ(engine_->read([](const ScoreDocument& doc) { return doc.renderer.zoomPercent; }), before.zoom);
  }

  test_support::FakeClipboard clipboard_;
  PlatformVectorTargets targets_;
};

TEST_F(ExportStepTest, KindsAreMatchedIgnoringCase) {
  struct Case {
    const char16_t* kind;
    const char* file;
    const char* start;
  };
  // The first bytes are enough to tell which writer ran: a PDF opens with %PDF and a standard MIDI
  // file with its MThd chunk.
  const Case cases[] = {
      {u"pDf", "score.pdf", "%PDF"},
      {u"Midi", "score.mid", "MThd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Text path = pathOf(c.file);
    const ScoreEngine::ViewState before = engine_->view();
    run(ScoreEngine::kExportCode, c.kind, path);
    EXPECT_TRUE(readBytes(path).starts_with(c.start));
    expectViewAsBefore(before);
  }
  // Read after the loop, so the two entries are one notification for each of the two exports, with
  // nothing else told to the window in between.
  EXPECT_EQ(window_.events(), (std::vector<int>{61, 61}));
  EXPECT_EQ(engine_->runningCode(), 0);
  EXPECT_TRUE(overlay_.texts().empty());
}

TEST_F(ExportStepTest, ThePdfPassesQpdf) {
  if (!findProgram("qpdf")) VEXNOR_MISSING_PREREQUISITE("qpdf is not installed (Debian package qpdf)");
  const Text path = pathOf("checked.pdf");
  // Calls the export directly instead of posting a message, because the returned bool lets the
  // test stop here before qpdf is run on a file that was not written.
  ASSERT_TRUE(engine_->runExport(u"PDF", path));
  const auto check = runTool({"qpdf", "--check", toUtf8(path)});
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST_F(ExportStepTest, AMidiExportLeavesThePlaybackFileStale) {
  // Set to stale first, as the export goes to a file of the user's choosing and not to the one
  // used for playback. If the export cleared the flag, playback would go on with old notes.
  engine_->setMidiStale(true);
  ASSERT_TRUE(engine_->runExport(u"MIDI", pathOf("mine.mid")));
  EXPECT_TRUE(engine_->isMidiStale());
}

TEST_F(ExportStepTest, AFailedExportShowsItsStatusAndPutsTheViewBack) {
  // The loop puts /proc/ before this path. No folder can be created below /proc, not even by root,
  // so the export fails on any account the tests run under, even if the exporter tried to make the
  // folders itself.
  const Text unwritable = pathOf("no-such-folder/deeper/score");
  // The status names the last part of the path alone, here score, without the folders and without
  // an extension added for the kind.
  const Text missingFolder = u"The export to score did not complete: no such file or directory.";
  struct Case {
    const char16_t* kind;
    Text shown;
  };
  const Case cases[] = {
      {u"pdf", missingFolder},
      {u"svg", missingFolder},
      {u"midi", missingFolder},
      // This engine has no printing system at all.
      {u"print", u"Nothing was printed: the printing system refused or broke off the job."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.kind));
    // The expected list holds one text, so the status left by the case before has to go first.
    overlay_.clear();
    const ScoreEngine::ViewState before = engine_->view();
    run(ScoreEngine::kExportCode, c.kind, Text(u"/proc/") + unwritable);
    EXPECT_EQ(overlay_.texts(), std::vector<Text>{c.shown});
    expectViewAsBefore(before);
  }
}

TEST_F(ExportStepTest, AnUnknownKindDoesNothing) {
  // A kind the engine does not know counts as nothing to do and not as a failure: the answer is
  // true and no status appears. An import of a kind without an importer answers false instead.
  EXPECT_TRUE(engine_->runExport(u"tiff", pathOf("score.tiff")));
  EXPECT_TRUE(overlay_.texts().empty());
}

TEST_F(ExportStepTest, TheViewAreaGoesToTheClipboardAsAnEmf) {
  const ScoreEngine::ViewState before = engine_->view();
  // For this kind the second text is not a path but the word viewarea and four numbers. The engine
  // picks the file itself, under the user data folder, and the clipboard is handed that file's
  // path.
  run(ScoreEngine::kExportCode, u"emf", u"viewarea,20,30,220,180");
  const Text file = DocumentFileNames::viewAreaEmfPath(state_->userDataDir);
  EXPECT_EQ(clipboard_.file(), std::optional<Text>(file));
  expectViewAsBefore(before);
  EXPECT_TRUE(overlay_.texts().empty());
  // Looked up after the checks of the clipboard, the view and the overlay, so that those still run
  // on a machine without the tool.
  if (!findProgram("printemf"))
    VEXNOR_MISSING_PREREQUISITE("printemf is not installed (Debian package printemf)");
  const auto check = runTool({"printemf", toUtf8(file)});
  EXPECT_EQ(check.exitCode, 0) << check.output.substr(0, 2000);
}

// Checks, as the GTK thread would when it draws a page, that the engine
// thread waits for the job without holding the score.
class LockProbingPrinter final : public PrintService {
 public:
  explicit LockProbingPrinter(const ScoreEngine& engine) : engine_(engine) {}
  PrintOutcome print(const PrintRequest&, PrintJob&) override {
    // The attempt is made from another thread because that is where a page would be drawn. A try
    // from the calling thread would not show whether that thread itself is keeping others out. If
    // the score stays locked for 200 ms, tryRead gives up and scoreFree stays false.
    std::thread other(
        [this] { scoreFree = engine_.tryRead(std::chrono::milliseconds(200), [](const ScoreDocument&) {}); });
    // Joined before print returns, so the result is in place when the engine goes on and the
    // thread cannot outlive the printer it writes to.
    other.join();
    return PrintOutcome::kPrinted;
  }
  std::vector<std::string> printerNames() override { return {"probe"}; }
  // Starts false, so the test also fails when the engine never calls print at all.
  std::atomic<bool> scoreFree{false};

 private:
  const ScoreEngine& engine_;
};

TEST_F(ExportStepTest, PrintingWaitsWithoutHoldingTheScore) {
  LockProbingPrinter printer(*engine_);
  engine_->setPrintService(&printer);
  run(ScoreEngine::kExportCode, u"Print", u"");
  EXPECT_TRUE(printer.scoreFree.load());
  EXPECT_TRUE(overlay_.texts().empty());
}

TEST_F(ExportStepTest, PrintReachesTheCupsTestQueue) {
  if (!test_support::runsUnderPrintDisplay()) return;
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  // This thread plays the GTK main thread and will sit in gtk_main, so the export has to run on a
  // thread of its own. Run here, it would wait for a print job that needs the very loop it is
  // blocking.
  GtkMainThread::bindToCurrentThread();
  // The process id keeps apart the files of test runs that share the queue. The token is put into
  // the document's first text and later used to find the file that was printed.
  const std::string token = "EnginePrint" + std::to_string(getpid());
  engine_->change([&token](ScoreDocument& doc) { doc.docTexts[0] = fromUtf8(token); });
  state_->printerName.set(fromUtf8(test_support::kCupsTestQueue));
  GtkPrintService service;
  engine_->setPrintService(&service);
  const ScoreEngine::ViewState before = engine_->view();
  std::atomic<bool> printed{false};
  std::thread engineThread([&] {
    printed = engine_->runExport(u"print", u"");
    // The quit is handed to the main loop instead of being called from the engine thread. An idle
    // source also waits when the export ends before gtk_main has started, so the quit is not lost
    // and the loop cannot hang. G_SOURCE_REMOVE makes it run once.
    g_idle_add(
        [](gpointer) -> gboolean {
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        nullptr);
  });
  gtk_main();
  // The thread has to be finished before the binding to the main thread is taken away and before
  // printed is read.
  engineThread.join();
  GtkMainThread::unbind();
  EXPECT_TRUE(printed.load());
  expectViewAsBefore(before);
  // The export returns once the job is handed over, while cups-pdf writes its file later in its
  // own process, so the test waits for it. The assertion guards the dereference below.
  const auto file = test_support::waitForPrintedFile(token);
  ASSERT_TRUE(file.has_value()) << "cups-pdf wrote no file for the job";
  EXPECT_EQ(runTool({"qpdf", "--check", file->string()}).exitCode, 0);
  std::filesystem::remove(*file);
}

// ---- Import ----------------------------------------------------------------------

// An importer that does what a test asks of the engine, then answers.
class FakeImporter final : public ScoreImporter {
 public:
  FakeImporter(ScoreEngine& engine, Status answer, bool emptiesFirst)
      : engine_(engine), answer_(answer), emptiesFirst_(emptiesFirst) {}
  // With emptiesFirst set, the score is emptied through applyDocumentSettings and gets one new
  // group named imported before the answer is given. Together with kFailed this plays an importer
  // that breaks off halfway, and with kImported one that succeeds.
  Status importFile(TextView path) override {
    seenPath = Text(path);
    if (emptiesFirst_) {
      engine_.applyDocumentSettings();
      engine_.findElementRecord(texts::kNewDocumentGroupKind, u"imported");
    }
    return answer_;
  }
  // An own copy of the path, since the view passed to importFile need not outlive the call.
  Text seenPath;

 private:
  ScoreEngine& engine_;
  Status answer_;
  bool emptiesFirst_;
};

// Starts from a saved document, so there is a path, an unmodified state and a list of recent files
// that a failed import could damage.
class ImportStepTest : public ExportStepTest {
 protected:
  void SetUp() override {
    ExportStepTest::SetUp();
    ASSERT_TRUE(engine_->saveDocument(pathOf("open.vxn")));
    overlay_.clear();
    // Taken after the save, so that the entry a save may add is already in the list and a later
    // difference can come from the import alone.
    recent_before_ = recentPaths();
  }
  Text documentText() { return engine_->serialiseState(); }
  std::vector<Text> recent_before_;
};

TEST_F(ImportStepTest, AFailedImportLeavesTheDocumentAsItWas) {
  struct Case {
    ScoreImporter::Status answer;
    bool emptiesFirst;
  };
  const Case cases[] = {
      {ScoreImporter::Status::kRefused, false},
      // Failed after it emptied the score: the document text comes back.
      {ScoreImporter::Status::kFailed, true},
  };
  // Texts of every width come back as they were.
  engine_->change([](ScoreDocument& doc) { doc.docTexts[0] = u"\u00C9tude \U0001F3B5 \u4E2D"; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.emptiesFirst);
    overlay_.clear();
    // The text compared holds characters of two, three and four UTF-8 bytes, the last of them a
    // surrogate pair in UTF-16. A restore that cut or converted them wrongly would show up here as
    // a difference.
    const Text before = documentText();
    engine_->setImporter(ScoreImporter::Kind::kTextNotation,
                         std::make_shared<FakeImporter>(*engine_, c.answer, c.emptiesFirst));
    run(ScoreEngine::kImportCode, u"text", pathOf("in.txt"));
    EXPECT_EQ(documentText(), before);
    EXPECT_EQ(engine_->documentPath(), pathOf("open.vxn"));
    EXPECT_FALSE(engine_->isModified());
    EXPECT_EQ(overlay_.texts(), std::vector<Text>{texts::kImportFailedStatus});
    EXPECT_EQ(recentPaths(), recent_before_);
  }
}

TEST_F(ImportStepTest, AnImportedScoreHasNoPathSoSaveAsksForOne) {
  auto importer = std::make_shared<FakeImporter>(*engine_, ScoreImporter::Status::kImported, true);
  engine_->setImporter(ScoreImporter::Kind::kGuitarPro, importer);
  run(ScoreEngine::kImportCode, u"gpx", pathOf("in.gpx"));
  EXPECT_EQ(importer->seenPath, pathOf("in.gpx"));
  engine_->read([](const ScoreDocument& doc) {
    // The four rows are those the new group brings into the emptied score, its first row carrying
    // the name. Rows left over from the open document would raise the count.
    EXPECT_EQ(doc.rows.itemCount(), 4);
    EXPECT_EQ(doc.rows.getItem(0)->name, u"imported");
  });
  // The path is held twice, in the engine and in the shared state, and both must be empty.
  // Otherwise a save would write the imported score over open.vxn.
  EXPECT_TRUE(engine_->documentPath().empty());
  EXPECT_TRUE(state_->documentPath.get().empty());
  EXPECT_TRUE(engine_->isModified());
  EXPECT_TRUE(engine_->isMidiStale());
  EXPECT_TRUE(overlay_.texts().empty());
  EXPECT_EQ(window_.events().front(), ScoreEngine::kExportNotification);
  EXPECT_FALSE(engine_->saveDocument(Text())) << "no path to save to";
}

// Hands a document of ours over as its text, as the score XML importer does.
class DocumentTextImporter final : public ScoreImporter {
 public:
  explicit DocumentTextImporter(Text document) : document_(std::move(document)) {}
  // Reports success without touching the score. The document reaches the engine through
  // takeDocumentText, as UTF-8 bytes.
  Status importFile(TextView) override { return Status::kImported; }
  std::optional<std::string> takeDocumentText() override { return toUtf8(document_); }

 private:
  Text document_;
};

TEST_F(ImportStepTest, AScoreXmlImportOpensTheDocumentTextWithoutAPath) {
  engine_->findElementRecord(texts::kNewDocumentGroupKind, u"staged");
  const Text staged = documentText();
  // Puts the staged score away after its text was taken, so the staged rows can come back through
  // the import alone.
  engine_->newDocument();
  engine_->setImporter(ScoreImporter::Kind::kScoreXml, std::make_shared<DocumentTextImporter>(staged));
  ASSERT_TRUE(engine_->runImport(u"Xml", pathOf("in.musicxml")));
  EXPECT_EQ(engine_->read([](const ScoreDocument& doc) { return doc.rows.itemCount(); }), 8);
  EXPECT_SAME_DOCUMENT(documentText(), staged);
  EXPECT_TRUE(engine_->documentPath().empty());
  EXPECT_EQ(recentPaths(), recent_before_);
}

TEST_F(ImportStepTest, AScoreXmlImportThatHandsOverNoDocumentLeavesTheScore) {
  const Text before = documentText();
  struct Case {
    const char* name;
    std::optional<Text> document;
  };
  const std::vector<Case> cases = {
      {"no text", std::nullopt},
      {"a text that is no document", Text(u"<?xml version=\"1.0\"?>\n<score-partwise/>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    overlay_.clear();
    // Says that the import worked and then hands over either nothing or XML that is not a document
    // of ours, so the failure has to be noticed after importFile has returned.
    struct Importer final : ScoreImporter {
      std::optional<Text> document;
      Status importFile(TextView) override { return Status::kImported; }
      std::optional<std::string> takeDocumentText() override {
        return document ? std::optional<std::string>(toUtf8(*document)) : std::nullopt;
      }
    };
    auto importer = std::make_shared<Importer>();
    importer->document = c.document;
    engine_->setImporter(ScoreImporter::Kind::kScoreXml, importer);
    EXPECT_FALSE(engine_->runImport(u"Xml", pathOf("in.musicxml")));
    EXPECT_SAME_DOCUMENT(documentText(), before);
    EXPECT_EQ(engine_->documentPath(), pathOf("open.vxn"));
    EXPECT_FALSE(engine_->isModified());
    // Looks at the last text only, which allows other texts to be shown before the failure status.
    EXPECT_EQ(overlay_.texts().back(), texts::kImportFailedStatus);
  }
}

TEST_F(ImportStepTest, AKindWithoutAnImporterImportsNothing) {
  const Text before = documentText();
  // The kind gpx is known, as the Guitar Pro test shows, but has no importer set here, while wav
  // is given none by any test in this file. Both answer false and leave the text and the path
  // alone.
  EXPECT_FALSE(engine_->runImport(u"gpx", pathOf("in.gpx")));
  EXPECT_FALSE(engine_->runImport(u"wav", pathOf("in.wav")));
  EXPECT_EQ(documentText(), before);
  EXPECT_EQ(engine_->documentPath(), pathOf("open.vxn"));
}

TEST_F(ImportStepTest, TheEmptyScoreOfAnImportHasOneBarAndNoRows) {
  engine_->applyDocumentSettings();
  engine_->read([](const ScoreDocument& doc) {
    EXPECT_EQ(doc.rows.itemCount(), 0);
    EXPECT_EQ(doc.root.getPartCount(), 1);
    EXPECT_EQ(doc.history.size(), 0);
  });
}

// ---- Grace note texts ----------------------------------------------------------------

class GraceTextTest : public test_support::EngineTest {
 protected:
  // Events of a member row's cell in bar 0: each a text and whether it is a grace note.
  struct Event {
    const char16_t* text;
    bool grace;
  };
  // Builds the events in row 1 of bar 0, lets the engine move the texts and returns what each
  // event then shows, in order. The result goes out through a parameter because a gtest ASSERT
  // needs a function that returns void.
  void moved(const std::vector<Event>& events, std::vector<Text>& texts) {
    const bool added = engine_->change([&events](ScoreDocument& doc) {
      ElementOps& bar = *doc.root.getPart(0);
      for (const Event& e : events) {
        LayoutNode* node =
            bar.addNodeDefault(1, ElementOps::kAppend, 1, 0, 0, 0, 0, e.text, Text(), doc.rows);
        if (node == nullptr) return false;
        node->zeroDuration = e.grace ? 1 : 0;
      }
      // A member row, as the score XML import makes lyric rows.
      doc.rows.getItem(1)->type = 1;
      return true;
    });
    ASSERT_TRUE(added);
    engine_->moveGraceTexts();
    engine_->change([&texts](ScoreDocument& doc) {
      for (const auto& node : doc.root.getPart(0)->getRecord(1)->events) {
        // Looks the main part up again before reading it. An event without one gives a question
        // mark, so the list keeps one entry per event and a mismatch shows its place.
        node->findMainPart();
        texts.push_back(node->mainPart != nullptr ? node->mainPart->nameText : Text(u"?"));
      }
    });
  }
};

TEST_F(GraceTextTest, AGraceNotesTextMovesToTheNoteItLeadsInto) {
  struct Case {
    std::vector<Event> events;
    std::vector<Text> texts;
  };
  // A moved text goes in front of what the note already has, so la before di gives ladi, and a
  // blank note text is replaced and not added to. The grace note keeps a single space. In the
  // third case the text a is lost: b is the one carried when the note is reached.
  const Case cases[] = {
      {{{u"la", true}, {u" ", false}}, {u" ", u"la"}},
      {{{u"la", true}, {u"di", false}}, {u" ", u"ladi"}},
      // Only the second of two carried texts reaches the note.
      {{{u"a", true}, {u"b", true}, {u" ", false}}, {u" ", u" ", u"b"}},
      // A note without a grace before it keeps its text.
      {{{u"x", false}, {u"la", true}, {u"y", false}}, {u"x", u" ", u"lay"}},
  };
  for (const Case& c : cases) {
    SetUp();
    std::vector<Text> texts;
    moved(c.events, texts);
    EXPECT_EQ(texts, c.texts);
  }
}

// The engine's own text-notation importer: a file it refuses leaves the
// document and shows the importer's reason.
TEST_F(ImportStepTest, TheTextNotationImporterRefusesABinaryFileWithItsReason) {
  const Text before = documentText();
  const Text binary = pathOf("in.abc");
  // The length is given because the text has a zero byte after V:1 that would otherwise end it.
  // The count is 7 characters, 3 control bytes, 13 more characters and the closing zero, 24 in
  // all. The temporary stream closes at the end of the statement, so the file is complete before
  // the import reads it.
  std::ofstream(toUtf8(binary), std::ios::binary) << std::string("X:1\nV:1\0\x01\x02 binary bytes", 24);
  run(ScoreEngine::kImportCode, u"text", binary);
  EXPECT_EQ(documentText(), before);
  EXPECT_EQ(engine_->documentPath(), pathOf("open.vxn"));
  ASSERT_EQ(overlay_.texts().size(), 1u);
  // One status is shown, and it is not the general one: the importer's reason takes its place.
  EXPECT_NE(overlay_.texts().front(), texts::kImportFailedStatus);
  EXPECT_FALSE(overlay_.texts().front().empty());
}

}  // namespace
}  // namespace vexnor
