#include "foundation/text_file_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/diagnostics.h"
#include "foundation/foundation_texts.h"
#include "foundation/path_text.h"
#include "support/diagnostic_capture.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

// A UTF-8 text of more than one read's worth, its wide characters (two, three and four bytes,
// and bytes that read as none) at every offset from where reads end, its lines ended three ways.
std::string longUtf8Bytes() {
  const std::string pieces[] = {"abc", "\xC3\xBC", "\xE6\x97\xA5", "\xF0\x9D\x84\x9E", "\r\n",
                                "\r",  "\n",       "\xE6\x97",     "\x9E\x9E",         "\xFF"};
  // Runs of four- and three-byte characters alone, so that reads end inside them too.
  std::string bytes;
  for (int i = 0; i < 40000; ++i) bytes += pieces[3] + pieces[2];
  for (std::size_t i = 0; bytes.size() < 600 * 1024; ++i)
    bytes += pieces[i % std::size(pieces)] + std::string(i % 7, 'x');
  return bytes;
}
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A fresh folder per test and a record of the diagnostics reported in it.
class TextFileTest : public ::testing::Test {
 protected:
  fs::path at(const std::string& name) const { return folder_ / name; }
  Text textAt(const std::string& name) const { return fromPath(at(name)); }

  void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().native());
    return names;
  }

  test_support::TestFolder folder_{"vexnor-text-files"};
  test_support::DiagnosticCapture reports_;

 private:
  diagnostics::Sink oldSink_;
};

// Files may grow to `limit` bytes while it lives; writes beyond fail with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    const rlimit limited{limit, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

// ---- Charset detection and reading -----------------------------------------

TEST_F(TextFileTest, ALongUtf8FileReadsAsItsBytesDecodedWhole) {
  const std::string bytes = longUtf8Bytes();
  writeBytes(at("long.txt"), bytes);
  const Text decoded = fromUtf8(bytes);
  Text whole;
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    if (decoded[i] != u'\r') {
      whole.push_back(decoded[i]);
      continue;
    }
    whole.push_back(u'\n');
    if (i + 1 < decoded.size() && decoded[i + 1] == u'\n') ++i;
  }
  if (whole.back() != u'\n') whole.push_back(u'\n');
  const Text read = TextFileUtil::readTextFile(textAt("long.txt"), texts::kCharsetUtf8);
  ASSERT_EQ(read.size(), whole.size());
  EXPECT_TRUE(read == whole);
  EXPECT_TRUE(fromUtf8(TextFileUtil::readUtf8TextFile(textAt("long.txt"))) == whole);
}

TEST_F(TextFileTest, ALongTextIsWrittenAsItsUtf8WithoutSplittingAPair) {
  // Pairs of surrogates at every place around where a written piece ends.
  Text text;
  for (std::size_t i = 0; text.size() < 200 * 1024; ++i)
    text += (i % 3 == 0 ? u"\U0001D11E" : (i % 3 == 1 ? u"a" : u"\u00fc\u00fc"));
  ASSERT_TRUE(TextFileUtil::writeTextFile(text, textAt("long.txt")));
  EXPECT_EQ(bytesOf(at("long.txt")), toUtf8(text) + "\n");
}

TEST_F(TextFileTest, ReadsEachCharsetAndLineEnding) {
  struct Case {
    const char* what;
    std::string bytes;
    Text charset;
    Text text;
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBFh\xC3\xA9", texts::kCharsetUtf8, u"h\u00e9\n"},
      {"EF BB without a third mark byte", "\xEF\xBB\x41", texts::kCharsetUtf8, u"\uFFFDA\n"},
      {"UTF-16BE mark", std::string("\xFE\xFF\x00\x41\x00\x0D\x00\x0A\x4E\x2D", 10), texts::kCharsetUtf16Be,
       u"A\n\u4e2d\n"},
      {"UTF-16LE mark", std::string("\xFF\xFE\x41\x00\x0A\x00", 6), texts::kCharsetUtf16Le, u"A\n"},
      {"no mark", "\xC3\xA9t\xC3\xA9", texts::kDefaultCharset, u"\u00e9t\u00e9\n"},
      {"single letter", "x", texts::kDefaultCharset, u"x\n"},
      {"single mark byte", "\xFE", texts::kDefaultCharset, u"\uFFFD\n"},
      {"empty file", "", texts::kDefaultCharset, u""},
      {"CR LF, CR and no final break", "a\r\nb\rc", texts::kDefaultCharset, u"a\nb\nc\n"},
      {"final LF adds no line", "a\n", texts::kDefaultCharset, u"a\n"},
      {"empty lines kept", "\r\n\na\r\r", texts::kDefaultCharset, u"\n\na\n\n"},
      {"invalid UTF-8",
       "a\xFF"
       "b\xC3",
       texts::kDefaultCharset, u"a\uFFFDb\uFFFD\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(at("f.txt"), c.bytes);
    EXPECT_EQ(TextFileUtil::detectCharset(textAt("f.txt")), c.charset);
    EXPECT_EQ(TextFileUtil::readTextFileAuto(textAt("f.txt")), c.text);
    // Held as its bytes, a UTF-8 file is what its reading decodes.
    if (c.charset == texts::kCharsetUtf8) {
      EXPECT_EQ(fromUtf8(TextFileUtil::readUtf8TextFile(textAt("f.txt"))), c.text);
    }
  }
  EXPECT_THAT(reports_.messages(), IsEmpty());
}

TEST_F(TextFileTest, ReadsInTheNamedCharset) {
  writeBytes(at("le.txt"), std::string("A\x00\r\x00", 4));
  EXPECT_EQ(TextFileUtil::readTextFile(textAt("le.txt"), texts::kCharsetUtf16Le), u"A\n");
  for (const char16_t* unusable : {u"", u"no-such-charset"}) {
    EXPECT_EQ(TextFileUtil::readTextFile(textAt("le.txt"), unusable), u"");
  }
  EXPECT_THAT(reports_.messages(), IsEmpty());
}

TEST_F(TextFileTest, MissingPathHasNoCharsetAndReadsEmpty) {
  for (const Text& path : {textAt("missing.txt"), textAt("f.txt") + u'\0'}) {
    EXPECT_FALSE(TextFileUtil::fileExists(path));
    EXPECT_EQ(TextFileUtil::detectCharset(path), u"");
    EXPECT_EQ(TextFileUtil::readTextFileAuto(path), u"");
  }
  EXPECT_THAT(reports_.messages(), IsEmpty());
}

TEST_F(TextFileTest, FolderExistsButCannotBeRead) {
  const Text path = fromPath(folder_);
  EXPECT_TRUE(TextFileUtil::fileExists(path));
  EXPECT_EQ(TextFileUtil::detectCharset(path), texts::kOutputCharset);
  EXPECT_EQ(reports_.size(), 1u);
  EXPECT_EQ(TextFileUtil::readTextFile(path, texts::kCharsetUtf8), u"");
  EXPECT_EQ(reports_.size(), 1u);  // reading a folder is not reported
}

// ---- Writing ----------------------------------------------------------------

TEST_F(TextFileTest, WrittenTextReadsBackUnchanged) {
  const Text text = u"first \u00e9\u4e2d\U0001D11E\nsecond";
  ASSERT_TRUE(TextFileUtil::writeTextFile(text, textAt("w.txt")));
  EXPECT_EQ(bytesOf(at("w.txt")), toUtf8(text) + "\n");  // no mark
  EXPECT_EQ(TextFileUtil::readTextFileAuto(textAt("w.txt")), text + u"\n");
}

TEST_F(TextFileTest, WriteReplacesTheWholeFileAndKeepsItsPermissions) {
  writeBytes(at("w.txt"), "a much longer earlier content");
  fs::permissions(at("w.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(TextFileUtil::writeTextFile(u"new", textAt("w.txt")));
  EXPECT_EQ(bytesOf(at("w.txt")), "new\n");
  EXPECT_EQ(fs::status(at("w.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_THAT(namesIn(folder_), ElementsAre("w.txt"));
}

TEST_F(TextFileTest, WriteThroughALinkReplacesTheLinkedFile) {
  writeBytes(at("real.txt"), "old");
  fs::create_symlink(at("real.txt"), at("link.txt"));
  ASSERT_TRUE(TextFileUtil::writeTextFile(u"new", textAt("link.txt")));
  EXPECT_TRUE(fs::is_symlink(at("link.txt")));
  EXPECT_EQ(bytesOf(at("real.txt")), "new\n");
}

TEST_F(TextFileTest, FailedWriteLeavesNothingBehind) {
  EXPECT_FALSE(TextFileUtil::writeTextFile(u"x", textAt("missing-folder/w.txt")));
  EXPECT_FALSE(fs::exists(at("missing-folder")));

  fs::create_directory(at("sub"));
  EXPECT_FALSE(TextFileUtil::writeTextFile(u"x", textAt("sub")));
  EXPECT_TRUE(fs::is_directory(at("sub")));
  EXPECT_THAT(namesIn(folder_), ElementsAre("sub"));
  EXPECT_THAT(reports_.messages(), IsEmpty());
}

TEST_F(TextFileTest, WriteFailingHalfwayKeepsTheOldContent) {
  writeBytes(at("w.txt"), "old content");
  {
    FileSizeLimit limit(16);
    EXPECT_FALSE(TextFileUtil::writeTextFile(Text(100, u'n'), textAt("w.txt")));
  }
  EXPECT_EQ(bytesOf(at("w.txt")), "old content");
  EXPECT_THAT(namesIn(folder_), ElementsAre("w.txt"));
}

// The id of a process that has ended.
pid_t endedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(TextFileTest, AWriteRemovesTheLeftoversOfEndedWritersOfItsTargetOnly) {
  const std::string marker = toUtf8(texts::kTemporaryFileMarker);
  const std::string ended = std::to_string(endedProcess());
  const std::string running = std::to_string(::getppid());
  struct Leftover {
    std::string name;
    bool stays;
  };
  const std::vector<Leftover> leftovers = {
      {".w.txt" + marker + ended + "-3", false},
      {".w.txt" + marker + running + "-4", true},
      {".other.txt" + marker + ended + "-1", true},
      {".w.txt" + marker + "x-1", true},
  };
  for (const Leftover& leftover : leftovers) writeBytes(at(leftover.name), "part of a document");
  ASSERT_TRUE(TextFileUtil::writeTextFile(u"whole", textAt("w.txt")));
  EXPECT_EQ(bytesOf(at("w.txt")), "whole\n");
  for (const Leftover& leftover : leftovers)
    EXPECT_EQ(fs::exists(at(leftover.name)), leftover.stays) << leftover.name;
}

// ---- Copying ----------------------------------------------------------------

TEST_F(TextFileTest, CopyReplacesTheTargetWithTheSourceBytes) {
  std::string bytes(200000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  writeBytes(at("source.bin"), bytes);
  writeBytes(at("target.bin"), "earlier target");
  ASSERT_TRUE(TextFileUtil::copyFile(textAt("source.bin"), textAt("target.bin")));
  EXPECT_EQ(bytesOf(at("target.bin")), bytes);
  EXPECT_EQ(bytesOf(at("source.bin")), bytes);
}

TEST_F(TextFileTest, FailedCopyLeavesNoPartialTarget) {
  writeBytes(at("source.txt"), std::string(100, 's'));
  fs::create_directory(at("sub"));
  EXPECT_FALSE(TextFileUtil::copyFile(textAt("missing.txt"), textAt("t1.txt")));
  EXPECT_FALSE(TextFileUtil::copyFile(textAt("sub"), textAt("t2.txt")));
  EXPECT_FALSE(TextFileUtil::copyFile(textAt("source.txt"), textAt("missing-folder/t3.txt")));

  writeBytes(at("t4.txt"), "old");
  {
    FileSizeLimit limit(16);
    EXPECT_FALSE(TextFileUtil::copyFile(textAt("source.txt"), textAt("t4.txt")));
  }
  EXPECT_EQ(bytesOf(at("t4.txt")), "old");
  EXPECT_THAT(namesIn(folder_), UnorderedElementsAre("source.txt", "sub", "t4.txt"));
}

// ---- Keeping a file before it is replaced -------------------------------------

// Whatever way the file is kept (a second name of it, or a copy where no
// name can be made), the target holds the old bytes once the source is
// replaced, and nothing else is left behind.
TEST_F(TextFileTest, KeptFileHoldsTheOldBytesAfterTheSourceIsReplaced) {
  // Another filesystem, where no second name can be made: the kept file is a copy.
  const fs::path elsewhere = fs::path("/dev/shm") / ("vexnor-keep-" + std::to_string(::getpid()));
  struct stat shm {};
  struct stat here {};
  const bool otherDevice = ::stat("/dev/shm", &shm) == 0 && ::stat(folder_.path().c_str(), &here) == 0 &&
                           shm.st_dev != here.st_dev && fs::create_directory(elsewhere);
  if (!otherDevice) std::printf("no second filesystem: the copy fallback is not tried\n");

  fs::create_directory(at("docs"));
  fs::create_directory(at("kept"));
  writeBytes(at("docs/real.txt"), "linked old");
  fs::create_symlink(at("docs/real.txt"), at("docs/link.txt"));
  const struct {
    std::string name;
    fs::path source;
    bool keptTwice;  // a second keep of the same file, once it is the target already
  } cases[] = {
      {"plain", at("docs/plain.txt"), false},
      {"kept twice", at("docs/twice.txt"), true},
      {"through a link", at("docs/link.txt"), false},
      {"on another filesystem", elsewhere / "far.txt", false},
  };
  for (const auto& c : cases) {
    if (c.source.parent_path() == elsewhere && !otherDevice) continue;
    if (!fs::is_symlink(c.source)) writeBytes(c.source, c.name + " old");
    const std::string old = bytesOf(c.source);
    const Text target = textAt("kept/" + c.name);
    ASSERT_TRUE(TextFileUtil::keepBeforeReplacing(fromPath(c.source), target)) << c.name;
    if (c.keptTwice) {
      ASSERT_TRUE(TextFileUtil::keepBeforeReplacing(fromPath(c.source), target)) << c.name;
    }
    ASSERT_TRUE(TextFileUtil::writeTextFile(u"new", fromPath(c.source))) << c.name;
    EXPECT_EQ(bytesOf(at("kept/" + c.name)), old) << c.name;
    EXPECT_EQ(bytesOf(c.source), "new\n") << c.name;
    EXPECT_FALSE(fs::is_symlink(at("kept/" + c.name))) << c.name;
  }
  EXPECT_TRUE(fs::is_symlink(at("docs/link.txt")));
  EXPECT_THAT(namesIn(at("docs")), UnorderedElementsAre("plain.txt", "twice.txt", "real.txt", "link.txt"));
  EXPECT_EQ(namesIn(at("kept")).size(), otherDevice ? 4u : 3u);
  if (otherDevice) fs::remove_all(elsewhere);
}

TEST_F(TextFileTest, FileThatCannotBeKeptLeavesTheTargetAlone) {
  writeBytes(at("source.txt"), "source");
  fs::create_directory(at("folder"));
  EXPECT_FALSE(TextFileUtil::keepBeforeReplacing(textAt("source.txt"), textAt("folder")));
  EXPECT_FALSE(TextFileUtil::keepBeforeReplacing(textAt("missing.txt"), textAt("t.txt")));
  EXPECT_FALSE(TextFileUtil::keepBeforeReplacing(textAt("source.txt"), textAt("missing-folder/t.txt")));
  EXPECT_TRUE(fs::is_directory(at("folder")));
  EXPECT_TRUE(fs::is_empty(at("folder")));
  EXPECT_THAT(namesIn(folder_), UnorderedElementsAre("source.txt", "folder"));
}

// ---- Reading the head of a file ------------------------------------------------

// Reading stops at the first block whose text is enough, and reads what
// readTextFile reads up to there, whatever falls on a block's edge.
TEST_F(TextFileTest, HeadIsReadUntilItIsEnough) {
  // A wide character and a CR LF across the edge of the first 4096 bytes.
  const std::string body = std::string(4095, 'a') + "\xC3\xA9" + std::string(10000, 'b') + "\r\nEND" +
                           std::string(40000, 'c') + "\n";
  writeBytes(at("long.txt"), body);
  const Text whole = TextFileUtil::readTextFile(textAt("long.txt"), texts::kCharsetUtf8);
  int asked = 0;
  const Text head =
      TextFileUtil::readTextFileHead(textAt("long.txt"), texts::kCharsetUtf8, [&](TextView text) {
        ++asked;
        return text.find(u"END") != TextView::npos;
      });
  EXPECT_GT(asked, 1);
  EXPECT_LT(head.size(), whole.size());
  const std::size_t end = whole.find(u"END") + 3;
  EXPECT_EQ(head.substr(0, end), whole.substr(0, end));
  EXPECT_EQ(
      TextFileUtil::readTextFileHead(textAt("long.txt"), texts::kCharsetUtf8, [](TextView) { return false; }),
      whole);
}

// ---- Moving a listed file aside ---------------------------------------------

class RelocateTest : public TextFileTest {
 protected:
  void SetUp() override {
    TextFileTest::SetUp();
    data_ = at("data");
    fs::create_directories(data_ / "documents");
    fs::create_directories(data_ / "backup");
    fs::create_directories(data_ / "templates");
  }
  bool relocate(const fs::path& path) { return TextFileUtil::relocateFile(fromPath(path), fromPath(data_)); }

  fs::path data_;
};

TEST_F(RelocateTest, MovesADocumentToTheBackupFolder) {
  writeBytes(data_ / "documents" / "a.vxa", "score");
  EXPECT_TRUE(relocate(data_ / "documents" / "a.vxa"));
  EXPECT_FALSE(fs::exists(data_ / "documents" / "a.vxa"));
  EXPECT_EQ(bytesOf(data_ / "backup" / "a.vxa"), "score");
  EXPECT_THAT(reports_.messages(), IsEmpty());
}

TEST_F(RelocateTest, DeletesWithoutCopyWhenThePathHoldsNoRelocationText) {
  writeBytes(data_ / "templates" / "t.vxa", "template");
  EXPECT_TRUE(relocate(data_ / "templates" / "t.vxa"));
  EXPECT_FALSE(fs::exists(data_ / "templates" / "t.vxa"));
  EXPECT_THAT(namesIn(data_ / "backup"), IsEmpty());
}

TEST_F(RelocateTest, KeepsTheFileWhenTheCopyFails) {
  writeBytes(data_ / "documents" / "a.vxa", "score");
  fs::remove(data_ / "backup");
  EXPECT_FALSE(relocate(data_ / "documents" / "a.vxa"));
  EXPECT_EQ(bytesOf(data_ / "documents" / "a.vxa"), "score");
  EXPECT_EQ(reports_.size(), 1u);

  EXPECT_FALSE(relocate(data_ / "templates" / "missing.vxa"));
}

TEST_F(RelocateTest, RelocatesOnlyBelowTheUserDataFolder) {
  // The folder itself lies under a folder named like the relocation text.
  const fs::path nested = at("documents") / "data";
  fs::create_directories(nested / "documents");
  fs::create_directories(nested / "backup");
  writeBytes(nested / "documents" / "a.vxa", "score");
  EXPECT_TRUE(TextFileUtil::relocateFile(fromPath(nested / "documents" / "a.vxa"), fromPath(nested)));
  EXPECT_EQ(bytesOf(nested / "backup" / "a.vxa"), "score");
  EXPECT_FALSE(fs::exists(at("backup")));
}

TEST_F(RelocateTest, RefusesPathsOutsideTheUserDataFolder) {
  writeBytes(at("outside.vxa"), "keep");
  fs::create_symlink(at("outside.vxa"), data_ / "documents" / "link.vxa");
  const Text outside = textAt("outside.vxa");
  struct Case {
    const char* what;
    Text path;
    Text folder;
  } cases[] = {
      {"no user data folder", outside, u""},
      {"a file elsewhere", outside, fromPath(data_)},
      {"climbing out with ..", fromPath(data_ / "documents" / ".." / ".." / "outside.vxa"), fromPath(data_)},
      {"a link to a file elsewhere", fromPath(data_ / "documents" / "link.vxa"), fromPath(data_)},
      {"the folder itself", fromPath(data_), fromPath(data_)},
      {"the folder with a trailing slash", fromPath(data_) + u"/", fromPath(data_)},
      {"a path holding NUL", fromPath(data_ / "documents") + u'\0' + u"x", fromPath(data_)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reports_.clear();
    EXPECT_FALSE(TextFileUtil::relocateFile(c.path, c.folder));
    EXPECT_EQ(reports_.size(), 1u);
  }
  EXPECT_EQ(bytesOf(at("outside.vxa")), "keep");
  EXPECT_TRUE(fs::is_directory(data_ / "documents"));
  EXPECT_THAT(namesIn(data_ / "backup"), IsEmpty());
}

// ---- Listing ----------------------------------------------------------------

struct ListedEntry {
  std::string name;
  std::string time;
  std::string path;
  bool operator==(const ListedEntry&) const = default;
};

void PrintTo(const ListedEntry& e, std::ostream* os) { *os << e.name << " | " << e.time << " | " << e.path; }

// Cuts a listing the way the entry list does: entries at the terminator,
// fields at the separator.
std::vector<ListedEntry> cutListing(const Text& listing) {
  std::vector<ListedEntry> entries;
  std::stringstream records(toUtf8(listing));
  for (std::string record; std::getline(records, record, '\n');) {
    std::vector<std::string> fields;
    std::stringstream cut(record);
    for (std::string field; std::getline(cut, field, '\t');) fields.push_back(field);
    EXPECT_EQ(fields.size(), 3u) << record;
    if (fields.size() == 3) entries.push_back({fields[0], fields[1], fields[2]});
  }
  return entries;
}

TEST_F(TextFileTest, ListsFilesHoldingTheExtension) {
  const std::string marker = toUtf8(texts::kTemporaryFileMarker);
  for (const std::string& name :
       std::vector<std::string>{"a.vxa", "b.vxa.vxa", ".vxa", "c.txt", "d.vxa" + marker + "1", "tab\tx.vxa",
                                "feed\nx.vxa", "\xFF.vxa", "e.vxa.bak", "f+g h.vxa"}) {
    writeBytes(at(name), "x");
  }
  fs::create_directory(at("folder.vxa"));

  const Text listing = TextFileUtil::listFolder(fromPath(folder_));
  std::set<std::pair<std::string, std::string>> namesAndPaths;
  for (const ListedEntry& entry : cutListing(listing)) namesAndPaths.emplace(entry.name, entry.path);
  EXPECT_THAT(namesAndPaths, UnorderedElementsAre(std::pair("a", at("a.vxa").native()),
                                                  std::pair("b", at("b.vxa.vxa").native()),
                                                  std::pair("e.bak", at("e.vxa.bak").native()),
                                                  std::pair("f%2Bg+h", at("f+g h.vxa").native())));
  EXPECT_EQ(listing.back(), u'\n');
}

TEST_F(TextFileTest, ListsTheModificationTimeInLocalTime) {
  // The test runs in a process of its own: the time zone is set for it alone.
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  writeBytes(at("a.vxa"), "x");
  const auto modified = std::chrono::sys_seconds(std::chrono::seconds(1614834360));  // 2021-03-04 05:06 UTC
  fs::last_write_time(at("a.vxa"), std::chrono::file_clock::from_sys(modified));
  EXPECT_THAT(cutListing(TextFileUtil::listFolder(fromPath(folder_))),
              ElementsAre(ListedEntry{"a", "2021-03-04+05%3A06", at("a.vxa").native()}));
}

TEST_F(TextFileTest, ListingOfAMissingOrEmptyFolderIsEmpty) {
  EXPECT_EQ(TextFileUtil::listFolder(textAt("missing")), u"");
  EXPECT_EQ(TextFileUtil::listFolder(fromPath(folder_)), u"");
}

// ---- Starting a command -----------------------------------------------------

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool waitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Children of this process that have ended but were not reaped.
int zombieChildren() {
  int zombies = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    long parent = 0;
    rest >> state >> parent;
    if (state == 'Z' && parent == ::getpid()) ++zombies;
  }
  return zombies;
}

TEST_F(TextFileTest, CommandGetsTheArgumentAsOneWordWithoutAShell) {
  const fs::path script = at("record.sh");
  const fs::path record = at("record.txt");
  writeBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.native() + ".part'\nmv '" +
                         record.native() + ".part' '" + record.native() + "'\n");
  fs::permissions(script, fs::perms::owner_all);

  const std::string argument = "a b \"c\" 'd'; touch " + at("injected").native() + " $(id)";
  ASSERT_TRUE(TextFileUtil::runSystemCommand(fromUtf8(argument), fromPath(script)));
  ASSERT_TRUE(waitFor([&] { return fs::exists(record); }));
  EXPECT_THAT(linesOf(bytesOf(record)), ElementsAre("1", argument));
  EXPECT_FALSE(fs::exists(at("injected")));
  EXPECT_TRUE(waitFor([] { return zombieChildren() == 0; }));
}

TEST_F(TextFileTest, CommandThatCannotStartIsReported) {
  EXPECT_TRUE(TextFileUtil::runSystemCommand(u"x", u"/bin/true"));
  EXPECT_THAT(reports_.messages(), IsEmpty());
  EXPECT_FALSE(TextFileUtil::runSystemCommand(u"x", textAt("no-such-program")));
  EXPECT_EQ(reports_.size(), 1u);
}

}  // namespace
}  // namespace vexnor
