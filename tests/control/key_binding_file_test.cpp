/*
 * Checks the text form of key bindings in both directions and then the same through files on disk.
 * Parsing turns each line of action, modifiers and key number into a binding and drops malformed
 * lines; formatting writes the bindings back with CR LF and the version line in front. Reading
 * takes the character set from the mark at the start of the file. The last test covers which names
 * may stand for a set at all.
 */
#include "control/input/key_binding_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace vexnor {
namespace {

using Bindings = std::vector<KeyBinding>;

struct ParseCase {
  const char* what;
  Text text;
  Bindings bindings;
};

// A bad line costs only itself, which is why most of the malformed samples are followed by a good
// "quit,0,81" that must survive. Signs count only with digits after them: "-2" is read as a
// number, "-" drops the line. Digits of other scripts are read by their value, so the Arabic-Indic
// line gives 2 and 79.
TEST(KeyBindingFile, ParsesOneBindingPerWellFormedLine) {
  const ParseCase cases[] = {
      {"LF lines", u"open,2,79\nsave,0,113\n", {{u"open", 2, 79}, {u"save", 0, 113}}},
      {"CR LF lines", u"open,2,79\r\nsave,0,113\r\n", {{u"open", 2, 79}, {u"save", 0, 113}}},
      {"the version line reads as a binding",
       u"vexnor-keys,1,0\nopen,2,79\n",
       {{u"vexnor-keys", 1, 0}, {u"open", 2, 79}}},
      {"a text of three characters holds nothing", u"a,1", {}},
      {"fields after the third are ignored", u"open,2,79,extra,9\n", {{u"open", 2, 79}}},
      {"an empty action is kept", u",0,65\n", {{u"", 0, 65}}},
      {"a key of -1 -1 is kept", u"open,-1,-1\n", {{u"open", -1, -1}}},
      {"a sign alone is skipped", u"open,-,79\nsave,0,-\nquit,0,81\n", {{u"quit", 0, 81}}},
      {"sign and digits keep their sign", u"open,-2,79\n", {{u"open", -2, 79}}},
      {"letters in a number", u"open,2,7x\nquit,0,81\n", {{u"quit", 0, 81}}},
      {"an empty key field drops the field", u"open,2,\nquit,0,81\n", {{u"quit", 0, 81}}},
      {"two fields only", u"open,2\nquit,0,81\n", {{u"quit", 0, 81}}},
      {"too large for an int", u"open,2,99999999999\nquit,0,81\n", {{u"quit", 0, 81}}},
      {"short lines", u"ab\n\nquit,0,81\n", {{u"quit", 0, 81}}},
      {"other scripts' digits", u"open,\u0662,\u0667\u0669\n", {{u"open", 2, 79}}},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(KeyBindingFile::parse(c.text), c.bindings) << c.what;
}

TEST(KeyBindingFile, TheVersionLineIsWrittenFirst) {
  // The version line stands in the middle here, so formatting has to move it. Its own 1,0 wins
  // over the 2,0 offered as the second argument, and the other bindings keep their order.
  const Bindings moved = {{u"open", 2, 79}, {u"vexnor-keys", 1, 0}, {u"save", 0, 113}};
  EXPECT_EQ(KeyBindingFile::format(moved, u"vexnor-keys,2,0"),
            u"vexnor-keys,1,0\r\nopen,2,79\r\nsave,0,113\r\n");
  // Without one of its own, the set gets the shipped set's line; a set of the user's own none.
  const Bindings lost = {{u"open", 2, 79}};
  EXPECT_EQ(KeyBindingFile::format(lost, u"vexnor-keys,2,0"), u"vexnor-keys,2,0\r\nopen,2,79\r\n");
  EXPECT_EQ(KeyBindingFile::format(lost, u""), u"open,2,79\r\n");
  // No bindings and no version line give an empty text, not a lone line break.
  EXPECT_EQ(KeyBindingFile::format({}, u""), u"");
}

struct FileCase {
  const char* what;
  // The UTF-16 samples contain zero bytes, which would end a plain literal, so they are built with
  // explicit lengths. The little-endian one has 40 characters with CR LF, which makes 80 bytes,
  // and the big-endian one has 37 with LF, which makes 74.
  std::string bytes;
};

TEST(KeyBindingFile, ReadsTheCharsetItsMarkNamesAndRoundTrips) {
  test_support::TestFolder folder("vexnor-key-file");
  // The accented letter shows whether the bytes were decoded in the right character set, and the
  // pair of -1 stands for an action without a key.
  const Bindings expected = {{u"vexnor-keys", 1, 0}, {u"\u00E9dit", 2, 69}, {u"save", -1, -1}};
  const FileCase cases[] = {
      {"UTF-8 without mark",
       "vexnor-keys,1,0\n\xC3\xA9"
       "dit,2,69\nsave,-1,-1\n"},
      {"UTF-8 with mark and CR LF",
       "\xEF\xBB\xBFvexnor-keys,1,0\r\n\xC3\xA9"
       "dit,2,69\r\nsave,-1,-1\r\n"},
      {"UTF-16 LE with CR LF", std::string("\xFF\xFE", 2) + std::string("v\0e\0x\0n\0o\0r\0-\0k\0e\0y\0s\0,\0"
                                                                        "1\0,\0"
                                                                        "0\0\r\0\n\0\xE9\0"
                                                                        "d\0i\0t\0,\0"
                                                                        "2\0,\0"
                                                                        "6\0"
                                                                        "9\0\r\0\n\0s\0a\0v\0e\0,\0-\0"
                                                                        "1\0,\0-\0"
                                                                        "1\0\r\0\n\0",
                                                                        80)},
      {"UTF-16 BE", std::string("\xFE\xFF", 2) + std::string("\0v\0e\0x\0n\0o\0r\0-\0k\0e\0y\0s\0,\0"
                                                             "1\0,\0"
                                                             "0\0\n\0\xE9\0"
                                                             "d\0i\0t\0,\0"
                                                             "2\0,\0"
                                                             "6\0"
                                                             "9\0\n\0s\0a\0v\0e\0,\0-\0"
                                                             "1\0,\0-\0"
                                                             "1\0\n",
                                                             74)},
  };
  for (const FileCase& c : cases) {
    const std::filesystem::path path = folder.path() / "set.keys";
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // it is read. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(KeyBindingFile::read(fromUtf8(path.string())), expected) << c.what;
  }
  const Text path = fromUtf8((folder.path() / "written.keys").string());
  // The set already has its version line, so no substitute is passed.
  ASSERT_TRUE(KeyBindingFile::write(path, expected, u""));
  EXPECT_EQ(KeyBindingFile::read(path), expected);
  // A missing file reads as an empty set, with nothing in the result to tell it from an empty
  // file.
  EXPECT_TRUE(KeyBindingFile::read(fromUtf8((folder.path() / "missing.keys").string())).empty());
  // The folder "no" does not exist. Writing does not create it and reports the failure by its
  // result.
  EXPECT_FALSE(
      KeyBindingFile::write(fromUtf8((folder.path() / "no" / "folder.keys").string()), expected, u""));
}

// A plain name can't lead out of its folder, so both kinds of slash are refused, and so are the
// empty name and the two dot names. Dots are refused only when they are the whole name: "..keys"
// passes.
TEST(KeyBindingFile, OnlyPlainNamesNameASet) {
  const struct {
    Text name;
    bool plain;
  } cases[] = {
      {u"default.keys", true}, {u"my keys.keys", true}, {u"", false},         {u"..", false},
      {u".", false},           {u"../x.keys", false},   {u"a/b.keys", false}, {u"/etc/passwd", false},
      {u"a\\b", false},        {u"..keys", true},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyBindingFile::isPlainName(c.name), c.plain) << toUtf8(c.name);
}

}  // namespace
}  // namespace vexnor
