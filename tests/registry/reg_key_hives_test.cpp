// Hive files under the privileges they need, flushing and remote roots.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/registry/reg_file_text.h"
#include "platform/registry/registry_texts.h"
#include "registry/reg_exception.h"
#include "registry/reg_key.h"
#include "registry_test_store.h"
#include "registry_tree_snapshot.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
using test_support::bytes;
using test_support::treeOf;

class RegKeyHivesTest : public test_support::RegistryTestStore {
 protected:
  void SetUp() override {
    RegistryTestStore::SetUp();
    folder = test_support::freshTestFolder("vexnor-reg-hives");
    makeSource();
  }
  // Open handles are counted while the store still exists, so a hive operation that leaves one
  // behind fails its test.
  void TearDown() override {
    EXPECT_EQ(store->openHandleCount(), 0u);
    RegistryTestStore::TearDown();
    fs::remove_all(folder);
  }

  // Also called by tests that put in a new store, since the tree from SetUp goes with the old one.
  void makeSource() {
    setValue(u"SOFTWARE\\Source", u"text", 1, Text(u"a \"quoted\" \\ text"));
    setValue(u"SOFTWARE\\Source\\One", u"list", 7, std::vector<Text>{u"x", u"y"});
    setRaw(u"SOFTWARE\\Source\\One\\Two", u"odd", 42, bytes({1, 2, 3}));
    setValue(u"SOFTWARE\\Source\\One\\Two", u"", 11, std::int64_t{-2});
  }

  // Root 2 is HKEY_LOCAL_MACHINE and root 3, used by the next helper, is HKEY_USERS.
  static RegKey::Ptr key(TextView path) { return RegKey::child(RegKey::rootAt(2), path); }
  static RegKey::Ptr users(TextView path) { return RegKey::child(RegKey::rootAt(3), path); }
  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The hive calls switch these privileges on for their own duration. Checking after successes and
  // failures alike shows that none stays on.
  static bool privilegesOff(RegistryStore& s) {
    return !s.isPrivilegeEnabled(texts::kBackupPrivilege) && !s.isPrivilegeEnabled(texts::kRestorePrivilege);
  }

  fs::path folder;
};

// Follows a hive through its whole life: saved to a file, checked as text, loaded below another
// root, compared with its source and unloaded.
TEST_F(RegKeyHivesTest, ASavedSubtreeLoadsBackAsAHive) {
  const fs::path file = folder / "source.hiv";
  const RegKey::Ptr source = key(u"SOFTWARE\\Source");
  ASSERT_EQ(source->saveHive(file), 0);
  EXPECT_TRUE(privilegesOff(*store));

  std::string error;
  const auto keys = RegFileText::decodeFile(contents(file), error);
  ASSERT_TRUE(keys) << error;
  // One entry each for Source, One and Two, the saved key first and under its full path.
  ASSERT_EQ(keys->size(), 3u);
  EXPECT_EQ(keys->front().path, u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Source");

  const RegKey::Ptr usersRoot = RegKey::rootAt(3);
  // A hive can be loaded directly below a suitable root only, so an ordinary key such as SOFTWARE
  // is refused.
  EXPECT_EQ(key(u"SOFTWARE")->loadHive(file, u"Loaded"), regstatus::kAccessDenied);
  ASSERT_EQ(usersRoot->loadHive(file, u"Loaded"), 0);
  EXPECT_TRUE(privilegesOff(*store));
  const RegKey::Ptr loaded = users(u"Loaded");
  EXPECT_EQ(treeOf(loaded), treeOf(source));

  // isHiveRoot tells whether hives can be attached below a key, isHive whether the key is itself
  // the top of one. The loaded key is a hive but no hive root, and a key inside it is neither.
  EXPECT_TRUE(usersRoot->isHiveRoot());
  EXPECT_TRUE(RegKey::rootAt(2)->isHiveRoot());
  EXPECT_FALSE(loaded->isHiveRoot());
  EXPECT_FALSE(RegKey::rootAt(1)->isHiveRoot());
  EXPECT_TRUE(loaded->isHive());
  EXPECT_FALSE(users(u"Loaded\\One")->isHive());
  EXPECT_FALSE(users(u"Missing")->isHive());

  // Only the key at which the hive was attached can unload it; the refused try leaves the hive
  // loaded for the next line.
  EXPECT_EQ(users(u"Loaded\\One")->unloadHive(), regstatus::kAccessDenied);
  EXPECT_EQ(loaded->unloadHive(), 0);
  EXPECT_FALSE(loaded->exists());
  EXPECT_TRUE(privilegesOff(*store));
}

TEST_F(RegKeyHivesTest, SavingOverAFileReplacesItOnlyWhenTheSaveWorks) {
  const fs::path file = folder / "existing.hiv";
  std::ofstream(file) << "old";
  ASSERT_EQ(key(u"SOFTWARE\\Source")->saveHive(file), 0);
  std::string error;
  EXPECT_TRUE(RegFileText::decodeFile(contents(file), error)) << error;

  // The save itself fails: the file stays.
  std::ofstream(file) << "old";
  // The source key does not exist, so the save fails before the old file may be touched.
  EXPECT_EQ(key(u"SOFTWARE\\Missing")->saveHive(file), regstatus::kFileNotFound);
  EXPECT_EQ(contents(file), "old");

  // The final rename fails: a folder stands at the target.
  const fs::path occupied = folder / "occupied";
  fs::create_directories(occupied);
  // The file inside keeps the folder from being empty, so a rename cannot simply take its place.
  std::ofstream(occupied / "inside") << "kept";
  EXPECT_NE(key(u"SOFTWARE\\Source")->saveHive(occupied), 0);
  EXPECT_EQ(contents(occupied / "inside"), "kept");
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename());
  // A directory is listed in no fixed order. The exact list also shows that no work file was left
  // by the failed saves.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<fs::path>{"existing.hiv", "occupied"}));
}

TEST_F(RegKeyHivesTest, SaveAsFallsBackOnAnOlderSystem) {
  useOlderSystem();
  // The new store starts without the source tree made in SetUp.
  makeSource();
  const fs::path file = folder / "older.hiv";
  // These arguments have a fallback on the older system and still give a readable file. The other
  // pair below has none: it is refused and leaves no file behind.
  EXPECT_EQ(key(u"SOFTWARE\\Source")->saveHiveAs(file, false, true), 0);
  std::string error;
  EXPECT_TRUE(RegFileText::decodeFile(contents(file), error)) << error;
  EXPECT_EQ(key(u"SOFTWARE\\Source")->saveHiveAs(folder / "other.hiv", true, false),
            regstatus::kInvalidParameter);
  EXPECT_FALSE(fs::exists(folder / "other.hiv"));
}

TEST_F(RegKeyHivesTest, ARefusedSecondPrivilegeSwitchesTheFirstOffAgain) {
  const fs::path file = folder / "source.hiv";
  // Saved while the first store still grants both privileges. The file outlives the change of
  // store because it lies in the test folder.
  ASSERT_EQ(key(u"SOFTWARE\\Source")->saveHive(file), 0);
  RegistryStore::Options options;
  // Backup is still granted, so a call that needs both gets the first and fails on the second. It
  // then has to give the first one back.
  options.refusedPrivileges = {texts::kRestorePrivilege};
  useStore(std::move(options));
  makeSource();
  const RegKey::Ptr source = key(u"SOFTWARE\\Source");
  // The calls are wrapped in functions so that they run inside the loop, with the privileges
  // checked after each one.
  struct Case {
    const char* what;
    std::function<int()> run;
  } cases[] = {
      {"load", [&] { return RegKey::rootAt(3)->loadHive(file, u"Loaded"); }},
      {"restore", [&] { return source->restoreHive(file, true); }},
      {"replace", [&] { return source->replaceHive(file, folder / "old.hiv"); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.run(), regstatus::kAccessDenied) << c.what;
    EXPECT_TRUE(privilegesOff(*store)) << c.what;
  }
  // The refused load must not leave an empty key at the place meant for the hive.
  EXPECT_FALSE(users(u"Loaded")->exists());
  // Saving needs only the backup privilege.
  EXPECT_EQ(source->saveHive(folder / "again.hiv"), 0);
  EXPECT_TRUE(privilegesOff(*store));
}

TEST_F(RegKeyHivesTest, RestoringAndReplacing) {
  const fs::path file = folder / "source.hiv";
  const RegKey::Ptr source = key(u"SOFTWARE\\Source");
  ASSERT_EQ(source->saveHive(file), 0);
  const RegKey::Ptr restored = key(u"SOFTWARE\\Restored");
  // The target is created first, as restoring fills an existing key.
  ASSERT_EQ(restored->create(), 0);
  EXPECT_EQ(restored->restoreHive(file), 0);
  EXPECT_EQ(treeOf(restored), treeOf(source));
  EXPECT_TRUE(privilegesOff(*store));

  ASSERT_EQ(RegKey::rootAt(3)->loadHive(file, u"Loaded"), 0);
  // Replacing works on the top of a loaded hive, hence the load before it. The second file
  // receives the hive's former state and must exist afterwards.
  EXPECT_EQ(users(u"Loaded")->replaceHive(file, folder / "old.hiv"), 0);
  EXPECT_TRUE(fs::exists(folder / "old.hiv"));
  EXPECT_TRUE(privilegesOff(*store));
  EXPECT_EQ(users(u"Loaded")->unloadHive(), 0);
}

TEST_F(RegKeyHivesTest, FlushingAKeyOrTheParentOfAGoneOne) {
  EXPECT_EQ(key(u"SOFTWARE\\Source")->flush(), 0);
  // Flushing a missing key falls back to its parent, but one level only: Source\\Gone succeeds
  // through Source, while Gone\\Gone has no parent either and reports that nothing was found.
  EXPECT_EQ(key(u"SOFTWARE\\Source\\Gone")->flush(), 0);
  EXPECT_EQ(key(u"SOFTWARE\\Gone\\Gone")->flush(), regstatus::kFileNotFound);
}

TEST_F(RegKeyHivesTest, ConnectingToAComputer) {
  const RegKey::Ptr machine = RegKey::rootAt(2);
  // The computer's own name, here in capitals, and an empty name both lead to the plain local
  // root.
  const RegKey::Ptr local = RegKey::connect(machine, u"WORKSTATION");
  EXPECT_FALSE(local->isRemote());
  EXPECT_TRUE(local->equals(machine.get()));
  EXPECT_FALSE(RegKey::connect(machine, u"")->isRemote());

  const RegKey::Ptr remote = RegKey::connect(machine, u"Elsewhere");
  EXPECT_TRUE(remote->isRemote());
  // The computer name is shown in capitals: nine letters and the backslash make the ten characters
  // compared.
  EXPECT_EQ(remote->toString().substr(0, 10), u"ELSEWHERE\\");
  const RegKey::Ptr far = RegKey::child(remote, u"SOFTWARE\\Source");
  EXPECT_TRUE(far->isRemote());
  // Connecting does not fail for a computer that cannot be reached. The error comes with the first
  // access, as a false result with the reason kept in getLastError.
  EXPECT_FALSE(far->hasValues());
  EXPECT_EQ(far->getLastError(), regstatus::kBadNetPath);
  EXPECT_TRUE(far->getParent()->isRemote());

  // Roots 2, 3 and 4 can be opened on another computer; the other roots tried below throw. A null
  // root is a caller's mistake and gets a different exception type.
  for (const int root : {2, 3, 4})
    EXPECT_TRUE(RegKey::connect(RegKey::rootAt(root), u"Elsewhere")->isRemote());
  for (const int root : {0, 1, 5, 6})
    EXPECT_THROW(RegKey::connect(RegKey::rootAt(root), u"Elsewhere"), RegException) << root;
  EXPECT_THROW(RegKey::connect(nullptr, u"Elsewhere"), std::invalid_argument);
}

}  // namespace
}  // namespace vexnor
