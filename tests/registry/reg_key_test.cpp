/*
 * Checks the key object itself: how paths are split, how keys compare and hash, how handles are
 * opened, recorded and closed, and how a key is stored and read back. A key is a root plus a path,
 * and long paths are opened in steps of at most 32 components, each step from the handle of the
 * one before. Opening records the handles in a list and returns a position, which the caller
 * passes back to close just those handles. What a released key still holds is closed later by a
 * reaper, so those tests wait for the result.
 */
#include "registry/reg_key.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <stdexcept>

#include "registry/reg_exception.h"
#include "registry_test_store.h"

namespace vexnor {
namespace {

using test_support::RegistryTestStore;

class RegKeyTest : public RegistryTestStore {};

RegKey::Ptr machine() { return RegKey::rootAt(2); }

// Builds k0\k1\... without a trailing backslash; pathOf(3) is k0\k1\k2 and zero components give an
// empty text.
Text pathOf(int components) {
  Text path;
  for (int i = 0; i < components; ++i) {
    if (i > 0) path += u'\\';
    path += u"k" + fromUtf8(std::to_string(i));
  }
  return path;
}

// Keys k0\k1\...; the native create takes at most 32 components, so the
// path is made in steps. The deepest key gets one value.
void makeDeepKey(int components) {
  RegistryHandle at = regroot::kLocalMachine;
  std::vector<RegistryHandle> made;
  // For 70 components the steps start at 0, 32 and 64 and take 32, 32 and 6 names.
  for (int first = 0; first < components; first += 32) {
    Text part;
    for (int i = first; i < components && i < first + 32; ++i)
      part += u"k" + fromUtf8(std::to_string(i)) + u"\\";
    const RegCreateTriple step = RegNative::createKey(at, part, 0, regaccess::kAllAccess, 0);
    ASSERT_EQ(step.status, regstatus::kSuccess);
    made.push_back(step.handle);
    // The next step is relative to this handle, so it has to stay open until that step is done;
    // all are closed together at the end.
    at = step.handle;
  }
  // By now `at` is the deepest key. Tests tell from this single value that they reached the right
  // one.
  ASSERT_EQ(RegNative::setValue(at, u"x", 4, std::int32_t{1}), regstatus::kSuccess);
  for (const RegistryHandle h : made) RegNative::closeKey(h);
}

TEST_F(RegKeyTest, PathsNormalizeAndSplitIntoParentPathAndName) {
  struct Case {
    Text parent;  // below HKEY_LOCAL_MACHINE, empty for the root
    Text path;
    Text parentPath;
    Text name;
    int depth;
    Text relative;
  } cases[] = {
      {u"A", u"B\\\\C\\", u"HKEY_LOCAL_MACHINE\\A\\B\\C", u"", 3, u"A\\B\\C\\"},
      {u"", u"\\\\D", u"HKEY_LOCAL_MACHINE", u"D", 1, u"D"},
      {u"", u"\\\\X\\\\\\Y", u"HKEY_LOCAL_MACHINE\\X", u"Y", 2, u"X\\Y"},
      {u"A\\B", u"C", u"HKEY_LOCAL_MACHINE\\A\\B", u"C", 3, u"A\\B\\C"},
  };
  for (const Case& c : cases) {
    const RegKey::Ptr parent = c.parent.empty() ? machine() : RegKey::child(machine(), c.parent);
    const RegKey::Ptr key = RegKey::child(parent, c.path);
    EXPECT_EQ(key->getName(), c.name) << toUtf8(c.path);
    EXPECT_EQ(key->getDepth(), c.depth) << toUtf8(c.path);
    EXPECT_EQ(key->getRelativePath(), c.relative) << toUtf8(c.path);
    // The full path is always parent path, backslash, name, even when the name is empty and the
    // path ends in the backslash.
    EXPECT_EQ(key->getPath(), c.parentPath + u"\\" + c.name);
  }
  // Leading backslashes go and runs shrink to one, but a single trailing backslash survives.
  EXPECT_EQ(RegKey::normalizePath(u"\\\\a\\\\\\b\\"), u"a\\b\\");
  EXPECT_EQ(RegKey::child(machine(), u"\\\\A\\\\B")->getPath(), RegKey::child(machine(), u"A\\B")->getPath());
  // Bad arguments throw invalid_argument; RegException is for keys the registry refuses.
  EXPECT_THROW(RegKey::child(nullptr, u"A"), std::invalid_argument);
  EXPECT_THROW(RegKey::child(machine(), u""), std::invalid_argument);
  EXPECT_EQ(RegKey::currentUser(u"Software\\Vexnor")->getPath(), u"HKEY_CURRENT_USER\\Software\\Vexnor");
  EXPECT_EQ(RegKey::currentUser(u"Software\\Vexnor")->getDepth(), 2);
}

TEST_F(RegKeyTest, RootKeysOpenAsTheirOwnHandle) {
  const std::vector<RegKey::Ptr> roots = RegKey::getRoots();
  ASSERT_EQ(roots.size(), 7u);
  EXPECT_EQ(roots[0]->getName(), u"HKEY_CLASSES_ROOT");
  EXPECT_EQ(roots[6]->getName(), u"HKEY_DYN_DATA");
  // Valid indexes run from 0 to 6, and both sides beyond that give null instead of throwing.
  EXPECT_EQ(RegKey::rootAt(7), nullptr);
  EXPECT_EQ(RegKey::rootAt(-1), nullptr);

  const RegKey::Ptr root = machine();
  // The 32-bit handle 0x80000002 is sign-extended to 64 bits, which makes it a negative number.
  // Ordering by handle depends on this.
  EXPECT_EQ(root->getRootHandle(), static_cast<std::int64_t>(0xFFFFFFFF80000002));
  EXPECT_EQ(root->getPath(), u"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(root->getRelativePath(), u"");
  EXPECT_EQ(root->getParent(), nullptr);
  // INT_MIN means there is no parent at all, apart from the small negative numbers that stand for
  // a missing key's insertion point.
  EXPECT_EQ(root->getIndexInParent(), INT_MIN);
  const RegKey::OpenResult opened = root->open(regaccess::kQueryValue);
  EXPECT_EQ(opened.handle, regroot::kLocalMachine);
  // A root's predefined handle is used as it is and not recorded. Closing from the position then
  // has nothing to do and still succeeds.
  EXPECT_EQ(root->ownHandles()->size(), 0u);
  EXPECT_EQ(root->closeOwnHandles(opened.position), 0);

  // A handle outside the predefined ones is accepted as a root, but has no name, index or shared
  // root object.
  const RegKey::Ptr foreign = RegKey::root(0x1234);
  EXPECT_EQ(foreign->getName(), u"");
  EXPECT_EQ(foreign->getRootIndex(), RegKey::kNoRootIndex);
  EXPECT_EQ(foreign->getRoot(), nullptr);
  EXPECT_FALSE(RegKey::isPredefinedHandle(0x1234));
  EXPECT_TRUE(RegKey::isPredefinedHandle(regroot::kDynData));
}

TEST_F(RegKeyTest, ASeventyComponentPathOpensInThreeSteps) {
  makeDeepKey(70);
  const RegKey::Ptr deep = RegKey::child(machine(), pathOf(70));
  EXPECT_EQ(deep->getDepth(), 70);
  const RegKey::OpenResult opened = deep->open(regaccess::kQueryValue);
  ASSERT_NE(opened.handle, 0);
  // Copied before closing, because closing empties the key's list and the handles are still needed
  // for the check afterwards.
  const std::vector<RegistryHandle> recorded = deep->ownHandles()->handles();
  ASSERT_EQ(recorded.size(), 3u);
  // The handles of the steps are recorded in order, so the last one belongs to the key itself.
  EXPECT_EQ(recorded.back(), opened.handle);
  EXPECT_EQ(deep->closeOwnHandles(opened.position), 0);
  EXPECT_EQ(deep->ownHandles()->size(), 0u);
  for (const RegistryHandle h : recorded) EXPECT_TRUE(isClosed(h));

  EXPECT_TRUE(deep->exists());
  EXPECT_EQ(deep->getValueCount(), 1);
  // One component too many: the last step fails, and the count comes back as 0 instead of an
  // error.
  EXPECT_EQ(RegKey::child(machine(), pathOf(70) + u"\\more")->getSubkeyCount(), 0);
  EXPECT_EQ(deep->ownHandles()->size(), 0u);
}

TEST_F(RegKeyTest, AFailingStepClosesWhatTheEarlierStepsOpened) {
  makeDeepKey(40);
  // The first component is missing, so the very first step fails and there is nothing to close.
  const RegKey::Ptr missingFirst = RegKey::child(machine(), u"Nothing\\" + pathOf(40));
  EXPECT_EQ(missingFirst->open(regaccess::kQueryValue).handle, 0);
  EXPECT_EQ(missingFirst->getLastError(), regstatus::kFileNotFound);
  EXPECT_EQ(missingFirst->ownHandles()->size(), 0u);

  // Handles are numbered in order: the one a probe gets tells the next one.
  const RegKey::Ptr probe = RegKey::child(machine(), u"SOFTWARE");
  const RegistryHandle before = probe->openSingle(regaccess::kQueryValue);
  // Closed at once; only its number is needed.
  RegKey::closeHandle(before);
  const RegKey::Ptr missingLater = RegKey::child(machine(), pathOf(40) + u"\\gone");
  EXPECT_EQ(missingLater->open(regaccess::kQueryValue).handle, 0);
  EXPECT_EQ(missingLater->getLastError(), regstatus::kFileNotFound);
  EXPECT_EQ(missingLater->ownHandles()->size(), 0u);
  // The path has 41 components. The first 32 open and get the handle after the probe's, then the
  // step with the other 9 fails, so that first handle must be closed again.
  EXPECT_TRUE(isClosed(before + 1));
}

TEST_F(RegKeyTest, AKeyThatRefusesReadingStillExists) {
  makeKey(u"SOFTWARE\\Locked");
  const auto opened = store->openKey(regroot::kLocalMachine, u"SOFTWARE\\Locked", regaccess::kAllAccess);
  ASSERT_EQ(store->restrictAccess(opened.handle, regaccess::kRead), regstatus::kSuccess);
  store->closeKey(opened.handle);

  const RegKey::Ptr locked = RegKey::child(machine(), u"SOFTWARE\\Locked");
  // A refusal comes from a key that is there, so it counts as existing. The denial still stays as
  // the last error, and reading the contents fails.
  EXPECT_TRUE(locked->exists());
  EXPECT_EQ(locked->getLastError(), regstatus::kAccessDenied);
  EXPECT_FALSE(locked->hasValues());
  EXPECT_EQ(locked->getValues(), std::nullopt);
  EXPECT_TRUE(RegKey::child(machine(), u"SOFTWARE")->hasSubkey(u"Locked"));

  const RegKey::Ptr missing = RegKey::child(machine(), u"SOFTWARE\\Missing");
  EXPECT_FALSE(missing->exists());
  EXPECT_EQ(missing->getLastError(), regstatus::kFileNotFound);
}

TEST_F(RegKeyTest, OpenSingleAndOpenExisting) {
  makeKey(u"SOFTWARE\\Here");
  const RegKey::Ptr here = RegKey::child(machine(), u"SOFTWARE\\Here");
  const RegistryHandle single = here->openSingle(regaccess::kQueryValue);
  ASSERT_NE(single, 0);
  // openSingle records nothing in the key's list, so the caller must close the handle itself.
  EXPECT_EQ(here->ownHandles()->size(), 0u);
  EXPECT_EQ(RegKey::closeHandle(single), 0);
  EXPECT_EQ(RegKey::child(machine(), pathOf(40))->openSingle(regaccess::kQueryValue), 0);

  RegHandleList list;
  // Records in the caller's list instead of the key's own; the position has to go back together
  // with that same list.
  const RegKey::OpenResult existing = here->openExisting(regaccess::kQueryValue, list);
  EXPECT_NE(existing.handle, 0);
  EXPECT_EQ(here->closeFrom(existing.position, list), 0);

  // Opening a missing key must not leave it made.
  const RegKey::Ptr absent = RegKey::child(machine(), u"SOFTWARE\\Absent");
  EXPECT_EQ(absent->openExisting(regaccess::kQueryValue, list).handle, 0);
  EXPECT_EQ(absent->getLastError(), regstatus::kFileNotFound);
  // Empty for two reasons: the first open was closed, and the failed one recorded nothing.
  EXPECT_EQ(list.size(), 0u);
  EXPECT_FALSE(absent->exists());
}

TEST_F(RegKeyTest, InterleavedOpensCloseOnlyTheirOwnHandles) {
  makeKey(u"SOFTWARE\\Shared");
  const RegKey::Ptr key = RegKey::child(machine(), u"SOFTWARE\\Shared");
  const RegKey::OpenResult first = key->open(regaccess::kQueryValue);
  const RegKey::OpenResult second = key->open(regaccess::kQueryValue);
  ASSERT_NE(first.handle, 0);
  ASSERT_NE(second.handle, 0);
  EXPECT_EQ(key->closeOwnHandles(first.position), 0);
  EXPECT_TRUE(isClosed(first.handle));
  // The position stands for one open's handles and not for everything recorded from there on, so
  // an earlier open can be closed while a later one is in use.
  EXPECT_FALSE(isClosed(second.handle));
  EXPECT_EQ(key->closeOwnHandles(second.position), 0);
  EXPECT_TRUE(isClosed(second.handle));
}

TEST_F(RegKeyTest, CreatingConstructorsMakeOrOpenTheKey) {
  const RegKey::Ptr made = RegKey::child(machine(), u"SOFTWARE\\New\\Deeper", true);
  EXPECT_TRUE(made->wasCreated());
  EXPECT_TRUE(made->exists());
  // The second call finds the key and opens it, so it succeeds without counting as a creation.
  EXPECT_FALSE(RegKey::child(machine(), u"SOFTWARE\\New\\Deeper", true)->wasCreated());
  EXPECT_TRUE(RegKey::currentUser(u"Software\\Vexnor", true)->exists());
  // A volatile key cannot hold a non-volatile one.
  RegKey::child(machine(), u"SOFTWARE\\Fleeting", true, 0, false);
  EXPECT_THROW(RegKey::child(machine(), u"SOFTWARE\\Fleeting\\Lasting", true), RegException);
}

TEST_F(RegKeyTest, ParentsAreMadeFromThePathWhenNotKnown) {
  const RegKey::Ptr key = RegKey::child(machine(), u"SOFTWARE\\A\\B");
  const RegKey::Ptr parent = key->getParent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->getPath(), u"HKEY_LOCAL_MACHINE\\SOFTWARE\\A");
  // The parent is made from the path once and then kept, so both calls give the same object.
  EXPECT_EQ(parent, key->getParent());
  // The chain ends at the shared root object and not at a copy of it.
  EXPECT_EQ(parent->getParent()->getParent(), machine());
  EXPECT_EQ(RegKey::root(0x1234)->getParent(), nullptr);
}

TEST_F(RegKeyTest, EqualKeysHashEquallyWhateverTheirLetterCase) {
  const RegKey::Ptr lower = RegKey::child(machine(), u"software\\vexnor");
  const RegKey::Ptr upper = RegKey::child(machine(), u"SOFTWARE\\VEXNOR");
  EXPECT_TRUE(lower->equals(upper.get()));
  EXPECT_EQ(lower->compareTo(upper.get()), 0);
  EXPECT_EQ(lower->hashCode(), upper->hashCode());
  EXPECT_EQ(lower->compareTo(nullptr), 1);

  const RegKey::Ptr other = RegKey::child(machine(), u"SOFTWARE\\Other");
  EXPECT_FALSE(lower->equals(other.get()));
  // Swapping the two sides must flip the sign, or sorting keys would break.
  EXPECT_EQ(lower->compareTo(other.get()), -other->compareTo(lower.get()));
  // Different roots order by their handles.
  EXPECT_LT(RegKey::rootAt(1)->compareTo(machine().get()), 0);
  EXPECT_GT(RegKey::rootAt(3)->compareTo(machine().get()), 0);
  // Handles compare as signed numbers. The predefined ones are negative, so 0x7FFFFFFF comes after
  // them; compared as unsigned it would come before.
  EXPECT_GT(RegKey::root(0x7FFFFFFF)->compareTo(machine().get()), 0);
  EXPECT_EQ(lower->toString(), u"HKEY_LOCAL_MACHINE\\software\\vexnor");
}

TEST_F(RegKeyTest, TheReaperClosesWhatAReleasedKeyStillHolds) {
  makeKey(u"SOFTWARE\\Held");
  makeKey(u"SOFTWARE\\Watched");
  RegKey::Ptr key = RegKey::child(machine(), u"SOFTWARE\\Held");
  // Left open on purpose, so that something remains for the reaper.
  const RegistryHandle own = key->open(regaccess::kQueryValue).handle;
  ASSERT_NE(own, 0);

  // A watcher's list, attached to the key, goes with it.
  auto watcherList = std::make_shared<RegHandleList>();
  const RegKey::Ptr watched = RegKey::child(machine(), u"SOFTWARE\\Watched");
  const RegistryHandle attached = watched->open(regaccess::kNotify, *watcherList).handle;
  ASSERT_NE(attached, 0);
  // The list holds a handle opened through a different key, which shows that attaching hands over
  // the list whatever key it came from.
  key->attachHandle(watcherList);

  // Drops the last reference to the key. The test still holds the watcher's list, so its handle is
  // not closed merely because the list is destroyed.
  key.reset();
  // Closing happens some time after the release, so this polls instead of checking at once.
  EXPECT_TRUE(waitFor([&] { return isClosed(own) && isClosed(attached); }));
}

TEST_F(RegKeyTest, AttachingAnotherListClosesTheOneBefore) {
  makeKey(u"SOFTWARE\\Watched");
  const RegKey::Ptr key = RegKey::child(machine(), u"SOFTWARE\\Watched");
  auto first = std::make_shared<RegHandleList>();
  const RegistryHandle handle = key->open(regaccess::kNotify, *first).handle;
  key->attachHandle(first);
  EXPECT_FALSE(isClosed(handle));
  // Replacing the list closes the old one's handles within this call, so the check below needs no
  // waiting.
  key->attachHandle(std::make_shared<RegHandleList>());
  EXPECT_TRUE(isClosed(handle));
}

TEST_F(RegKeyTest, ClassLevelEntries) {
  EXPECT_EQ(RegKey::nativeVersion(), 17301505);
  EXPECT_FALSE(RegKey::libraryFolder().empty());
  EXPECT_FALSE(RegKey::localComputerName().empty());
  EXPECT_FALSE(machine()->is64BitView());
  EXPECT_FALSE(machine()->isRemote());
}

TEST_F(RegKeyTest, ACloneClosesItsOwnHandlesOnly) {
  makeKey(u"SOFTWARE\\Held");
  RegKey::Ptr key = RegKey::child(machine(), u"SOFTWARE\\Held");
  const RegistryHandle held = key->open(regaccess::kQueryValue).handle;
  ASSERT_NE(held, 0);
  RegKey::Ptr copy = key->clone();
  EXPECT_TRUE(copy->equals(key.get()));
  EXPECT_EQ(copy->getRelativePath(), key->getRelativePath());
  // A clone takes over the path but no handles. Sharing them would let either key close what the
  // other still uses.
  EXPECT_EQ(copy->ownHandles()->size(), 0u);
  const RegistryHandle copyHeld = copy->open(regaccess::kQueryValue).handle;
  copy.reset();
  EXPECT_TRUE(waitFor([&] { return isClosed(copyHeld); }));
  // Checked only after the copy's handle is seen closed, so the reaper has had its chance to close
  // the wrong one.
  EXPECT_FALSE(isClosed(held));
  key.reset();
  EXPECT_TRUE(waitFor([&] { return isClosed(held); }));
}

TEST_F(RegKeyTest, TheStoredFormReadsBack) {
  makeKey(u"SOFTWARE\\Stored");
  // The key exists already, so the create flag only opens it and wasCreated stays false.
  const RegKey::Ptr key = RegKey::child(machine(), u"SOFTWARE\\Stored", true);
  const RegKey::Ptr remote = RegKey::child(RegKey::connect(machine(), u"far"), u"A\\B");
  // Called for the status it leaves as the last error, which the loop compares after reading back.
  // The answer itself is not needed.
  remote->exists();
  // One of each kind: a local key, a key on another computer, a predefined root and a root with a
  // foreign handle.
  for (const RegKey::Ptr& original : {key, remote, machine(), RegKey::root(0x1234)}) {
    std::stringstream stream;
    original->writeTo(stream);
    const RegKey::Ptr read = RegKey::readFrom(stream);
    EXPECT_TRUE(read->equals(original.get()));
    EXPECT_EQ(read->toString(), original->toString());
    EXPECT_EQ(read->getRelativePath(), original->getRelativePath());
    EXPECT_EQ(read->getDepth(), original->getDepth());
    EXPECT_EQ(read->getLastError(), original->getLastError());
    EXPECT_EQ(read->wasCreated(), original->wasCreated());
    EXPECT_EQ(read->isRemote(), original->isRemote());
  }
  // What was read opens like the original.
  std::stringstream stream;
  key->writeTo(stream);
  EXPECT_TRUE(RegKey::readFrom(stream)->exists());
}

TEST_F(RegKeyTest, ADamagedStoredFormThrows) {
  std::stringstream good;
  RegKey::child(machine(), u"SOFTWARE\\Stored")->writeTo(good);
  const std::string bytes = good.str();
  // Offsets: handle 0-7, name flag 8, name length 9-12.
  std::string badFlag = bytes;
  // Only the flag byte changes; a value of 2 must be refused and not taken for true.
  badFlag[8] = 2;
  std::string longName = bytes;
  // Raises the first byte of the length while the name's own bytes stay the same, so the two no
  // longer agree.
  longName[9] = 0x7F;
  std::string otherRelative = bytes;
  // One flipped bit leaves all lengths right, so this is caught only by checking the relative path
  // against the rest of the stored key.
  otherRelative[otherRelative.size() - 16] ^= 0x20;  // a unit of the relative path
  // The first three are cut short: nothing at all, the first 20 bytes, and all but the last byte.
  const std::string cases[] = {"",       bytes.substr(0, 20), bytes.substr(0, bytes.size() - 1), badFlag,
                               longName, otherRelative};
  for (const std::string& stream : cases) {
    std::stringstream in(stream);
    EXPECT_THROW(RegKey::readFrom(in), RegException) << stream.size();
  }
}

TEST_F(RegKeyTest, StatusTextsAndReflection) {
  EXPECT_EQ(RegKey::errorText(2), u"The system cannot find the file specified.");
  // A status without a known text still gives a usable message that carries its number.
  EXPECT_EQ(RegKey::errorText(99999), u"Unknown status 99999");

  makeKey(u"SOFTWARE\\Reflected\\Inner");
  const RegKey::Ptr key = RegKey::child(machine(), u"SOFTWARE\\Reflected");
  // With true the setting reaches the subkeys too, as the check on Inner shows. It does not spread
  // upwards to the root.
  EXPECT_EQ(key->disableReflection(true), 0);
  EXPECT_TRUE(key->isReflectionDisabled());
  EXPECT_TRUE(RegKey::child(machine(), u"SOFTWARE\\Reflected\\Inner")->isReflectionDisabled());
  EXPECT_FALSE(machine()->isReflectionDisabled());
  EXPECT_EQ(key->enableReflection(), 0);
  EXPECT_FALSE(key->isReflectionDisabled());
  EXPECT_EQ(RegKey::child(machine(), u"SOFTWARE\\Missing")->disableReflection(), regstatus::kFileNotFound);
}

}  // namespace
}  // namespace vexnor
