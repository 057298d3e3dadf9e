/*
 * Sends the file commands to the controller as command texts and checks what follows: messages
 * posted to the engine, dialogs asked for, the document path, the layout shown and files on disk.
 * Two fixtures share one setup. In the first the engine's own handlers run, so files are really
 * written and loaded; the second records the engine's file messages, so a test can compare their
 * code and values. A test first sets the path, the modified flag and the dialog's answer, then
 * dispatches, lets the engine run and reads the result.
 */
#include "control/commands/file_commands.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "control/command_words.h"
#include "control/commands/document_name_check.h"
#include "control/commands/file_command_texts.h"
#include "control/control_texts.h"
#include "control/controller_fixture.h"
#include "control/panel/entry_list_panel.h"
#include "engine/document_file_names.h"
#include "engine/document_loader.h"
#include "foundation/desktop_access.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "foundation/path_text.h"
#include "foundation/text_codec.h"
#include "foundation/text_file_util.h"
#include "graphics/platform_vector_targets.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "platform/desktop/gtk_main_thread.h"
#include "platform/desktop/gtk_system_clipboard.h"
#include "support/external_tool.h"
#include "support/fake_clipboard.h"
#include "support/prerequisites.h"

namespace vexnor {
namespace {

using test_support::ControllerTest;

// Answers every dialog with the next queued choice (none: cancelled) and keeps the requests.
class FakeDialogs : public FileDialogs {
 public:
  // The answer is not used up: each request gets the same one until the test changes it, so a test
  // that wants a cancelled dialog has to reset it.
  std::optional<FileDialogChoice> choose(const FileDialogRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  std::optional<FileDialogChoice> answer;
  std::vector<FileDialogRequest> requests;
};

// Sets an environment variable for the test and puts the old value back. (Own type: the
// fixtures' helpers of this kind share one name with different layouts.)
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const std::string& value) : name_(name) {
    // The old value is copied into a string before setenv, because the pointer from getenv need
    // not stay valid after the variable changes.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentOverride() {
    // A variable that did not exist before is removed again instead of being left empty, since
    // getenv tells the two apart.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the old value a second time when it is destroyed, possibly over a newer
  // one.
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// The controller with fake dialogs and clipboard; the engine's own handlers run.
class FileCommandsEngineTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    panel_->setTextEntryArea(&entryBox);
    DesktopAccess::install(&dialogs, &clipboard);
    engine_->backSurface().setVectorTargets(&targets_);
  }
  void TearDown() override {
    // The installed dialogs and clipboard are members of this fixture, so they are taken out
    // before the fixture is destroyed.
    DesktopAccess::install(nullptr, nullptr);
    ControllerTest::TearDown();
  }

  // Lists the names in the panel's entry list and checks the one at the index, as a click on its
  // row does: the list answers clicks where it was painted.
  void checkListedEntry(TextView names, int index) {
    state_->viewWidth = 600;
    state_->viewHeight = 400;
    listHub_ = std::make_unique<GraphicsHub>(*registry_);
    // Pixels per millimetre, as the hub takes its size in millimetres: at 254 dpi this is 10, and
    // 600 pixels become 60 mm.
    const float perMm = static_cast<float>(state_->dpi.load()) / 25.4f;
    listHub_->setSizeForState(*state_, 600.0f / perMm, 400.0f / perMm);
    panel_->attach(*state_, *listHub_);
    panel_->setGeometry(600.0f, 170.0f, 6, false);
    panel_->setDocked(true);
    EntryListPanel& list = panel_->entryList();
    list.setFont(texts::kTextFontSpec, 35);
    list.setEntriesFromText(names, names, true);
    // The height leaves room for rows 0 to 2, so the index passed in has to be one of these.
    list.setHeight(3 * list.rowHeight());
    list.setVisible(true);
    panel_->layoutItems();
    panel_->paint();
    // Aims at the middle of the row, away from both its edges: with rows of 40 pixels, index 1
    // gives 60 pixels below the top of the list box.
    const float rowY = list.listBox().y1 + (static_cast<float>(index) + 0.5f) * list.rowHeight();
    // A failed ASSERT leaves only this helper. The test is marked as failed, but its caller goes
    // on with nothing checked.
    ASSERT_EQ(list.hitEntry(20, rowY, true), index);
  }
  // Joins key, equals sign and word, and puts a hyphen before an argument if there is one. The
  // engine runs before this returns, so the caller can check the outcome at once.
  void command(const char16_t* word, TextView argument = {}) {
    Text text = Text(words::kCommandKey) + u"=" + word;
    if (!argument.empty()) text += u"-" + Text(argument);
    controller_->dispatch(text, 0);
    runEngine();
  }

  FakeDialogs dialogs;
  test_support::FakeClipboard clipboard;
  PlatformVectorTargets targets_;
  // Held by the fixture, because the panel stays attached to the hub after checkListedEntry
  // returns.
  std::unique_ptr<GraphicsHub> listHub_;
};

// The same, with the engine's messages of the commands recorded instead of run.
class FileCommandsTest : public FileCommandsEngineTest {
 protected:
  void SetUp() override {
    FileCommandsEngineTest::SetUp();
    // As these codes no longer reach the engine's handlers, a save here writes no file and leaves
    // the document path alone. Tests that need the path after a save set it themselves.
    recordCodes({ScoreEngine::kRelayoutCode, ScoreEngine::kOpenCode, ScoreEngine::kSaveCode,
                 ScoreEngine::kExportCode, ScoreEngine::kImportCode, ScoreEngine::kInsertFromTextCode});
  }

  void run(const char16_t* word, TextView argument = {}) {
    Text text = Text(words::kCommandKey) + u"=" + word;
    if (!argument.empty()) text += u"-" + Text(argument);
    controller_->dispatch(text, 0);
    runEngine();
  }
  // The recorded engine messages since the last call.
  std::vector<Handled> taken() {
    std::lock_guard lock(handledMutex_);
    return std::exchange(handled_, {});
  }
  // The parts are joined without separators, so the user data folder and the subfolder must each
  // end in a slash.
  Text userFile(const char16_t* folder, TextView name) const {
    return state_->userDataDir + folder + Text(name) + texts::kListedExtension;
  }
  // What the main layout's name shows as in a fresh store.
  static Text mainLayout() {
    // Uses a store and a panel of its own, so that asking for the name does not switch the layout
    // the test is working with.
    PanelLayoutStore store;
    WindowPanel panel;
    store.showLayout(texts::kMainLayoutName, panel);
    return store.currentLayout();
  }
};

TEST(DocumentNameCheck, RefusesNamesThatLeaveTheFolderOrBreakLines) {
  struct Case {
    const char16_t* name;
    bool accepted;
  };
  // Refused are both kinds of slash, the parent folder, an empty name and control characters,
  // among them tab and U+0085. Spaces, umlauts and a leading dot are accepted.
  const Case cases[] = {
      {u"../x", false},     {u"a/b", false},    {u"..", false},         {u"", false},
      {u"a\nb", false},     {u"a\rb", false},   {u"a\\b", false},       {u"tab\there", false},
      {u"x\u0085y", false}, {u"My song", true}, {u"Über-Lied 2", true}, {u".hidden", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DocumentNameCheck::acceptable(c.name), c.accepted) << toUtf8(c.name);
    // The two functions must agree: pathInside gives an empty path for just those names that
    // acceptable refuses.
    EXPECT_EQ(DocumentNameCheck::pathInside(u"/data/documents/", c.name, u".vxa").empty(), !c.accepted)
        << toUtf8(c.name);
  }
  EXPECT_EQ(DocumentNameCheck::pathInside(u"/data/documents/", u"song", u".vxa"),
            u"/data/documents/song.vxa");
  // Without a folder even a good name gets no path; song.vxa alone would mean a file in the
  // working directory.
  EXPECT_TRUE(DocumentNameCheck::pathInside(u"", u"song", u".vxa").empty());
}

TEST_F(FileCommandsTest, EntrySaveWritesOnlyInsideItsListFolder) {
  struct Case {
    const char16_t* layout;
    const char16_t* name;
    const char16_t* folder;  // nullptr: refused
  };
  const Case cases[] = {
      {u"files", u"Song", texts::kDocumentsSubFolder},
      {u"templates", u"Lead", texts::kTemplatesSubFolder},
      {u"files", u"../x", nullptr},
      {u"templates", u"a/b", nullptr},
      {u"files", u"..", nullptr},
      {u"files", u"", nullptr},
      {u"files", u"two\nlines", nullptr},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so that a path changed by one case cannot hide or cause a failure in
    // the next.
    state_->documentPath.set(u"/before.vxa");
    // The layout shown decides the folder and the entry box gives the name: files with Song leads
    // to Song in the documents subfolder, templates with Lead to the templates subfolder.
    layouts_->showLayout(c.layout, *panel_);
    entryBox.shownText = c.name;
    run(words::kEntrySave);
    const auto messages = taken();
    if (c.folder == nullptr) {
      EXPECT_TRUE(messages.empty()) << toUtf8(c.name);
      EXPECT_EQ(state_->documentPath.get(), u"/before.vxa") << toUtf8(c.name);
      continue;
    }
    const Text path = userFile(c.folder, c.name);
    ASSERT_EQ(messages.size(), 1u) << toUtf8(c.name);
    EXPECT_EQ(messages[0].code, ScoreEngine::kSaveCode);
    EXPECT_EQ(messages[0].value, path);
    // The document takes the path once the engine has written the file.
    EXPECT_EQ(state_->documentPath.get(), u"/before.vxa");
  }
}

TEST_F(FileCommandsTest, EntrySaveOutsideAListSavesTheCurrentDocumentOrShowsTheFolderList) {
  layouts_->showLayout(u"main", *panel_);
  state_->documentPath.set(Text());
  run(words::kEntrySave);
  // The message is counted and cleared but not compared. Left in the record, it would make the
  // count after the second save 2 instead of 1.
  ASSERT_EQ(taken().size(), 1u);
  EXPECT_EQ(layouts_->currentLayoutKey(), texts::kFolderLayoutKey);

  layouts_->showLayout(u"main", *panel_);
  const Text current = state_->userDataDir + u"current.vxa";
  state_->documentPath.set(current);
  run(words::kEntrySave);
  const auto messages = taken();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, ScoreEngine::kSaveCode);
  EXPECT_EQ(messages[0].value, current);
}

TEST_F(FileCommandsTest, EntryOpenWaitsForUnsavedChangesThenAlwaysShowsTheMainLayout) {
  for (const char16_t* layout : {u"main", u"files", u"templates", u"online"}) {
    // Shown again in each round, because the round before ended on the main layout.
    layouts_->showLayout(layout, *panel_);
    engine_->setModified(true);
    run(words::kEntryOpen);
    EXPECT_EQ(layouts_->currentLayout(), layout) << "unsaved, " << toUtf8(layout);
    engine_->setModified(false);
    run(words::kEntryOpen);
    EXPECT_EQ(layouts_->currentLayout(), mainLayout()) << toUtf8(layout);
    // Nothing is selected, so no list opens anything.
    EXPECT_TRUE(taken().empty()) << toUtf8(layout);
  }
}

TEST_F(FileCommandsTest, EntryOpenOpensAFolderDocumentAsItselfAndATemplateAsANewDocument) {
  struct Case {
    const char16_t* layout;
    const char16_t* folder;
    const char16_t* marker;
  };
  const Case cases[] = {
      {u"files", texts::kDocumentsSubFolder, u""},
      {u"templates", texts::kTemplatesSubFolder, texts::kOpenAsNewMarker},
  };
  for (const Case& c : cases) {
    layouts_->showLayout(c.layout, *panel_);
    // Checks the second of two entries, so a command that opened the first one regardless would
    // fail.
    checkListedEntry(u"Song|Lead", 1);
    run(words::kEntryOpen);
    const auto messages = taken();
    ASSERT_EQ(messages.size(), 1u) << toUtf8(c.layout);
    EXPECT_EQ(messages[0].code, ScoreEngine::kOpenCode);
    EXPECT_EQ(messages[0].value, userFile(c.folder, u"Lead"));
    // Both lists open with the same code; the marker in this field is what tells a template from a
    // document of the user's own.
    EXPECT_EQ(messages[0].a, c.marker);
  }
}

TEST_F(FileCommandsTest, RecentOpenOpensTheStoredDocumentOfItsItem) {
  items_->readItems(u"@recent,Recent,,#top\nrecent1,,,recent\nrecent2,,,recent\nrecent3,,,recent\n");
  // Most recent first: the second item names the older document.
  for (const char16_t* path : {u"/scores/older.vxa", u"/scores/newer.vxa"})
    items_->storedTexts().moveToFront(path);
  struct Case {
    const char16_t* item;
    bool unsaved;
    const char16_t* opened;  // nullptr: nothing is opened
  };
  const Case cases[] = {
      {u"recent1", false, u"/scores/newer.vxa"},
      {u"recent2", false, u"/scores/older.vxa"},
      {u"recent3", false, nullptr},  // more items than stored documents
      {u"recent9", false, nullptr},  // no such item
      {u"recent1", true, nullptr},   // unsaved changes: the notice only
  };
  for (const Case& c : cases) {
    // Set in both directions, since the flag would otherwise carry over from one case to the next.
    engine_->setModified(c.unsaved);
    run(words::kRecentOpen, c.item);
    const auto messages = taken();
    if (c.opened == nullptr) {
      EXPECT_TRUE(messages.empty()) << toUtf8(c.item);
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << toUtf8(c.item);
    EXPECT_EQ(messages[0].code, ScoreEngine::kOpenCode);
    EXPECT_EQ(messages[0].value, c.opened);
  }
}

TEST_F(FileCommandsTest, TheShippedRecentMenuEntriesOpenTheirStoredDocuments) {
  // The shipped menu file names the entries by place; a release sends the action key, a key
  // binding the item prefix.
  std::ifstream shipped(std::filesystem::path(VEXNOR_SHIPPED_BASE_DIR) / "data" / "menu-items.def");
  std::stringstream menu;
  menu << shipped.rdbuf();
  items_->readItems(fromUtf8(menu.str()));
  // A menu file that cannot be read, or that no longer has this entry, fails here and not as an
  // unexplained missing message below.
  ASSERT_TRUE(items_->findItem(u"openStored1").has_value());
  for (const char16_t* path : {u"/scores/older.vxa", u"/scores/newer.vxa"})
    items_->storedTexts().moveToFront(path);
  struct Case {
    const char16_t* command;
    const char16_t* opened;
  };
  // The path moved to the front last is the first stored one, so openStored1 gives newer.vxa and
  // openStored2 older.vxa. Only two paths are stored, so openStored3 has nothing to open.
  const Case cases[] = {
      {u"act=openStored1", u"/scores/newer.vxa"},
      {u"item=openStored2", u"/scores/older.vxa"},
      {u"act=openStored3", nullptr},
  };
  for (const Case& c : cases) {
    // Dispatched as it stands, because run() would put the command key in front of it.
    controller_->dispatch(c.command, 0);
    runEngine();
    const auto messages = taken();
    if (c.opened == nullptr) {
      EXPECT_TRUE(messages.empty()) << toUtf8(c.command);
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << toUtf8(c.command);
    EXPECT_EQ(messages[0].value, c.opened);
  }
}

TEST_F(FileCommandsTest, PathOpenTakesMarkedPathsSoSeparatorsStayInTheName) {
  const std::filesystem::path folder = std::filesystem::path(toUtf8(state_->userDataDir)) / "odd";
  std::filesystem::create_directories(folder);
  const Text path = fromUtf8((folder / "a;b|c,d.vxa").string());
  std::ofstream(folder / "a;b|c,d.vxa") << "x";
  const Text marked = TextCodec::encodeIfSpecial(path, texts::kCharsetUtf8);
  // If the path came back unmarked, the rest of the test would only repeat the case of a plain
  // path.
  ASSERT_TRUE(marked.starts_with(texts::kCodecMarker));

  run(words::kPathOpen, marked);
  auto messages = taken();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value, path);

  // With unsaved changes the notice's answers carry the marked path: its buttons stay three,
  // and the discard answer opens the same file.
  engine_->setModified(true);
  run(words::kPathOpen, marked);
  EXPECT_TRUE(taken().empty());
  const Text buttons = overlay_->lastItemText();
  // The file name holds a | of its own, so a path put into the button text without encoding would
  // bring the count to 4.
  EXPECT_EQ(std::count(buttons.begin(), buttons.end(), u'|'), 3) << toUtf8(buttons);
  controller_->dispatch(Text(words::kCommandKey) + u"=" + texts::kOpenWord + marked, 0);
  EXPECT_TRUE(taken().empty());  // still unsaved
  engine_->setModified(false);
  // The posted value is the decoded path: the marker belongs to the command text and must not
  // reach the engine.
  controller_->dispatch(Text(words::kCommandKey) + u"=" + texts::kOpenWord + marked, 0);
  runEngine();
  messages = taken();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value, path);
}

// File > Open shows every file the program reads under one filter, and the chosen file's kind
// decides: a document opens, a foreign score is imported, anything else is refused.
TEST_F(FileCommandsTest, OpenOffersAllReadableFilesAndImportsForeignScores) {
  const std::filesystem::path folder = std::filesystem::path(toUtf8(state_->userDataDir)) / "picked";
  std::filesystem::create_directories(folder);
  struct Case {
    const char* file;
    int code;  // 0: nothing posted
    const char16_t* kind;
  };
  // The extension decides the code and, for an import, the kind. piano.MusicXML tries an extension
  // in mixed case, and notes.pdf a file that exists but is of no readable kind.
  const Case cases[] = {
      {"song.vxa", ScoreEngine::kOpenCode, u""},
      {"piano.xml", ScoreEngine::kImportCode, u"XML"},
      {"piano.MusicXML", ScoreEngine::kImportCode, u"XML"},
      {"riff.gpx", ScoreEngine::kImportCode, u"GPX"},
      {"tune.abc", ScoreEngine::kImportCode, u"TEXT"},
      {"notes.pdf", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(folder / c.file) << "x";
    dialogs.requests.clear();
    dialogs.answer = FileDialogChoice{fromUtf8(folder.string() + "/"), fromUtf8(c.file)};
    run(words::kDocumentOpen);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].filterName, u"All readable files");
    // Both spellings of xml are looked for, because file name patterns can be case-sensitive and
    // one would then miss files named with the other.
    for (const char16_t* pattern : {u"*.vxa", u"*.xml", u"*.XML", u"*.gpx", u"*.abc"}) {
      EXPECT_NE(std::ranges::find(dialogs.requests[0].patterns, Text(pattern)),
                dialogs.requests[0].patterns.end())
          << toUtf8(pattern);
    }
    const auto messages = taken();
    if (c.code == 0) {
      EXPECT_TRUE(messages.empty());
      continue;
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].code, c.code);
    const Text path = fromUtf8((folder / c.file).string());
    // The two messages carry the path in different places: an open has it in value, while an
    // import has the kind there and the path in a.
    EXPECT_EQ(c.code == ScoreEngine::kOpenCode ? messages[0].value : messages[0].a, path);
    if (c.code == ScoreEngine::kImportCode) {
      EXPECT_EQ(messages[0].value, c.kind);
    }
  }
  // Cancelled: nothing opens.
  dialogs.answer.reset();
  run(words::kDocumentOpen);
  EXPECT_TRUE(taken().empty());
}

TEST_F(FileCommandsTest, DocumentSaveAsksForAFileOnlyWhenTheDocumentHasNone) {
  // The chosen name has no extension; the command adds it, so chosen becomes chosen.vxa.
  dialogs.answer = FileDialogChoice{state_->userDataDir, u"chosen"};
  state_->documentPath.set(Text());
  run(words::kDocumentSave);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].mode, FileDialogMode::save);
  const Text chosen = state_->userDataDir + u"chosen.vxa";
  auto messages = taken();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value, chosen);
  // The document takes the path only once the engine wrote the file: a failed save keeps the
  // old path and title.
  EXPECT_EQ(state_->documentPath.get(), u"");

  state_->documentPath.set(chosen);  // as the engine's save that worked sets it
  run(words::kDocumentSave);
  // Still one request in all, so the second save went to the document's own path without asking.
  EXPECT_EQ(dialogs.requests.size(), 1u);
  messages = taken();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].value, chosen);

  // Save-as always asks; a cancelled dialog saves nothing, and says so to a command that waits
  // for the save.
  dialogs.answer.reset();
  run(words::kDocumentSaveAs);
  EXPECT_EQ(dialogs.requests.size(), 2u);
  messages = taken();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, ScoreEngine::kSaveCode);
  // Cancelling still posts one save message. Its empty path and the marker tell it from a real
  // save.
  EXPECT_EQ(messages[0].value, u"");
  EXPECT_EQ(messages[0].a, texts::kNoSaveMarker);
  EXPECT_EQ(state_->documentPath.get(), chosen);
}

TEST_F(FileCommandsEngineTest, ASaveAsThatFailsKeepsThePathTheNextSaveUses) {
  const Text own = state_->userDataDir + u"own.vxa";
  // A save that works comes first, so that state and engine both hold own.vxa as the path to keep.
  ASSERT_TRUE(engine_->saveDocument(own));
  // The dialog is answered, but the folder does not exist, so it is the writing that fails and not
  // the choice.
  dialogs.answer = FileDialogChoice{state_->userDataDir + u"missing-folder/", u"elsewhere"};
  command(words::kDocumentSaveAs);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_FALSE(TextFileUtil::fileExists(state_->userDataDir + u"missing-folder/elsewhere.vxa"));
  // The state and the engine each answer for the path, and a later save would go wrong if only one
  // of them had kept it.
  EXPECT_EQ(state_->documentPath.get(), own);
  EXPECT_EQ(engine_->documentPath(), own);
}

TEST_F(FileCommandsEngineTest, SavedDocumentLoadsBackWithTheSameText) {
  // Hides the fixture's method of the same name. This one only builds the text; the test
  // dispatches it and runs the engine itself.
  const auto command = [](const char16_t* word, TextView argument = {}) {
    Text text = Text(words::kCommandKey) + u"=" + word;
    if (!argument.empty()) text += u"-" + Text(argument);
    return text;
  };
  // Clears the modified flag after the change, because opening a path waits as long as there are
  // unsaved changes.
  const auto retitle = [this](TextView title) {
    engine_->applySettingsTextPlain(Text(texts::kSavedNameField) + u"=" + Text(title));
    engine_->setModified(false);
  };
  state_->documentPath.set(Text());
  retitle(u"Round trip");
  dialogs.answer = FileDialogChoice{state_->userDataDir, u"round"};
  controller_->dispatch(command(words::kDocumentSave), 0);
  runEngine();
  const Text path = state_->userDataDir + u"round.vxa";
  ASSERT_TRUE(TextFileUtil::fileExists(path));
  // A loaded document is in the form every later save keeps.
  controller_->dispatch(command(words::kPathOpen, path), 0);
  runEngine();
  const Text loaded = engine_->serialiseState();
  EXPECT_EQ(state_->documentPath.get(), path);

  // Saved again (to its own file, no dialog), changed, and loaded: the saved text comes back.
  controller_->dispatch(command(words::kDocumentSave), 0);
  runEngine();
  EXPECT_EQ(dialogs.requests.size(), 1u);
  // Makes the document differ from its file, so the last comparison can hold only if the load
  // really replaced the text.
  retitle(u"Changed");
  controller_->dispatch(command(words::kPathOpen, path), 0);
  runEngine();
  EXPECT_EQ(engine_->serialiseState(), loaded);
}

// A template opens as a new document: saving it asks for a file, and the template stays as it was.
TEST_F(FileCommandsEngineTest, ATemplateOpensAsANewDocumentThatNeverSavesOverIt) {
  const Text templatePath =
      state_->userDataDir + texts::kTemplatesSubFolder + u"Lead" + texts::kListedExtension;
  // The template as a loaded document has it.
  ASSERT_TRUE(engine_->saveDocument(templatePath));
  ASSERT_EQ(engine_->loadDocument(templatePath), DocumentLoader::kLoaded);
  const Text templateText = engine_->serialiseState();
  const Text templateFile = TextFileUtil::readTextFileAuto(templatePath);
  // Starts over from a new, unmodified document: the open command is not held back by unsaved
  // changes, and the template's text can only come from its file.
  engine_->newDocument();
  engine_->setModified(false);

  layouts_->showLayout(u"templates", *panel_);
  checkListedEntry(u"Lead", 0);
  command(words::kEntryOpen);
  EXPECT_EQ(engine_->serialiseState(), templateText);
  // With no path in either place, the next save has to ask for a file and cannot write over the
  // template.
  EXPECT_EQ(engine_->documentPath(), u"");
  EXPECT_EQ(state_->documentPath.get(), u"");
  EXPECT_FALSE(engine_->isModified());

  // The saved text now differs from the template's, so a template that was overwritten would show
  // in the last comparison.
  engine_->applySettingsTextPlain(Text(texts::kSavedNameField) + u"=Changed");
  dialogs.answer = FileDialogChoice{state_->userDataDir, u"mine"};
  command(words::kDocumentSave);
  ASSERT_EQ(dialogs.requests.size(), 1u);
  const Text mine = state_->userDataDir + u"mine.vxa";
  EXPECT_TRUE(TextFileUtil::fileExists(mine));
  EXPECT_EQ(state_->documentPath.get(), mine);
  EXPECT_EQ(TextFileUtil::readTextFileAuto(templatePath), templateFile);
}

// Set in the copy of this test that runs under a virtual display.
constexpr char kUnderDisplayVariable[] = "VEXNOR_CLIPBOARD_CHILD";

// Copy and paste through the desktop's real clipboard. The test runs itself again under a
// virtual display, where a worker thread gives the commands while the GTK main loop serves the
// clipboard, as in the program; the pasted bars are those that were copied.
TEST_F(FileCommandsEngineTest, CopyAndPasteGoThroughTheRealClipboard) {
  const std::string self = "FileCommandsEngineTest.CopyAndPasteGoThroughTheRealClipboard";
  // Without the variable this is the outer run: it starts the same binary under a virtual display,
  // limited to this one test, and judges it by its exit status. The inner run finds the variable
  // set and goes on below, so no third run is started.
  if (std::getenv(kUnderDisplayVariable) == nullptr) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
      VEXNOR_MISSING_PREREQUISITE("xvfb-run is not installed (Debian packages xvfb and xauth)");
    }
    // Resolved here, because inside the shell command /proc/self would mean another process.
    const std::string binary = std::filesystem::read_symlink("/proc/self/exe").string();
    // GTK's own allocations outlive the test; settings stay in memory without a session bus.
    const std::string command = std::string(kUnderDisplayVariable) +
                                "=1 ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" GSETTINGS_BACKEND=memory "
                                "timeout 200 xvfb-run -a -n 500 '" +
                                binary + "' --gtest_filter=" + self;
    const int status = std::system(command.c_str());
    // A shell ended by a signal has no exit status, so WEXITSTATUS is read only once this holds.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the messages of the run under the display above";
    return;
  }
  int argc = 0;
  char** argv = nullptr;
  ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
  // This thread runs the main loop below, so it is the one to bind; the binding is undone after
  // the loop has ended.
  GtkMainThread::bindToCurrentThread();
  GtkSystemClipboard desktop;
  // Replaces the fake clipboard that SetUp installed; the dialogs stay the fake ones.
  DesktopAccess::install(&dialogs, &desktop);

  // Three events named after their place in each of the first four bars of row 0.
  const auto cellText = [this](int bar) {
    // The names are copied into a string inside the read, so nothing refers into the document once
    // it returns.
    return engine_->read([&](const ScoreDocument& doc) {
      const ElementRecord& cell = *doc.root.getPart(bar)->getRecord(0);
      std::string out;
      for (int i = 0; i < cell.eventCount(); ++i)
        out += (i > 0 ? " " : "") + toUtf8(cell.getNode(i)->mainPart->nameText);
      return out;
    });
  };
  ASSERT_GE(engine_->read([](const ScoreDocument& doc) { return doc.root.getPartCount(); }), 4);
  for (int bar = 0; bar < 4; ++bar) {
    std::vector<Text> names;
    // The name is the bar, a point and the place, so the last event of bar 1 is 1.2 and can be
    // recognised wherever it is pasted.
    for (int i = 0; i < 3; ++i) names.push_back(numbers::formatInt(bar) + u"." + numbers::formatInt(i));
    appendQuarters(bar, 0, names);
  }
  layOut();
  for (int bar = 0; bar <= 1; ++bar) {
    for (int e = 0; e < 3; ++e) select(bar, 0, e);
  }
  const Text copied = engine_->selectionAsText();
  // An empty text would also equal an empty clipboard, and the comparison at the end would prove
  // nothing.
  ASSERT_FALSE(copied.empty());

  const auto command = [](const char16_t* word) { return Text(words::kCommandKey) + u"=" + word; };
  std::atomic<bool> loopRunning{false};
  // An idle source runs only when the main loop is turning, so the flag tells the worker that
  // clipboard requests will now be served.
  g_idle_add(
      [](gpointer flag) {
        static_cast<std::atomic<bool>*>(flag)->store(true);
        return G_SOURCE_REMOVE;
      },
      &loopRunning);
  // Makes gtk_main return after 120 seconds even if the worker never gets as far as asking it to
  // quit.
  const guint timeout = g_timeout_add_seconds(
      120,
      [](gpointer) {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  Text onClipboard;
  // The worker uses the test's locals by reference, so it is joined before onClipboard is read and
  // before any of them goes out of scope.
  std::thread worker([&] {
    while (!loopRunning.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    controller_->dispatch(command(words::kCopyScore), 0);
    runEngine();
    // Read while the main loop is still running, as the loop serves the clipboard; the check waits
    // until after the join.
    onClipboard = FileUtil::readClipboardText();
    clearSelection();
    // The last event of bar 2 is where the paste begins; the old selection is cleared first, so
    // that it is the only one selected.
    select(2, 0, 2);
    controller_->dispatch(command(words::kPasteScore), 0);
    runEngine();
    // The quit goes through an idle source, so that gtk_main_quit is called on the loop's own
    // thread and not on the worker.
    g_idle_add(
        [](gpointer) {
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        nullptr);
  });
  gtk_main();
  worker.join();
  g_source_remove(timeout);
  GtkMainThread::unbind();

  EXPECT_EQ(onClipboard, copied);
  // The paste continues after the selected event: the events of bar 0 follow 2.2 in bar 2, and
  // those of bar 1 replace 3.0 to 3.2 in bar 3.
  EXPECT_EQ(cellText(2), "2.0 2.1 2.2 0.0 0.1 0.2");
  EXPECT_EQ(cellText(3), "1.0 1.1 1.2");
}

TEST_F(FileCommandsEngineTest, ExportedFilesReadInOtherTools) {
  struct Case {
    const char16_t* kind;
    const char* tool;
    const char* extension;
  };
  const Case cases[] = {{u"pdf", "qpdf", ".pdf"}, {u"midi", "midicsv", ".mid"}};
  for (const Case& c : cases) {
    if (!test_support::findProgram(c.tool)) VEXNOR_MISSING_PREREQUISITE("an export checker is not installed");
    // The answer has no extension, and each kind adds its own: the same name gives exported.pdf
    // and exported.mid.
    dialogs.answer = FileDialogChoice{state_->userDataDir, u"exported"};
    controller_->dispatch(Text(words::kCommandKey) + u"=" + words::kExportAs + u"-" + c.kind, 0);
    runEngine();
    const std::string path = toUtf8(state_->userDataDir) + "exported" + c.extension;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // qpdf only examines the file, while midicsv has to convert it. Either way an exit code of 0
    // means that the tool could read it.
    const std::vector<std::string> check = c.tool == std::string("qpdf")
                                               ? std::vector<std::string>{"qpdf", "--check", path}
                                               : std::vector<std::string>{"midicsv", path};
    const test_support::ToolRun run = test_support::runTool(check);
    EXPECT_EQ(run.exitCode, 0) << c.tool << ": " << run.output;
  }
}

TEST_F(FileCommandsTest, ExportAndImportPostOnlyForAKnownKindAndAChosenFile) {
  struct Case {
    const char16_t* word;
    const char16_t* argument;
    bool answered;
    int code;  // 0: nothing posted
    const char16_t* kind;
    const char16_t* extension;
  };
  // A null extension marks a kind that is refused before a dialog is shown; pdf, for one, can be
  // exported but not imported. The kind is posted in capitals even if the argument was in small
  // letters.
  const Case cases[] = {
      {words::kExportAs, u"pdf", true, ScoreEngine::kExportCode, u"PDF", u"pdf"},
      {words::kExportAs, u"MIDI", true, ScoreEngine::kExportCode, u"MIDI", u"mid"},
      {words::kExportAs, u"png", true, ScoreEngine::kExportCode, u"PNG", u"png"},
      {words::kExportAs, u"pdf", false, 0, nullptr, u"pdf"},
      {words::kExportAs, u"doc", true, 0, nullptr, nullptr},
      {words::kImportFrom, u"xml", true, ScoreEngine::kImportCode, u"XML", u"xml"},
      {words::kImportFrom, u"gpx", false, 0, nullptr, u"gpx"},
      {words::kImportFrom, u"pdf", true, 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    dialogs.requests.clear();
    dialogs.answer.reset();
    if (c.answered) dialogs.answer = FileDialogChoice{u"/tmp/", u"piece"};
    run(c.word, c.argument);
    const auto messages = taken();
    const std::string label = toUtf8(c.word) + " " + toUtf8(c.argument);
    // The number of requests tells the two refusals apart: an unknown kind asks for no file, a
    // cancelled dialog was asked once, and both post nothing.
    ASSERT_EQ(dialogs.requests.size(), c.extension ? 1u : 0u) << label;
    if (c.extension) {
      EXPECT_EQ(dialogs.requests[0].patterns.front(), u"*." + Text(c.extension)) << label;
    }
    if (c.code == 0) {
      EXPECT_TRUE(messages.empty()) << label;
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << label;
    EXPECT_EQ(messages[0].code, c.code) << label;
    EXPECT_EQ(messages[0].value, c.kind) << label;
    EXPECT_EQ(messages[0].a, u"/tmp/piece." + Text(c.extension)) << label;
  }
}

TEST_F(FileCommandsTest, ReplacingCommandsWaitForUnsavedChanges) {
  // An answer is ready, so a command that posts nothing below was held back by the unsaved changes
  // and not by a cancelled dialog.
  dialogs.answer = FileDialogChoice{u"/tmp/", u"piece"};
  for (const char16_t* word : {words::kScratchOpen, words::kDocumentOpen}) {
    engine_->setModified(true);
    run(word);
    EXPECT_TRUE(taken().empty()) << toUtf8(word);
  }
  engine_->setModified(true);
  run(words::kImportFrom, u"xml");
  EXPECT_TRUE(taken().empty());
  // This covers the loop above as well: the open command must not have asked for a file either.
  EXPECT_TRUE(dialogs.requests.empty());

  engine_->setModified(false);
  run(words::kScratchOpen);
  const auto messages = taken();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, ScoreEngine::kOpenCode);
  // The path is made of the user data folder and a fixed name, not of the dialog's answer.
  EXPECT_EQ(messages[0].value, state_->userDataDir + texts::kScratchFileName);
}

TEST_F(FileCommandsTest, CheckedQuitWaitsForUnsavedChangesAndPlainQuitKeepsThemInAnAutosave) {
  engine_->setModified(true);
  run(words::kQuitChecked);
  EXPECT_FALSE(exited.load());

  const std::int64_t id = engine_->read([](const ScoreDocument& doc) { return doc.settings.documentId; });
  // Checked before the plain quit, so that the file found afterwards must come from that quit.
  EXPECT_FALSE(TextFileUtil::fileExists(DocumentFileNames::autosavePath(state_->userDataDir, id, 0)));
  run(words::kQuit);
  EXPECT_TRUE(exited.load());
  EXPECT_TRUE(TextFileUtil::fileExists(DocumentFileNames::autosavePath(state_->userDataDir, id, 0)));
}

TEST_F(FileCommandsTest, CopyPutsTheSelectionOnTheClipboardAndPasteSendsItBack) {
  // Put on the clipboard directly, so that the paste is checked without depending on the copy
  // command.
  clipboard.setText(u"bar text");
  run(words::kPasteScore);
  const auto messages = taken();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, ScoreEngine::kInsertFromTextCode);
  EXPECT_EQ(messages[0].a, u"bar text");

  run(words::kCopyScore);
  EXPECT_EQ(clipboard.text(), engine_->selectionAsText());
}

TEST_F(FileCommandsTest, DataFolderReachesTheOpenerAsOneArgument) {
  // A stand-in opener found first on PATH records its arguments.
  const std::filesystem::path bin = *toPath(state_->userDataDir + u"bin");
  std::filesystem::create_directories(bin);
  const std::filesystem::path record = bin / "args";
  {
    // The block around the stream closes it before the script is started: its text must be written
    // out by then, and Linux refuses to execute a file that is still open for writing.
    std::ofstream script(bin / toUtf8(texts::kFolderOpener));
    // Records the number of arguments and the first one. It writes to a temporary name and then
    // renames it, so the record the test waits for is complete as soon as it exists.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record.string() << ".tmp\" && mv \""
           << record.string() << ".tmp\" \"" << record.string() << "\"\n";
  }
  std::filesystem::permissions(bin / toUtf8(texts::kFolderOpener), std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  EnvironmentOverride path("PATH", bin.string() + ":" + (oldPath ? oldPath : "/usr/bin:/bin"));

  // Spaces, quotes, a semicolon and a command substitution: a shell given this name unquoted would
  // split it or run the touch.
  const std::filesystem::path odd = *toPath(state_->userDataDir + u"my data 'q' \"d\"; $(touch pwned)");
  EnvironmentOverride userData("VEXNOR_USER_DATA_DIR", odd.string());
  // Made after the variable is set, so that its user data folder is the odd one; the controller
  // below works on this state instead of the fixture's.
  CommonUtil oddState(nullptr);
  CommandController controller(CommandController::Links{window, oddState, *engine_, requestQueue, entryBox,
                                                        timerQueue, *overlay_, *layouts_, playback, *panel_,
                                                        *boxes_, *items_, immediate_, [] {}});
  controller.dispatch(Text(words::kCommandKey) + u"=" + words::kDataFolderOpen, 0);

  // The opener runs as a process of its own, so the record may appear after dispatch has returned.
  // If it does not come within ten seconds, the comparison below fails on an empty text.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  // The 1 is the number of arguments: a name split at its spaces would give a higher count and
  // only its first part on the second line.
  EXPECT_EQ(got.str(), "1\n" + toUtf8(oddState.userDataDir) + "\n");
  // A relative path, because touch would have left its file in the working directory.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

}  // namespace
}  // namespace vexnor
