// Symbolic-link keys, kernel paths and keys made from full path texts.
#include <gtest/gtest.h>

#include "registry/reg_key.h"
#include "registry/reg_value.h"
#include "registry_test_store.h"

namespace vexnor {
namespace {

class RegKeyLinksTest : public test_support::RegistryTestStore {
 protected:
  // The base fixture is set up before the first write. Each test then starts with one ordinary key
  // holding a single value and one empty key to put links in.
  void SetUp() override {
    RegistryTestStore::SetUp();
    setValue(u"SOFTWARE\\Target", u"here", 4, std::int32_t{7});
    makeKey(u"SOFTWARE\\Links");
  }
  void TearDown() override {
    // Handles are counted before the base teardown, while the store is still in use, so a link
    // operation that leaves one open fails its own test.
    EXPECT_EQ(store->openHandleCount(), 0u);
    RegistryTestStore::TearDown();
  }

  // Only names a key below HKEY_LOCAL_MACHINE; nothing is made in the store. That is why the tests
  // can use it for links that do not exist yet.
  static RegKey::Ptr key(TextView path) { return RegKey::child(RegKey::rootAt(2), path); }
};

TEST_F(RegKeyLinksTest, ALinkSubkeyLeadsToItsTarget) {
  const RegKey::Ptr target = key(u"SOFTWARE\\Target");
  const RegKey::Ptr links = key(u"SOFTWARE\\Links");
  const RegKey::Ptr link = links->createLinkSubkey(u"ToTarget", target);
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->wasCreated());
  EXPECT_TRUE(link->isLink());
  EXPECT_TRUE(links->isLinkSubkey(u"ToTarget"));
  EXPECT_FALSE(links->isLinkSubkey(u"Missing"));
  EXPECT_FALSE(links->isLinkSubkey(u""));
  // The refused empty name leaves its status on the key that was asked, so this has to be read
  // before `links` is used again.
  EXPECT_EQ(links->getLastError(), regstatus::kInvalidParameter);
  EXPECT_FALSE(target->isLink());
  EXPECT_FALSE(RegKey::rootAt(2)->isLink());

  // The store follows the target written in its own kernel spelling.
  const std::shared_ptr<RegValue> value = link->getValue(u"here");
  ASSERT_NE(value, nullptr);
  // Type 4 holds a 32-bit number, lowest byte first, so the 7 written in SetUp reads as 7, 0, 0,
  // 0. Seeing it here proves that the read went through the link.
  EXPECT_EQ(value->getByteData(), test_support::bytes({7, 0, 0, 0}));
  const RegKey::Ptr followed = link->getLinkTarget();
  ASSERT_NE(followed, nullptr);
  EXPECT_TRUE(followed->equals(target.get()));
}

TEST_F(RegKeyLinksTest, CreatingALinkAgainRetargetsIt) {
  setValue(u"SOFTWARE\\Other", u"there", 4, std::int32_t{8});
  const RegKey::Ptr link = key(u"SOFTWARE\\Links\\L");
  EXPECT_EQ(link->createLink(key(u"SOFTWARE\\Target")), 0);
  EXPECT_TRUE(link->wasCreated());

  const RegKey::Ptr again = key(u"SOFTWARE\\Links\\L");
  // An existing link is reported as already there, yet its target is replaced all the same. The
  // two value checks below show this: "there" is found and "here" no longer is.
  EXPECT_EQ(again->createLink(key(u"SOFTWARE\\Other"), 0), regstatus::kAlreadyExists);
  EXPECT_FALSE(again->wasCreated());
  EXPECT_TRUE(again->hasValue(u"there"));
  EXPECT_FALSE(again->hasValue(u"here"));

  // A root without a kernel path gives no target.
  EXPECT_FALSE(again->setLinkTarget(RegKey::rootAt(4)));
  // An ordinary key cannot be turned into a link by setting a target on it.
  EXPECT_FALSE(key(u"SOFTWARE\\Target")->setLinkTarget(key(u"SOFTWARE\\Other")));
}

TEST_F(RegKeyLinksTest, DeletingALinkLeavesItsTarget) {
  const RegKey::Ptr link = key(u"SOFTWARE\\Links")->createLinkSubkey(u"L", key(u"SOFTWARE\\Target"));
  EXPECT_EQ(link->deleteLink(), 0);
  EXPECT_FALSE(link->exists());
  // The value is still there because the delete acts on the link itself and does not follow it.
  EXPECT_TRUE(key(u"SOFTWARE\\Target")->hasValue(u"here"));
  // Not a link: nothing goes, and the answer says so.
  EXPECT_EQ(key(u"SOFTWARE\\Target")->deleteLink(), regstatus::kInvalidParameter);
  EXPECT_TRUE(key(u"SOFTWARE\\Target")->exists());
  // The link went in the first step of this test, so the list form reports it as not found.
  EXPECT_EQ(RegKey::deleteAllLinks({key(u"SOFTWARE\\Links\\L")}), regstatus::kFileNotFound);
}

TEST_F(RegKeyLinksTest, ParsingFullPaths) {
  // Parsing without the create flag gives null for a missing key, so this key must exist before
  // the two ".txt" rows run. Made under the machine's classes, it is also found through
  // HKEY_CLASSES_ROOT.
  makeKey(u"SOFTWARE\\Classes\\.txt");
  const Text sid = RegKey::currentUserSid();
  ASSERT_NE(RegKey::currentUser(u"Env", true), nullptr);
  struct Case {
    Text path;
    int root;           // -1: no key
    // Keeps the spelling that was passed in, without doubled or trailing backslashes. The nearest
    // root wins for kernel paths: machine\software\classes gives root 0 and not 2, and the user's
    // own SID gives root 1 and not 3.
    Text relativePath;  // of the key found
  } cases[] = {
      {u"HKEY_LOCAL_MACHINE", 2, u""},
      {u"hkey_local_machine\\software\\target", 2, u"software\\target"},
      {u"HKLM\\SOFTWARE\\Target", 2, u"SOFTWARE\\Target"},
      {u"\\\\hkcu\\\\Env\\", 1, u"Env"},
      {u"Hkcr\\.txt", 0, u".txt"},
      {u"\\REGISTRY\\MACHINE\\SOFTWARE\\Target", 2, u"SOFTWARE\\Target"},
      {u"\\registry\\machine\\software\\classes\\.txt", 0, u".txt"},
      {u"\\REGISTRY\\USER\\" + sid + u"\\Env", 1, u"Env"},
      {u"\\REGISTRY\\USER\\.DEFAULT", 3, u".DEFAULT"},
      {u"\\REGISTRY\\MACHINE\\SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current", 5, u""},
      {u"HKLM\\SOFTWARE\\Missing", -1, u""},
      {u"HKEY_NOWHERE\\SOFTWARE", -1, u""},
      {u"\\REGISTRY\\ELSEWHERE\\X", -1, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.path));
    const RegKey::Ptr parsed = RegKey::parse(c.path);
    // Covers both a known root with a missing key and a text whose root is unknown.
    if (c.root < 0) {
      EXPECT_EQ(parsed, nullptr);
      continue;
    }
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->getRootIndex(), c.root);
    EXPECT_EQ(parsed->getRelativePath(), c.relativePath);
  }
  // Compares pointers: a bare root name gives the shared root object, not an equal copy.
  EXPECT_EQ(RegKey::parse(u"HKLM"), RegKey::rootAt(2));

  // With the create flag the missing components New and Deeper are made, where the same call
  // without it would give null.
  const RegKey::Ptr made = RegKey::parse(u"HKLM\\SOFTWARE\\Links\\New\\Deeper", true);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->exists());
  EXPECT_TRUE(made->wasCreated());
}

TEST_F(RegKeyLinksTest, AKernelPathParsesBackToTheSameKey) {
  // Roots 4 and 6 are left out because they have no kernel path, as the end of this test checks.
  for (const int root : {0, 1, 2, 3, 5}) {
    const RegKey::Ptr made = RegKey::rootAt(root)->createSubkey(u"Vexnor\\Kernel");
    ASSERT_NE(made, nullptr) << root;
    const std::optional<Text> kernelPath = made->getKernelPath();
    ASSERT_TRUE(kernelPath) << root;
    const RegKey::Ptr parsed = RegKey::parse(*kernelPath);
    ASSERT_NE(parsed, nullptr) << toUtf8(*kernelPath);
    EXPECT_TRUE(parsed->equals(made.get())) << toUtf8(*kernelPath);
    const RegKey::Ptr rootParsed = RegKey::parse(*RegKey::rootAt(root)->getKernelPath());
    EXPECT_TRUE(rootParsed->equals(RegKey::rootAt(root).get())) << root;
  }
  // The current user's kernel path is spelled with the SID. Nothing here makes X, so the path does
  // not depend on the key being there.
  EXPECT_NE(RegKey::currentUser(u"X")->getKernelPath()->find(RegKey::currentUserSid()), Text::npos);
  EXPECT_FALSE(RegKey::rootAt(4)->getKernelPath());
  EXPECT_FALSE(RegKey::child(RegKey::rootAt(6), u"X")->getKernelPath());
}

}  // namespace
}  // namespace vexnor
