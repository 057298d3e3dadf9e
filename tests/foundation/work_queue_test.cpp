#include "foundation/work_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/numbers.h"

namespace vexnor {
namespace {

struct Polled {
  int code;
  Text value;
  Text a;
  bool operator==(const Polled&) const = default;
};

std::vector<Polled> drain(WorkQueue& queue) {
  std::vector<Polled> out;
  WorkQueue::Holder holder;
  while (int code = queue.poll(holder)) out.push_back({code, holder[0], holder[1]});
  return out;
}

std::vector<int> codesOf(const std::vector<Polled>& polled) {
  std::vector<int> codes;
  for (const Polled& p : polled) codes.push_back(p.code);
  return codes;
}

TEST(WorkQueue, PollingAnEmptyQueueLeavesTheHolderAlone) {
  WorkQueue queue;
  WorkQueue::Holder holder{u"kept value", u"kept a"};
  EXPECT_EQ(queue.poll(holder), 0);
  EXPECT_EQ(holder[0], u"kept value");
  EXPECT_EQ(holder[1], u"kept a");
}

TEST(WorkQueue, PollHandsOutValueInSlotZeroAndAInSlotOne) {
  WorkQueue queue;
  queue.post(66, u"V", u"A");
  WorkQueue::Holder holder;
  EXPECT_EQ(queue.poll(holder), 66);
  EXPECT_EQ(holder[0], u"V");
  EXPECT_EQ(holder[1], u"A");
  EXPECT_EQ(queue.poll(holder), 0);
}

TEST(WorkQueue, ACodeAloneArrivesWithEmptyTexts) {
  WorkQueue queue;
  queue.post(9);
  WorkQueue::Holder holder{u"old", u"old"};
  EXPECT_EQ(queue.poll(holder), 9);
  EXPECT_EQ(holder[0], u"");
  EXPECT_EQ(holder[1], u"");
  EXPECT_EQ(WorkMessage(4).a, u"");
  EXPECT_EQ(WorkMessage(4).value, u"");
}

TEST(WorkQueue, DeliversInPostingOrderWithoutMerging) {
  WorkQueue queue;
  queue.post(2, u"first");
  queue.post(3);
  queue.post(2, u"second");
  EXPECT_EQ(drain(queue), (std::vector<Polled>{{2, u"first", u""}, {3, u"", u""}, {2, u"second", u""}}));
}

TEST(WorkQueue, RemoveCodeDropsEveryMessageOfThatCodeOnly) {
  WorkQueue queue;
  for (int code : {50, 1, 50, 2, 3, 50}) queue.post(code, numbers::formatInt(code));
  queue.removeCode(7);  // not queued: nothing changes
  queue.removeCode(50);
  EXPECT_EQ(codesOf(drain(queue)), (std::vector<int>{1, 2, 3}));
}

TEST(WorkQueue, PollOrRequeueRotatesWhatTheTestKeepsAndHandsOutTheRest) {
  WorkQueue queue;
  queue.post(50, u"p1", u"d1");
  queue.post(7, u"seven");
  queue.post(50, u"p2", u"d2");
  const auto keepFifties = [](int code, TextView value, TextView a) {
    EXPECT_FALSE(value.empty());
    return code == 50 && a != u"d2";
  };
  WorkQueue::Holder holder;
  // The first 50 goes to the end and nothing is handed out.
  EXPECT_EQ(queue.pollOrRequeue(holder, keepFifties), 0);
  EXPECT_EQ(queue.pollOrRequeue(holder, keepFifties), 7);
  EXPECT_EQ(holder[0], u"seven");
  EXPECT_EQ(queue.pollOrRequeue(holder, keepFifties), 50);
  EXPECT_EQ(holder[1], u"d2");
  // The kept message is whole and still removable.
  EXPECT_EQ(drain(queue), (std::vector<Polled>{{50, u"p1", u"d1"}}));
  EXPECT_EQ(queue.pollOrRequeue(holder, keepFifties), 0);
}

TEST(WorkQueue, CoalescingLeavesOneMessageOfTheCodeAtTheEnd) {
  struct Case {
    std::vector<int> posted;  // plain posts, then one coalescing post of the code below
    int coalesced;
    std::vector<int> expected;
  } cases[] = {
      {{1, 9}, 1, {9, 1}},
      {{2, 1, 2}, 1, {2, 2, 1}},
      {{74, 74, 74}, 74, {74}},
      {{}, 40, {40}},
  };
  for (const Case& c : cases) {
    WorkQueue queue;
    for (int code : c.posted) queue.post(code);
    queue.postCoalescing(c.coalesced, u"newest");
    const std::vector<Polled> polled = drain(queue);
    EXPECT_EQ(codesOf(polled), c.expected);
    EXPECT_EQ(polled.back().value, u"newest");
  }
}

// Eight posters and the polling owner run at once; every message must come
// out exactly once, and each poster's messages in the order it posted them.
TEST(WorkQueue, ConcurrentPostersLoseAndDuplicateNothing) {
  constexpr int kPosters = 8;
  constexpr int kPerPoster = 5000;
  WorkQueue queue;
  std::atomic<bool> postersDone{false};
  std::vector<std::pair<int, int>> received;  // (poster code, sequence number)
  std::thread owner([&] {
    WorkQueue::Holder holder;
    // Reads on until the posters have finished and the queue is empty, so a
    // lost message fails the counts below instead of hanging the test.
    while (true) {
      const bool finalPass = postersDone.load();
      int code;
      while ((code = queue.poll(holder)) != 0) {
        received.emplace_back(code, numbers::parseInt(holder[0]).value_or(-1));
        EXPECT_EQ(holder[1], u"a" + numbers::formatInt(code));
      }
      if (finalPass) break;
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> posters;
  for (int p = 1; p <= kPosters; ++p) {
    posters.emplace_back([&queue, p] {
      for (int i = 0; i < kPerPoster; ++i) queue.post(p, numbers::formatInt(i), u"a" + numbers::formatInt(p));
    });
  }
  for (std::thread& t : posters) t.join();
  postersDone = true;
  owner.join();

  std::map<int, int> nextExpected;
  for (const auto& [code, seq] : received) {
    ASSERT_EQ(seq, nextExpected[code]) << "poster " << code;
    ++nextExpected[code];
  }
  ASSERT_EQ(nextExpected.size(), static_cast<std::size_t>(kPosters));
  for (const auto& [code, count] : nextExpected) EXPECT_EQ(count, kPerPoster) << "poster " << code;
}

// Coalescing is one step: however the posters interleave, one message of the
// coalesced code remains, and no plain message is lost around it.
TEST(WorkQueue, ConcurrentCoalescingKeepsOneMessageOfTheCode) {
  constexpr int kPosters = 8;
  constexpr int kRounds = 2000;
  WorkQueue queue;
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([&queue] {
      for (int i = 0; i < kRounds; ++i) {
        queue.postCoalescing(1);
        queue.post(2);
      }
    });
  }
  for (std::thread& t : posters) t.join();
  const std::vector<int> codes = codesOf(drain(queue));
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 2), kPosters * kRounds);
}

}  // namespace
}  // namespace vexnor
