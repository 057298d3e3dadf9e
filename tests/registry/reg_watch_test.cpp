// Change watching against the real store: watchers, the dispatcher, the
// listeners and the exit hooks. Waits have time-outs; ids are taken relative
// to the first one a test makes.
#include "registry/reg_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "registry/reg_change_watcher.h"
#include "registry/reg_dispatcher_shutdown_hook.h"
#include "registry/reg_exception.h"
#include "registry/reg_watch_manager.h"
#include "registry/reg_watch_shutdown_hook.h"
#include "registry_test_store.h"
#include "support/diagnostic_capture.h"

namespace vexnor {
namespace {

using namespace std::chrono_literals;

// Every call of every listener, in the order the calls happened.
class CallLog {
 public:
  void add(const std::string& who, int id) {
    {
      std::lock_guard lock(mutex_);
      calls_.push_back({who, id});
    }
    // Notified after the inner scope has released the mutex, so a woken waiter does not block on
    // it straight away; the entry is already stored when the predicate runs.
    changed_.notify_all();
  }
  // Waits until `who` has seen `count` events of watch `id`.
  bool waitFor(const std::string& who, int id, int count) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before the first sleep, so events logged before the call count too;
    // after 10 seconds without enough of them the result is false.
    return changed_.wait_for(lock, 10s, [&] { return countLocked(who, id) >= count; });
  }
  int count(const std::string& who, int id) {
    std::lock_guard lock(mutex_);
    return countLocked(who, id);
  }
  std::vector<std::pair<std::string, int>> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  // The caller must hold mutex_. It is not recursive, so this helper cannot lock it again itself.
  int countLocked(const std::string& who, int id) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), std::pair(who, id)));
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<std::string, int>> calls_;
};

// Keeps a reference to the log, which must therefore outlive every recorder.
class Recorder : public RegChangeListener {
 public:
  Recorder(CallLog& log, std::string name, bool throws = false)
      : log_(log), name_(std::move(name)), throws_(throws) {}
  void onChange(const RegChangeEvent& event) override {
    // Logged before the throw, so a failing listener's call still shows up in the order.
    log_.add(name_, event.getId());
    if (throws_) throw std::runtime_error("listener failure");
  }

 private:
  CallLog& log_;
  std::string name_;
  bool throws_;
};

// Gives each test two existing keys. The manager is reached through static calls, so whatever a
// test registers there has to be taken out again in TearDown.
class RegWatchTest : public test_support::RegistryTestStore {
 protected:
  void SetUp() override {
    RegistryTestStore::SetUp();
    makeKey(u"SOFTWARE\\Watched");
    makeKey(u"SOFTWARE\\Marker");
  }
  void TearDown() override {
    for (const auto& watch : RegWatchManager::getWatches()) RegWatchManager::unwatch(*watch);
    for (const auto& listener : listeners_) RegWatchManager::removeListener(listener);
    // No watcher may outlive this test's store.
    EXPECT_TRUE(RegChangeWatcher::stopAll(5s));
    // Comes last because it uninstalls the store that the watchers wait on.
    RegistryTestStore::TearDown();
  }

  void listen(std::shared_ptr<RegChangeListener> listener) {
    // The copy has to be taken before the move below empties the parameter; TearDown needs it to
    // remove the listener.
    listeners_.push_back(listener);
    RegWatchManager::addListener(std::move(listener));
  }
  // Waits until `count` notifications are armed in the store.
  bool armed(std::size_t count) {
    // Exact equality, so this also waits for the count to fall, as from 2 to 1 after a watched key
    // is deleted.
    return waitFor([&] { return store->pendingNotificationCount() == count; });
  }
  // Index 2 has to be HKEY_LOCAL_MACHINE, since makeKey creates the keys looked up here below that
  // root.
  static RegKey::Ptr key(TextView path) { return RegKey::child(RegKey::rootAt(2), path); }
  static std::shared_ptr<RegWatch> watchOf(int id) {
    for (const auto& watch : RegWatchManager::getWatches())
      if (watch->getId() == id) return watch;
    return nullptr;
  }

  // Declared before listeners_, so it is destroyed after the recorders held there.
  CallLog log;
  std::vector<std::shared_ptr<RegChangeListener>> listeners_;
};

TEST_F(RegWatchTest, AValueChangeReachesEveryListenerInOrderEvenPastAFailingOne) {
  test_support::DiagnosticCapture diagnostics;
  listen(std::make_shared<Recorder>(log, "first", true));
  listen(std::make_shared<Recorder>(log, "second"));
  listen(std::make_shared<Recorder>(log, "third"));
  const int id = RegWatchManager::watchKey(key(u"SOFTWARE\\Watched"));
  ASSERT_GE(id, 0);
  for (int change = 1; change <= 2; ++change) {
    // In the second round this waits until the watcher has armed itself again, so that the write
    // happens while a notification is pending.
    ASSERT_TRUE(armed(1));
    setValue(u"SOFTWARE\\Watched", u"v", 4, std::int32_t{change});
    // The third listener is called last, so its count shows that the whole round is logged: 3
    // entries after the first change, 6 after the second.
    ASSERT_TRUE(log.waitFor("third", id, change));
  }
  const std::vector<std::pair<std::string, int>> expected = {{"first", id}, {"second", id}, {"third", id},
                                                             {"first", id}, {"second", id}, {"third", id}};
  EXPECT_EQ(log.calls(), expected);
  EXPECT_TRUE(diagnostics.contains("listener failure"));
}

TEST_F(RegWatchTest, WatchingAKeyAgainKeepsItsIdAndRestarts) {
  // Has to run before listen(): with no listener registered watchKey throws, while a missing key
  // merely yields -1.
  EXPECT_THROW(RegWatchManager::watchKey(key(u"SOFTWARE\\Watched")), RegException);
  listen(std::make_shared<Recorder>(log, "listener"));
  EXPECT_EQ(RegWatchManager::watchKey(key(u"SOFTWARE\\Missing")), -1);

  const int first = RegWatchManager::watchKey(key(u"SOFTWARE\\Watched"), true, 1);
  const std::shared_ptr<RegWatch> watch = watchOf(first);
  ASSERT_NE(watch, nullptr);
  EXPECT_TRUE(watch->isWatchingSubtree());
  EXPECT_EQ(watch->getFilter(), 1);
  // The path differs only in case, so the same watch is found. This call's defaults replace its
  // settings: subtree goes from true to false, the filter from 1 to 5.
  EXPECT_EQ(RegWatchManager::watchKey(key(u"software\\WATCHED")), first);
  EXPECT_FALSE(watch->isWatchingSubtree());
  EXPECT_EQ(watch->getFilter(), 5);
  EXPECT_TRUE(watch->isRunning());
  EXPECT_EQ(RegWatchManager::getWatches().size(), 1u);

  const int second = RegWatchManager::watchKey(key(u"SOFTWARE\\Marker"));
  // Watching the first key again used up no id.
  EXPECT_EQ(second, first + 1);
  RegWatchManager::unwatch(key(u"SOFTWARE\\Marker"));
  // An id is not reused after unwatch: if first is 7, the marker key gets 8 and then 9.
  EXPECT_EQ(RegWatchManager::watchKey(key(u"SOFTWARE\\Marker")), first + 2);

  // The restarted watch still delivers.
  ASSERT_TRUE(armed(2));
  setValue(u"SOFTWARE\\Watched", u"v", 4, std::int32_t{1});
  EXPECT_TRUE(log.waitFor("listener", first, 1));
}

TEST_F(RegWatchTest, ADeletedKeyEndsItsWatchAndNothingFollows) {
  listen(std::make_shared<Recorder>(log, "listener"));
  const int id = RegWatchManager::watchKey(key(u"SOFTWARE\\Watched"));
  const int marker = RegWatchManager::watchKey(key(u"SOFTWARE\\Marker"));
  const std::shared_ptr<RegWatch> watch = watchOf(id);
  ASSERT_TRUE(armed(2));
  ASSERT_EQ(key(u"SOFTWARE\\Watched")->deleteKey(), 0);
  // The local pointer keeps the watch alive after the manager drops it, so its running state can
  // still be asked.
  ASSERT_TRUE(waitFor([&] { return watchOf(id) == nullptr && !watch->isRunning(); }));

  // A new key at the same path must not revive the ended watch; only the marker's notification
  // stays armed.
  makeKey(u"SOFTWARE\\Watched");
  setValue(u"SOFTWARE\\Watched", u"v", 4, std::int32_t{1});
  // The dispatcher keeps posting order: once the marker's event is through,
  // anything posted before it is too.
  ASSERT_TRUE(armed(1));
  setValue(u"SOFTWARE\\Marker", u"v", 4, std::int32_t{1});
  ASSERT_TRUE(log.waitFor("listener", marker, 1));
  // The deletion itself may be reported once or not at all; a second event would have to come from
  // the recreated key.
  EXPECT_LE(log.count("listener", id), 1);
}

TEST_F(RegWatchTest, StopAndUnwatchReturnAtOnceAndEndTheWatcher) {
  listen(std::make_shared<Recorder>(log, "listener"));
  const int id = RegWatchManager::watchKey(key(u"SOFTWARE\\Watched"));
  const std::shared_ptr<RegWatch> watch = watchOf(id);
  ASSERT_TRUE(armed(1));
  auto started = std::chrono::steady_clock::now();
  watch->stop();
  // Bounds only the call to stop(); the watcher may end a little later, which the next check waits
  // for.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  // Woken by its own event, not by a change of the key.
  EXPECT_TRUE(waitFor([&] { return !watch->isRunning(); }));
  // Stopping a watch that has already ended must do no harm.
  watch->stop();
  EXPECT_FALSE(watch->isRunning());

  watch->start();
  // A second start on a running watch must leave it running, under the id it had before it was
  // stopped.
  watch->start();
  EXPECT_TRUE(watch->isRunning());
  EXPECT_EQ(watch->getId(), id);
  started = std::chrono::steady_clock::now();
  RegWatchManager::unwatch(id);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
  EXPECT_TRUE(waitFor([&] { return !watch->isRunning(); }));
  EXPECT_TRUE(RegWatchManager::getWatches().empty());
}

TEST_F(RegWatchTest, WatchesOfEqualKeysAreEqual) {
  // Differs from b in path case, subtree flag and filter, none of which may affect equality or the
  // hash.
  const RegWatch a(key(u"SOFTWARE\\Watched"), true, 1);
  const RegWatch b(key(u"software\\watched"));
  const RegWatch c(key(u"SOFTWARE\\Marker"));
  EXPECT_TRUE(a.equals(&b));
  EXPECT_EQ(a.hashCode(), b.hashCode());
  EXPECT_FALSE(a.equals(&c));
  // Ids are handed out on construction, even to watches the manager never sees.
  EXPECT_EQ(b.getId(), a.getId() + 1);
}

TEST_F(RegWatchTest, TheExitHooksReturnWithinTheirBound) {
  // This style runs the test afresh in a new process up to the statement below, rather than only
  // forking one that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 2 if the watches were not armed in time, 1 if the hooks took 2 seconds or
  // more or left the wrong state, and 0 otherwise. Both watches must still be listed, with the
  // first one no longer running.
  EXPECT_EXIT(
      {
        listen(std::make_shared<Recorder>(log, "listener"));
        RegWatchManager::watchKey(key(u"SOFTWARE\\Watched"));
        RegWatchManager::watchKey(key(u"SOFTWARE\\Marker"));
        if (!armed(2)) std::_Exit(2);
        const auto started = std::chrono::steady_clock::now();
        RegWatchShutdownHook::run();
        RegDispatcherShutdownHook::run();
        const bool inTime = std::chrono::steady_clock::now() - started < 2s;
        const bool ended =
            RegWatchManager::getWatches().size() == 2 && !RegWatchManager::getWatches()[0]->isRunning();
        std::_Exit(inTime && ended ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vexnor
