/*
 * Checks that a store's contents survive the trip through its text file and that damaged,
 * contested or half-written files do no harm. A test usually fills a store, lets it go out of
 * scope or flushes it, and then reads the file back through a second store, loadStore or the raw
 * bytes. Loading happens while a store is constructed, so a DiagnosticCapture has to exist before
 * the store whose reports it counts. A file that cannot be read is reported once and leaves a
 * store that still works.
 */
#include "platform/registry/registry_persistence.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "foundation/diagnostics.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/registry_test_support.h"
#include "platform/registry/registry_texts.h"
#include "support/diagnostic_capture.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::bytes;
using test_support::makeKey;
using test_support::storeOptions;
using test_support::TestFolder;

// Binary mode keeps the two-byte text and the line ends exactly as stored. A file that cannot be
// opened reads as an empty string.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream replaces the old contents and closes at the end of the statement, so the
  // next line can already read the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

using test_support::DiagnosticCapture;

TEST(RegistryPersistenceTest, TheStoreFileSurvivesARestartWithoutItsVolatileKeys) {
  TestFolder folder{"vexnor-registry"};
  const auto file = folder / "registry.reg";
  {
    // The block ends this store's life before the file is opened again. No flush is called, so
    // saving must have happened by the time the block closes.
    RegistryStore store(storeOptions(file));
    const RegistryHandle app =
        store.createKey(regroot::kCurrentUser, u"Software\\Vexnor", 0, regaccess::kAllAccess, u"AppClass")
            .handle;
    // The letter x and a null terminator, each as two bytes with the low byte first.
    store.setValue(app, u"", regtype::kString, bytes({'x', 0, 0, 0}));
    store.setValue(app, u"Width", regtype::kDword, bytes({53, 0, 0, 0}));
    // The type 42 is passed as a bare number, so the file has to keep the number itself along with
    // the bytes.
    store.setValue(app, u"Raw", 42, bytes({1, 2, 3}));
    const RegistryHandle link =
        store.createKey(app, u"Shortcut", regoption::kCreateLink, regaccess::kAllAccess).handle;
    store.setLinkValue(link, texts::kLinkValueName, u"\\REGISTRY\\MACHINE\\SOFTWARE");
    store.setSecurity(app, bytes({1, 2}));
    makeKey(store, u"SOFTWARE\\Temp", regoption::kVolatile);
  }
  RegistryStore reopened(storeOptions(file));
  const auto app = reopened.openKey(regroot::kCurrentUser, u"Software\\Vexnor", regaccess::kRead);
  ASSERT_EQ(app.status, regstatus::kSuccess);
  EXPECT_EQ(reopened.queryValue(app.handle, u"Width").data, bytes({53, 0, 0, 0}));
  EXPECT_EQ(reopened.queryValue(app.handle, u"Raw").type, 42u);
  EXPECT_EQ(reopened.queryValue(app.handle, u"").data, bytes({'x', 0, 0, 0}));
  EXPECT_EQ(reopened.queryInfoKey(app.handle).className, u"AppClass");
  // Raw was the third value set, so finding it at index 2 shows that the file keeps the order of
  // insertion.
  EXPECT_EQ(reopened.enumValue(app.handle, 2).name, u"Raw");
  // The path goes through the link to SOFTWARE and finds Classes there, so it opens only if the
  // link's target was saved.
  const auto viaLink = reopened.openKey(app.handle, u"Shortcut\\Classes", regaccess::kRead);
  EXPECT_EQ(viaLink.status, regstatus::kSuccess);
  EXPECT_EQ(reopened.openKey(regroot::kLocalMachine, u"SOFTWARE\\Temp", regaccess::kRead).status,
            regstatus::kFileNotFound);
  // Nothing is left beside the file but its lock.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST(RegistryPersistenceTest, FlushWritesOnlyWhenSomethingPersistentChanged) {
  TestFolder folder{"vexnor-registry"};
  const auto file = folder / "registry.reg";
  RegistryStore store(storeOptions(file));
  makeKey(store, u"SOFTWARE\\Volatile", regoption::kVolatile);
  EXPECT_EQ(store.flush(), regstatus::kSuccess);
  // A volatile key gives nothing to save, and neither do the keys a new store starts with, so the
  // flush succeeds without making a file.
  EXPECT_FALSE(std::filesystem::exists(file));
  const RegistryHandle h = makeKey(store, u"SOFTWARE\\Kept");
  EXPECT_EQ(store.flushKey(h), regstatus::kSuccess);
  // The length of 8 is needed because the text contains nulls: without it the string would end
  // after the K.
  EXPECT_NE(readAll(file).find(std::string("K\0e\0p\0t\0", 8)), std::string::npos);
  // These two bytes are the mark that opens UTF-16 text stored low byte first.
  EXPECT_EQ(readAll(file).substr(0, 2), "\xFF\xFE");
}

TEST(RegistryPersistenceTest, AnUnreadableFileGivesAnEmptyStoreAndIsKeptAside) {
  TestFolder folder{"vexnor-registry"};
  const auto file = folder / "registry.reg";
  // The header and the key line are well formed, but zz is not a pair of hex digits. That one
  // value is enough to have the whole file refused, so key A is missing below.
  const std::string damaged =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"v\"=hex:zz\r\n";
  writeAll(file, damaged);
  DiagnosticCapture capture;
  RegistryStore store(storeOptions(file));
  // Asserted rather than expected, because the next line reads the first report.
  ASSERT_EQ(capture.size(), 1u);
  EXPECT_NE(capture[0].find("unreadable"), std::string::npos);
  EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"A", regaccess::kRead).status, regstatus::kFileNotFound);
  EXPECT_EQ(readAll(folder / "registry.reg.unreadable"), damaged);

  // A key outside the two stored roots is damage too.
  writeAll(file, "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n");
  // The same capture is still listening, so the count goes from one to two.
  RegistryStore second(storeOptions(file));
  EXPECT_EQ(capture.size(), 2u);
}

TEST(RegistryPersistenceTest, AtomicWritesNeverLoseTheTarget) {
  TestFolder folder{"vexnor-registry"};
  const auto target = folder / "hive.reg";
  writeAll(target, "old");
  // The last argument allows an existing target to be replaced. Without it the call fails and the
  // old contents stay.
  EXPECT_EQ(RegistryPersistence::writeAtomically(target, "new", false), regstatus::kAlreadyExists);
  EXPECT_EQ(readAll(target), "old");
  EXPECT_EQ(RegistryPersistence::writeAtomically(target, "new", true), regstatus::kSuccess);
  EXPECT_EQ(readAll(target), "new");

  DiagnosticCapture capture;
  // The parent folder does not exist, so the write fails with a status and a single diagnostic.
  EXPECT_EQ(RegistryPersistence::writeAtomically(folder / "missing" / "x.reg", "data", true),
            regstatus::kRegistryIoFailed);
  EXPECT_EQ(capture.size(), 1u);
  // Only hive.reg may remain. A temporary file left by the refused, the successful or the failed
  // write would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
}  // namespace vexnor

namespace vexnor {
namespace {

TEST(RegistryPersistenceConcurrencyTest, TwoStoresWritingOneFileNeverTearIt) {
  test_support::TestFolder folder{"vexnor-registry"};
  const auto file = folder / "registry.reg";
  // Each thread builds its own store, so the two share nothing but the file and must take turns
  // through it.
  const auto writer = [&](const char16_t* name) {
    RegistryStore store(test_support::storeOptions(file));
    const RegistryHandle key = test_support::makeKey(store, Text(u"SOFTWARE\\") + name);
    for (int i = 0; i < 20; ++i) {
      // The number changes in every round, so each flush has something new to write. It stays
      // below 20 and fits in the lowest byte.
      store.setValue(key, u"counter", regtype::kDword, test_support::bytes({i, 0, 0, 0}));
      EXPECT_EQ(store.flush(), regstatus::kSuccess);
    }
  };
  std::thread first(writer, u"First");
  std::thread second(writer, u"Second");
  first.join();
  second.join();
  // The file must parse as a whole; whose keys it holds at the end is left open.
  const RegistryPersistence::LoadResult loaded = RegistryPersistence::loadStore(file);
  ASSERT_TRUE(loaded.keys) << loaded.error;
}

}  // namespace
}  // namespace vexnor

namespace vexnor {
namespace {

// Damaged files come from disks and hand edits: every mutation of a good
// store file must load as a store or give an empty one, never overrun.
TEST(RegistryPersistenceMutationTest, MutatedStoreFilesLoadOrGiveAnEmptyStore) {
  test_support::TestFolder folder{"vexnor-registry"};
  const auto file = folder / "registry.reg";
  {
    RegistryStore store(test_support::storeOptions(file));
    const RegistryHandle key =
        store.createKey(regroot::kCurrentUser, u"Software\\Vexnor\\Deep", 0, regaccess::kAllAccess, u"c")
            .handle;
    store.setValue(key, u"", regtype::kString, test_support::bytes({'a', 0, 0, 0}));
    store.setValue(key, u"w", regtype::kDword, test_support::bytes({1, 2, 3, 4}));
    // A name with a line break, an unusual type and sixty bytes of data give the mutations more
    // than plain entries to damage.
    store.setValue(key, u"n\n", 99, std::vector<std::uint8_t>(60, 7));
    const RegistryHandle link =
        store.createKey(key, u"L", regoption::kCreateLink, regaccess::kAllAccess).handle;
    store.setLinkValue(link, texts::kLinkValueName, u"\\REGISTRY\\MACHINE\\SOFTWARE");
  }
  const std::string good = readAll(file);
  // A fixed seed makes every run try the same 400 files, so a failure can be repeated.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    // Unsigned arithmetic wraps here, which is well defined. The lowest bits of such a generator
    // repeat after a few steps, so the shift drops them before the small remainders are taken.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  DiagnosticCapture quiet;
  int loaded = 0;
  for (int round = 0; round < 400; ++round) {
    std::string bytes = good;
    // One to four edits per round, each of which overwrites one byte, erases up to eight or
    // inserts one. The test for empty text guards the remainder by size on the next line.
    for (int edits = 1 + static_cast<int>(next() % 4); edits > 0 && !bytes.empty(); --edits) {
      const std::size_t at = next() % bytes.size();
      switch (next() % 3) {
        case 0:
          bytes[at] = static_cast<char>(next());
          break;
        case 1:
          bytes.erase(at, 1 + next() % 8);
          break;
        default:
          bytes.insert(at, 1, static_cast<char>(next()));
          break;
      }
    }
    // Each round starts again from the good text, so damage does not add up from round to round.
    writeAll(file, bytes);
    const std::size_t reports = quiet.size();
    RegistryStore store(test_support::storeOptions(file));
    // The capture keeps its reports across rounds, so a file counts as loaded when the number did
    // not grow.
    if (quiet.size() == reports) ++loaded;
    // Whatever came of it, the store works.
    EXPECT_EQ(store.openKey(regroot::kLocalMachine, u"SOFTWARE", regaccess::kRead).status,
              regstatus::kSuccess);
  }
  // Guards against a loader that refuses everything, which would pass the check inside the loop
  // every time.
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace vexnor
