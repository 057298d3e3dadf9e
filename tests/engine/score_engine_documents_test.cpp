// New, open, save, reload and autosave through the engine's messages: what
// each writes, what a failure keeps, and the backup and autosave files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/document_difference.h"
#include "engine/document_file_names.h"
#include "engine/document_fixture.h"
#include "engine/document_loader.h"
#include "engine/engine_texts.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "model/document_settings.h"
#include "model/item_record.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

class DocumentsTest : public test_support::DocumentTest {
 protected:
  // The document text as a file holds it.
  static std::string fileText(const Text& document) { return toUtf8(document) + "\n"; }
  void post(int code, TextView value, TextView a = {}) { engine_->postMessage(code, Text(value), Text(a)); }
  // Changes the document through its first text.
  void setFirstText(const Text& text) {
    engine_->change([&](ScoreDocument& doc) { doc.docTexts[0] = text; });
  }
  std::int64_t documentId() const {
    return engine_->read([](const ScoreDocument& doc) { return doc.settings.documentId; });
  }
};

TEST_F(DocumentsTest, ANewDocumentIsOneRowGroupAndOneBarWithoutUndoOrPath) {
  ASSERT_TRUE(engine_->saveDocument(pathOf("old.vxd")));
  const std::int64_t firstId = documentId();
  post(ScoreEngine::kNewDocumentCode, u"");
  turns(1);
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.rows.itemCount(), 4);
    EXPECT_EQ(doc.rows.getItem(0)->kind, ItemRecord::kHeadKind);
    EXPECT_EQ(doc.root.getPartCount(), 1);
    EXPECT_EQ(doc.root.getPart(0)->cellCount(), 4);
    EXPECT_EQ(doc.history.size(), 0);
    EXPECT_EQ(doc.paperWidthMm, 210);
    EXPECT_EQ(doc.paperHeightMm, 297);
  });
  // Untouched, it holds nothing to save: opening a file over it asks nothing.
  EXPECT_FALSE(engine_->isModified());
  // Saving it cannot write over the document it replaced.
  EXPECT_EQ(engine_->documentPath(), u"");
  EXPECT_FALSE(engine_->saveDocument(u""));
  // Two new documents never share their autosave files.
  EXPECT_NE(documentId(), firstId);
  EXPECT_NE(DocumentFileNames::autosavePath(state_->userDataDir, documentId(), 0),
            DocumentFileNames::autosavePath(state_->userDataDir, firstId, 0));
}

TEST_F(DocumentsTest, OpeningTakesThePathAndTheRecentListOnlyWhenLoaded) {
  const Text saved = pathOf("saved.vxd");
  setFirstText(u"Saved");
  ASSERT_TRUE(engine_->saveDocument(saved));
  const Text document = engine_->serialiseState();
  const Text missing = pathOf("missing.vxd");
  engine_->newDocument();
  recent_->moveToFront(u"/elsewhere.vxd");

  post(ScoreEngine::kOpenCode, missing);
  turns(1);
  EXPECT_EQ(overlay_.texts(), (std::vector<Text>{texts::kOpeningStatus, texts::kOpenMissingStatus}));
  EXPECT_EQ(engine_->documentPath(), u"");
  EXPECT_EQ(recentPaths().front(), u"/elsewhere.vxd");
  EXPECT_FALSE(engine_->isModified());
  EXPECT_FALSE(state_->loadingDocument);

  overlay_.clear();
  engine_->setAutosaveTicks(100);
  post(ScoreEngine::kOpenCode, saved);
  turns(3);  // the re-layout the first open posted, the open and its re-layout
  EXPECT_EQ(overlay_.texts(), std::vector<Text>{texts::kOpeningStatus});
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), document);
  EXPECT_EQ(engine_->documentPath(), saved);
  EXPECT_EQ(state_->documentPath.get(), saved);
  EXPECT_EQ(recentPaths().front(), saved);
  EXPECT_FALSE(engine_->isModified());
  EXPECT_EQ(engine_->autosaveTicks(), 2);  // reset by the open, then two turns' ticks
  EXPECT_FALSE(state_->loadingDocument);
  const std::vector<int> events = window_.events();
  EXPECT_EQ(std::count(events.begin(), events.end(), ScoreEngine::kOpenNotification), 2);
}

TEST_F(DocumentsTest, SavingTwiceLeavesTheFirstSaveAsTheBackup) {
  const Text path = pathOf("twice.vxd");
  const Text backup = DocumentFileNames::backupPath(state_->userDataDir, path);
  setFirstText(u"first");
  post(ScoreEngine::kSaveCode, path);
  turns(1);
  const std::string first = readBytes(path);
  EXPECT_FALSE(fs::exists(toUtf8(backup)));  // a new file has nothing to keep
  EXPECT_EQ(first, fileText(engine_->serialiseState()));
  EXPECT_FALSE(engine_->isModified());
  EXPECT_EQ(engine_->documentPath(), path);
  EXPECT_EQ(recentPaths().front(), path);

  setFirstText(u"second");
  engine_->markChanged();
  post(ScoreEngine::kSaveCode, u"");  // the document's own path
  turns(1);
  EXPECT_EQ(readBytes(backup), first);
  EXPECT_EQ(readBytes(path), fileText(engine_->serialiseState()));
  EXPECT_TRUE(overlay_.texts().empty());
  const std::vector<int> events = window_.events();
  EXPECT_EQ(std::count(events.begin(), events.end(), ScoreEngine::kSaveNotification), 2);
}

// A document opened through a symbolic link is replaced where the link points;
// each backup holds the save before, and the link stays a link.
TEST_F(DocumentsTest, SavesThroughALinkKeepTheLinkedFilesLastContent) {
  const Text real = pathOf("real.vxd");
  const Text link = pathOf("link.vxd");
  const Text backup = DocumentFileNames::backupPath(state_->userDataDir, link);
  ASSERT_TRUE(engine_->saveDocument(real));
  fs::create_symlink(toUtf8(real), toUtf8(link));
  std::string previous = readBytes(real);
  for (const char16_t* title : {u"second", u"third"}) {
    setFirstText(title);
    engine_->markChanged();
    ASSERT_TRUE(engine_->saveDocument(link));
    EXPECT_EQ(readBytes(backup), previous);
    EXPECT_EQ(readBytes(real), fileText(engine_->serialiseState()));
    previous = readBytes(real);
  }
  EXPECT_TRUE(fs::is_symlink(toUtf8(link)));
  EXPECT_FALSE(fs::is_symlink(toUtf8(backup)));
  EXPECT_TRUE(overlay_.texts().empty());
}

TEST_F(DocumentsTest, ASaveWithoutItsBackupCopyGoesOnAndSaysSo) {
  const Text path = pathOf("no-backup.vxd");
  ASSERT_TRUE(engine_->saveDocument(path));
  // A folder where the backup copy would go: the copy cannot be made.
  fs::create_directories(toUtf8(DocumentFileNames::backupPath(state_->userDataDir, path)));
  setFirstText(u"second");
  engine_->markChanged();
  EXPECT_TRUE(engine_->saveDocument(u""));
  EXPECT_EQ(overlay_.texts(), std::vector<Text>{texts::kBackupFailedStatus});
  EXPECT_EQ(readBytes(path), fileText(engine_->serialiseState()));
  EXPECT_FALSE(engine_->isModified());
}

TEST_F(DocumentsTest, AFailedSaveKeepsTheFileTheFlagThePathAndTheList) {
  const Text saved = pathOf("kept.vxd");
  ASSERT_TRUE(engine_->saveDocument(saved));
  const std::string kept = readBytes(saved);
  fs::create_directory(toUtf8(pathOf("a-folder.vxd")));
  const Text newer = pathOf("newer.vxd");
  const std::string newerBytes =
      "<document version=\"9.5\" paperWidth=\"210\" paperHeight=\"297\">\n</document>\n";
  writeBytes(newer, newerBytes);
  struct Case {
    const char* name;
    Text path;
    const char16_t* status;
  };
  const std::vector<Case> cases = {
      {"a missing folder", pathOf("missing/doc.vxd"),
       u"The document was not saved to doc.vxd: no such file or directory. Your changes are kept."},
      {"a target that is a folder", pathOf("a-folder.vxd"),
       u"The document was not saved to a-folder.vxd: is a directory. Your changes are kept."},
      {"a file a newer version wrote", newer, texts::kSaveNewerStatus},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    overlay_.clear();
    setFirstText(u"changed");
    engine_->markChanged();
    EXPECT_FALSE(engine_->saveDocument(c.path));
    EXPECT_EQ(overlay_.texts(), std::vector<Text>{c.status});
    EXPECT_TRUE(engine_->isModified());
    EXPECT_EQ(engine_->documentPath(), saved);
    EXPECT_EQ(recentPaths(), std::vector<Text>{saved});
    EXPECT_EQ(readBytes(saved), kept);
  }
  EXPECT_TRUE(fs::is_directory(toUtf8(pathOf("a-folder.vxd"))));
  EXPECT_EQ(readBytes(newer), newerBytes);
  EXPECT_FALSE(fs::exists(toUtf8(DocumentFileNames::backupPath(state_->userDataDir, newer))));
}

// The notice's "Save first" answer posts the command to follow, then the save: the command runs
// once the save left no unsaved changes, and otherwise never (not at some later save), the user
// told why after the save's own failure.
TEST_F(DocumentsTest, ACommandWaitingForASaveFollowsOnlyThatSaveAndSaysWhyNot) {
  const Text notFollowed = u"Vexnor did not quit: the document was not saved.";
  struct Case {
    const char* name;
    Text path;
    Text a;  // the save message's a field
    std::vector<Text> commands;
    std::vector<Text> shown;
  };
  const std::vector<Case> cases = {
      {"a save that worked", pathOf("saved.vxd"), u"", {u"cmd=quitChecked"}, {}},
      {"a save that failed",
       pathOf("missing/saved.vxd"),
       u"",
       {},
       {u"The document was not saved to saved.vxd: no such file or directory. Your changes are kept. " +
        notFollowed}},
      {"no file chosen", u"", texts::kNoSaveMarker, {}, {notFollowed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_->markChanged();
    overlay_.clear();
    commands_.clear();
    post(ScoreEngine::kDeferredCommandCode, u"quitChecked", notFollowed);
    post(ScoreEngine::kSaveCode, c.path, c.a);
    turns(4);
    EXPECT_EQ(commands_.commands(), c.commands);
    EXPECT_EQ(overlay_.texts(), c.shown);
    // A later save that works runs nothing: the command waited for the one before.
    commands_.clear();
    post(ScoreEngine::kSaveCode, pathOf("later.vxd"));
    turns(2);
    EXPECT_TRUE(commands_.commands().empty());
  }
  // Without unsaved changes the command runs at once.
  commands_.clear();
  post(ScoreEngine::kDeferredCommandCode, u"quitChecked", notFollowed);
  turns(1);
  EXPECT_EQ(commands_.commands(), std::vector<Text>{u"cmd=quitChecked"});
}

TEST_F(DocumentsTest, SaveMessagesPostedBackToBackEachWriteTheirOwnFile) {
  const Text first = pathOf("first.vxd");
  const Text second = pathOf("second.vxd");
  const Text received = pathOf("received.vxd");
  const std::string expected = fileText(engine_->serialiseState());
  const Text title = engine_->read([&](const ScoreDocument& doc) { return doc.docTexts[0]; });
  setFirstText(u"received");
  const Text receivedText = engine_->serialiseState();
  setFirstText(title);
  post(ScoreEngine::kSaveCode, first);
  post(ScoreEngine::kSaveCode, second);
  post(ScoreEngine::kReloadCode, received, receivedText);
  turns(3);
  EXPECT_EQ(readBytes(first), expected);
  EXPECT_EQ(readBytes(second), expected);
  EXPECT_EQ(readBytes(received), fileText(receivedText));
  EXPECT_EQ(engine_->documentPath(), received);
  engine_->read([&](const ScoreDocument& doc) { EXPECT_EQ(doc.docTexts[0], u"received"); });
  EXPECT_FALSE(engine_->isModified());
  const std::vector<int> events = window_.events();
  EXPECT_EQ(std::count(events.begin(), events.end(), ScoreEngine::kReloadNotification), 1);
  // The reload does not enter the recent list.
  EXPECT_EQ(recentPaths(), (std::vector<Text>{second, first}));
}

TEST_F(DocumentsTest, AReloadThatCannotWriteLoadsNothing) {
  ASSERT_TRUE(engine_->saveDocument(pathOf("open.vxd")));
  setFirstText(u"unsaved");
  engine_->markChanged();
  const Text before = engine_->serialiseState();
  post(ScoreEngine::kReloadCode, pathOf("missing/received.vxd"), u"<document version=\"1.6\">");
  turns(1);
  EXPECT_EQ(overlay_.texts(), std::vector<Text>{texts::kReloadWriteFailedStatus});
  EXPECT_SAME_DOCUMENT(engine_->serialiseState(), before);
  EXPECT_TRUE(engine_->isModified());
  EXPECT_EQ(engine_->documentPath(), pathOf("open.vxd"));
}

TEST_F(DocumentsTest, SixAutosavesRotateOldestFirstAndEachSlotLoads) {
  const std::int64_t id = documentId();
  engine_->markChanged();
  const auto slotPath = [&](int slot) {
    return DocumentFileNames::autosavePath(state_->userDataDir, id, slot);
  };
  std::vector<Text> written;
  for (int save = 0; save < 6; ++save) {
    setFirstText(u"autosave " + numbers::formatInt(save));
    ASSERT_TRUE(engine_->writeAutosave());
    written.push_back(engine_->serialiseState());
  }
  // The sixth went over the first, the oldest.
  EXPECT_EQ(readBytes(slotPath(0)), fileText(written[5]));
  for (int slot = 1; slot < texts::kAutosaveSlots; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(readBytes(slotPath(slot)), fileText(written[static_cast<std::size_t>(slot)]));
  }
  EXPECT_FALSE(fs::exists(toUtf8(slotPath(texts::kAutosaveSlots))));
  EXPECT_TRUE(engine_->isModified());  // an autosave is no save

  // The oldest by file time, not by number, is written next.
  const auto now = fs::file_time_type::clock::now();
  for (int slot = 0; slot < texts::kAutosaveSlots; ++slot) {
    fs::last_write_time(toUtf8(slotPath(slot)), now - std::chrono::hours(slot == 3 ? 2 : 1));
  }
  setFirstText(u"into the oldest");
  ASSERT_TRUE(engine_->writeAutosave());
  EXPECT_EQ(readBytes(slotPath(3)), fileText(engine_->serialiseState()));

  for (int slot = 0; slot < texts::kAutosaveSlots; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(engine_->loadDocument(slotPath(slot)), DocumentLoader::kLoaded);
  }
}

// The autosave files in the backup folder.
std::vector<std::string> autosaveNames(const CommonUtil& state) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(toUtf8(state.userDataDir + texts::kBackupSubFolder))) {
    const std::string name = entry.path().filename().string();
    if (name.find(toUtf8(texts::kAutosaveSeparator)) != std::string::npos) names.push_back(name);
  }
  return names;
}

TEST_F(DocumentsTest, ADocumentClosedCleanlyLeavesNoAutosaveAndUnsavedChangesKeepTheirs) {
  struct Case {
    const char* name;
    std::function<void()> close;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"replaced by a new document",
       [this] {
         post(ScoreEngine::kNewDocumentCode, u"");
         turns(4);  // the message and the re-layout it asks for
       },
       false},
      {"replaced by opening another document",
       [this] {
         DocumentSettings otherSettings(*state_);
         ScoreEngine other(*state_, otherSettings, *registry_, {}, clock_);
         other.newDocument();
         const Text path = pathOf("other.vxd");
         ASSERT_TRUE(other.saveDocument(path));
         post(ScoreEngine::kOpenCode, path);
         turns(4);  // the message and the re-layout it asks for
       },
       false},
      {"saved", [this] { ASSERT_TRUE(engine_->saveDocument(pathOf("saved.vxd"))); }, false},
      {"quit once saved",
       [this] {
         ASSERT_TRUE(engine_->saveDocument(pathOf("saved.vxd")));
         engine_->markChanged();
         engine_->writeAutosave();
         ASSERT_TRUE(engine_->saveDocument(pathOf("saved.vxd")));
         EXPECT_TRUE(engine_->stop(std::chrono::seconds(5)));
       },
       false},
      {"quit with unsaved changes",
       [this] {
         engine_->markChanged();  // a new document is unmodified until an edit
         EXPECT_TRUE(engine_->stop(std::chrono::seconds(5)));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Four new documents, each autosaved and then closed.
    for (int document = 0; document < 4; ++document) {
      post(ScoreEngine::kNewDocumentCode, u"");
      turns(4);  // the message and the re-layout it asks for
      ASSERT_TRUE(engine_->writeAutosave());
      ASSERT_TRUE(engine_->writeAutosave());
      ASSERT_EQ(autosaveNames(*state_).size(), 2u);
      const std::int64_t id = documentId();
      c.close();
      const bool left = fs::exists(toUtf8(DocumentFileNames::autosavePath(state_->userDataDir, id, 0)));
      EXPECT_EQ(left, c.kept);
      if (c.kept) break;
      EXPECT_EQ(autosaveNames(*state_), std::vector<std::string>{});
    }
  }
}

TEST_F(DocumentsTest, AnOpenedAutosaveIsNeverWrittenOverNorRemoved) {
  for (int slot = 0; slot < texts::kAutosaveSlots; ++slot) ASSERT_TRUE(engine_->writeAutosave());
  const Text opened = DocumentFileNames::autosavePath(state_->userDataDir, documentId(), 2);
  ASSERT_EQ(engine_->loadDocument(opened), DocumentLoader::kLoaded);
  const std::string openedBytes = readBytes(opened);
  // The oldest slot would be the opened one often enough over ten autosaves.
  for (int save = 0; save < 10; ++save) {
    setFirstText(u"recovered " + numbers::formatInt(save));
    ASSERT_TRUE(engine_->writeAutosave());
    EXPECT_EQ(readBytes(opened), openedBytes) << save;
  }
  // Saved to a file of its own, the document's other slots go; the opened one stays.
  ASSERT_TRUE(engine_->saveDocument(pathOf("recovered.vxd")));
  EXPECT_EQ(readBytes(opened), openedBytes);
  EXPECT_EQ(autosaveNames(*state_).size(), 1u);
  // Saved back over the opened file, it is the user's document: no autosave touches it.
  ASSERT_TRUE(engine_->saveDocument(opened));
  const std::string savedBytes = readBytes(opened);
  ASSERT_TRUE(engine_->writeAutosave());
  EXPECT_EQ(readBytes(opened), savedBytes);
}

TEST_F(DocumentsTest, AutosavesOlderThanAWeekGoButNoOtherFile) {
  const Text folder = state_->userDataDir + texts::kBackupSubFolder;
  const Text recentOld = folder + u"77" + texts::kAutosaveSeparator + u"1" + texts::kListedExtension;
  struct File {
    Text path;
    std::chrono::hours age;
    bool stays;
  };
  const std::vector<File> files = {
      {folder + u"55" + texts::kAutosaveSeparator + u"0" + texts::kListedExtension,
       std::chrono::hours(24 * 8), false},
      {folder + u"66" + texts::kAutosaveSeparator + u"3" + texts::kListedExtension,
       std::chrono::hours(24 * 6), true},
      // A backup copy and a file of the user's with a slot's name, both old.
      {folder + DocumentFileNames::flattenPath(u"/home/u/55-autosave-0.vxa"), std::chrono::hours(24 * 30),
       true},
      {recentOld, std::chrono::hours(24 * 30), true},
  };
  const auto now = fs::file_time_type::clock::now();
  for (const File& file : files) {
    writeBytes(file.path, "text");
    fs::last_write_time(toUtf8(file.path), now - file.age);
  }
  recent_->moveToFront(recentOld);
  ASSERT_TRUE(engine_->writeAutosave());
  for (const File& file : files) EXPECT_EQ(fs::exists(toUtf8(file.path)), file.stays) << toUtf8(file.path);
}

TEST_F(DocumentsTest, AnAutosaveThatCannotBeWrittenSaysSo) {
  fs::remove_all(toUtf8(state_->userDataDir + texts::kBackupSubFolder));
  EXPECT_FALSE(engine_->writeAutosave());
  EXPECT_EQ(overlay_.texts(), std::vector<Text>{texts::kAutosaveFailedStatus});
}

TEST_F(DocumentsTest, TheTickWritesTheAutosave) {
  engine_->setAutosaveLimit(3);
  turns(3);
  EXPECT_TRUE(fs::exists(toUtf8(DocumentFileNames::autosavePath(state_->userDataDir, documentId(), 0))));
}

TEST(DocumentFileNamesTest, BackupNamesKeepPathsApart) {
  const std::vector<std::pair<Text, Text>> pairs = {
      {u"/a/b.vxd", u"/ab.vxd"},
      {u"/a/b.vxd", u"/a%2Fb.vxd"},
      {u"/a%/b.vxd", u"/a/%b.vxd"},
      {u"/x/" + Text(300, u'n') + u"1.vxd", u"/x/" + Text(300, u'n') + u"2.vxd"},
      {u"/x/" + Text(200, u'\u00e9') + u".vxd", u"/y/" + Text(200, u'\u00e9') + u".vxd"},
  };
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(toUtf8(a));
    const Text nameA = DocumentFileNames::flattenPath(a);
    const Text nameB = DocumentFileNames::flattenPath(b);
    EXPECT_NE(nameA, nameB);
    for (const Text& name : {nameA, nameB}) {
      EXPECT_EQ(name.find(u'/'), Text::npos);
      EXPECT_LE(toUtf8(name).size(), texts::kLongestFileName);
      EXPECT_EQ(fromUtf8(toUtf8(name)), name);  // never cut inside a character
    }
  }
  // A long name keeps the end of the path, where the file's own name is.
  EXPECT_TRUE(DocumentFileNames::flattenPath(u"/x/" + Text(300, u'n') + u"1.vxd").ends_with(u"n1.vxd"));
}

}  // namespace
}  // namespace vexnor
