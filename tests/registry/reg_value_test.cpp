/*
 * Exercises the value objects a key hands out, whose class is chosen by the stored type code.
 * Typical tests store data, fetch the object, then change the registry behind it to show what is
 * remembered and what is read again. Strings keep their text until they are refreshed, while byte
 * reads, sizes and comparisons go to the registry each time. Registry failures come back as status
 * codes; asking an object for something its type does not fit throws RegException.
 */
#include "registry/reg_value.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "registry/reg_binary_value.h"
#include "registry/reg_dword_value.h"
#include "registry/reg_exception.h"
#include "registry/reg_key.h"
#include "registry/reg_multi_string_value.h"
#include "registry/reg_qword_value.h"
#include "registry/reg_string_value.h"
#include "registry_test_store.h"

namespace vexnor {
namespace {

using test_support::bytes;
using test_support::Bytes;
using test_support::RegistryTestStore;

constexpr char16_t kPath[] = u"SOFTWARE\\Values";

class RegValueTest : public RegistryTestStore {
 protected:
  void SetUp() override {
    RegistryTestStore::SetUp();
    makeKey(kPath);
    key = RegKey::child(RegKey::rootAt(2), kPath);
  }
  void TearDown() override {
    // The switch is static and shared by all keys. Left on, it would make later tests read
    // expanded text.
    RegKey::setExpandStrings(false);
    RegistryTestStore::TearDown();
  }

  RegKey::Ptr key;
};

// Gives null when the object's class does not fit. The class is settled when the value is fetched,
// so the cast still succeeds after the value has been retyped, even though typed calls on it then
// throw.
template <typename T>
std::shared_ptr<T> as(const std::shared_ptr<RegValue>& value) {
  return std::dynamic_pointer_cast<T>(value);
}

TEST_F(RegValueTest, EachStoredCodeReadsAsItsKindAndType) {
  // Codes 4 and 11 read as DWORD and QWORD, not as their little-endian twins with the same code.
  // Bytes print as unpadded hex after sign extension to 32 bits: 0x7F gives 7f, but 0x80 gives
  // ffffff80.
  struct Case {
    int code;
    RegTypedData data;
    const RegValueType* type;
    Text text;  // the data part of the text form
  } cases[] = {
      {1, Text(u"plain"), &RegValueType::SZ, u"plain"},
      {2, Text(u"%HOME%"), &RegValueType::EXPAND_SZ, u"%HOME%"},
      {4, std::int32_t{-7}, &RegValueType::DWORD, u"-7"},
      {5, std::int32_t{258}, &RegValueType::DWORD_BIG_ENDIAN, u"258"},
      {7, std::vector<Text>{u"a", u"b"}, &RegValueType::MULTI_SZ, u"[a, b]"},
      {11, std::int64_t{1} << 40, &RegValueType::QWORD, u"1099511627776"},
      {3, bytes({0x01, 0xAB}), &RegValueType::BINARY, u"[1, ffffffab]"},
      {0, Bytes{}, &RegValueType::NONE, u"[]"},
      {10, bytes({0x7F, 0x80}), &RegValueType::RESOURCE_REQUIREMENTS_LIST, u"[7f, ffffff80]"},
      {42, bytes({4, 2}), nullptr, u"[4, 2]"},
  };
  for (const Case& c : cases) {
    const Text name = u"v" + fromUtf8(std::to_string(c.code));
    setValue(kPath, name, c.code, c.data);
    const std::shared_ptr<RegValue> value = key->getValue(name);
    ASSERT_NE(value, nullptr) << c.code;
    EXPECT_EQ(value->getType(), c.type) << c.code;
    EXPECT_EQ(value->getRawType(), c.code);
    EXPECT_EQ(value->getName(), name);
    // Compares pointers: the value refers to the very key object it was fetched from.
    EXPECT_EQ(value->getKey(), key);
    const Text typeText = c.type ? c.type->getText() : Text(u"null");
    EXPECT_EQ(value->toString(), u"Value " + name + u" of type " + typeText + u": " + c.text) << c.code;
  }
  EXPECT_EQ(as<RegStringValue>(key->getValue(u"v1"))->getValue(), u"plain");
  EXPECT_EQ(as<RegDwordValue>(key->getValue(u"v4"))->getInt(), -7);
  EXPECT_EQ(as<RegDwordValue>(key->getValue(u"v5"))->getValue(), 258);
  EXPECT_EQ(as<RegQwordValue>(key->getValue(u"v11"))->getLong(), std::int64_t{1} << 40);
  EXPECT_EQ(as<RegMultiStringValue>(key->getValue(u"v7"))->getValue(), (std::vector<Text>{u"a", u"b"}));
  EXPECT_EQ(as<RegBinaryValue>(key->getValue(u"v3"))->getData(), bytes({0x01, 0xAB}));
  // A missing value is a null result, with the reason left in the key's last error.
  EXPECT_EQ(key->getValue(u"missing"), nullptr);
  EXPECT_EQ(key->getLastError(), regstatus::kFileNotFound);
}

TEST_F(RegValueTest, ExpandableTextIsExpandedOnlyWhileTheSwitchIsOn) {
  ::setenv("VEXNOR_REG_TEST_DIR", "/opt/vexnor", 1);
  setValue(kPath, u"dir", 2, Text(u"%VEXNOR_REG_TEST_DIR%\\bin"));
  EXPECT_EQ(as<RegStringValue>(key->getValue(u"dir"))->getValue(), u"%VEXNOR_REG_TEST_DIR%\\bin");
  RegKey::setExpandStrings(true);
  // Fetched anew after the switch was turned on, because the text is expanded when it is read from
  // the registry.
  const auto value = as<RegStringValue>(key->getValue(u"dir"));
  EXPECT_EQ(value->getValue(), u"/opt/vexnor\\bin");
  // Written as given, cached expanded.
  ASSERT_EQ(value->setValue(u"%VEXNOR_REG_TEST_DIR%"), 0);
  EXPECT_EQ(value->getValue(), u"/opt/vexnor");
  // The unexpanded text has 21 characters, so 44 bytes with the NUL. The expanded path would take
  // only 24, so the size shows which of the two was stored.
  EXPECT_EQ(value->getByteData()->size(), (21u + 1u) * 2u);
}

TEST_F(RegValueTest, TypedOperationsRefuseOtherTypes) {
  setValue(kPath, u"text", 1, Text(u"x"));
  const auto text = key->getValue(u"text");
  ASSERT_NE(as<RegStringValue>(text), nullptr);
  // Retyped to DWORD, the string kind no longer fits.
  EXPECT_EQ(text->setType(RegValueType::DWORD), 0);
  EXPECT_THROW(as<RegStringValue>(text)->getValue(), RegException);
  EXPECT_THROW(as<RegStringValue>(text)->setValue(u"y"), RegException);
  // Refreshing does not help either, as the object cannot change its class. Fetching the value
  // from the key again gives one that fits its new type.
  EXPECT_THROW(text->refresh(), RegException);
}

TEST_F(RegValueTest, AnUnknownCodeReadsAsBytesEachTime) {
  setRaw(kPath, u"odd", 12, bytes({1, 2}));
  const auto odd = as<RegBinaryValue>(key->getValue(u"odd"));
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->getType(), nullptr);
  EXPECT_EQ(odd->getRawType(), 12);
  // With no type to check against, refresh is refused. It is not needed: getData reads the
  // registry on each call and picks up the new byte below by itself.
  EXPECT_THROW(odd->refresh(), RegException);
  setRaw(kPath, u"odd", 12, bytes({3}));
  EXPECT_EQ(odd->getData(), bytes({3}));
  EXPECT_EQ(odd->setData(bytes({9, 9})), 0);
  EXPECT_EQ(odd->getByteData(), bytes({9, 9}));
  EXPECT_EQ(odd->getDataSize(), 2);
}

TEST_F(RegValueTest, ANumberOfTheWrongStoredSizeShowsItsBytes) {
  setValue(kPath, u"word", 4, std::int32_t{5});
  const auto word = as<RegDwordValue>(key->getValue(u"word"));
  setRaw(kPath, u"word", 4, bytes({1, 2, 3}));
  // The size is checked when the number is asked for. RegNative::queryValue fills short data with
  // zeros, but the typed object refuses it.
  EXPECT_THROW(word->getValue(), RegException);
  // The text form does not throw; it falls back to listing the bytes, so a malformed value can
  // still be displayed.
  EXPECT_EQ(word->toString(), u"Value word of type DWORD: [1, 2, 3]");

  setValue(kPath, u"long", 11, std::int64_t{5});
  const auto wide = as<RegQwordValue>(key->getValue(u"long"));
  // Four bytes would make a valid DWORD, but they are not widened to a QWORD.
  setRaw(kPath, u"long", 11, bytes({1, 2, 3, 4}));
  EXPECT_THROW(wide->getValue(), RegException);
}

TEST_F(RegValueTest, RawWritesRetypeAndRename) {
  setRaw(kPath, u"raw", 3, bytes({1, 0, 0, 0}));
  const auto raw = key->getValue(u"raw");
  // BINARY to DWORD: the same bytes, now read as an int.
  EXPECT_EQ(raw->setType(RegValueType::DWORD), 0);
  EXPECT_EQ(key->getValue(u"raw")->getRawType(), 4);
  // Fetched again to get an object of the number class; the little-endian bytes 1, 0, 0, 0 read as
  // 1.
  EXPECT_EQ(as<RegDwordValue>(key->getValue(u"raw"))->getValue(), 1);

  setValue(kPath, u"num", 4, std::int32_t{3});
  const auto num = as<RegDwordValue>(key->getValue(u"num"));
  // Both types share code 4, so the registry cannot record the difference. It lives in the object
  // alone, and a refresh, which starts from the code, brings back DWORD.
  num->setType(RegValueType::DWORD_LITTLE_ENDIAN);
  EXPECT_EQ(num->getType(), &RegValueType::DWORD_LITTLE_ENDIAN);
  EXPECT_EQ(num->refresh(), 0);
  EXPECT_EQ(num->getType(), &RegValueType::DWORD);
  EXPECT_EQ(num->setInt(-2), 0);
  EXPECT_EQ(num->getByteData(), bytes({0xFE, 0xFF, 0xFF, 0xFF}));
  num->setRawType(5);
  EXPECT_EQ(num->getType(), &RegValueType::DWORD_BIG_ENDIAN);
  // Changing the code leaves the bytes alone. FE FF FF FF, written as -2, now reads from the other
  // end as 0xFEFFFFFF, which is -16777217.
  EXPECT_EQ(num->getValue(), static_cast<std::int32_t>(0xFEFFFFFF));

  // Names ignore case, so this is the name the value already has, and it is refused.
  EXPECT_EQ(num->setName(u"NUM"), regstatus::kInvalidParameter);
  EXPECT_EQ(num->setName(u"renamed"), 0);
  // Unlike RegKey::renameValue, setName leaves the old value in place: the data now exists under
  // both names, and the object follows the new one.
  EXPECT_TRUE(key->hasValue(u"num"));
  EXPECT_TRUE(key->hasValue(u"renamed"));
  EXPECT_EQ(num->getName(), u"renamed");
}

TEST_F(RegValueTest, RefreshReadsTheRegistryAgainAndTellsWhenTheValueHasGone) {
  setValue(kPath, u"s", 1, Text(u"old"));
  const auto text = as<RegStringValue>(key->getValue(u"s"));
  setValue(kPath, u"s", 2, Text(u"new"));
  // Neither the new text nor the new type shows until refresh is called.
  EXPECT_EQ(text->getValue(), u"old");
  EXPECT_EQ(text->refresh(), 0);
  EXPECT_EQ(text->getValue(), u"new");
  EXPECT_EQ(text->getType(), &RegValueType::EXPAND_SZ);

  // Deletes straight through the store, so neither the key nor the value object hears of it.
  const auto handle = store->openKey(regroot::kLocalMachine, kPath, regaccess::kAllAccess);
  store->deleteValue(handle.handle, u"s");
  store->closeKey(handle.handle);
  EXPECT_EQ(text->refresh(), regstatus::kFileNotFound);
  // A failed refresh keeps the last known text. Only the calls that go to the registry, below,
  // reveal that the value has gone.
  EXPECT_EQ(text->getValue(), u"new");
  EXPECT_EQ(text->getByteData(), std::nullopt);
  EXPECT_EQ(text->getDataSize(), -1);
}

TEST_F(RegValueTest, ValuesCompareByKeyNameTypeAndStoredBytes) {
  setValue(kPath, u"Same", 3, bytes({1, 2}));
  const auto a = key->getValue(u"Same");
  // The same value reached through differently cased path and name. It must compare equal, and its
  // hash must ignore case too, or hashed containers would treat the two as different.
  const auto b = RegKey::child(RegKey::rootAt(2), u"software\\values")->getValue(u"SAME");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->equals(b.get()));
  EXPECT_EQ(a->hashCode(), b->hashCode());
  EXPECT_EQ(a->compareTo(nullptr), 1);

  setValue(kPath, u"Samf", 3, bytes({1, 2}));
  // With equal key, type and bytes the name decides: "Same" sorts before "Samf".
  EXPECT_LT(a->compareTo(key->getValue(u"Samf").get()), 0);
  // Both read the registry now, so a change behind them keeps them equal.
  setValue(kPath, u"Same", 3, bytes({1, 0x80, 3}));
  EXPECT_EQ(a->compareTo(b.get()), 0);
  EXPECT_TRUE(a->clone()->equals(a.get()));
  // A typed value orders after an untyped one of another code.
  setRaw(kPath, u"Same", 12, bytes({1}));
  const auto untyped = key->getValue(u"Same");
  EXPECT_GT(a->compareTo(untyped.get()), 0);
  EXPECT_LT(untyped->compareTo(a.get()), 0);
}

TEST_F(RegValueTest, ValueTypesLookUpByCodeAndName) {
  EXPECT_EQ(RegValueType::values().size(), 14u);
  // Listed as a type of its own although it shares code 4 with DWORD. Lookup by code can return
  // only one of such a pair, and it picks the shorter name.
  EXPECT_EQ(RegValueType::values()[5], &RegValueType::DWORD_LITTLE_ENDIAN);
  EXPECT_EQ(RegValueType::fromCode(4), &RegValueType::DWORD);
  EXPECT_EQ(RegValueType::fromCode(11), &RegValueType::QWORD);
  EXPECT_EQ(RegValueType::fromCode(6), &RegValueType::LINK);
  EXPECT_EQ(RegValueType::fromCode(12), nullptr);
  EXPECT_EQ(RegValueType::fromCode(-1), nullptr);
  EXPECT_EQ(RegValueType::valueOf(u"MULTI_SZ"), &RegValueType::MULTI_SZ);
  // Type names are matched exactly, unlike the names of keys and values.
  EXPECT_EQ(RegValueType::valueOf(u"multi_sz"), nullptr);
  EXPECT_EQ(RegValueType::QWORD_LITTLE_ENDIAN.getCode(), 11);
}

}  // namespace
}  // namespace vexnor
