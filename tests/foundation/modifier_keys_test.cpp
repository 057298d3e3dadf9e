/*
 * Turns sets of modifier keys into digit texts and back and checks that nothing is lost. Each key
 * is one bit, 1, 2, 4 or 8, and its digit is the bit's value, so 1 and 8 held together give codes
 * 9 and the text 18. Fixed cases then pin how stray digits and codes are read.
 */
#include "foundation/modifier_keys.h"

#include <gtest/gtest.h>

namespace vexnor {
namespace {

TEST(ModifierKeysTest, EveryCombinationSurvivesTheText) {
  for (int codes = 0; codes <= ModifierKeys::kAllKeys; ++codes) {
    const ModifierKeys held = ModifierKeys::fromCodes(codes);
    const Text text = held.toText();
    SCOPED_TRACE(codes);
    EXPECT_EQ(ModifierKeys::fromText(text), held);
    EXPECT_EQ(ModifierKeys::fromText(text).codes(), codes);
    for (int key : {ModifierKeys::kShift, ModifierKeys::kCtrl, ModifierKeys::kMeta, ModifierKeys::kAlt}) {
      EXPECT_EQ(ModifierKeys::fromText(text).has(key), (codes & key) != 0);
    }
  }
}

TEST(ModifierKeysTest, TextsAndReadings) {
  struct Case {
    const char16_t* text;
    int codes;
  };
  // Digits of no key and other characters hold nothing; a repeated digit holds its key once.
  for (const Case& c : {Case{u"", 0}, Case{u"2", 2}, Case{u"28", 10}, Case{u"82", 10}, Case{u"1248", 15},
                        Case{u"3", 0}, Case{u"10", 1}, Case{u"x2y", 2}, Case{u"22", 2}}) {
    SCOPED_TRACE(toUtf8(c.text));
    EXPECT_EQ(ModifierKeys::fromText(c.text).codes(), c.codes);
  }
  EXPECT_EQ(ModifierKeys::fromCodes(ModifierKeys::kShift | ModifierKeys::kAlt).toText(), u"18");
  // 16 lies above the four key bits, so fromCodes drops it.
  EXPECT_EQ(ModifierKeys::fromCodes(16 | ModifierKeys::kCtrl).codes(), ModifierKeys::kCtrl);
  EXPECT_TRUE(ModifierKeys().empty());
  // A check written as (held & key) == key would answer true for 0.
  EXPECT_FALSE(ModifierKeys().has(0));
}

}  // namespace
}  // namespace vexnor
