// Creating, deleting and renaming keys, on each of the tree operations' roads.
#include <gtest/gtest.h>

#include <functional>

#include "registry/reg_exception.h"
#include "registry/reg_key.h"
#include "registry_test_store.h"

namespace vexnor {
namespace {

class RegKeyShapeTest : public test_support::RegistryTestStore {
 protected:
  void TearDown() override {
    // Every operation closes what it opened.
    EXPECT_EQ(store->openHandleCount(), 0u);
    RegistryTestStore::TearDown();
  }

  static RegKey::Ptr machine() { return RegKey::rootAt(2); }
  static RegKey::Ptr key(TextView path) { return RegKey::child(machine(), path); }
  // Makes a fresh key object for each question, so the answer comes from the store and not from
  // the state of an older object.
  static bool exists(TextView path) { return key(path)->exists(); }

  // A tree with a link inside it that points out of the tree.
  static void makeTreeWithLink() {
    // This value is the witness for link handling: if a delete followed the link instead of
    // removing it, "kept" would be gone.
    setValue(u"SOFTWARE\\Outside", u"kept", 4, std::int32_t{1});
    setValue(u"SOFTWARE\\Tree\\A\\B", u"v", 1, Text(u"x"));
    makeKey(u"SOFTWARE\\Tree\\C");
    const RegKey::Ptr outside = RegKey::child(RegKey::rootAt(2), u"SOFTWARE\\Outside");
    // The link sits one level down, beside B, so a delete meets it in the middle of its walk. A
    // failed assertion here leaves only this helper, not the test that called it.
    ASSERT_NE(RegKey::child(RegKey::rootAt(2), u"SOFTWARE\\Tree\\A")->createLinkSubkey(u"Link", outside),
              nullptr);
  }
};

TEST_F(RegKeyShapeTest, CreateAcrossRootsAndVolatileParents) {
  // Has to be made first: the two rows below it depend on a volatile parent already being there.
  ASSERT_EQ(key(u"SOFTWARE\\Fleeting")->create(false), 0);
  const RegKey::Ptr remote = RegKey::child(RegKey::connect(machine(), u"elsewhere"), u"SOFTWARE\\Far");
  struct Case {
    RegKey::Ptr key;
    bool nonVolatile;
    int status;
    // True only when this very call made the key. The second "Deeper" row succeeds but finds the
    // key of the first row, so it expects false.
    bool created;
  } cases[] = {
      {key(u"SOFTWARE\\Made\\Deeper"), true, 0, true},
      {key(u"SOFTWARE\\Made\\Deeper"), true, 0, false},
      {key(u"SOFTWARE\\Fleeting\\Lasting"), true, regstatus::kChildMustBeVolatile, false},
      {key(u"SOFTWARE\\Fleeting\\AlsoFleeting"), false, 0, true},
      {RegKey::currentUser(u"Software\\Vexnor"), true, 0, true},
      {RegKey::child(RegKey::rootAt(4), u"Counters"), true, regstatus::kAccessDenied, false},
      {machine(), true, 0, false},
      // A remote key is made on its own computer, which cannot be reached.
      {remote, true, regstatus::kBadNetPath, false},
  };
  // The rows build on each other and must run in this order.
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.key->toString()));
    EXPECT_EQ(c.key->create(c.nonVolatile), c.status);
    EXPECT_EQ(c.key->getLastError(), c.status);
    EXPECT_EQ(c.key->wasCreated(), c.created);
    if (c.status == 0) {
      EXPECT_TRUE(c.key->exists());
    }
  }
  // The failed remote create must not fall back to a local key with the same path.
  EXPECT_FALSE(exists(u"SOFTWARE\\Far"));
}

TEST_F(RegKeyShapeTest, TheCreatingConstructorsTellTheVolatileFlagFromTheNumber) {
  // The overloads differ only in the type of the fourth argument. A bool asks for volatile or not,
  // while a number is passed on and leaves the key non-volatile, so writing 0 for false silently
  // picks another meaning.
  const RegKey::Ptr fleeting = key(u"SOFTWARE\\Fleeting");
  ASSERT_EQ(fleeting->create(false), 0);
  // The flag asks for a volatile child, which a volatile parent allows.
  const RegKey::Ptr flagged = RegKey::child(fleeting, u"Flagged", true, false);
  EXPECT_TRUE(flagged->wasCreated());
  // createSubkey asks for a non-volatile key by default. The refusal therefore proves that
  // "Flagged" itself is volatile.
  EXPECT_EQ(flagged->createSubkey(u"Lasting"), nullptr);
  EXPECT_EQ(flagged->getLastError(), regstatus::kChildMustBeVolatile);
  // The number is handed through, and the child stays non-volatile.
  EXPECT_THROW(RegKey::child(fleeting, u"Numbered", true, 0), RegException);
  // The fifth argument asks for a non-volatile key outright, which the volatile parent refuses.
  // The creating constructor has no status to return, so it throws.
  EXPECT_THROW(RegKey::child(fleeting, u"Numbered", true, 7, true), RegException);

  const RegKey::Ptr user = RegKey::currentUser(u"Fleeting", true, false);
  EXPECT_TRUE(user->wasCreated());
  EXPECT_EQ(user->createSubkey(u"Lasting"), nullptr);
  EXPECT_EQ(user->getLastError(), regstatus::kChildMustBeVolatile);
  // The counterpart with a number: this key is non-volatile, so a lasting subkey can be made below
  // it.
  EXPECT_NE(RegKey::currentUser(u"Lasting", true, 0)->createSubkey(u"Below"), nullptr);
}

TEST_F(RegKeyShapeTest, ASubkeyOfSeveralComponentsIsTheKeyAChildPathNames) {
  const RegKey::Ptr software = key(u"SOFTWARE");
  // Doubled and trailing backslashes are dropped, so this names A\B. RegKey::child differs here:
  // it keeps a trailing backslash and ends up with an empty name.
  const RegKey::Ptr made = software->createSubkey(u"A\\\\B\\");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->wasCreated());
  const RegKey::Ptr named = RegKey::child(software, u"A\\B");
  EXPECT_TRUE(made->equals(named.get()));
  EXPECT_EQ(made->hashCode(), named->hashCode());
  EXPECT_EQ(made->toString(), named->toString());
  EXPECT_EQ(made->getName(), u"B");
  EXPECT_EQ(made->getDepth(), 3);
  // The parent comes from the path and is A, not the key on which createSubkey was called. With a
  // single component, as in the next check, it is that key itself.
  EXPECT_EQ(made->getParent()->getPath(), u"HKEY_LOCAL_MACHINE\\SOFTWARE\\A");
  EXPECT_EQ(software->createSubkey(u"C")->getParent(), software);

  EXPECT_EQ(software->createSubkey(u""), nullptr);
  EXPECT_EQ(software->getLastError(), regstatus::kInvalidParameter);
}

TEST_F(RegKeyShapeTest, DeletingKeysAndSubkeys) {
  // Several rows below use up these keys, so a new row needs a key that no earlier one deletes.
  for (const char16_t* path : {u"SOFTWARE\\T\\Leaf", u"SOFTWARE\\T\\Full\\Inner", u"SOFTWARE\\T\\X",
                               u"SOFTWARE\\T\\Y", u"SOFTWARE\\T\\Z"})
    makeKey(path);
  const RegKey::Ptr t = key(u"SOFTWARE\\T");
  struct Case {
    const char* what;
    // Held as a function so that each delete runs in the loop, in table order, and not while the
    // table is being built.
    std::function<int()> run;
    int status;
  } cases[] = {
      {"a leaf", [] { return key(u"SOFTWARE\\T\\Leaf")->deleteKey(); }, 0},
      {"a key with subkeys", [] { return key(u"SOFTWARE\\T\\Full")->deleteKey(); }, regstatus::kAccessDenied},
      {"a root key", [] { return machine()->deleteKey(); }, regstatus::kAccessDenied},
      {"a missing key", [] { return key(u"SOFTWARE\\T\\Gone")->deleteKey(); }, regstatus::kFileNotFound},
      {"a key below a missing one", [] { return key(u"SOFTWARE\\Nothing\\Gone")->deleteKey(); },
       regstatus::kFileNotFound},
      {"names with an empty one",
       [&] {
         // Stops at the first bad name: X is already gone, but Y stays, and the later row for Y
         // relies on that.
         return t->deleteSubkeys({u"X", u"", u"Y"});
       },
       regstatus::kInvalidParameter},
      {"an empty name", [&] { return t->deleteSubkey(u""); }, regstatus::kInvalidParameter},
      {"in the key's view", [&] { return t->deleteSubkeyInView(u"\\Y"); }, 0},
      {"a list of keys",
       [] {
         // The same key is given twice. The first delete succeeds and the second finds nothing,
         // which becomes the status of the whole call.
         return RegKey::deleteAll({key(u"SOFTWARE\\T\\Z"), key(u"SOFTWARE\\T\\Z")});
       },
       regstatus::kFileNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.status) << c.what;
  EXPECT_FALSE(exists(u"SOFTWARE\\T\\Leaf"));
  // A refused delete leaves both the key and its subkey in place.
  EXPECT_TRUE(exists(u"SOFTWARE\\T\\Full\\Inner"));
  EXPECT_FALSE(exists(u"SOFTWARE\\T\\X"));
  EXPECT_FALSE(exists(u"SOFTWARE\\T\\Y"));
  EXPECT_FALSE(exists(u"SOFTWARE\\T\\Z"));
}

TEST_F(RegKeyShapeTest, EveryRoadOfTheTreeDeleteEmptiesTheTreeAndLeavesLinkTargets) {
  struct Case {
    const char* road;
    bool olderPlatform;
    bool olderSystem;
    bool keepLinks;
    // The native call and the walk that stands in for it empty the key but leave it standing; the
    // older platform's road removes the key as well.
    bool keyStays;
  } cases[] = {
      {"native", false, false, false, true},
      {"native, keeping links", false, false, true, true},
      {"walk after 127", false, true, false, true},
      {"older platform", true, false, false, false},
      {"older platform, keeping links", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    if (c.olderSystem)
      useOlderSystem();
    else
      SetUp();
    // The switch belongs to the class and not to a key, so each row sets it, including those that
    // need it off.
    RegKey::setOlderPlatform(c.olderPlatform);
    makeTreeWithLink();
    const RegKey::Ptr tree = key(u"SOFTWARE\\Tree");
    EXPECT_EQ(tree->deleteTree(c.keepLinks), 0);
    EXPECT_EQ(tree->exists(), c.keyStays);
    // Holds for the rows that keep links too: A goes with everything below it, the link included.
    EXPECT_FALSE(exists(u"SOFTWARE\\Tree\\A"));
    EXPECT_FALSE(exists(u"SOFTWARE\\Tree\\C"));
    EXPECT_TRUE(key(u"SOFTWARE\\Outside")->hasValue(u"kept"));
    // Counted within the loop, so that a leak is reported under the road that caused it.
    EXPECT_EQ(store->openHandleCount(), 0u);
  }
}

TEST_F(RegKeyShapeTest, ALinkKeptByTheTreeDeleteGoesAloneOnTheOlderPlatform) {
  RegKey::setOlderPlatform(true);
  makeTreeWithLink();
  const RegKey::Ptr link = key(u"SOFTWARE\\Tree\\A\\Link");
  // Here the link is itself the top of the tree to delete. It has to be removed as a link, without
  // walking into the target.
  EXPECT_EQ(link->deleteTree(true), 0);
  // Asked through the parent, which looks at the link entry and not at the key it leads to.
  EXPECT_FALSE(key(u"SOFTWARE\\Tree\\A")->isLinkSubkey(u"Link"));
  EXPECT_TRUE(key(u"SOFTWARE\\Outside")->hasValue(u"kept"));
}

TEST_F(RegKeyShapeTest, DeletingANamedSubtreeOnEachRoad) {
  struct Case {
    const char* road;
    bool olderSystem;
    bool keepLinks;
  } cases[] = {{"native", false, false}, {"keeping links", false, true}, {"walk after 127", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    if (c.olderSystem)
      useOlderSystem();
    else
      SetUp();
    makeTreeWithLink();
    const RegKey::Ptr software = key(u"SOFTWARE");
    // Unlike the native deleteTree, this removes the named key as well as its contents. Its
    // sibling C must stay.
    EXPECT_EQ(software->deleteSubtree(c.keepLinks, u"Tree\\A"), 0);
    EXPECT_FALSE(exists(u"SOFTWARE\\Tree\\A"));
    EXPECT_TRUE(exists(u"SOFTWARE\\Tree\\C"));
    EXPECT_TRUE(key(u"SOFTWARE\\Outside")->hasValue(u"kept"));
    EXPECT_EQ(software->deleteSubtree(c.keepLinks, u"Tree\\Missing"), regstatus::kFileNotFound);
    // An empty name is refused; it must not be taken to mean the whole of SOFTWARE.
    EXPECT_EQ(software->deleteSubtree(u""), regstatus::kInvalidParameter);
  }
}

TEST_F(RegKeyShapeTest, RenamingAKey) {
  makeKey(u"SOFTWARE\\Old\\Inner");
  makeKey(u"SOFTWARE\\Taken");
  const RegKey::Ptr old = key(u"SOFTWARE\\Old");
  // The name is taken, so nothing changes: the object keeps its old name and holds the reason as
  // its last error.
  EXPECT_FALSE(old->rename(u"Taken"));
  EXPECT_EQ(old->getLastError(), regstatus::kAlreadyExists);
  EXPECT_EQ(old->getName(), u"Old");

  EXPECT_TRUE(old->rename(u"New"));
  // The object follows the rename, so its name, full path and relative path all change, and it can
  // be used on without a new lookup.
  EXPECT_EQ(old->getName(), u"New");
  EXPECT_EQ(old->getPath(), u"HKEY_LOCAL_MACHINE\\SOFTWARE\\New");
  EXPECT_EQ(old->getRelativePath(), u"SOFTWARE\\New");
  EXPECT_TRUE(old->hasSubkey(u"Inner"));
  EXPECT_FALSE(exists(u"SOFTWARE\\Old"));
  // A root key has no name of its own in a parent, so it cannot be renamed.
  EXPECT_FALSE(machine()->rename(u"Other"));
}

TEST_F(RegKeyShapeTest, TheCapabilityQuestions) {
  makeKey(u"SOFTWARE\\Leaf");
  // Root keys answer no to all five questions.
  for (const RegKey::Ptr& root : RegKey::getRoots()) {
    SCOPED_TRACE(toUtf8(root->getName()));
    EXPECT_FALSE(root->canDeleteLeaf());
    EXPECT_FALSE(root->canDelete());
    EXPECT_FALSE(root->canDeleteTree());
    EXPECT_FALSE(root->canWrite());
    EXPECT_FALSE(root->canSetValues());
  }
  const RegKey::Ptr leaf = key(u"SOFTWARE\\Leaf");
  EXPECT_TRUE(leaf->canDeleteLeaf());
  EXPECT_TRUE(leaf->canDelete());
  EXPECT_TRUE(leaf->canDeleteTree());
  EXPECT_TRUE(leaf->canWrite());
  EXPECT_TRUE(leaf->canSetValues());
  // SOFTWARE has at least the subkey made above, so it is not a leaf.
  EXPECT_FALSE(key(u"SOFTWARE")->canDeleteLeaf());
  EXPECT_FALSE(key(u"SOFTWARE\\Missing")->canDelete());
}

}  // namespace
}  // namespace vexnor
