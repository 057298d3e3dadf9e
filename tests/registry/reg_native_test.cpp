/*
 * Drives the handle-level registry calls against a store that runs inside the test process. The
 * calls take no store argument and work on whichever one is installed process-wide, so a store has
 * to be installed before the first call and removed after the last. Values go in as typed data or
 * as raw bytes and are read back in both forms, which checks encoding and decoding separately.
 * Failures arrive as status codes or empty results. The closing test skips the fixture, loads a
 * store from test data and walks it recursively by index.
 */
#include "registry/reg_native.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/registry/registry_store.h"
#include "platform/registry/registry_texts.h"
#include "registry/reg_release_action.h"
#include "registry/reg_value_native.h"
#include "registry/reg_watch_native.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes ints so that characters and values such as 0xFF can be mixed in one braced list without
// narrowing errors.
Bytes bytes(std::initializer_list<int> list) {
  Bytes out;
  for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

// Every test runs on a fresh process store.
class RegNativeTest : public ::testing::Test {
 protected:
  void SetUp() override { useStore(RegistryStore::Options()); }
  // The installed store outlives the fixture object, so it has to be removed here or code running
  // later would still see it.
  void TearDown() override { RegistryStore::installProcess(nullptr); }

  // May be called again inside a test to swap the store; the key handle is then replaced as well,
  // because the old one belonged to the previous store. The computer name is set whatever the
  // options say, and the remote connection test depends on it. A failing ASSERT leaves only this
  // function, so key would keep its former value.
  void useStore(RegistryStore::Options options) {
    options.computerName = u"Workstation";
    RegistryStore::installProcess(std::make_shared<RegistryStore>(std::move(options)));
    const RegCreateTriple created =
        RegNative::createKey(regroot::kLocalMachine, u"SOFTWARE\\Test", 0, regaccess::kAllAccess, 0);
    ASSERT_EQ(created.status, regstatus::kSuccess);
    key = created.handle;
  }

  // Handle to SOFTWARE\Test in the store installed last. Zero stands for no handle, which is also
  // what a failed open returns.
  RegistryHandle key = 0;
};

TEST_F(RegNativeTest, TypedDataRoundTripsThroughItsStoredBytes) {
  // The stored bytes fix the layout of each code. 258 is 0x0102, so code 4 stores 2, 1, 0, 0 and
  // code 5 stores 0, 0, 1, 2. In code 7 each string has its own NUL and one more closes the list:
  // "a" and "b" take ten bytes, an empty list just two.
  struct Case {
    int type;
    RegTypedData data;
    Bytes stored;
  } cases[] = {
      {1, Text(u"ab"), bytes({'a', 0, 'b', 0, 0, 0})},
      {2, Text(u"%PATH%"), bytes({'%', 0, 'P', 0, 'A', 0, 'T', 0, 'H', 0, '%', 0, 0, 0})},
      {4, std::int32_t{258}, bytes({2, 1, 0, 0})},
      {4, std::int32_t{-1}, bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {5, std::int32_t{258}, bytes({0, 0, 1, 2})},
      {7, std::vector<Text>{u"a", u"b"}, bytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})},
      {7, std::vector<Text>{}, bytes({0, 0})},
      {11, std::int64_t{0x0102030405060708}, bytes({8, 7, 6, 5, 4, 3, 2, 1})},
      {0, Bytes{}, Bytes{}},
      {3, bytes({1, 2, 3}), bytes({1, 2, 3})},
      {6, bytes({9}), bytes({9})},
      {8, bytes({8}), bytes({8})},
      {9, bytes({9, 9}), bytes({9, 9})},
      {10, bytes({10}), bytes({10})},
      {42, bytes({4, 2}), bytes({4, 2})},
  };
  for (const Case& c : cases) {
    // Cases with the same code share a name, so the later one overwrites the earlier. The empty
    // list must therefore shrink v7 from ten bytes to two, with nothing left behind.
    const Text name = u"v" + fromUtf8(std::to_string(c.type));
    ASSERT_EQ(RegNative::setValue(key, name, c.type, c.data), regstatus::kSuccess) << c.type;
    // Checking the raw bytes before decoding matters: a round trip alone would also pass if
    // writing and reading shared the same mistake.
    EXPECT_EQ(RegValueNative::readRawData(key, name), c.stored) << c.type;
    EXPECT_EQ(RegValueNative::queryDataSize(key, name), static_cast<int>(c.stored.size()));
    const RegValueRecord record = RegNative::queryValue(key, name);
    EXPECT_EQ(record.status, regstatus::kSuccess);
    EXPECT_EQ(record.type, c.type);
    EXPECT_EQ(record.data, c.data) << c.type;
  }
}

TEST_F(RegNativeTest, MalformedStoredDataStillReads) {
  // Short numbers are filled up with zero bytes at the end, in stored order. For code 4 the bytes
  // 1, 2, 3 become 1, 2, 3, 0 and read as 0x030201; for code 5 the bytes 1, 2 become 1, 2, 0, 0
  // and read as 0x01020000. An empty multi-string reads as an empty list, just like one that holds
  // only its final NUL.
  struct Case {
    int type;
    Bytes stored;
    RegTypedData read;
  } cases[] = {
      {1, bytes({'a', 0, 'b'}), Text(u"a")},                              // odd length, no terminator
      {1, bytes({'a', 0, 0, 0, 'b', 0, 0, 0}), Text(u"a")},               // stops at the first NUL
      {7, bytes({'a', 0, 0, 0, 'b', 0}), std::vector<Text>{u"a", u"b"}},  // no final NUL
      {7, Bytes{}, std::vector<Text>{}},
      {4, bytes({1, 2, 3}), std::int32_t{0x030201}},
      {5, bytes({1, 2}), std::int32_t{0x01020000}},
      {11, bytes({1}), std::int64_t{1}},
  };
  for (const Case& c : cases) {
    // Written raw because setValue encodes typed data into its proper layout and could not produce
    // these bytes.
    ASSERT_EQ(RegValueNative::writeRawData(key, u"raw", c.type, c.stored), regstatus::kSuccess);
    EXPECT_EQ(RegNative::queryValue(key, u"raw").data, c.read) << c.type;
  }
}

TEST_F(RegNativeTest, MissingValuesAndMismatchedDataAreReported) {
  const RegValueRecord missing = RegNative::queryValue(key, u"none");
  EXPECT_EQ(missing.status, regstatus::kFileNotFound);
  // A missing value has neither type nor data, so it cannot be mistaken for one with code 0 and no
  // bytes.
  EXPECT_FALSE(missing.type);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(missing.data));
  EXPECT_FALSE(RegValueNative::readRawData(key, u"none"));
  // -1 rather than 0, since zero is the proper size of a value that exists without data.
  EXPECT_EQ(RegValueNative::queryDataSize(key, u"none"), -1);

  // The kind of data has to match the type code exactly; a 32-bit number is not widened for code
  // 11. The query at the end shows that none of the three refused writes created the value.
  EXPECT_EQ(RegNative::setValue(key, u"v", 4, Text(u"not a number")), regstatus::kInvalidParameter);
  EXPECT_EQ(RegNative::setValue(key, u"v", 11, std::int32_t{1}), regstatus::kInvalidParameter);
  EXPECT_EQ(RegNative::setValue(key, u"v", 3, std::monostate{}), regstatus::kInvalidParameter);
  EXPECT_EQ(RegNative::queryValue(key, u"v").status, regstatus::kFileNotFound);
}

TEST_F(RegNativeTest, MultipleValuesComeInRequestOrder) {
  RegNative::setValue(key, u"a", 4, std::int32_t{1});
  RegNative::setValue(key, u"b", 1, Text(u"x"));
  // Asked for in the reverse of the order in which they were written, so an answer in storage
  // order would fail.
  const RegMultipleValueRecord both = RegNative::queryMultipleValues(key, {u"b", u"a"});
  EXPECT_EQ(both.status, regstatus::kSuccess);
  ASSERT_EQ(both.values.size(), 2u);
  EXPECT_EQ(both.values[0].type, 1);
  EXPECT_EQ(both.values[0].data, RegTypedData(Text(u"x")));
  EXPECT_EQ(both.values[1].data, RegTypedData(std::int32_t{1}));

  const RegMultipleValueRecord gap = RegNative::queryMultipleValues(key, {u"a", u"none"});
  EXPECT_EQ(gap.status, regstatus::kFileNotFound);
  // One missing name fails the call as a whole, yet the list keeps an entry for each requested
  // name. Positions still match the request, and the gap is the entry without a type.
  ASSERT_EQ(gap.values.size(), 2u);
  EXPECT_FALSE(gap.values[1].type);
}

TEST_F(RegNativeTest, EnumerationEndsAtTheCountAndNeedsRoomForTheName) {
  RegNative::createKey(key, u"Sub", 0, regaccess::kAllAccess, 0);
  RegNative::setValue(key, u"name", 4, std::int32_t{1});
  const RegKeyInformation info = RegNative::queryInfoKey(key);
  EXPECT_EQ(info.subkeyCount, 1);
  EXPECT_EQ(info.valueCount, 1);
  // The reported maximum length leaves out the terminator, hence the + 1. "Sub" needs room for
  // four characters, which is why a capacity of 3 gives nothing below. An index past the end gives
  // the same empty result, so callers should take their loop bound from the counts.
  EXPECT_EQ(RegNative::enumKey(key, 0, info.maxSubkeyNameLength + 1), u"Sub");
  EXPECT_EQ(RegNative::enumKey(key, 1, 100), std::nullopt);
  EXPECT_EQ(RegNative::enumKey(key, 0, 3), std::nullopt);
  EXPECT_EQ(RegNative::enumValue(key, 0, info.maxValueNameLength + 1), u"name");
  EXPECT_EQ(RegNative::enumValue(key, 1, 100), std::nullopt);
}

TEST_F(RegNativeTest, CreateTellsNewFromExistingKeys) {
  const RegCreateTriple made = RegNative::createKey(key, u"New", 0, regaccess::kAllAccess, 0);
  EXPECT_EQ(made.status, regstatus::kSuccess);
  EXPECT_EQ(made.disposition, regdisposition::kCreatedNew);
  // Creating an existing key succeeds and opens it; only the disposition tells the two outcomes
  // apart.
  const RegCreateTriple again = RegNative::createKey(key, u"New", 0, regaccess::kAllAccess, 0);
  EXPECT_EQ(again.disposition, regdisposition::kOpenedExisting);
  EXPECT_EQ(RegNative::closeKey(made.handle), regstatus::kSuccess);
  // A trailing backslash in the path is ignored.
  const RegHandlePair opened = RegNative::openKey(key, u"New\\", regaccess::kRead);
  EXPECT_EQ(opened.status, regstatus::kSuccess);
  EXPECT_NE(opened.handle, 0);
  EXPECT_EQ(RegNative::openKey(key, u"Missing", regaccess::kRead).handle, 0);
}

TEST_F(RegNativeTest, AnOlderSystemLacksFourFunctionsAndChangesNothing) {
  RegistryStore::Options older;
  older.olderSystem = true;
  // Replaces the store that SetUp installed, and the key with it, so everything the test needs is
  // created after this line.
  useStore(older);
  const RegistryHandle sub = RegNative::createKey(key, u"Sub", 0, regaccess::kAllAccess, 0).handle;
  RegNative::setValue(sub, u"v", 4, std::int32_t{1});
  const RegistryHandle dest = RegNative::createKey(key, u"Dest", 0, regaccess::kAllAccess, 0).handle;
  // Saving a key to a file calls for the backup privilege. With it enabled first, the refusal from
  // saveKeyEx points to the absent function and not to missing rights.
  RegNative::setPrivilege(true, texts::kBackupPrivilege);
  const test_support::TestFolder folder("vexnor-older");
  const auto file = folder / "saved.hiv";

  // Each of the four calls must fail without side effects. The checks after them look for traces:
  // a value copied to Dest, the loss of "v" from Sub, or a file on disk.
  EXPECT_EQ(RegNative::copyTree(key, u"Sub", dest), regstatus::kProcNotFound);
  EXPECT_EQ(RegNative::deleteKeyValue(key, u"Sub", u"v"), regstatus::kProcNotFound);
  EXPECT_EQ(RegNative::deleteTree(key, u"Sub"), regstatus::kProcNotFound);
  EXPECT_EQ(RegNative::saveKeyEx(key, fromUtf8(file.string()), 1), regstatus::kProcNotFound);
  EXPECT_EQ(RegNative::queryInfoKey(dest).valueCount, 0);
  EXPECT_EQ(RegNative::queryValue(sub, u"v").status, regstatus::kSuccess);
  EXPECT_FALSE(std::filesystem::exists(file));
  // The older functions still work.
  EXPECT_EQ(RegNative::saveKey(key, fromUtf8(file.string())), regstatus::kSuccess);
}

TEST_F(RegNativeTest, LinksNotificationsAndReleases) {
  const RegCreateTriple link =
      RegNative::createKey(key, u"Link", regoption::kCreateLink, regaccess::kAllAccess, 0);
  ASSERT_EQ(link.status, regstatus::kSuccess);
  // The target is an absolute path in the kernel's naming, where \REGISTRY\MACHINE is the local
  // machine root. It leads to SOFTWARE, an ancestor of the link itself, so a walk that followed
  // links would go round in circles.
  EXPECT_EQ(RegNative::setLinkValue(link.handle, texts::kLinkValueName, u"\\REGISTRY\\MACHINE\\SOFTWARE"),
            regstatus::kSuccess);
  EXPECT_EQ(RegNative::queryLinkState(link.handle).isLink, 1);
  EXPECT_EQ(RegNative::queryLinkTarget(link.handle), u"\\REGISTRY\\MACHINE\\SOFTWARE");
  // Resolves through the link to SOFTWARE\Test, the key the fixture created.
  EXPECT_EQ(RegNative::openKey(key, u"Link\\Test", regaccess::kRead).status, regstatus::kSuccess);

  const RegistryHandle event = RegWatchNative::createEvent();
  ASSERT_NE(event, 0);
  // Has to be registered before the write, since only later changes are reported.
  EXPECT_EQ(RegNative::notifyChangeKeyValue(key, false, 5, event, true), regstatus::kSuccess);
  RegNative::setValue(key, u"v", 4, std::int32_t{1});
  EXPECT_EQ(RegWatchNative::waitForEvent(event, 1000), regwait::kSignalled);
  // The first wait used up the signal and nothing has changed since, so the second one runs into
  // its timeout.
  EXPECT_EQ(RegWatchNative::waitForEvent(event, 10), regwait::kTimeout);

  // An empty path opens the key itself.
  const RegistryHandle opened = RegNative::openKey(key, u"", regaccess::kRead).handle;
  RegReleaseAction release(opened, event);
  EXPECT_EQ(release.getFirst(), opened);
  // Releases both handles. Closing the key again is then refused, and waiting on the event fails
  // outright instead of timing out.
  release.run();
  EXPECT_EQ(RegNative::closeKey(opened), regstatus::kInvalidHandle);
  EXPECT_EQ(RegWatchNative::waitForEvent(event, 0), regwait::kFailed);
}

TEST_F(RegNativeTest, EnvironmentReferencesExpandWhenTheyNameAVariable) {
  ::setenv("VEXNOR_REG_TEST", "value", 1);
  EXPECT_EQ(RegNative::expandEnvironmentStrings(u"<%VEXNOR_REG_TEST%>"), u"<value>");
  // Variable names are matched without regard to case.
  EXPECT_EQ(RegNative::expandEnvironmentStrings(u"%vexnor_reg_test%"), u"value");
  // An unknown reference stays as written, percent signs included, and the scan carries on behind
  // its closing sign. Otherwise that sign could be taken as the start of the next reference, which
  // must still expand.
  EXPECT_EQ(RegNative::expandEnvironmentStrings(u"%NO_SUCH_VARIABLE_X%%VEXNOR_REG_TEST%"),
            u"%NO_SUCH_VARIABLE_X%value");
  EXPECT_EQ(RegNative::expandEnvironmentStrings(u"100% sure"), u"100% sure");
  // An empty name is no reference, and the pair is not reduced to a single percent sign.
  EXPECT_EQ(RegNative::expandEnvironmentStrings(u"%%"), u"%%");
  ::unsetenv("VEXNOR_REG_TEST");
}

TEST_F(RegNativeTest, RemoteComputersAndPrivileges) {
  // The machine's own name, compared without regard to case, leads straight back to the local
  // root. Any other name here counts as unreachable.
  EXPECT_EQ(RegNative::connectRegistry(u"workstation", regroot::kLocalMachine).handle,
            regroot::kLocalMachine);
  EXPECT_EQ(RegNative::connectRegistry(u"far-away", regroot::kLocalMachine).status, regstatus::kBadNetPath);
  EXPECT_TRUE(RegNative::setPrivilege(true, texts::kRestorePrivilege));
  EXPECT_FALSE(RegNative::setPrivilege(true, u"NotAPrivilegeName"));
  EXPECT_EQ(RegNative::disableReflectionKey(key), regstatus::kSuccess);
  // The query answers whether reflection is disabled, so true follows the disable call and false
  // the enable call.
  EXPECT_TRUE(RegNative::queryReflectionKey(key));
  EXPECT_EQ(RegNative::enableReflectionKey(key), regstatus::kSuccess);
  EXPECT_FALSE(RegNative::queryReflectionKey(key));
}

}  // namespace
}  // namespace vexnor

namespace vexnor {
namespace {

// The monitor-width lookup's road through the native layer: the display
// branch, its subkeys by index, and the EDID block's raw bytes.
TEST(RegNativeDisplayTest, TheImportedDisplayIsFoundByWalkingTheDisplayBranch) {
  const test_support::TestFolder folder("vexnor-native");
  // Installs a process-wide store built from the sysfs sample, which is why the test ends by
  // uninstalling it.
  RegistryStore::startProcess(folder / "registry.reg",
                              std::filesystem::path(VEXNOR_TEST_DATA) / "registry" / "sysfs");
  std::vector<int> widths;
  // A lambda cannot refer to itself by name, so it receives itself as its first argument in order
  // to recurse.
  const auto walk = [&](const auto& self, RegistryHandle key) -> void {
    const RegKeyInformation info = RegNative::queryInfoKey(key);
    for (int i = 0; i < info.valueCount; ++i) {
      const auto name = RegNative::enumValue(key, i, info.maxValueNameLength + 1);
      // An empty result also differs from the wanted name and is skipped here, so name holds a
      // value when it is dereferenced below.
      if (name != texts::kEdidValueName) continue;
      const auto data = RegValueNative::readRawData(key, *name);
      // Byte 21 of an EDID block is the screen width in centimetres. Reading it takes at least 22
      // bytes, so shorter blocks are passed over.
      if (data && data->size() > 21) widths.push_back(static_cast<std::int8_t>((*data)[21]));
    }
    for (int i = 0; i < info.subkeyCount; ++i) {
      const auto name = RegNative::enumKey(key, i, info.maxSubkeyNameLength + 1);
      const RegHandlePair child = RegNative::openKey(key, *name, regaccess::kRead);
      self(self, child.handle);
      // Closed once its subtree is finished, so the walk holds one open handle for each level of
      // depth and not one for each key.
      RegNative::closeKey(child.handle);
    }
  };
  const RegHandlePair branch = RegNative::openKey(regroot::kLocalMachine, texts::kDisplayEnumPath,
                                                  regaccess::kQueryValue | regaccess::kEnumerateSubKeys);
  ASSERT_EQ(branch.status, regstatus::kSuccess);
  walk(walk, branch.handle);
  RegNative::closeKey(branch.handle);
  // Comparing the whole list also proves that exactly one display was found; a duplicate entry
  // would fail.
  EXPECT_EQ(widths, std::vector<int>{53});
  RegistryStore::installProcess(nullptr);
}

}  // namespace
}  // namespace vexnor
