/*
 * Checks the file name rules and the file dialogs and clipboard behind FileUtil, without a real
 * desktop. The rules are pure functions and are tested directly. For the rest, DesktopAccess holds
 * process-wide pointers to the two services: the fixture installs fakes, sets the answer a user
 * would give, calls FileUtil and then looks at the result and at the recorded request. The last
 * test runs with no services installed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/desktop_access.h"
#include "foundation/diagnostics.h"
#include "foundation/file_name_rules.h"
#include "foundation/file_util.h"
#include "foundation/foundation_texts.h"
#include "support/diagnostic_capture.h"
#include "support/fake_clipboard.h"
#include "support/fake_file_dialogs.h"

namespace vexnor {
namespace {

// The extension counts as present when a dot and the extension occur anywhere in the name, in any
// case. So "a.abc.bak" stays as it is, while "abc" has no dot and becomes "abc.abc". The name's
// own case is kept, since on a case-sensitive file system another spelling would be another file.
TEST(FileNameRules, ExtensionIsAddedOnlyWhenMissingAndCaseIsKept) {
  struct Case {
    Text name;
    Text extension;
    Text expected;
  } cases[] = {
      {u"Score.ABC", u"abc", u"Score.ABC"},  // the chosen file, as it is on disk
      {u"score.abc", u"abc", u"score.abc"},  //
      {u"piece", u"abc", u"piece.abc"},      //
      {u"Piece", u"abc", u"Piece.abc"},      //
      {u"a.abc.bak", u"abc", u"a.abc.bak"},  // holds ".abc" before its end
      {u"abc", u"abc", u"abc.abc"},          // no dot before the extension
      {u"x.ab", u"abc", u"x.ab.abc"},        //
      {u"Mixed.Abc", u"abc", u"Mixed.Abc"},  //
      {u"name", u"", u"name"},               // no extension asked for
      {u"\u00C9t\u00E9", u"abc", u"\u00C9t\u00E9.abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameRules::withExtension(c.name, c.extension), c.expected) << toUtf8(c.name);
  }
}

// The patterns are the extension as given, then in lower case, then in upper case, with repeats
// left out. "Mid" gives three, "abc" two and "123" one. An empty extension gives none, rather than
// a pattern "*.".
TEST(FileNameRules, FilterPatternsCoverBothCases) {
  struct Case {
    Text extension;
    std::vector<Text> expected;
  } cases[] = {
      {u"abc", {u"*.abc", u"*.ABC"}},
      {u"PDF", {u"*.PDF", u"*.pdf"}},
      {u"Mid", {u"*.Mid", u"*.mid", u"*.MID"}},
      {u"123", {u"*.123"}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameRules::filterPatterns(c.extension), c.expected) << toUtf8(c.extension);
  }
}

TEST(FileNameRules, DocumentNamesEndWithTheSuffix) {
  const Text suffix = texts::kDocumentSuffix;
  EXPECT_TRUE(FileNameRules::isDocumentName(u"piece" + suffix));
  // The suffix alone counts as a document name.
  EXPECT_TRUE(FileNameRules::isDocumentName(suffix));
  // The suffix must stand at the end, unlike in withExtension, where a match further inside is
  // enough.
  EXPECT_FALSE(FileNameRules::isDocumentName(u"piece" + suffix + u".bak"));
  EXPECT_FALSE(FileNameRules::isDocumentName(u"piece"));
}

// Installs fake desktop services for one test and removes them after it.
class FakeDesktop : public ::testing::Test {
 protected:
  void SetUp() override { DesktopAccess::install(&dialogs, &clipboard); }
  // The services are passed by address and belong to the fixture, so they are taken out before its
  // members are destroyed. Otherwise later tests would reach dangling pointers.
  void TearDown() override { DesktopAccess::install(nullptr, nullptr); }

  test_support::FakeFileDialogs dialogs;
  test_support::FakeClipboard clipboard;
};

TEST_F(FakeDesktop, OpenDialogKeepsTheChosenNameAndAddsAMissingExtension) {
  struct Case {
    Text chosenName;
    Text expected;
  } cases[] = {
      {u"Score.ABC", u"/home/u/Score.ABC"},
      {u"piece", u"/home/u/piece.abc"},
      {u"a.abc.bak", u"/home/u/a.abc.bak"},
  };
  for (const Case& c : cases) {
    dialogs.setAnswer(FileDialogChoice{u"/home/u/", c.chosenName});
    // The result is the folder, which already ends with a slash, followed by the name with its
    // extension.
    EXPECT_EQ(FileUtil::chooseOpenFile(nullptr, u"abc"), c.expected) << toUtf8(c.chosenName);
  }
  // Holds the request of the last case only; the requested extension was the same in each.
  const auto request = dialogs.lastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->mode, FileDialogMode::open);
  EXPECT_EQ(request->title, texts::kOpenDialogTitle);
  EXPECT_EQ(request->patterns, (std::vector<Text>{u"*.abc", u"*.ABC"}));
}

// The extension is added twice: to the suggested name before the dialog opens, and to the chosen
// name "Piece" after it closes.
TEST_F(FakeDesktop, SaveDialogOffersTheSuggestedNameAndKeepsTheChosenCase) {
  dialogs.setAnswer(FileDialogChoice{u"/tmp/out/", u"Piece"});
  EXPECT_EQ(FileUtil::chooseSaveFile(nullptr, u"Untitled", u"abc"), u"/tmp/out/Piece.abc");
  const auto request = dialogs.lastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->mode, FileDialogMode::save);
  EXPECT_EQ(request->title, texts::kSaveDialogTitle);
  EXPECT_EQ(request->initialName, u"Untitled.abc");
}

TEST_F(FakeDesktop, CancelledDialogsChooseNothing) {
  dialogs.setAnswer(std::nullopt);
  EXPECT_EQ(FileUtil::chooseOpenFile(nullptr, u"abc"), u"");
  EXPECT_EQ(FileUtil::chooseSaveFile(nullptr, u"Untitled", u"abc"), u"");
  // A folder without a file name counts as cancelled too. Otherwise the extension would be added
  // to nothing and give a path such as "/tmp/.abc".
  dialogs.setAnswer(FileDialogChoice{u"/tmp/", u""});
  EXPECT_EQ(FileUtil::chooseOpenFile(nullptr, u"abc"), u"");
}

TEST_F(FakeDesktop, ClipboardTextRoundTripsAndOtherContentReadsEmpty) {
  const Text text = u"C D E \u266F \U0001D11E";
  // The copy returns the text it was given. The character beyond the 16-bit range checks that a
  // surrogate pair survives.
  EXPECT_EQ(FileUtil::copyTextToClipboard(text), text);
  EXPECT_EQ(FileUtil::readClipboardText(), text);

  FileUtil::copyFileToClipboard(u"/tmp/view.emf");
  EXPECT_EQ(clipboard.file(), Text(u"/tmp/view.emf"));
  // Copying a file replaces the text that was on the clipboard before.
  EXPECT_EQ(FileUtil::readClipboardText(), u"");  // a file offers no text

  clipboard.setOtherContent();  // an image, say
  EXPECT_EQ(FileUtil::readClipboardText(), u"");
}

TEST(FileUtilWithoutDesktop, ChoosesNothingReadsEmptyAndReportsFailedCopies) {
  // Clears the services explicitly, so the test does not depend on which tests ran before it.
  DesktopAccess::install(nullptr, nullptr);
  test_support::DiagnosticCapture reports;
  EXPECT_EQ(FileUtil::chooseOpenFile(nullptr, u"abc"), u"");
  EXPECT_EQ(FileUtil::readClipboardText(), u"");
  // The text comes back even though nothing could be copied, so the return value does not show
  // success.
  EXPECT_EQ(FileUtil::copyTextToClipboard(u"kept"), u"kept");
  FileUtil::copyFileToClipboard(u"/tmp/x");
  // One report for each of the two failed copies. Choosing a file and reading the clipboard
  // without a desktop stay silent.
  EXPECT_EQ(reports.size(), 2u);
}

}  // namespace
}  // namespace vexnor
