// Copying key trees: the native copy and the key-by-key walk give the same
// tree, links arrive as links or stop the walk, security comes along.
#include <gtest/gtest.h>

#include "registry/reg_key.h"
#include "registry_test_store.h"
#include "registry_tree_snapshot.h"

namespace vexnor {
namespace {

using test_support::bytes;
using test_support::Bytes;
using test_support::treeOf;

class RegKeyCopyTest : public test_support::RegistryTestStore {
 protected:
  // Checked before the base class takes the store down. A test that calls makeSource must
  // therefore call closeHandles as well, or the handle opened for the security data is counted
  // here.
  void TearDown() override {
    EXPECT_EQ(store->openHandleCount(), 0u);
    RegistryTestStore::TearDown();
  }

  static RegKey::Ptr key(TextView path) { return RegKey::child(RegKey::rootAt(2), path); }

  // Three levels, a value of every type code 0 to 11 spread over them, an
  // unknown code and data no typed form would keep.
  void makeSource() {
    const Text levels[] = {u"SOFTWARE\\Source", u"SOFTWARE\\Source\\One", u"SOFTWARE\\Source\\One\\Two"};
    // The remainder by three spreads the codes: 0, 3, 6 and 9 go to the top level, 1, 4, 7 and 10
    // to the next, the others to the deepest. Code n gets n + 1 bytes starting at n * 16, so type
    // 3 holds 30 31 32 33 and no two values are alike.
    for (int code = 0; code <= 11; ++code) {
      Bytes data;
      for (int i = 0; i <= code; ++i) data.push_back(static_cast<std::uint8_t>(code * 16 + i));
      setRaw(levels[code % 3], u"type " + fromUtf8(std::to_string(code)), code, data);
    }
    setRaw(levels[0], u"", 1, bytes({'d', 0, 0, 0}));
    setRaw(levels[1], u"odd code", 42, bytes({1, 2, 3}));
    setRaw(levels[2], u"dword of two bytes", 4, bytes({1, 2}));
    makeKey(u"SOFTWARE\\Source\\Empty");
    // Four bytes of security data on the second level; a copy that carries security along shows
    // the same length there.
    store->setSecurity(openedHandle(levels[1]), bytes({1, 0, 4, 0x80}));
  }

  // The handle stays open and is remembered until closeHandles runs.
  RegistryHandle openedHandle(TextView path) {
    const auto opened = store->openKey(regroot::kLocalMachine, path, regaccess::kAllAccess);
    handles_.push_back(opened.handle);
    return opened.handle;
  }
  // Opens and closes a handle of its own, so it does not disturb the count of open handles.
  static int securityLength(TextView path) {
    const RegistryHandle h = key(path)->openSingle(regaccess::kQueryValue);
    const int length = RegNative::queryInfoKey(h).securityDescriptorLength;
    RegKey::closeHandle(h);
    return length;
  }
  void closeHandles() {
    for (const RegistryHandle h : handles_) store->closeKey(h);
    handles_.clear();
  }

  std::vector<RegistryHandle> handles_;
};

// Runs one source tree through the ways a copy can take and expects the same result and no open
// handle from each. The subkey form names the source from its parent instead of copying the key
// itself.
TEST_F(RegKeyCopyTest, EveryRoadGivesTheSameTree) {
  struct Case {
    const char* road;
    bool olderSystem;
    bool olderPlatform;
    bool keepLinks;
    bool subkeyForm;
  } cases[] = {
      {"native", false, false, false, false},
      {"native, subkey form", false, false, false, true},
      {"walk keeping links", false, false, true, false},
      {"walk after 127", true, false, false, false},
      {"walk after 127, subkey form", true, false, false, true},
      {"older platform", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    // Both branches put a new store in place, so no case finds the destination of the one before.
    if (c.olderSystem) {
      useOlderSystem();
    } else {
      SetUp();
    }
    RegKey::setOlderPlatform(c.olderPlatform);
    makeSource();
    closeHandles();
    const RegKey::Ptr destination = key(u"SOFTWARE\\Destination");
    const int status = c.subkeyForm ? key(u"SOFTWARE")->copySubkeyTo(u"Source", destination, c.keepLinks)
                                    : key(u"SOFTWARE\\Source")->copyTo(destination, c.keepLinks);
    EXPECT_EQ(status, 0);
    // Four keys, and twelve typed values plus three special ones. The count shows that the trees
    // compared next are not both empty.
    EXPECT_EQ(treeOf(destination).size(), 4u + 15u);
    EXPECT_EQ(treeOf(destination), treeOf(key(u"SOFTWARE\\Source")));
    if (!c.olderPlatform) {
      EXPECT_EQ(securityLength(u"SOFTWARE\\Destination\\One"), 4);
    }
    EXPECT_EQ(store->openHandleCount(), 0u);
    // This switch belongs to the class and not to the store, so a new store would not reset it for
    // later tests.
    RegKey::setOlderPlatform(false);
  }
}

// With links kept, the copy holds a link to the same target rather than the target's contents. A
// walk that is not to keep links stops at the first one with an error.
TEST_F(RegKeyCopyTest, LinksArriveAsLinksOrStopTheWalk) {
  setValue(u"SOFTWARE\\Target", u"t", 4, std::int32_t{3});
  makeKey(u"SOFTWARE\\Source");
  ASSERT_NE(key(u"SOFTWARE\\Source")->createLinkSubkey(u"Link", key(u"SOFTWARE\\Target")), nullptr);

  EXPECT_EQ(key(u"SOFTWARE\\Source")->copyTo(key(u"SOFTWARE\\Kept"), true), 0);
  const RegKey::Ptr kept = key(u"SOFTWARE\\Kept\\Link");
  EXPECT_TRUE(kept->isLink());
  EXPECT_TRUE(kept->getLinkTarget()->equals(key(u"SOFTWARE\\Target").get()));

  EXPECT_EQ(RegKey::copyTree(key(u"SOFTWARE\\Source"), key(u"SOFTWARE\\Kept"), false, false, 0),
            regstatus::kInvalidParameter);
  // This replaces the store, so the target, the source and the link have to be made again.
  useOlderSystem();
  setValue(u"SOFTWARE\\Target", u"t", 4, std::int32_t{3});
  makeKey(u"SOFTWARE\\Source");
  ASSERT_NE(key(u"SOFTWARE\\Source")->createLinkSubkey(u"Link", key(u"SOFTWARE\\Target")), nullptr);
  EXPECT_EQ(key(u"SOFTWARE\\Source")->copyTo(key(u"SOFTWARE\\Refused")), regstatus::kInvalidParameter);
  EXPECT_FALSE(key(u"SOFTWARE\\Refused")->hasSubkey(u"Link"));
}

TEST_F(RegKeyCopyTest, ACopyBelowAVolatileKeyIsMadeVolatile) {
  makeSource();
  closeHandles();
  ASSERT_EQ(key(u"SOFTWARE\\Fleeting")->create(false), 0);
  // A volatile key accepts only volatile subkeys, so the copy succeeds only if its keys are made
  // volatile as well.
  const RegKey::Ptr destination = key(u"SOFTWARE\\Fleeting\\Copy");
  EXPECT_EQ(key(u"SOFTWARE\\Source")->copyTo(destination, true), 0);
  EXPECT_EQ(treeOf(destination), treeOf(key(u"SOFTWARE\\Source")));
}

TEST_F(RegKeyCopyTest, CopyingContentsSkipsASubtreeThatHasNowhereToGo) {
  makeSource();
  closeHandles();
  ASSERT_EQ(key(u"SOFTWARE\\Fleeting")->create(false), 0);
  const RegKey::Ptr fleeting = key(u"SOFTWARE\\Fleeting");
  // Success is reported although the subtrees were left out, so a caller cannot tell from the
  // status that something is missing.
  EXPECT_EQ(key(u"SOFTWARE\\Source")->copyContentsTo(fleeting), 0);
  // The subkeys cannot be made non-volatile there; the values still come.
  EXPECT_FALSE(fleeting->hasSubkeys());
  // Type 3 lies on the source's top level, so it is copied straight into the destination and needs
  // no subkey.
  EXPECT_EQ(fleeting->getValue(u"type 3")->getByteData(), bytes({0x30, 0x31, 0x32, 0x33}));

  // The same call into an ordinary key brings the whole tree, which shows that the volatile
  // destination caused the gap above.
  const RegKey::Ptr plain = key(u"SOFTWARE\\Plain");
  ASSERT_EQ(plain->create(), 0);
  EXPECT_EQ(key(u"SOFTWARE\\Source")->copyContentsTo(plain), 0);
  EXPECT_EQ(treeOf(plain), treeOf(key(u"SOFTWARE\\Source")));
}

}  // namespace
}  // namespace vexnor
