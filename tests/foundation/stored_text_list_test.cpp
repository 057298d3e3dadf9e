/*
 * Checks a list of texts kept in a user file with the latest in front. The constructor loads the
 * file, moveToFront changes the list in memory and save writes it back, so a second list built on
 * the same files shows what was stored. An entry is one line holding its UTF-8 bytes in URL-safe
 * Base64. Only the first entries are saved, while the list in memory may be longer.
 */
#include "foundation/stored_text_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app_state_fixture.h"
#include "foundation/foundation_texts.h"
#include "foundation/text_codec.h"

namespace vexnor {
namespace {

using test_support::AppStateTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(AppStateTest, StoredListRoundTripsNonAsciiPathsInOrder) {
  {
    StoredTextList list(*state_);
    EXPECT_THAT(list.entries(), IsEmpty());
    list.moveToFront(u"/home/u/Lieder/Gr\u00FC\u00DFe.vxa");
    list.moveToFront(u"/home/u/\u697D\u8B5C.vxa");
    list.moveToFront(u"");  // written as an empty line, which carries no entry
    ASSERT_TRUE(list.save());
  }
  StoredTextList next(*restart());
  EXPECT_THAT(next.entries(),
              ElementsAre(u"/home/u/\u697D\u8B5C.vxa", u"/home/u/Lieder/Gr\u00FC\u00DFe.vxa"));
}

// Only lines longer than two characters count. YQ, the unpadded form of the single letter a, is
// therefore passed over, while three bytes give four characters, as abc gives YWJj. A long enough
// line that does not decode is not skipped but becomes an empty text.
TEST_F(AppStateTest, StoredListLoadsLinesLongerThanTwoCharacters) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<Text> entries;
  } cases[] = {
      {"one three-letter entry", "YWJj\r\n\n", {u"abc"}},
      {"LF lines keep their order", "YWJj\nZGVm\n", {u"abc", u"def"}},
      {"a single byte entry is too short", "YQ\r\nYWJj\r\n\n", {u"abc"}},
      {"one line of two characters", "YQ", {}},
      {"lines of two characters", "YQ\r\nYg\r\nYw\r\n", {}},
      {"a line that does not decode", "!!!!\r\nYWJj\r\n", {u"", u"abc"}},
      {"padding and the URL-safe alphabet",
       "Pz8-\r\nPz8_Pw==\r\n",
       {u"?"
        u"?>",
        u"?"
        u"?"
        u"?"
        u"?"}},
      {"missing file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file.empty()) {
      // An earlier case has left its file behind, so it must be removed and not just left
      // unwritten.
      std::filesystem::remove(userPath(texts::kStoredTextListFileName));
    } else {
      writeUserFile(texts::kStoredTextListFileName, c.file);
    }
    StoredTextList list(*state_);
    EXPECT_EQ(list.entries(), c.entries);
  }
}

TEST_F(AppStateTest, StoredListSavesTheFirstElevenEntries) {
  StoredTextList list(*state_);
  for (char16_t c = u'a'; c <= u'm'; ++c) list.moveToFront(Text(3, c));  // 13 entries, "mmm" first
  ASSERT_TRUE(list.save());
  StoredTextList next(*state_);
  ASSERT_EQ(next.entries().size(), StoredTextList::kSavedEntries);
  // The two oldest, aaa and bbb, are cut; the eleven from mmm down to ccc remain.
  EXPECT_EQ(next.entries().front(), u"mmm");
  EXPECT_EQ(next.entries().back(), u"ccc");
  // Twelve characters are two lines of four plus their line ends: mmm, then lll.
  EXPECT_EQ(readUserFile(texts::kStoredTextListFileName).substr(0, 12), "bW1t\r\nbGxs\r\n");
}

TEST_F(AppStateTest, MoveToFrontRemovesOnlyTheFirstEqualEntry) {
  struct Case {
    const char* what;
    std::vector<Text> before;
    Text moved;
    std::vector<Text> after;
  } cases[] = {
      {"from position 3",
       {u"aaa", u"bbb", u"ccc", u"ddd", u"eee"},
       u"ddd",
       {u"ddd", u"aaa", u"bbb", u"ccc", u"eee"}},
      {"a new text", {u"aaa", u"bbb"}, u"xxx", {u"xxx", u"aaa", u"bbb"}},
      {"already in front", {u"aaa", u"bbb"}, u"aaa", {u"aaa", u"bbb"}},
      {"held twice", {u"bbb", u"aaa", u"ccc", u"aaa"}, u"aaa", {u"aaa", u"bbb", u"ccc", u"aaa"}},
      {"into an empty list", {}, u"aaa", {u"aaa"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list is loaded from its file, so that it can hold a text twice.
    std::string file;
    for (const Text& entry : c.before)
      file += toUtf8(TextCodec::encodeUrlSafe(entry, texts::kCharsetUtf8)) + "\r\n";
    writeUserFile(texts::kStoredTextListFileName, file);
    StoredTextList list(*state_);
    // Stops at a wrong load, after which the result of the move would say nothing.
    ASSERT_EQ(list.entries(), c.before);
    list.moveToFront(c.moved);
    EXPECT_EQ(list.entries(), c.after);
  }
}

TEST_F(AppStateTest, StoredListServesSeveralThreads) {
  StoredTextList list(*state_);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&list, t] {
      for (int i = 0; i < 500; ++i) {
        // Each thread has its own 50 paths, thread 0 from 0 to 49, thread 1 from 1000 to 1049, and
        // moves each one ten times, so 4 * 50 = 200 remain.
        list.moveToFront(u"/doc-" + fromAscii(std::to_string(t * 1000 + i % 50)));
        if (i % 100 == 0) list.save();
        EXPECT_FALSE(list.entries().empty());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(list.entries().size(), 200u);  // 50 distinct paths per thread, each held once
  // The saves made inside the threads wrote the list as it stood at that moment; this one writes
  // the final list.
  ASSERT_TRUE(list.save());
  StoredTextList next(*state_);
  EXPECT_EQ(next.entries().size(), StoredTextList::kSavedEntries);
}

}  // namespace
}  // namespace vexnor
