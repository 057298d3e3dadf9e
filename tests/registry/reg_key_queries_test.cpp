/*
 * Checks what a key reports about its contents: counts, class text, last write time, lists of
 * values and subkeys, and the iterators over both. Tests write straight into the store with
 * makeKey and setValue, then read the same path back through a RegKey below HKEY_LOCAL_MACHINE.
 * The store takes its time from a field of the fixture, which makes write times exact. Queries on
 * a missing key answer with nullopt, false or zero and leave the reason in the last error.
 * Iterators report through a status in each step, and remove acts on the entry that next gave
 * last.
 */
#include <gtest/gtest.h>

#include <climits>

#include "registry/reg_key.h"
#include "registry/reg_value.h"
#include "registry_test_store.h"

namespace vexnor {
namespace {

using test_support::bytes;
using test_support::RegistryTestStore;

constexpr std::int64_t kWritten = 1716595200123;  // 2024-05-25 00:00:00.123 UTC, a Saturday

class RegKeyQueriesTest : public RegistryTestStore {
 protected:
  // Builds the store with its own options in place of the base setup, since the clock has to be
  // handed over when the store is made.
  void SetUp() override {
    RegistryStore::Options options;
    // Captures the fixture and reads `now` at each call, so a test moves the time by assigning the
    // field. Copying the value here would freeze the clock.
    options.clock = [this] { return now; };
    useStore(std::move(options));
  }

  static RegKey::Ptr at(TextView path) { return RegKey::child(RegKey::rootAt(2), path); }

  std::int64_t now = kWritten;
};

// Keeps the order of the list, because the tests compare order as well as content.
std::vector<Text> names(const RegKey::ValueList& values) {
  std::vector<Text> out;
  for (const auto& v : values) out.push_back(v->getName());
  return out;
}

TEST_F(RegKeyQueriesTest, CountsClassTextAndLastWriteTime) {
  makeKey(u"SOFTWARE\\Info", u"Settings");
  setValue(u"SOFTWARE\\Info", u"one", 1, Text(u"1"));
  setValue(u"SOFTWARE\\Info", u"longer name", 4, std::int32_t{2});
  makeKey(u"SOFTWARE\\Info\\Sub");
  const RegKey::Ptr key = at(u"SOFTWARE\\Info");

  const auto info = key->queryInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->valueCount, 2);
  // Counts characters of the longest value name: "longer name" has 11, "one" has 3.
  EXPECT_EQ(info->maxValueNameLength, 11);
  EXPECT_EQ(info->subkeyCount, 1);
  EXPECT_EQ(key->getValueCount(), 2);
  EXPECT_EQ(key->getSubkeyCount(), 1);
  EXPECT_TRUE(key->hasValues());
  EXPECT_TRUE(key->hasSubkeys());
  // The key's own class text, longer than any of its subkeys'.
  EXPECT_EQ(key->getClassName(), u"Settings");
  // A key without class text gives an empty text. Nullopt is kept for a key that cannot be read.
  EXPECT_EQ(at(u"SOFTWARE\\Info\\Sub")->getClassName(), u"");

  EXPECT_EQ(key->getLastWriteMillis(), kWritten);
  const auto time = key->getLastWriteTime();
  ASSERT_TRUE(time);
  EXPECT_EQ(time->getYear(), 2024);
  EXPECT_EQ(time->getMonth(), 5);
  // Days of the week count from Sunday as 0, so Saturday is 6.
  EXPECT_EQ(time->getDayOfWeek(), 6);
  EXPECT_EQ(time->getDay(), 25);
  EXPECT_EQ(time->getHour(), 0);
  EXPECT_EQ(time->getMilliseconds(), 123);
  // The text uses a twelve-hour clock, in which hour 0 is written as 12 AM, and drops the seconds
  // and milliseconds.
  EXPECT_EQ(time->toString(), u"5/25/2024 12:00 AM");

  now = 1000;  // one second after 1970 began
  makeKey(u"SOFTWARE\\Early");
  EXPECT_EQ(at(u"SOFTWARE\\Early")->getLastWriteMillis(), 1000);
}

TEST_F(RegKeyQueriesTest, EmptyAndMissingKeys) {
  makeKey(u"SOFTWARE\\Empty");
  const RegKey::Ptr empty = at(u"SOFTWARE\\Empty");
  EXPECT_FALSE(empty->hasValues());
  // A key that exists but is empty gives an empty list, and a missing key gives nullopt. Callers
  // can tell the two apart, so the results must not be merged.
  EXPECT_EQ(empty->getValues(), std::optional<RegKey::ValueList>(RegKey::ValueList{}));
  EXPECT_EQ(empty->getValueNames(), std::optional<std::vector<Text>>(std::vector<Text>{}));
  EXPECT_FALSE(empty->hasDefaultValue());

  const RegKey::Ptr missing = at(u"SOFTWARE\\Missing");
  EXPECT_FALSE(missing->hasValues());
  EXPECT_FALSE(missing->hasSubkeys());
  EXPECT_EQ(missing->getValues(), std::nullopt);
  EXPECT_EQ(missing->getSubkeys(), std::nullopt);
  EXPECT_EQ(missing->getClassName(), std::nullopt);
  EXPECT_EQ(missing->getLastWriteTime(), std::nullopt);
  // This getter returns a plain number, so a missing key shows as 0 here and as nullopt in
  // getLastWriteTime.
  EXPECT_EQ(missing->getLastWriteMillis(), 0);
  EXPECT_EQ(missing->getLastError(), regstatus::kFileNotFound);
  EXPECT_FALSE(missing->subkeyIterator());
  EXPECT_FALSE(missing->valueNameIterator());
}

TEST_F(RegKeyQueriesTest, ValuesAndSubkeysAreListedAndLookedUp) {
  const Text path = u"SOFTWARE\\Lists";
  setValue(path, u"b", 1, Text(u"x"));
  setValue(path, u"", 1, Text(u"default"));
  setValue(path, u"A", 4, std::int32_t{1});
  // Names are made out of order and in mixed case, so that the sorted lists below differ from both
  // the order of creation and a plain sort by character code.
  for (const char16_t* name : {u"B", u"a", u"C"}) makeKey(path + u"\\" + name);
  const RegKey::Ptr key = at(path);

  const auto values = key->getValues();
  ASSERT_TRUE(values);
  EXPECT_EQ(names(*values), (std::vector<Text>{u"b", u"", u"A"}));  // insertion order
  // Names are sorted, with the default value's empty name first, while getValues keeps the order
  // of the store.
  EXPECT_EQ(key->getValueNames(), (std::vector<Text>{u"", u"A", u"b"}));
  EXPECT_TRUE(key->hasDefaultValue());
  // Sorting ignores case: by character code, "B" and "C" would come before "a".
  EXPECT_EQ(key->getSubkeyNames(), (std::vector<Text>{u"a", u"B", u"C"}));

  const auto queried = key->queryValues({u"A", u"b"});
  ASSERT_TRUE(queried);
  // Results follow the order of the request, although "b" was stored first.
  EXPECT_EQ(names(*queried), (std::vector<Text>{u"A", u"b"}));
  // One missing name fails the whole query; there is no partial result.
  EXPECT_EQ(key->queryValues({u"A", u"nope"}), std::nullopt);

  const auto subkeys = key->getSubkeys();
  ASSERT_TRUE(subkeys);
  ASSERT_EQ(subkeys->size(), 3u);
  const RegKey::Ptr c = (*subkeys)[2];
  EXPECT_EQ(c->getPath(), u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Lists\\C");
  EXPECT_EQ(c->getDepth(), 3);
  // Same pointer: a listed subkey keeps the key that listed it as its parent.
  EXPECT_EQ(c->getParent(), key);
  EXPECT_EQ(c->getIndexInParent(), 2);
  EXPECT_EQ(at(path + u"\\a")->getIndexInParent(), 0);
  // A missing key gives its insertion point as -(index) - 1. "Bb" would go after "a" and "B", at
  // index 2, which gives -3.
  EXPECT_EQ(at(path + u"\\Bb")->getIndexInParent(), -3);

  EXPECT_TRUE(key->hasSubkey(u"b"));
  EXPECT_FALSE(key->hasSubkey(u"D"));
  EXPECT_FALSE(key->hasSubkey(u""));
  EXPECT_EQ(key->getLastError(), regstatus::kInvalidParameter);
  // The lookup ignores case, but the returned key carries the name as asked for, not the stored
  // "C".
  EXPECT_EQ(key->getSubkey(u"c")->getName(), u"c");
  EXPECT_EQ(key->getSubkey(u"D"), nullptr);
  const auto byName = key->getSubkeysByName({u"a", u"C"});
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->size(), 2u);
  EXPECT_EQ(key->getSubkeysByName({u"a", u"D"}), std::nullopt);
  // An empty request counts as a failure and not as an empty list.
  EXPECT_EQ(key->getSubkeysByName({}), std::nullopt);
  EXPECT_TRUE(RegKey::rootAt(2)->hasSubkey(u"SOFTWARE\\Lists\\C\\"));
}

TEST_F(RegKeyQueriesTest, IteratorsWalkInIndexOrderAndEnd) {
  const Text path = u"SOFTWARE\\Walk";
  for (const char16_t* name : {u"one", u"two", u"three"}) setValue(path, name, 4, std::int32_t{1});
  const RegKey::Ptr key = at(path);

  auto it = key->valueNameIterator();
  ASSERT_TRUE(it);
  std::vector<Text> seen;
  while (it->hasNext()) {
    const RegValueIterator::Step step = it->next();
    ASSERT_EQ(step.status, RegIteratorStatus::kOk);
    // A name iterator fills in only the name; the entry stays null.
    EXPECT_EQ(step.entry, nullptr);
    seen.push_back(step.name);
  }
  EXPECT_EQ(seen, (std::vector<Text>{u"one", u"two", u"three"}));
  EXPECT_EQ(it->next().status, RegIteratorStatus::kNoSuchElement);

  auto values = key->valueIterator();
  const RegValueIterator::Step first = values->next();
  ASSERT_NE(first.entry, nullptr);
  EXPECT_EQ(first.entry->getName(), u"one");
  EXPECT_EQ(values->remove(), RegIteratorStatus::kOk);
  // Each remove needs a next of its own, so a second one in a row is refused.
  EXPECT_EQ(values->remove(), RegIteratorStatus::kInvalidState);
  // After the removal "two" sits at index 0. The walk must stay at that index, or it would skip to
  // "three".
  EXPECT_EQ(values->next().name, u"two");
}

TEST_F(RegKeyQueriesTest, RemovingWhileIteratingEmptiesTheKey) {
  const Text path = u"SOFTWARE\\Drop";
  for (const char16_t* name : {u"x", u"y", u"z"}) {
    setValue(path, name, 1, Text(u"v"));
    makeKey(path + u"\\" + name);
  }
  const RegKey::Ptr key = at(path);

  auto values = key->valueIterator();
  EXPECT_EQ(values->remove(), RegIteratorStatus::kInvalidState);
  int removed = 0;
  while (values->hasNext()) {
    ASSERT_EQ(values->next().status, RegIteratorStatus::kOk);
    ASSERT_EQ(values->remove(), RegIteratorStatus::kOk);
    ++removed;
  }
  // Each removal shifts the rest down by one. An iterator that still moved on would take "x", then
  // "z", and end after two.
  EXPECT_EQ(removed, 3);
  EXPECT_EQ(key->getValueCount(), 0);

  auto subkeys = key->subkeyIterator();
  removed = 0;
  while (subkeys->hasNext()) {
    const RegSubkeyIterator::Step step = subkeys->next();
    ASSERT_EQ(step.status, RegIteratorStatus::kOk);
    ASSERT_NE(step.entry, nullptr);
    EXPECT_EQ(step.entry->getParent(), key);
    ASSERT_EQ(subkeys->remove(), RegIteratorStatus::kOk);
    ++removed;
  }
  EXPECT_EQ(removed, 3);
  EXPECT_FALSE(key->hasSubkeys());
}

TEST_F(RegKeyQueriesTest, AWalkEndsWhenTheKeyChangesUnderIt) {
  const Text path = u"SOFTWARE\\Busy";
  makeKey(path + u"\\Parent\\Child");
  makeKey(path + u"\\Other");
  const RegKey::Ptr key = at(path);

  // A subkey with subkeys of its own cannot be removed.
  auto subkeys = key->subkeyNameIterator();
  // Subkeys are walked in name order, so "Other" comes first although "Parent" was made before it.
  EXPECT_EQ(subkeys->next().name, u"Other");
  EXPECT_EQ(subkeys->next().name, u"Parent");
  EXPECT_EQ(subkeys->remove(), RegIteratorStatus::kConcurrentModification);
  // The failed remove ends the walk for good, and the next call reports the end instead of the
  // failure again.
  EXPECT_FALSE(subkeys->hasNext());
  EXPECT_EQ(subkeys->next().status, RegIteratorStatus::kNoSuchElement);

  // Emptied by someone else while walking.
  for (const char16_t* name : {u"p", u"q"}) setValue(path, name, 1, Text(u"v"));
  auto values = key->valueNameIterator();
  EXPECT_EQ(values->next().status, RegIteratorStatus::kOk);
  // Works on the store through a handle of its own, so the iterator is not told that the values
  // are gone.
  const auto handle = store->openKey(regroot::kLocalMachine, path, regaccess::kAllAccess);
  store->deleteValue(handle.handle, u"p");
  store->deleteValue(handle.handle, u"q");
  store->closeKey(handle.handle);
  // The walk still expected "q" at this point, so its absence counts as a change under it and not
  // as a normal end.
  EXPECT_EQ(values->next().status, RegIteratorStatus::kConcurrentModification);
  EXPECT_FALSE(values->hasNext());
}

}  // namespace
}  // namespace vexnor
