/*
 * Exercises the store's hive calls, which save a key's subtree to a file, load such a file as a
 * key below a root, and restore, replace, flush or unload it. A fixture builds one small source
 * tree, and most tests save it first and use that file as input for the call under test. Results
 * are checked through the store and, where writing is the point, by reading the file or loading it
 * again. Open handles and privileges decide whether a call is allowed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/registry/registry_store.h"
#include "platform/registry/registry_test_support.h"
#include "platform/registry/registry_texts.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::bytes;
using test_support::makeKey;
using test_support::storeOptions;
using test_support::TestFolder;

// Reads in binary mode, so that two results can be compared byte for byte.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The source tree has a value at the top, one two levels down, and a volatile key that must not
// reach a saved file.
class RegistryHiveTest : public ::testing::Test {
 protected:
  // Saving needs the backup privilege, loading and restoring the restore privilege. Without them
  // the tests would meet kPrivilegeNotHeld before the behaviour they are about.
  RegistryHiveTest() {
    store.setPrivilege(texts::kBackupPrivilege, true);
    store.setPrivilege(texts::kRestorePrivilege, true);
    source = makeKey(store, u"SOFTWARE\\Source");
    store.setValue(source, u"top", regtype::kDword, bytes({7, 0, 0, 0}));
    const RegistryHandle deep = makeKey(store, u"SOFTWARE\\Source\\A\\B");
    store.setValue(deep, u"deep", regtype::kBinary, bytes({1, 2}));
    makeKey(store, u"SOFTWARE\\Source\\Gone", regoption::kVolatile);
  }

  // Members are destroyed in reverse order, so the store goes before the folder. That order
  // matters because a store with a loaded hive still writes its file when it is destroyed.
  TestFolder folder{"vexnor-registry"};
  RegistryStore store{storeOptions()};
  RegistryHandle source = 0;
};

TEST_F(RegistryHiveTest, SavedKeysLoadBackAsAHiveAndUnloadWritesItsChanges) {
  const auto file = folder / "source.hiv";
  ASSERT_EQ(store.saveKey(source, file), regstatus::kSuccess);
  ASSERT_EQ(store.loadKey(regroot::kUsers, u"Loaded", file), regstatus::kSuccess);
  const auto deep = store.openKey(regroot::kUsers, u"Loaded\\A\\B", regaccess::kAllAccess);
  ASSERT_EQ(deep.status, regstatus::kSuccess);
  EXPECT_EQ(store.queryValue(deep.handle, u"deep").data, bytes({1, 2}));
  const auto top = store.openKey(regroot::kUsers, u"Loaded", regaccess::kRead);
  EXPECT_EQ(store.queryValue(top.handle, u"top").data, bytes({7, 0, 0, 0}));
  // The volatile key was there when the tree was saved, so its absence shows that saving left it
  // out.
  EXPECT_EQ(store.openKey(regroot::kUsers, u"Loaded\\Gone", regaccess::kRead).status,
            regstatus::kFileNotFound);

  store.setValue(deep.handle, u"added", regtype::kBinary, bytes({3}));
  // deep and top both point into the hive. Unloading is refused until they are closed, and the
  // refusal leaves the hive loaded.
  EXPECT_EQ(store.unloadKey(regroot::kUsers, u"Loaded"), regstatus::kAccessDenied);  // handles still open
  store.closeKey(deep.handle);
  store.closeKey(top.handle);
  EXPECT_EQ(store.unloadKey(regroot::kUsers, u"Loaded"), regstatus::kSuccess);
  EXPECT_EQ(store.openKey(regroot::kUsers, u"Loaded", regaccess::kRead).status, regstatus::kFileNotFound);

  // Loading the same file under another root shows that the unload wrote the value added after the
  // first load.
  ASSERT_EQ(store.loadKey(regroot::kLocalMachine, u"Again", file), regstatus::kSuccess);
  const auto again = store.openKey(regroot::kLocalMachine, u"Again\\A\\B", regaccess::kRead);
  EXPECT_EQ(store.queryValue(again.handle, u"added").data, bytes({3}));
}

TEST_F(RegistryHiveTest, HiveOperationsRefuseWhatTheRegistryRefuses) {
  const auto file = folder / "source.hiv";
  ASSERT_EQ(store.saveKey(source, file), regstatus::kSuccess);
  // Kept for comparison: a save onto an existing file must fail and also leave that file's bytes
  // as they were.
  const std::string saved = readAll(file);
  EXPECT_EQ(store.saveKey(source, file), regstatus::kAlreadyExists);
  EXPECT_EQ(readAll(file), saved);

  // "regf" is the signature of Windows' binary hive files. The store refuses such a file just as
  // it refuses plain junk.
  std::ofstream(folder / "binary.hiv", std::ios::binary) << "regf\x01\x02";
  std::ofstream(folder / "junk.hiv", std::ios::binary) << "not a registry file";
  EXPECT_EQ(store.loadKey(regroot::kUsers, u"X", folder / "binary.hiv"), regstatus::kNotRegistryFile);
  EXPECT_EQ(store.loadKey(regroot::kUsers, u"X", folder / "junk.hiv"), regstatus::kNotRegistryFile);
  EXPECT_EQ(store.loadKey(regroot::kUsers, u"X", folder / "none.hiv"), regstatus::kFileNotFound);
  // A hive can be loaded directly below a root key but not below an ordinary key such as source.
  EXPECT_EQ(store.loadKey(source, u"X", file), regstatus::kInvalidParameter);
  EXPECT_EQ(store.loadKey(regroot::kLocalMachine, u"SOFTWARE", file), regstatus::kAlreadyExists);
  // SOFTWARE exists but was not loaded from a file, so there is nothing to unload.
  EXPECT_EQ(store.unloadKey(regroot::kLocalMachine, u"SOFTWARE"), regstatus::kInvalidParameter);
  EXPECT_EQ(store.restoreKey(source, folder / "binary.hiv", 0), regstatus::kNotRegistryFile);

  // The privileges are switched off one after the other, to show which call depends on which. The
  // file used here is a good one, so only the missing privilege can explain the refusals.
  store.setPrivilege(texts::kRestorePrivilege, false);
  EXPECT_EQ(store.loadKey(regroot::kUsers, u"X", file), regstatus::kPrivilegeNotHeld);
  EXPECT_EQ(store.restoreKey(source, file, 0), regstatus::kPrivilegeNotHeld);
  store.setPrivilege(texts::kBackupPrivilege, false);
  // A new file name, since the existing one would be refused for another reason.
  EXPECT_EQ(store.saveKey(source, folder / "other.hiv"), regstatus::kPrivilegeNotHeld);
  // An unknown privilege name is reported by the return value.
  EXPECT_FALSE(store.setPrivilege(u"Backup", true));
}

TEST_F(RegistryHiveTest, RestoreReplacesTheKeysContents) {
  const auto file = folder / "source.hiv";
  ASSERT_EQ(store.saveKey(source, file), regstatus::kSuccess);
  // makeKey gives the handle of the last key in the path, so target is Old and stays open below
  // the key to be restored.
  const RegistryHandle target = makeKey(store, u"SOFTWARE\\Target\\Old");
  store.setValue(target, u"old", regtype::kBinary, bytes({0}));
  const auto top = store.openKey(regroot::kLocalMachine, u"SOFTWARE\\Target", regaccess::kAllAccess);
  EXPECT_EQ(store.restoreKey(top.handle, file, 0), regstatus::kAccessDenied);  // a handle open below
  // The force flag goes ahead despite the open handle. That handle then answers kKeyDeleted, while
  // top stays usable and shows the new contents.
  EXPECT_EQ(store.restoreKey(top.handle, file, reghive::kForceRestore), regstatus::kSuccess);
  EXPECT_EQ(store.queryValue(target, u"old").status, regstatus::kKeyDeleted);
  EXPECT_EQ(store.queryValue(top.handle, u"top").data, bytes({7, 0, 0, 0}));
  EXPECT_EQ(store.openKey(top.handle, u"A\\B", regaccess::kRead).status, regstatus::kSuccess);
  EXPECT_EQ(store.openKey(top.handle, u"Old", regaccess::kRead).status, regstatus::kFileNotFound);
}

// The file given third supplies the new contents, and the one given fourth receives the old ones.
TEST_F(RegistryHiveTest, ReplaceKeepsTheOldContentsAndTakesEffectAtTheNextLoad) {
  const auto file = folder / "source.hiv";
  ASSERT_EQ(store.saveKey(source, file), regstatus::kSuccess);
  const RegistryHandle other = makeKey(store, u"SOFTWARE\\Other");
  store.setValue(other, u"other", regtype::kBinary, bytes({4}));
  const auto otherFile = folder / "other.hiv";
  ASSERT_EQ(store.saveKey(other, otherFile), regstatus::kSuccess);

  ASSERT_EQ(store.loadKey(regroot::kUsers, u"Hive", file), regstatus::kSuccess);
  // There is no SOFTWARE below this root, so there is no hive to replace.
  EXPECT_EQ(store.replaceKey(regroot::kUsers, u"SOFTWARE", otherFile, folder / "old.hiv"),
            regstatus::kFileNotFound);
  // The file for the old contents must not exist yet; here it is the hive's own file, and nothing
  // may be overwritten.
  EXPECT_EQ(store.replaceKey(regroot::kUsers, u"Hive", otherFile, file), regstatus::kAlreadyExists);
  ASSERT_EQ(store.replaceKey(regroot::kUsers, u"Hive", otherFile, folder / "old.hiv"), regstatus::kSuccess);
  // Unloading must not write the old contents over otherFile, which is why the value 4 is looked
  // for after loading it again.
  ASSERT_EQ(store.unloadKey(regroot::kUsers, u"Hive"), regstatus::kSuccess);
  ASSERT_EQ(store.loadKey(regroot::kUsers, u"Hive", otherFile), regstatus::kSuccess);
  const auto hive = store.openKey(regroot::kUsers, u"Hive", regaccess::kRead);
  EXPECT_EQ(store.queryValue(hive.handle, u"other").data, bytes({4}));
  // The old contents were kept in full: the source tree's deep key is found in the second file.
  ASSERT_EQ(store.loadKey(regroot::kUsers, u"Old", folder / "old.hiv"), regstatus::kSuccess);
  EXPECT_EQ(store.openKey(regroot::kUsers, u"Old\\A\\B", regaccess::kRead).status, regstatus::kSuccess);
}

TEST_F(RegistryHiveTest, FlushingAKeyOfAHiveWritesTheHiveFile) {
  const auto file = folder / "source.hiv";
  ASSERT_EQ(store.saveKey(source, file), regstatus::kSuccess);
  ASSERT_EQ(store.loadKey(regroot::kUsers, u"Hive", file), regstatus::kSuccess);
  const auto key = store.openKey(regroot::kUsers, u"Hive\\A", regaccess::kAllAccess);
  store.setValue(key.handle, u"flushed", regtype::kBinary, bytes({8}));
  // Read after the value is set but before the flush, so that the difference below can only come
  // from flushKey.
  const std::string before = readAll(file);
  EXPECT_EQ(store.flushKey(key.handle), regstatus::kSuccess);
  EXPECT_NE(readAll(file), before);
  // The file is UTF-16, so a zero byte follows each letter. The length, 7 letters * 2 = 14, has to
  // be given because the string would otherwise end at the first zero.
  EXPECT_NE(readAll(file).find(std::string("f\0l\0u\0s\0h\0e\0d\0", 14)), std::string::npos);
}

}  // namespace
}  // namespace vexnor

namespace vexnor {
namespace {

// No unload and no flush is called here: destroying the store alone has to write the hive.
TEST(RegistryHiveLifetimeTest, ALoadedHiveKeepsItsChangesWhenTheStoreGoes) {
  test_support::TestFolder folder{"vexnor-registry"};
  const auto file = folder / "hive.reg";
  {
    RegistryStore store(test_support::storeOptions());
    store.setPrivilege(texts::kBackupPrivilege, true);
    store.setPrivilege(texts::kRestorePrivilege, true);
    // An empty key is saved, so whatever the second store finds below the hive was added after
    // loading.
    ASSERT_EQ(store.saveKey(test_support::makeKey(store, u"SOFTWARE\\Empty"), file), regstatus::kSuccess);
    ASSERT_EQ(store.loadKey(regroot::kUsers, u"Hive", file), regstatus::kSuccess);
    // The key is still open when the block ends, and that must not stop the hive from being
    // written.
    const auto key = store.createKey(regroot::kUsers, u"Hive\\Added", 0, regaccess::kAllAccess);
    store.setValue(key.handle, u"v", regtype::kBinary, test_support::bytes({6}));
  }
  // The second store shares only the file with the first. Privileges belong to a store, so they
  // are set again.
  RegistryStore store(test_support::storeOptions());
  store.setPrivilege(texts::kBackupPrivilege, true);
  store.setPrivilege(texts::kRestorePrivilege, true);
  ASSERT_EQ(store.loadKey(regroot::kUsers, u"Hive", file), regstatus::kSuccess);
  const auto key = store.openKey(regroot::kUsers, u"Hive\\Added", regaccess::kRead);
  EXPECT_EQ(store.queryValue(key.handle, u"v").data, test_support::bytes({6}));
}

}  // namespace
}  // namespace vexnor
