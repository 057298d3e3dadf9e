#include "formats/export/page_file_names.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexnor {
namespace {

TEST(PageFileNames, OnePageUsesThePathSeveralAFolderNamedAfterIt) {
  struct Case {
    Text path;
    int pages;
    bool valid;
    Text folder;  // empty: the path itself
    Text second;  // the file of page 1
  };
  const std::vector<Case> cases{
      {u"/a.b/my docs/s.png", 1, true, u"", u"/a.b/my docs/s.png"},
      {u"/a.b/my docs/s.png", 3, true, u"/a.b/my docs/s", u"/a.b/my docs/s/1.png"},
      {u"/a.b/my docs/s c.v1.png", 2, true, u"/a.b/my docs/s_c_v1", u"/a.b/my docs/s_c_v1/1.png"},
      {u"./x.png", 3, true, u"./x", u"./x/1.png"},
      {u"/a.b/noext", 3, true, u"/a.b/noext", u"/a.b/noext/1.png"},
      {u"plain", 2, true, u"plain", u"plain/1.png"},
      // Too short to be a file of its own: numbered even for one page.
      {u"x", 1, true, u"x", u"x/1.png"},
      // Nothing to name the folder after.
      {u"/a.b/.png", 3, false, u"/a.b/", u""},
      {u"", 1, false, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.path) + ", " + std::to_string(c.pages) + " pages");
    const PageFileNames names(c.path, u".png", c.pages);
    EXPECT_EQ(names.valid(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(toUtf8(names.folder()), toUtf8(c.folder));
    EXPECT_EQ(toUtf8(names.fileOf(1)), toUtf8(c.second));
  }
}

}  // namespace
}  // namespace vexnor
