/*
 * Checks how definition files get from the shipped folder into the user's data folder, and whether
 * the repository's own files have the expected form. FileUtil::installUserFiles compares the
 * version lines of tagged files and replaces a user copy only by a newer one; untagged files are
 * overwritten on each run. The install tests build both folders afresh, place files, install once
 * or twice and compare contents and captured diagnostics. The last tests read the real shipped
 * files through readAppTextFile instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_state_fixture.h"
#include "foundation/diagnostics.h"
#include "foundation/file_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/path_text.h"
#include "foundation/text_helpers.h"
#include "support/diagnostic_capture.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

// The version is major * 10 + minor, so "2,3" gives 23 and "-1,5" gives -10 + 5 = -5. A bad major
// makes the whole version 0, while a bad minor only adds nothing: "2,b" gives 20. In "tag,2," the
// empty last field is dropped, which leaves two fields and therefore 0.
TEST(ReadFileVersion, ReadsMajorAndMinorFromTheFirstLine) {
  const Text tag = u"tag";
  struct Case {
    Text text;
    int expected;
  } cases[] = {
      {u"tag,2,3\nrest\n", 23},
      {u"my-tag-file,2,4,ignored\r\nx,y\r\n", 24},  // the tag anywhere in field 0
      {u"tag,2,3", 23},                             // no line break at all
      {u"tag,2\nx,1,1\n", 0},                       // two fields
      {u"tg,2,3\n", 0},                             // field 0 without the tag
      {u"t,1", 0},                                  // three characters
      {u"tag,x,3\n", 0},                            // major not a number
      {u"tag,2,b\n", 20},                           // minor not a number
      {u"tag,-1,5\n", -5},                          //
      {u"tag,2,\n", 0},                             // trailing empty field dropped
      {u"tag,,3\n", 0},                             // empty major
      {u"tag,2.5,1\n", 21},                         // whole part of a decimal
      {u"tag,.,1\n", 1},                            //
      {u"\n\n\n\n", 0},                             // no line
      {u"\ntag,2,3\n", 0},                          // only the first line counts
      {u"tag,99999999999,0\n", 2147483647},         // clamped, never wraps
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileUtil::readFileVersion(c.text, tag), c.expected) << toUtf8(c.text);
  }
}

TEST(CopyStream, CopiesEveryByteAcrossPieces) {
  std::string bytes;
  // Multiplying by 7 runs through all 256 byte values, zero and line breaks included, so a copy
  // that treats the data as text would be noticed.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7));
  // Empty input must count as success. Inserting an empty stream buffer with << sets failbit on
  // the output, so a plain stream insertion would report a failure here.
  for (const std::string& content : {std::string(), std::string("x"), bytes}) {
    std::istringstream in(content);
    std::ostringstream out;
    EXPECT_TRUE(FileUtil::copyStream(in, out));
    EXPECT_EQ(out.str(), content);
  }
}

TEST(CopyStream, ReportsAFailedOutput) {
  std::istringstream in("abc");
  std::ostringstream out;
  // The output is bad before the first byte, so the copy has to look at the stream's state and not
  // only at the end of the input.
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(FileUtil::copyStream(in, out));
}

// A base folder with its shipped folder and a user data folder, fresh per
// test, and the diagnostics reported meanwhile.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(shippedFolder());
    fs::create_directories(userFolder());
  }
  // Gives the owner full rights to the user folder again. The error_code form keeps a failure from
  // throwing out of the teardown.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(userFolder(), fs::perms::owner_all, ec);
  }

  fs::path baseFolder() const { return root_ / "base"; }
  // Both constants must be relative paths, because operator/ drops the left side when the right
  // side is absolute.
  fs::path shippedFolder() const {
    return baseFolder() / toUtf8(texts::kShippedSubPath) / toUtf8(texts::kShippedCopyPrefix);
  }
  fs::path userFolder() const { return root_ / "user"; }

  void ship(const char16_t* shippedName, const std::string& content) {
    write(shippedFolder() / toUtf8(shippedName), content);
  }
  void putUserCopy(const char16_t* userName, const std::string& content) {
    write(userFolder() / toUtf8(userName), content);
  }
  // Returns "<missing>" when the file can't be opened, so that an absent copy and an empty one can
  // be told apart. Binary mode keeps line ends as they were written.
  std::string userCopy(const char16_t* userName) const {
    std::ifstream in(userFolder() / toUtf8(userName), std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // The base folder is passed without a closing slash and the user folder with one.
  void install() { FileUtil::installUserFiles(fromPath(baseFolder()), fromPath(userFolder()) + u"/"); }

  // Collects diagnostics for the whole life of the fixture, so tests can also assert that nothing
  // was reported.
  test_support::DiagnosticCapture reports;

 private:
  static void write(const fs::path& path, const std::string& content) {
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before an install reads it.
    std::ofstream(path, std::ios::binary) << content;
  }

  test_support::TestFolder root_{"vexnor-install"};
};

// The four files cover a missing copy and user versions 23, 24 and 25 against a shipped 24. Only
// the missing and the older copy are replaced; an equal version keeps the user's edits.
TEST_F(InstallTest, VersionedFilesAreReplacedOnlyByANewerShippedCopy) {
  const std::string keys = toUtf8(texts::kKeyBindingsTag);
  const std::string panels = toUtf8(texts::kPanelDefinitionsTag);
  struct Case {
    const char16_t* userName;
    const char16_t* shippedName;
    std::string userContent;  // empty: no user copy
    std::string shippedContent;
    bool replaced;
  } cases[] = {
      // missing user copy
      {texts::kDefaultKeysUserName, texts::kDefaultKeysShippedName, "", keys + ",2,4\nnew\n", true},
      // older, equal and newer user copies
      {texts::kFunctionKeysUserName, texts::kFunctionKeysShippedName, keys + ",2,3\nold\n",
       keys + ",2,4\nnew\n", true},
      {texts::kSettingsBoxUserName, texts::kSettingsBoxShippedName, panels + ",2,4\nmine\n",
       panels + ",2,4\nnew\n", false},
      {texts::kSymbolNamesFileName, texts::kSymbolNamesFileName, panels + ",2,5\nmine\n",
       panels + ",2,4\nnew\n", false},
  };
  // All files are placed before a single install, so one run has to decide about each of them
  // separately.
  for (const Case& c : cases) {
    if (!c.userContent.empty()) putUserCopy(c.userName, c.userContent);
    ship(c.shippedName, c.shippedContent);
  }
  install();
  for (const Case& c : cases) {
    // A replaced copy must equal the shipped file in full, and a kept one must be untouched, not
    // merged.
    EXPECT_EQ(userCopy(c.userName), c.replaced ? c.shippedContent : c.userContent) << toUtf8(c.userName);
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(InstallTest, AUserCopyWithoutAReadableVersionLineCountsAsVersionZero) {
  const std::string keys = toUtf8(texts::kKeyBindingsTag);
  // This line has three fields and would read as 2 * 10 + 79 = 99 if the tag were not checked.
  // Without the tag it counts as 0, so the shipped 1,0, which is 10, replaces it.
  putUserCopy(texts::kDefaultKeysUserName, "documentOpen,2,79\n");  // edited, version line lost
  ship(texts::kDefaultKeysShippedName, keys + ",1,0\nnew\n");
  putUserCopy(texts::kFunctionKeysUserName, "no version\n");
  // Both sides count as version 0, and a copy needs a strictly newer shipped file.
  ship(texts::kFunctionKeysShippedName, "no version either\n");  // version 0 too: not newer
  // The tag of the other family does not count.
  putUserCopy(texts::kSettingsBoxUserName, keys + ",9,9\nmine\n");
  // The user's copy would be version 99 under the key bindings tag, but this file is looked up
  // under the panel tag and counts as 0. The shipped 0,1 is version 1, which is enough to replace
  // it.
  ship(texts::kSettingsBoxShippedName, toUtf8(texts::kPanelDefinitionsTag) + ",0,1\nnew\n");
  install();
  EXPECT_EQ(userCopy(texts::kDefaultKeysUserName), keys + ",1,0\nnew\n");
  EXPECT_EQ(userCopy(texts::kFunctionKeysUserName), "no version\n");
  EXPECT_EQ(userCopy(texts::kSettingsBoxUserName), toUtf8(texts::kPanelDefinitionsTag) + ",0,1\nnew\n");
}

// These files have no version, so a user's edits to them last only until the next install.
TEST_F(InstallTest, UntaggedFilesAreCopiedAtEveryStart) {
  putUserCopy(texts::kDataFolderGuideName, "edited by the user\n");
  ship(texts::kDataFolderGuideName, "guide\n");
  ship(texts::kNoticesFileName, "notices\n");
  install();
  EXPECT_EQ(userCopy(texts::kDataFolderGuideName), "guide\n");
  EXPECT_EQ(userCopy(texts::kNoticesFileName), "notices\n");
  // The second round shows that the copy is made again even though the user already has the file.
  putUserCopy(texts::kNoticesFileName, "edited again\n");
  install();
  EXPECT_EQ(userCopy(texts::kNoticesFileName), "notices\n");
}

// A missing shipped file is not an error: nothing is deleted, no empty copy is created and nothing
// is reported.
TEST_F(InstallTest, AMissingShippedCopyLeavesTheUserCopyAlone) {
  putUserCopy(texts::kSymbolNamesFileName, "mine\n");
  install();
  EXPECT_EQ(userCopy(texts::kSymbolNamesFileName), "mine\n");
  EXPECT_EQ(userCopy(texts::kDefaultKeysUserName), "<missing>");
  EXPECT_TRUE(reports.empty());
}

TEST_F(InstallTest, AFailedCopyIsReportedAndTheOtherFilesAreStillInstalled) {
  const std::string keys = toUtf8(texts::kKeyBindingsTag);
  // The first file must be shipped, or there would be no copy to fail.
  ship(texts::kDefaultKeysShippedName, keys + ",1,0\nnew\n");
  ship(texts::kFunctionKeysShippedName, keys + ",1,0\ncompact\n");
  ship(texts::kNoticesFileName, "notices\n");
  // A folder where the first user copy belongs cannot be replaced by a file.
  fs::create_directories(userFolder() / toUtf8(texts::kDefaultKeysUserName));
  install();
  // Only messages about installing are counted, since a failing copy may lead to other diagnostics
  // too. Exactly one is expected, and it must name the file.
  int installReports = 0;
  for (const std::string& report : reports.messages()) {
    if (report.find("could not install") == std::string::npos) continue;
    ++installReports;
    EXPECT_NE(report.find(toUtf8(texts::kDefaultKeysUserName)), std::string::npos) << report;
  }
  EXPECT_EQ(installReports, 1);
  // This file and the notices must arrive although the copy of the default keys failed.
  EXPECT_EQ(userCopy(texts::kFunctionKeysUserName), keys + ",1,0\ncompact\n");
  EXPECT_EQ(userCopy(texts::kNoticesFileName), "notices\n");
}

// An empty folder name stops the whole install with one report, so the two calls give two. The
// check covers the user folder of this fixture.
TEST_F(InstallTest, WithoutFoldersNothingIsWrittenAnywhere) {
  ship(texts::kNoticesFileName, "notices\n");
  FileUtil::installUserFiles(u"", fromPath(userFolder()));
  FileUtil::installUserFiles(fromPath(baseFolder()), u"");
  EXPECT_EQ(userCopy(texts::kNoticesFileName), "<missing>");
  EXPECT_EQ(reports.size(), 2u);
}

// The reader drops the UTF-8 byte order mark, turns \r\n into \n and ends the last line with \n
// even where the file doesn't.
TEST_F(InstallTest, ReadAppTextFileReadsShippedFilesOnly) {
  ship(texts::kNoticesFileName, "\xEF\xBB\xBFline one\r\nline two");
  const Text name = Text(texts::kShippedCopyPrefix) + texts::kNoticesFileName;
  EXPECT_EQ(FileUtil::readAppTextFile(name, fromPath(baseFolder())), u"line one\nline two\n");
  // A closing slash on the base folder makes no difference.
  EXPECT_EQ(FileUtil::readAppTextFile(name, fromPath(baseFolder()) + u"/"), u"line one\nline two\n");
  EXPECT_EQ(FileUtil::readAppTextFile(u"missing.txt", fromPath(baseFolder())), u"");
  // An empty base folder gives empty text, the same result as a missing file, so callers can't
  // tell the two apart.
  EXPECT_EQ(FileUtil::readAppTextFile(name, u""), u"");
}

// The start-up call: the application state names both folders.
class InstallFromStateTest : public test_support::AppStateTest {};

TEST_F(InstallFromStateTest, InstallsFromTheStatesBaseFolderIntoItsUserDataFolder) {
  // The parts are joined as plain text here, so the constants have to supply the slashes between
  // them. The state's baseDir already ends with one.
  const fs::path shipped =
      *toPath(state_->baseDir + texts::kShippedSubPath + texts::kShippedCopyPrefix + texts::kNoticesFileName);
  // Opening an output stream does not create folders, so this has to come before the write.
  fs::create_directories(shipped.parent_path());
  std::ofstream(shipped, std::ios::binary) << "notices\n";
  FileUtil::installUserFiles(*state_);
  EXPECT_EQ(readUserFile(texts::kNoticesFileName), "notices\n");
  EXPECT_EQ(FileUtil::readAppTextFile(Text(texts::kShippedCopyPrefix) + texts::kNoticesFileName, *state_),
            u"notices\n");
}

// The files this repository ships: every installed file is there, and the
// versioned ones carry a version line of their family.
TEST(ShippedDefinitionFiles, EveryInstalledFileShipsWithItsVersionLine) {
  // Points at the repository's real files, so this test fails when a shipped file is renamed or
  // loses its version line.
  const Text baseDir = fromUtf8(VEXNOR_SHIPPED_BASE_DIR);
  struct Case {
    const char16_t* shippedName;
    const char16_t* tag;
  } cases[] = {
      {texts::kDefaultKeysShippedName, texts::kKeyBindingsTag},
      {texts::kFunctionKeysShippedName, texts::kKeyBindingsTag},
      {texts::kSettingsBoxShippedName, texts::kPanelDefinitionsTag},
      {texts::kSymbolNamesFileName, texts::kPanelDefinitionsTag},
      {texts::kDataFolderGuideName, nullptr},
      {texts::kNoticesFileName, nullptr},
  };
  for (const Case& c : cases) {
    const Text text = FileUtil::readAppTextFile(Text(texts::kShippedCopyPrefix) + c.shippedName, baseDir);
    // A missing file reads as empty text, so the length check is what detects it.
    EXPECT_GT(text.size(), 10u) << toUtf8(c.shippedName);
    if (c.tag != nullptr) {
      // The version must be above 0, because a user copy without a version line counts as 0 and
      // would otherwise not be replaced.
      EXPECT_GT(FileUtil::readFileVersion(text, c.tag), 0) << toUtf8(c.shippedName);
    }
  }
}

// The files read in place from the shipped folder are there, in their line
// forms: style lines "n=label|v1|v2|v3|v4" numbered from 1, and definition
// lines of at least three fields.
TEST(ShippedDefinitionFiles, ReadInPlaceFilesHaveTheirLineForms) {
  const Text baseDir = fromUtf8(VEXNOR_SHIPPED_BASE_DIR);
  for (const char16_t* name :
       {texts::kPanelStyleFileName, texts::kBoxStyleFileName, texts::kItemStyleFileName}) {
    // The text ends with a newline, so the checks below rely on split giving no empty piece after
    // it.
    const std::vector<Text> lines = TextHelpers::split(FileUtil::readAppTextFile(name, baseDir), u'\n');
    ASSERT_FALSE(lines.empty()) << toUtf8(name);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::vector<Text> parts = TextHelpers::split(lines[i], u'=');
      // Each line must hold exactly one '='. The assertion also guards the access to parts[1]
      // below.
      ASSERT_EQ(parts.size(), 2u) << toUtf8(lines[i]);
      // Lines are numbered from 1 without gaps, so the line at index 0 must start with "1".
      EXPECT_EQ(parts[0], numbers::formatInt(static_cast<std::int64_t>(i + 1))) << toUtf8(lines[i]);
      // One label and four values make five pieces.
      EXPECT_EQ(TextHelpers::split(parts[1], texts::kStyleValueSeparator).size(), 5u) << toUtf8(lines[i]);
    }
  }
  // The names are composed of prefix, "main" and extension.
  const Text box = Text(texts::kBoxDefinitionPrefix) + u"main" + texts::kDefinitionExtension;
  const Text layout = Text(texts::kLayoutPrefix) + u"main" + texts::kDefinitionExtension;
  for (const Text& name : {box, layout}) {
    const std::vector<Text> lines = TextHelpers::split(FileUtil::readAppTextFile(name, baseDir), u'\n');
    ASSERT_FALSE(lines.empty()) << toUtf8(name);
    for (const Text& line : lines) {
      // More than three fields are allowed, fewer are not, and that includes blank lines.
      EXPECT_GE(TextHelpers::split(line, texts::kDefinitionFieldSeparator).size(), 3u) << toUtf8(line);
    }
  }
}

}  // namespace
}  // namespace vexnor
