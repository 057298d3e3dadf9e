#include "app/command_line_argument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_folder.h"

namespace vexnor {
namespace {

using Kind = ArgumentAction::Kind;

TEST(CommandLineArgumentTest, EachFormOpensDownloadsOrIsIgnored) {
  const test_support::TestFolder folder("vexnor-argument");
  const std::string root = folder.string();
  // Names a form decoder would change: '+' and a literal '%41'.
  for (const char* name : {"plain.vxa", "a+b %41.vxa", "file:odd.vxa"}) std::ofstream(folder / name) << "x";
  std::filesystem::create_directories(folder / "folder.vxa");

  const struct {
    std::string argument;
    Kind kind;
    std::string value;  // the path below the folder, or the link's rest
  } cases[] = {
      {"", Kind::kNone, ""},
      {root + "/plain.vxa", Kind::kOpen, "/plain.vxa"},
      {root + "/missing.vxa", Kind::kNone, ""},
      // Taken as given: no form decoding of '+' or '%'.
      {root + "/a+b %41.vxa", Kind::kOpen, "/a+b %41.vxa"},
      // The file prefix in the middle of a path is part of the name.
      {root + "/file:odd.vxa", Kind::kOpen, "/file:odd.vxa"},
      // A file URI is decoded as a URI: '+' stays, %25 is '%'.
      {"file://" + root + "/a+b%20%2541.vxa", Kind::kOpen, "/a+b %41.vxa"},
      {"FILE://localhost" + root + "/plain.vxa", Kind::kOpen, "/plain.vxa"},
      {"file://otherhost" + root + "/plain.vxa", Kind::kNone, ""},
      {"file://" + root + "/bad%zzescape.vxa", Kind::kNone, ""},
      {"file:", Kind::kNone, ""},
      // A folder is not a document.
      {root + "/folder.vxa", Kind::kNone, ""},
      {"file://" + root + "/folder.vxa", Kind::kNone, ""},
      // Links: the prefix in any case; the prefix alone asks for nothing.
      {"vexnor:", Kind::kNone, ""},
      {"VeXnOr:Song%20One", Kind::kDownload, "Song One"},
      {"vexnor:a+b&c=d", Kind::kDownload, "a+b&c=d"},
  };
  for (const auto& c : cases) {
    const ArgumentAction action = CommandLineArgument::read(c.argument);
    EXPECT_EQ(action.kind, c.kind) << c.argument;
    const std::string expected = c.kind == Kind::kOpen ? root + c.value : c.value;
    EXPECT_EQ(toUtf8(action.value), expected) << c.argument;
  }
}

TEST(CommandLineArgumentTest, OnlyAnExistingRegularFileIsTested) {
  std::vector<Text> asked;
  const auto recorder = [&asked](const Text& path) {
    asked.push_back(path);
    return true;
  };
  EXPECT_EQ(CommandLineArgument::read("vexnor:x", recorder).kind, Kind::kDownload);
  EXPECT_EQ(CommandLineArgument::read("/some/doc.vxa", recorder),
            (ArgumentAction{Kind::kOpen, u"/some/doc.vxa"}));
  EXPECT_EQ(asked, std::vector<Text>{u"/some/doc.vxa"});
}

}  // namespace
}  // namespace vexnor
