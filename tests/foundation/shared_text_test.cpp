#include "foundation/shared_text.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace vexnor {
namespace {

TEST(SharedTextTest, CopiesShareTheTextAndAChangeTakesANewOne) {
  SharedText first(u"DejaVu Sans");
  const SharedText copy = first;
  EXPECT_EQ(&copy.text(), &first.text());

  first.assign(u"DejaVu Sans");
  EXPECT_EQ(&first.text(), &copy.text()) << "an equal text keeps the shared one";

  first = u"Serif";
  EXPECT_EQ(first, u"Serif");
  EXPECT_EQ(copy, u"DejaVu Sans") << "the other holder keeps its text";
}

TEST(SharedTextTest, EmptyMovedAndSelfAssignedTexts) {
  const SharedText none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.text(), Text());
  EXPECT_TRUE(SharedText(u"").empty()) << "the empty text holds nothing";

  SharedText from(u"abc");
  SharedText to = std::move(from);
  EXPECT_EQ(to, u"abc");
  EXPECT_TRUE(from.empty());  // NOLINT(bugprone-use-after-move): a moved-from text is empty

  const SharedText& same = to;
  to = same;
  EXPECT_EQ(to, u"abc");
  to = SharedText();
  EXPECT_TRUE(to.empty());
}

// Parts are copied and dropped on the engine thread and read on others: the last holder
// frees the text once, whichever thread it is on (the sanitizers see a fault).
TEST(SharedTextTest, HoldersOnManyThreadsFreeTheTextOnce) {
  constexpr int kThreads = 4;
  constexpr int kCopies = 1000;
  const SharedText original(u"shared font");
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([original] {
      std::vector<SharedText> copies(kCopies, original);
      for (const SharedText& copy : copies) EXPECT_EQ(copy.size(), 11u);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(original, u"shared font");
}

}  // namespace
}  // namespace vexnor
