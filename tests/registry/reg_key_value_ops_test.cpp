// A key's values as a whole: creating, deleting, renaming and copying them.
#include <gtest/gtest.h>

#include "registry/reg_key.h"
#include "registry/reg_value.h"
#include "registry/reg_value_type.h"
#include "registry_test_store.h"

namespace vexnor {
namespace {

using test_support::bytes;
using Bytes = test_support::Bytes;

// Both keys must exist before a test body runs, because the helpers below look values up by path.
// Each test also works as a leak check through TearDown, whatever else it expects.
class RegKeyValueOpsTest : public test_support::RegistryTestStore {
 protected:
  void SetUp() override {
    RegistryTestStore::SetUp();
    makeKey(u"SOFTWARE\\V\\Sub");
    makeKey(u"SOFTWARE\\Copy");
  }
  void TearDown() override {
    // Read before the base class takes the store down. An operation that returned the right status
    // but left a handle open fails the test here.
    EXPECT_EQ(store->openHandleCount(), 0u);
    RegistryTestStore::TearDown();
  }

  // Root index 2 is the local machine branch, so paths start below it, as in SOFTWARE\V.
  static RegKey::Ptr key(TextView path) { return RegKey::child(RegKey::rootAt(2), path); }
  // Looks the value up again by path instead of asking the object under test. A missing value
  // gives nullopt, which never equals an empty Bytes, so "not there" and "there with no data" stay
  // distinct in the expectations.
  static std::optional<Bytes> stored(TextView path, TextView name) {
    const auto value = key(path)->getValue(name);
    return value ? value->getByteData() : std::nullopt;
  }
};

TEST_F(RegKeyValueOpsTest, CreatedValuesHoldTheEmptyDataOfTheirKind) {
  const RegKey::Ptr v = key(u"SOFTWARE\\V");
  struct Case {
    const RegValueType* type;
    int code;
    Bytes bytes;
  } cases[] = {
      {&RegValueType::SZ, 1, bytes({0, 0})},
      {&RegValueType::EXPAND_SZ, 2, bytes({0, 0})},
      {&RegValueType::DWORD_LITTLE_ENDIAN, 4, bytes({0, 0, 0, 0})},
      {&RegValueType::DWORD_BIG_ENDIAN, 5, bytes({0, 0, 0, 0})},
      {&RegValueType::MULTI_SZ, 7, bytes({0, 0})},
      {&RegValueType::QWORD, 11, bytes({0, 0, 0, 0, 0, 0, 0, 0})},
      {&RegValueType::BINARY, 3, {}},
      {&RegValueType::RESOURCE_LIST, 8, {}},
  };
  // String kinds start with one two-byte NUL, numbers with zeros at their full width, and the
  // remaining kinds here with no bytes. Naming each value after its type keeps the cases apart
  // within one key.
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.type->getText()));
    const Text name = c.type->getText();
    const std::shared_ptr<RegValue> made = v->createValue(*c.type, name);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getType(), c.type);
    EXPECT_EQ(made->getRawType(), c.code);
    EXPECT_EQ(stored(u"SOFTWARE\\V", name), c.bytes);
    // Creating never overwrites: a name already in use gives null, even when the type is the same.
    EXPECT_EQ(v->createValue(*c.type, name), nullptr);
  }
  // The default value, and a bare code.
  ASSERT_NE(v->createValue(u"", 4), nullptr);
  EXPECT_EQ(stored(u"SOFTWARE\\V", u""), bytes({0, 0, 0, 0}));
  EXPECT_EQ(v->createValue(u"", 4), nullptr);
  // Code 42 belongs to no RegValueType. The value is still created, with a null type, the bare
  // code kept, and zero bytes because no kind dictates any empty data.
  const std::shared_ptr<RegValue> odd = v->createValue(u"odd", 42);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->getType(), nullptr);
  EXPECT_EQ(odd->getRawType(), 42);
  EXPECT_EQ(stored(u"SOFTWARE\\V", u"odd"), Bytes());
  // A bare code never overwrites either.
  setRaw(u"SOFTWARE\\V", u"odd", 42, bytes({1, 2}));
  EXPECT_EQ(v->createValue(u"odd", 42), nullptr);
  EXPECT_EQ(stored(u"SOFTWARE\\V", u"odd"), bytes({1, 2}));
}

TEST_F(RegKeyValueOpsTest, DeletingValuesHereAndInASubkey) {
  // Both passes share one set of expectations. On an older system the single native call that
  // deletes a value in a subkey answers kProcNotFound (127), so the key has to reach the same
  // results and statuses another way.
  for (const bool olderSystem : {false, true}) {
    SCOPED_TRACE(olderSystem ? "walk after 127" : "native");
    if (olderSystem) {
      useOlderSystem();
    } else {
      SetUp();
    }
    for (const char16_t* name : {u"a", u"b", u"c"}) setValue(u"SOFTWARE\\V", name, 4, std::int32_t{1});
    for (const char16_t* name : {u"x", u"y"}) setValue(u"SOFTWARE\\V\\Sub", name, 4, std::int32_t{1});
    const RegKey::Ptr v = key(u"SOFTWARE\\V");
    EXPECT_EQ(v->deleteValue(u"a"), 0);
    EXPECT_EQ(v->deleteValue(u"a"), regstatus::kFileNotFound);
    // The list is worked through in order and stops at the first failure: "gone" sets the status,
    // and "c" behind it is left in place.
    EXPECT_EQ(v->deleteValues(std::vector<Text>{u"b", u"gone", u"c"}), regstatus::kFileNotFound);
    EXPECT_TRUE(v->hasValue(u"c"));
    // Not all or nothing: "c" is deleted before the null entry is reached and reported.
    EXPECT_EQ(v->deleteValues(RegKey::ValueList{v->getValue(u"c"), nullptr}), regstatus::kInvalidParameter);
    EXPECT_FALSE(v->hasValue(u"c"));

    EXPECT_EQ(v->deleteSubkeyValue(u"Sub", u"x"), 0);
    EXPECT_FALSE(key(u"SOFTWARE\\V\\Sub")->hasValue(u"x"));
    EXPECT_EQ(v->deleteSubkeyValue(u"Missing", u"y"), regstatus::kFileNotFound);
    // The failure in the subkey is also recorded on the key the call was made on.
    EXPECT_EQ(v->getLastError(), regstatus::kFileNotFound);
    EXPECT_EQ(v->deleteSubkeyValues(u"Sub", std::vector<Text>{u"y"}), 0);
    EXPECT_FALSE(key(u"SOFTWARE\\V\\Sub")->hasValue(u"y"));
  }
}

TEST_F(RegKeyValueOpsTest, RenamingAValue) {
  setValue(u"SOFTWARE\\V", u"old", 1, Text(u"text"));
  setValue(u"SOFTWARE\\V", u"taken", 4, std::int32_t{5});
  setValue(u"SOFTWARE\\V\\Sub", u"elsewhere", 4, std::int32_t{6});
  const RegKey::Ptr v = key(u"SOFTWARE\\V");
  // A name already taken is refused, and the next line shows that the value holding it keeps its
  // data.
  EXPECT_FALSE(v->renameValue(u"old", u"taken"));
  EXPECT_EQ(stored(u"SOFTWARE\\V", u"taken"), bytes({5, 0, 0, 0}));
  // A value object may only be renamed through its own key; this one belongs to Sub.
  EXPECT_FALSE(v->renameValue(key(u"SOFTWARE\\V\\Sub")->getValue(u"elsewhere"), u"moved"));
  EXPECT_FALSE(v->renameValue(u"missing", u"new"));

  EXPECT_TRUE(v->renameValue(u"old", u"new"));
  EXPECT_FALSE(v->hasValue(u"old"));
  // The stored bytes move to the new name as they are: four UTF-16 units and the NUL, ten bytes.
  EXPECT_EQ(stored(u"SOFTWARE\\V", u"new"), bytes({'t', 0, 'e', 0, 'x', 0, 't', 0, 0, 0}));
}

TEST_F(RegKeyValueOpsTest, CopiesAreByteForByteUnderTheirOwnTypeCode) {
  setValue(u"SOFTWARE\\V", u"q", 11, std::int64_t{0x0102030405060708});
  // Two bytes are too short for a DWORD. A copy that went through a number would widen them to
  // four, so finding exactly {1, 2} at the destination shows that the bytes were passed on
  // untouched.
  setRaw(u"SOFTWARE\\V", u"short dword", 4, bytes({1, 2}));
  setRaw(u"SOFTWARE\\V\\Sub", u"odd", 42, bytes({9}));
  const RegKey::Ptr v = key(u"SOFTWARE\\V");
  const RegKey::Ptr copy = key(u"SOFTWARE\\Copy");
  EXPECT_EQ(v->copyValue(v->getValue(u"q"), copy), 0);
  const auto q = copy->getValue(u"q");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->getRawType(), 11);
  EXPECT_EQ(q->getByteData(), bytes({8, 7, 6, 5, 4, 3, 2, 1}));

  // "short dword" is copied before "missing" is reported, so a failing status does not mean that
  // nothing was written.
  EXPECT_EQ(v->copyValues(std::vector<Text>{u"short dword", u"missing"}, copy), regstatus::kFileNotFound);
  EXPECT_EQ(stored(u"SOFTWARE\\Copy", u"short dword"), bytes({1, 2}));
  EXPECT_EQ(v->copySubkeyValue(u"Sub", std::vector<Text>{u"odd"}, copy), 0);
  EXPECT_EQ(copy->getValue(u"odd")->getRawType(), 42);
  // A missing source subkey gives kInvalidParameter here, whereas deleteSubkeyValue reports
  // kFileNotFound for the same situation.
  EXPECT_EQ(v->copySubkeyValue(u"Missing", std::vector<Text>{u"odd"}, copy), regstatus::kInvalidParameter);
  EXPECT_EQ(v->copyValue(nullptr, copy), regstatus::kInvalidParameter);
}

}  // namespace
}  // namespace vexnor
