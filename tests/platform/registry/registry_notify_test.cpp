/*
 * Checks when the store signals an event for a watched key: after a change, a deletion, or the
 * closing of the key's handle. The fixture gives a test its own store and one event, and the usual
 * path is to arm a registration, make a change and then wait on the event. A registration fires
 * once and a successful wait resets the event, so a second signal needs a second arming. The last
 * test leaves this pattern and blocks one thread in the store while another makes the change or
 * closes the event.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/registry/registry_store.h"
#include "platform/registry/registry_test_support.h"

namespace vexnor {
namespace {

using test_support::bytes;
using test_support::makeKey;
using test_support::storeOptions;

// An expected timeout costs this full wait. The changes tested with it are made on the same thread
// before the wait starts, so it can stay short.
constexpr long long kShortWait = 20;
constexpr std::uint32_t kNameAndValues = regnotify::kName | regnotify::kLastSet;

class RegistryNotifyTest : public ::testing::Test {
 protected:
  // Must stand before the event: members are initialised in order of declaration, and createEvent
  // needs a live store.
  RegistryStore store{storeOptions()};
  RegistryHandle event = store.createEvent();

  // The last argument asks for asynchronous delivery, so the call returns at once and the event
  // reports the change. A failed assertion leaves only this helper, and the test then carries on.
  void arm(RegistryHandle key, bool subtree, std::uint32_t filter) {
    ASSERT_EQ(store.notifyChangeKeyValue(key, subtree, filter, event, true), regstatus::kSuccess);
  }
  int waitBriefly() { return store.waitForEvent(event, kShortWait); }
};

TEST_F(RegistryNotifyTest, AChangeSignalsOnceUntilArmedAgain) {
  const RegistryHandle key = makeKey(store, u"Watched");
  arm(key, false, kNameAndValues);
  EXPECT_EQ(waitBriefly(), regwait::kTimeout);
  // Two writes follow one arming. The first uses up the registration, so the second adds no signal
  // and the second wait below times out.
  store.setValue(key, u"v", regtype::kBinary, bytes({1}));
  store.setValue(key, u"v", regtype::kBinary, bytes({2}));
  EXPECT_EQ(waitBriefly(), regwait::kSignalled);
  EXPECT_EQ(waitBriefly(), regwait::kTimeout);  // one-shot, and the event reset itself

  arm(key, false, kNameAndValues);
  store.deleteValue(key, u"v");
  EXPECT_EQ(waitBriefly(), regwait::kSignalled);
}

TEST_F(RegistryNotifyTest, FiltersAndTheSubtreeFlagChooseWhatCounts) {
  enum Change { kValue, kSubkey, kChildValue };
  struct Case {
    Change change;
    bool subtree;
    std::uint32_t filter;
    bool fires;
  } cases[] = {
      {kValue, false, regnotify::kName, false},     {kValue, false, regnotify::kLastSet, true},
      {kSubkey, false, regnotify::kLastSet, false}, {kSubkey, false, regnotify::kName, true},
      {kChildValue, false, kNameAndValues, false},  {kChildValue, true, regnotify::kLastSet, true},
  };
  int n = 0;
  // A value write fires under kLastSet but not under kName, and a new subkey does the reverse. A
  // write in the child goes unseen even with both filters set, until the subtree flag is on.
  for (const Case& c : cases) {
    // A fresh key per case keeps earlier changes out of later ones. The counter has already moved
    // on when a failure prints it, so Filtered0 is reported as case 1.
    const Text name = u"Filtered" + fromUtf8(std::to_string(n++));
    const RegistryHandle key = makeKey(store, name);
    // Made before arming, because making it afterwards would itself count as a subkey change.
    const RegistryHandle child = makeKey(store, name + u"\\Child");
    arm(key, c.subtree, c.filter);
    if (c.change == kValue) store.setValue(key, u"v", regtype::kBinary, bytes({1}));
    if (c.change == kSubkey) store.closeKey(makeKey(store, name + u"\\New"));
    if (c.change == kChildValue) store.setValue(child, u"v", regtype::kBinary, bytes({1}));
    EXPECT_EQ(waitBriefly() == regwait::kSignalled, c.fires) << "case " << n;
    store.closeKey(key);  // ends a registration that did not fire, and signals
    // Takes the signal left by closing the key; otherwise the next case would seem to fire.
    store.waitForEvent(event, 0);
  }
}

TEST_F(RegistryNotifyTest, DeletingTheKeyOrClosingTheHandleSignals) {
  const RegistryHandle key = makeKey(store, u"Doomed");
  arm(key, false, regnotify::kLastSet);
  // Deletion signals although the filter asks only for value changes. The handle stays known to
  // the store, so arming it again gives kKeyDeleted and not kInvalidHandle.
  store.deleteKey(regroot::kLocalMachine, u"Doomed");
  EXPECT_EQ(waitBriefly(), regwait::kSignalled);
  EXPECT_EQ(store.notifyChangeKeyValue(key, false, regnotify::kLastSet, event, true), regstatus::kKeyDeleted);

  const RegistryHandle other = makeKey(store, u"Closed");
  arm(other, false, regnotify::kLastSet);
  store.closeKey(other);
  EXPECT_EQ(waitBriefly(), regwait::kSignalled);
}

TEST_F(RegistryNotifyTest, ArgumentsAreChecked) {
  const RegistryHandle key = makeKey(store, u"Args");
  EXPECT_EQ(store.notifyChangeKeyValue(key, false, 0, event, true), regstatus::kInvalidParameter);
  EXPECT_EQ(store.notifyChangeKeyValue(key, false, regnotify::kName, 0x5555, true),
            regstatus::kInvalidHandle);
  // The right to query values is not enough to watch a key, so the handle is refused although the
  // key and filter are good.
  const auto readOnly = store.openKey(regroot::kLocalMachine, u"Args", regaccess::kQueryValue);
  EXPECT_EQ(store.notifyChangeKeyValue(readOnly.handle, false, regnotify::kName, event, true),
            regstatus::kAccessDenied);
}

TEST_F(RegistryNotifyTest, WaitersWakeOnTheChangeOrWhenTheEventCloses) {
  const RegistryHandle key = makeKey(store, u"Sync");
  // The pause gives the main thread time to enter the blocking call before the value is written.
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    store.setValue(key, u"v", regtype::kBinary, bytes({1}));
  });
  // Without asynchronous delivery the call itself waits for the change.
  EXPECT_EQ(store.notifyChangeKeyValue(key, false, regnotify::kLastSet, 0, false), regstatus::kSuccess);
  writer.join();

  int result = 0;
  // A wait of -1 has no time limit, so only closing the event can end it. The join orders the
  // write to result before the read below.
  std::thread waiter([&] { result = store.waitForEvent(event, -1); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(store.closeEvent(event), regstatus::kSuccess);
  waiter.join();
  EXPECT_EQ(result, regwait::kFailed);
  EXPECT_EQ(store.waitForEvent(event, 0), regwait::kFailed);
  EXPECT_EQ(store.closeEvent(event), regstatus::kInvalidHandle);
}

}  // namespace
}  // namespace vexnor
