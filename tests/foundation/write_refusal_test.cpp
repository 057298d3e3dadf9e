// Why a write is refused, in the system's words, for the messages after a failed save or export.
#include "foundation/write_refusal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_folder.h"

namespace vexnor {
namespace {

TEST(WriteRefusalTest, NamesWhatStopsAFileAtThePath) {
  const test_support::TestFolder folder("vexnor-write-refusal");
  std::filesystem::create_directory(folder / "a-folder");
  std::ofstream(folder / "a-file") << "x";
  struct Case {
    std::string path;
    Text reason;
  };
  const Case cases[] = {
      {folder.file("missing/score.vxa"), u"no such file or directory"},
      {folder.file("a-folder"), u"is a directory"},
      {folder.file("a-file/score.vxa"), u"not a directory"},
      {folder.file("score.vxa"), u""},
      {folder.file("a-file"), u""},
      {"", u"invalid argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WriteRefusal::reason(fromUtf8(c.path)), c.reason);
  }
}

}  // namespace
}  // namespace vexnor
