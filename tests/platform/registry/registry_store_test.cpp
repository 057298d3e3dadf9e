/*
 * Exercises the store's calls on keys, values, links, access rights and whole trees, and compares
 * the statuses they return. The fixture gives every test its own store, so tests share no keys and
 * can run in any order. A test makes keys below a predefined root and passes the handles on to the
 * calls that read, list, rename or delete. Several roots are aliases for keys below other roots,
 * so one key can be reached by two paths. Names are compared without regard to case but keep the
 * spelling they were given.
 */
#include "platform/registry/registry_store.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/registry/registry_test_support.h"
#include "platform/registry/registry_texts.h"

namespace vexnor {
namespace {

using test_support::bytes;
using test_support::makeKey;
using test_support::storeOptions;

// Walks the index up from 0 until the store refuses. The refusal has to be kNoMoreItems, so a
// missing right or a deleted key fails the test and does not pass for an empty list.
std::vector<Text> subkeyNames(RegistryStore& store, RegistryHandle h) {
  std::vector<Text> names;
  for (int i = 0;; ++i) {
    const RegistryStore::NameResult r = store.enumKey(h, i);
    if (r.status != regstatus::kSuccess) {
      EXPECT_EQ(r.status, regstatus::kNoMoreItems);
      return names;
    }
    names.push_back(r.name);
  }
}

std::vector<Text> valueNames(RegistryStore& store, RegistryHandle h) {
  std::vector<Text> names;
  for (int i = 0;; ++i) {
    const RegistryStore::NameResult r = store.enumValue(h, i);
    // Any status but success ends the list here, so an error shows up as missing names in the
    // caller's comparison.
    if (r.status != regstatus::kSuccess) return names;
    names.push_back(r.name);
  }
}

class RegistryStoreTest : public ::testing::Test {
 protected:
  RegistryStore store{storeOptions()};
};

TEST_F(RegistryStoreTest, CreateReportsNewThenExistingAndMakesIntermediateKeys) {
  // Vexnor is made on the way to Test in one call, and the disposition speaks of the last
  // component.
  const auto first =
      store.createKey(regroot::kLocalMachine, u"SOFTWARE\\Vexnor\\Test", 0, regaccess::kAllAccess);
  EXPECT_EQ(first.status, regstatus::kSuccess);
  EXPECT_EQ(first.disposition, regdisposition::kCreatedNew);
  // Other case and a trailing backslash still lead to the same key, so nothing new is made.
  const auto second =
      store.createKey(regroot::kLocalMachine, u"software\\VEXNOR\\test\\", 0, regaccess::kAllAccess);
  EXPECT_EQ(second.status, regstatus::kSuccess);
  EXPECT_EQ(second.disposition, regdisposition::kOpenedExisting);
  // Opening a key twice gives two handles, each with its own access and its own close.
  EXPECT_NE(first.handle, second.handle);

  const auto opened = store.openKey(regroot::kLocalMachine, u"SOFTWARE\\Vexnor", regaccess::kRead);
  ASSERT_EQ(opened.status, regstatus::kSuccess);
  // The second call spelled it test, but the name stays as it was first created.
  EXPECT_EQ(subkeyNames(store, opened.handle), std::vector<Text>{u"Test"});
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"SOFTWARE\\Missing", regaccess::kRead).status,
            regstatus::kFileNotFound);
}

TEST_F(RegistryStoreTest, PathsAreCheckedBeforeAnythingIsMade) {
  Text thirtyTwo;
  // Each pass adds one component and its backslash. The last backslash opens no new component, so
  // the path counts as 32, and adding a k makes it 33.
  for (int i = 0; i < 32; ++i) thirtyTwo += u"k\\";
  struct Case {
    Text path;
    int status;
  } cases[] = {
      {thirtyTwo, regstatus::kSuccess},                  // 32 components, trailing backslash
      {thirtyTwo + u"k", regstatus::kInvalidParameter},  // 33 components
      {u"\\Leading", regstatus::kBadPathName},
      {u"Double\\\\Backslash", regstatus::kBadPathName},
      {Text(256, u'n'), regstatus::kInvalidParameter},  // a name over 255 units
      {u"Line\nBreak", regstatus::kBadPathName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store.createKey(regroot::kLocalMachine, c.path, 0, regaccess::kAllAccess).status, c.status)
        << toUtf8(c.path);
  }
  // Opening applies the same rules before it looks for the key: none of these keys exists, yet the
  // answer is not kFileNotFound.
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, thirtyTwo + u"k", regaccess::kRead).status,
            regstatus::kInvalidParameter);
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"Double\\\\Backslash", regaccess::kRead).status,
            regstatus::kBadPathName);
  // Double is a valid first component of the path refused above. That it is missing shows the
  // whole path was checked before its first key was made.
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"Double", regaccess::kRead).status,
            regstatus::kFileNotFound);
}

TEST_F(RegistryStoreTest, SubkeysEnumerateInNameOrderAndValuesInInsertionOrder) {
  const RegistryHandle h = makeKey(store, u"Order");
  for (const Text name : {u"B", u"a", u"C", u"\u00e9t\u00e9", u"\u00c9T\u00c9-2"})
    makeKey(store, u"Order\\" + name);
  EXPECT_EQ(subkeyNames(store, h),
            (std::vector<Text>{u"a", u"B", u"C", u"\u00e9t\u00e9", u"\u00c9T\u00c9-2"}));
  // A name that differs only in case is the same key.
  EXPECT_EQ(store.createKey(h, u"\u00c9T\u00c9", 0, regaccess::kRead).disposition,
            regdisposition::kOpenedExisting);

  for (const Text name : {u"zeta", u"Alpha", u"", u"\U0001D11E\U0001D11E\U0001D11E"})
    store.setValue(h, name, regtype::kBinary, bytes({1}));
  store.setValue(h, u"ALPHA", regtype::kDword, bytes({2, 0, 0, 0}));  // replaces in place
  // Writing ALPHA changed the type and data of the second value but neither its place nor its
  // spelling.
  EXPECT_EQ(valueNames(store, h),
            (std::vector<Text>{u"zeta", u"Alpha", u"", u"\U0001D11E\U0001D11E\U0001D11E"}));
  EXPECT_EQ(store.queryValue(h, u"alpha").type, regtype::kDword);

  const RegistryStore::KeyInfo info = store.queryInfoKey(h);
  EXPECT_EQ(info.subkeyCount, 5);
  EXPECT_EQ(info.maxSubkeyNameLength, 5);
  EXPECT_EQ(info.valueCount, 4);
  EXPECT_EQ(info.maxValueNameLength, 6);  // UTF-16 units: three surrogate pairs
  EXPECT_EQ(store.enumKey(h, 5).status, regstatus::kNoMoreItems);
  EXPECT_EQ(store.enumValue(h, 4).status, regstatus::kNoMoreItems);
  // A negative index is answered like one past the end, not as a bad argument.
  EXPECT_EQ(store.enumValue(h, -1).status, regstatus::kNoMoreItems);
}

TEST_F(RegistryStoreTest, ValuesKeepTypeAndBytesAndMissingOnesAreNotFound) {
  const RegistryHandle h = makeKey(store, u"Values");
  // The store accepts a type number it has no special handling for in this test and returns it
  // unchanged with the bytes.
  EXPECT_EQ(store.setValue(h, u"odd", 42, bytes({7, 8, 9})), regstatus::kSuccess);
  const RegistryStore::ValueResult r = store.queryValue(h, u"ODD");
  EXPECT_EQ(r.status, regstatus::kSuccess);
  EXPECT_EQ(r.type, 42u);
  EXPECT_EQ(r.data, bytes({7, 8, 9}));
  EXPECT_EQ(store.queryValue(h, u"none").status, regstatus::kFileNotFound);
  EXPECT_EQ(store.deleteValue(h, u"none"), regstatus::kFileNotFound);
  EXPECT_EQ(store.deleteValue(h, u"odd"), regstatus::kSuccess);
  EXPECT_EQ(store.queryValue(h, u"odd").status, regstatus::kFileNotFound);

  makeKey(store, u"Values\\Sub");
  const RegistryHandle sub = makeKey(store, u"Values\\Sub");
  store.setValue(sub, u"v", regtype::kBinary, bytes({1}));
  // The subkey is named relative to the handle, so the caller need not open it first. A missing
  // subkey gives the same status as a missing value.
  EXPECT_EQ(store.deleteKeyValue(h, u"Sub", u"v"), regstatus::kSuccess);
  EXPECT_EQ(store.deleteKeyValue(h, u"Nope", u"v"), regstatus::kFileNotFound);
}

TEST_F(RegistryStoreTest, DeleteRefusesKeysWithSubkeysRootsAndAliasTargets) {
  const RegistryHandle parent = makeKey(store, u"Del\\Child");
  const RegistryHandle child = makeKey(store, u"Del\\Child");
  (void)parent;
  // Del was made on the way to Child and still has it as a subkey, so it can go only after Child
  // is deleted.
  EXPECT_EQ(store.deleteKey(regroot::kLocalMachine, u"Del"), regstatus::kAccessDenied);
  EXPECT_EQ(store.deleteKey(regroot::kLocalMachine, u"Del\\Child"), regstatus::kSuccess);
  EXPECT_EQ(store.deleteKey(regroot::kLocalMachine, u"Del"), regstatus::kSuccess);
  EXPECT_EQ(store.deleteKey(regroot::kLocalMachine, u"Del"), regstatus::kFileNotFound);
  // A handle outlives its key but can do nothing with it.
  EXPECT_EQ(store.queryValue(child, u"").status, regstatus::kKeyDeleted);
  EXPECT_EQ(store.createKey(child, u"x", 0, regaccess::kAllAccess).status, regstatus::kKeyDeleted);
  // The handle is still registered after its key is gone, so closing it works once, and the second
  // close finds nothing.
  EXPECT_EQ(store.closeKey(child), regstatus::kSuccess);
  EXPECT_EQ(store.closeKey(child), regstatus::kInvalidHandle);

  // These keys stand behind the classes root and the current user's root, which would lose their
  // target. SOFTWARE is refused as a tree because Classes lies within it.
  EXPECT_EQ(store.deleteKey(regroot::kLocalMachine, u"SOFTWARE\\Classes"), regstatus::kAccessDenied);
  EXPECT_EQ(store.deleteKey(regroot::kUsers, u"S-1-5-21-1-2-3-1000"), regstatus::kAccessDenied);
  EXPECT_EQ(store.deleteTree(regroot::kLocalMachine, u"SOFTWARE"), regstatus::kAccessDenied);
}

TEST_F(RegistryStoreTest, DeleteTreeRemovesEverythingBelowAndKeepsTheKeyWithoutAPath) {
  const RegistryHandle top = makeKey(store, u"Tree");
  makeKey(store, u"Tree\\A\\B\\C");
  makeKey(store, u"Tree\\D");
  store.setValue(top, u"v", regtype::kBinary, bytes({1}));
  // Called on the key's own handle, this removes its values and everything below but keeps the
  // key, so the handle goes on working.
  EXPECT_EQ(store.deleteTree(top, u""), regstatus::kSuccess);
  EXPECT_TRUE(subkeyNames(store, top).empty());
  EXPECT_EQ(store.queryInfoKey(top).valueCount, 0);
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"Tree", regaccess::kRead).status, regstatus::kSuccess);

  makeKey(store, u"Tree\\A\\B");
  // Named from its parent, the key itself goes as well, and the handle from the start of the test
  // now reports kKeyDeleted.
  EXPECT_EQ(store.deleteTree(regroot::kLocalMachine, u"Tree"), regstatus::kSuccess);
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"Tree", regaccess::kRead).status,
            regstatus::kFileNotFound);
  EXPECT_EQ(store.queryInfoKey(top).status, regstatus::kKeyDeleted);
}

TEST_F(RegistryStoreTest, VolatileKeysTakeOnlyVolatileChildren) {
  const RegistryHandle v = makeKey(store, u"Vol", regoption::kVolatile);
  // Volatile keys are not saved, so a lasting child would have no parent in the file.
  EXPECT_EQ(store.createKey(v, u"Plain", 0, regaccess::kAllAccess).status, regstatus::kChildMustBeVolatile);
  EXPECT_EQ(store.createKey(v, u"AlsoVolatile", regoption::kVolatile, regaccess::kAllAccess).status,
            regstatus::kSuccess);
  // Opening an existing key never trips the rule.
  EXPECT_EQ(store.createKey(regroot::kLocalMachine, u"Vol\\AlsoVolatile", 0, regaccess::kAllAccess).status,
            regstatus::kSuccess);
}

TEST_F(RegistryStoreTest, HandlesAreCheckedForTheirAccessAndKeysForTheirSecurity) {
  makeKey(store, u"Access");
  // A handle carries the rights asked for when it was opened, and each call checks them. With
  // kSetValue alone it can write a value but can neither read it back nor list subkeys.
  const auto writeOnly = store.openKey(regroot::kLocalMachine, u"Access", regaccess::kSetValue);
  EXPECT_EQ(store.setValue(writeOnly.handle, u"v", regtype::kBinary, bytes({1})), regstatus::kSuccess);
  EXPECT_EQ(store.queryValue(writeOnly.handle, u"v").status, regstatus::kAccessDenied);
  EXPECT_EQ(store.enumKey(writeOnly.handle, 0).status, regstatus::kAccessDenied);

  // The restriction lies on the key, so it meets later opens: kRead includes the refused right and
  // fails, while kDelete alone still succeeds.
  EXPECT_EQ(store.restrictAccess(writeOnly.handle, regaccess::kQueryValue), regstatus::kSuccess);
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"Access", regaccess::kRead).status,
            regstatus::kAccessDenied);
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"Access", regaccess::kDelete).status, regstatus::kSuccess);

  EXPECT_EQ(store.queryValue(0x7777, u"v").status, regstatus::kInvalidHandle);
  // These two predefined roots cannot be used like the others, and they fail differently: opening
  // the first gives kInvalidHandle, creating below the second gives kAccessDenied.
  EXPECT_EQ(store.openKey(regroot::kDynData, u"", regaccess::kRead).status, regstatus::kInvalidHandle);
  EXPECT_EQ(store.createKey(regroot::kPerformanceData, u"x", 0, regaccess::kAllAccess).status,
            regstatus::kAccessDenied);
  // Opening the root itself returns the predefined handle and does not make a new one.
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"", regaccess::kRead).handle, regroot::kLocalMachine);
}

TEST_F(RegistryStoreTest, AliasRootsShowTheirTargetKeys) {
  // The current user's root and the user's own key below kUsers are one place, so a value written
  // through the first is read through the second.
  const RegistryHandle user =
      store.createKey(regroot::kCurrentUser, u"Software\\App", 0, regaccess::kAllAccess).handle;
  store.setValue(user, u"v", regtype::kBinary, bytes({5}));
  const auto viaUsers =
      store.openKey(regroot::kUsers, u"S-1-5-21-1-2-3-1000\\Software\\App", regaccess::kRead);
  ASSERT_EQ(viaUsers.status, regstatus::kSuccess);
  EXPECT_EQ(store.queryValue(viaUsers.handle, u"v").data, bytes({5}));

  store.createKey(regroot::kClassesRoot, u".vex", 0, regaccess::kAllAccess);
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"SOFTWARE\\Classes\\.vex", regaccess::kRead).status,
            regstatus::kSuccess);
  // The same holds for kCurrentConfig, whose target lies four levels deep under the local machine.
  store.createKey(regroot::kCurrentConfig, u"Display", 0, regaccess::kAllAccess);
  EXPECT_EQ(store
                .openKey(regroot::kLocalMachine,
                         u"SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\Display", regaccess::kRead)
                .status,
            regstatus::kSuccess);
  // The handle was opened through the alias, but the kernel path names the place where the key
  // really lies.
  EXPECT_EQ(store.kernelPath(user), u"\\REGISTRY\\USER\\S-1-5-21-1-2-3-1000\\Software\\App");
}

TEST_F(RegistryStoreTest, LinksAreFollowedUnlessOpenedAsLinks) {
  const RegistryHandle target = makeKey(store, u"Target");
  store.setValue(target, u"v", regtype::kBinary, bytes({9}));
  // A link takes two steps: the key is made first, and its target is stored afterwards as a value.
  // The target is a full kernel path, not one relative to a root.
  const auto link =
      store.createKey(regroot::kLocalMachine, u"Link", regoption::kCreateLink, regaccess::kAllAccess);
  ASSERT_EQ(link.disposition, regdisposition::kCreatedNew);
  ASSERT_EQ(store.setLinkValue(link.handle, texts::kLinkValueName, u"\\REGISTRY\\MACHINE\\Target"),
            regstatus::kSuccess);

  const auto followed = store.openKey(regroot::kLocalMachine, u"Link", regaccess::kRead);
  EXPECT_EQ(store.queryValue(followed.handle, u"v").data, bytes({9}));
  // The handle belongs to Target, so it does not count as a link although it was opened by the
  // link's name.
  EXPECT_FALSE(store.queryLinkState(followed.handle).flag);
  // A link in the middle of a path is followed too, so Below is made under Target, as the next
  // open confirms.
  const auto throughLink = store.createKey(regroot::kLocalMachine, u"Link\\Below", 0, regaccess::kAllAccess);
  EXPECT_EQ(throughLink.disposition, regdisposition::kCreatedNew);
  EXPECT_EQ(store.openKey(target, u"Below", regaccess::kRead).status, regstatus::kSuccess);

  // kOpenLink stops at the link instead of going on to its target. The key already exists, so the
  // volatile option does not matter.
  const auto itself = store.createKey(regroot::kLocalMachine, u"Link",
                                      regoption::kOpenLink | regoption::kVolatile, regaccess::kRead);
  EXPECT_EQ(itself.disposition, regdisposition::kOpenedExisting);
  EXPECT_TRUE(store.queryLinkState(itself.handle).flag);
  EXPECT_EQ(store.queryLinkTarget(itself.handle), u"\\REGISTRY\\MACHINE\\Target");
  // Creating a link never falls back to opening what is there, unlike an ordinary create.
  EXPECT_EQ(
      store.createKey(regroot::kLocalMachine, u"Link", regoption::kCreateLink, regaccess::kAllAccess).status,
      regstatus::kAlreadyExists);

  // Deleting through the name deletes the target; through the link's own
  // handle, the link.
  makeKey(store, u"Other");
  const auto other =
      store.createKey(regroot::kLocalMachine, u"Link2", regoption::kCreateLink, regaccess::kAllAccess);
  store.setLinkValue(other.handle, texts::kLinkValueName, u"\\REGISTRY\\MACHINE\\Other");
  EXPECT_EQ(store.deleteKey(regroot::kLocalMachine, u"Link2"), regstatus::kSuccess);
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"Other", regaccess::kRead).status,
            regstatus::kFileNotFound);
  // The link is still there, but its target is gone, so opening it gives kFileNotFound.
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"Link2", regaccess::kRead).status,
            regstatus::kFileNotFound);
  EXPECT_EQ(store.deleteOpenKey(other.handle), regstatus::kSuccess);
  // With kOpenLink a surviving link would have been opened, so kCreatedNew proves that the link
  // itself was deleted.
  EXPECT_EQ(
      store.createKey(regroot::kLocalMachine, u"Link2", regoption::kOpenLink, regaccess::kRead).disposition,
      regdisposition::kCreatedNew);
}

TEST_F(RegistryStoreTest, LinkChainsStopAfterTheHopLimit) {
  // L0 -> L1 -> ... -> Ln-1 -> End
  const auto chain = [&](const Text& prefix, int links) {
    makeKey(store, prefix + u"End");
    for (int i = 0; i < links; ++i) {
      const Text name = prefix + fromUtf8(std::to_string(i));
      // With two links, 0 points to 1 and 1 points to End. A link may be stored before the key it
      // names exists.
      const Text next = i + 1 < links ? prefix + fromUtf8(std::to_string(i + 1)) : prefix + u"End";
      const auto link =
          store.createKey(regroot::kLocalMachine, name, regoption::kCreateLink, regaccess::kAllAccess);
      store.setLinkValue(link.handle, texts::kLinkValueName, u"\\REGISTRY\\MACHINE\\" + next);
    }
    // Opening the first link takes as many hops as the chain has links.
    return store.openKey(regroot::kLocalMachine, prefix + u"0", regaccess::kRead).status;
  };
  // Exactly kMaxLinkHops hops are allowed and one more fails. The two prefixes keep the chains
  // apart in the same store.
  EXPECT_EQ(chain(u"Short", reglimit::kMaxLinkHops), regstatus::kSuccess);
  EXPECT_EQ(chain(u"Long", reglimit::kMaxLinkHops + 1), regstatus::kCantResolveFilename);

  // A link to itself never reaches a real key, so it ends with the same status as a chain that is
  // too long.
  const auto loop =
      store.createKey(regroot::kLocalMachine, u"Loop", regoption::kCreateLink, regaccess::kAllAccess);
  store.setLinkValue(loop.handle, texts::kLinkValueName, u"\\REGISTRY\\MACHINE\\Loop");
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"Loop", regaccess::kRead).status,
            regstatus::kCantResolveFilename);

  // No target was ever stored, and that counts as a missing key, not as a name that cannot be
  // resolved.
  store.createKey(regroot::kLocalMachine, u"Dangling", regoption::kCreateLink, regaccess::kAllAccess);
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"Dangling", regaccess::kRead).status,
            regstatus::kFileNotFound);
}

TEST_F(RegistryStoreTest, RenameKeepsSiblingsApartAndLastWriteFollowsTheClock) {
  const RegistryHandle a = makeKey(store, u"Ren\\A");
  makeKey(store, u"Ren\\B");
  // The sibling is called B, and names that differ only in case collide.
  EXPECT_EQ(store.renameKey(a, u"b"), regstatus::kAlreadyExists);
  // The new name is a single component, so a rename cannot move a key to another parent.
  EXPECT_EQ(store.renameKey(a, u"with\\slash"), regstatus::kInvalidParameter);
  EXPECT_EQ(store.renameKey(a, u"Z"), regstatus::kSuccess);
  // Only the case changes here, so the key must not be taken for a sibling that blocks its own new
  // name.
  EXPECT_EQ(store.renameKey(a, u"z"), regstatus::kSuccess);
  const auto parent = store.openKey(regroot::kLocalMachine, u"Ren", regaccess::kRead);
  // The handle stayed valid through both renames, and the list shows the key in its new place and
  // spelling.
  EXPECT_EQ(subkeyNames(store, parent.handle), (std::vector<Text>{u"B", u"z"}));
  EXPECT_EQ(store.renameKey(regroot::kLocalMachine, u"X"), regstatus::kAccessDenied);

  const std::int64_t before = store.queryInfoKey(a).lastWriteMillis;
  store.setValue(a, u"v", regtype::kBinary, bytes({1}));
  // Two calls can fall within one real millisecond, so this strict comparison needs a store clock
  // that moves on between them.
  EXPECT_GT(store.queryInfoKey(a).lastWriteMillis, before);
}

TEST_F(RegistryStoreTest, CopyTreeCopiesValuesAndSubkeysEvenIntoItsOwnSubtree) {
  const RegistryHandle src = makeKey(store, u"Src");
  store.setValue(src, u"top", regtype::kDword, bytes({1, 0, 0, 0}));
  const RegistryHandle deep = makeKey(store, u"Src\\A\\B");
  store.setValue(deep, u"deep", regtype::kQword, bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  // The destination lies inside the source, so copying while walking the tree would meet its own
  // output. The last check asks for Src\Copy\Copy\Copy, a depth that only such a walk would reach.
  const RegistryHandle inside = makeKey(store, u"Src\\Copy");
  EXPECT_EQ(store.copyTree(src, u"", inside), regstatus::kSuccess);
  const auto copied = store.openKey(regroot::kLocalMachine, u"Src\\Copy\\A\\B", regaccess::kRead);
  ASSERT_EQ(copied.status, regstatus::kSuccess);
  EXPECT_EQ(store.queryValue(copied.handle, u"deep").data, bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  // The values of the source key itself are copied onto the destination key, not only those of its
  // subkeys.
  EXPECT_EQ(store.queryValue(inside, u"top").type, regtype::kDword);
  // The copy took the source as it was: no copy of the copy.
  EXPECT_EQ(store.openKey(inside, u"Copy\\Copy", regaccess::kRead).status, regstatus::kFileNotFound);
}

TEST_F(RegistryStoreTest, RemoteRegistriesAreLocalOnlyForThisComputer) {
  // The computer's own name is accepted in any case and with or without the leading backslashes,
  // and the result is the ordinary local root.
  EXPECT_EQ(store.connectRegistry(u"WORKSTATION", regroot::kLocalMachine).handle, regroot::kLocalMachine);
  EXPECT_EQ(store.connectRegistry(u"\\\\workstation", regroot::kUsers).status, regstatus::kSuccess);
  EXPECT_EQ(store.connectRegistry(u"", regroot::kClassesRoot).status, regstatus::kSuccess);
  EXPECT_EQ(store.connectRegistry(u"elsewhere", regroot::kLocalMachine).status, regstatus::kBadNetPath);
  // For another computer the root is judged before the name: kClassesRoot is refused as a handle,
  // where kLocalMachine gets as far as kBadNetPath.
  EXPECT_EQ(store.connectRegistry(u"elsewhere", regroot::kClassesRoot).status, regstatus::kInvalidHandle);
}

TEST_F(RegistryStoreTest, ReflectionIsAFlagPerKey) {
  // The flag is off in a new store, and a predefined root can carry it like any other key.
  EXPECT_FALSE(store.queryReflection(regroot::kLocalMachine).flag);
  EXPECT_EQ(store.setReflection(regroot::kLocalMachine, true), regstatus::kSuccess);
  EXPECT_TRUE(store.queryReflection(regroot::kLocalMachine).flag);
}

TEST_F(RegistryStoreTest, ManyThreadsWriteWithoutLosingValues) {
  const RegistryHandle h = makeKey(store, u"Threads");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value, because the loop changes it while the threads run.
    // The store and the parent handle are shared by reference and outlive the threads, which are
    // joined below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        // Names run from 0-0 to 3-49, so no two threads make the same key and all 200 must be
        // there at the end.
        const Text name = fromUtf8(std::to_string(t) + "-" + std::to_string(i));
        const auto key = store.createKey(h, name, 0, regaccess::kAllAccess);
        store.setValue(key.handle, u"", regtype::kBinary, bytes({t, i}));
        store.closeKey(key.handle);
      }
    });
  }
  // All writers have to finish before the count is read.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(store.queryInfoKey(h).subkeyCount, 200);
}

}  // namespace
}  // namespace vexnor
