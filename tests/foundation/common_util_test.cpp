/*
 * Checks the application state object: its start values, its derived DPI and opacity, its settings
 * and option texts, and its use from several threads. Most tests work on the fixture's state_, set
 * fields directly, call one method and read the fields back. Settings text is applied entry by
 * entry and changes fields, while option text is stored whole and searched on each query. The
 * class-level values are static and shared by all state objects, so initStatics is tested apart
 * from the instance.
 */
#include "foundation/common_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "app_state_fixture.h"
#include "foundation/foundation_texts.h"

namespace vexnor {
namespace {

using test_support::AppStateTest;

TEST_F(AppStateTest, StartsWithTheTableValues) {
  const CommonUtil& s = *state_;
  EXPECT_EQ(s.uiScaleBase, 240);
  // A stored start value, not a computed one: with userDpi and screenDpi both 0, updateDpi would
  // give 96.
  EXPECT_EQ(s.dpi, 240);
  EXPECT_EQ(s.alpha, 255);
  EXPECT_EQ(s.groupBarSlope, -70.0f);
  EXPECT_EQ(s.rulerWidth, 0.0f);
  EXPECT_EQ(s.zoom, 0.0f);
  EXPECT_EQ(s.barSerial, 0);
  // Atomics can't be copied, so the list holds their addresses.
  for (const std::atomic<int>* zero :
       {&s.viewLeft, &s.viewTop, &s.viewWidth, &s.viewHeight, &s.pageWidthMm, &s.pageHeightMm, &s.screenDpi,
        &s.userDpi, &s.settingsInt1, &s.settingsInt2, &s.settingsInt3, &s.fullScreen, &s.currentSubRow,
        &s.freeDuration, &s.currentNameGroup, &s.pointerMode, &s.rulerMode}) {
    EXPECT_EQ(zero->load(), 0);
  }
  EXPECT_FALSE(s.loadingDocument);
  EXPECT_EQ(s.fontFolder, nullptr);
  EXPECT_EQ(s.glyphNames, nullptr);
  EXPECT_EQ(s.documentSettings, nullptr);
  EXPECT_EQ(s.ownerWindow, nullptr);
  EXPECT_EQ(s.leadingPunctuation, texts::kLeadingPunctuation);
  EXPECT_EQ(s.trailingPunctuation, texts::kTrailingPunctuation);
  EXPECT_EQ(s.currentLayoutKey.get(), texts::kDefaultLayoutKey);
  EXPECT_EQ(s.settingsText.get(), texts::kDefaultSettingsText);
  EXPECT_EQ(s.currentStyle.get(), texts::kDefaultStyle);
  EXPECT_EQ(s.defaultStyle.get(), texts::kDefaultStyle);
  EXPECT_EQ(s.storedText.get(), u"");
  EXPECT_EQ(s.documentPath.get(), u"");
  EXPECT_EQ(s.optionText.get(), u"");
  // The name groups are filled from the start, unlike the other tables and pointers checked above.
  EXPECT_FALSE(s.nameGroups.entries().empty());
  // Both folders end with a slash, so a file name can be appended directly.
  EXPECT_EQ(s.baseDir, fromPath(folder_ / "base") + u"/");
  EXPECT_EQ(s.userDataDir, fromPath(folder_ / "user") + u"/");
}

TEST_F(AppStateTest, InitStaticsRestoresTheClassLevelValues) {
  // These are static and outlive the test, so the initStatics call below also keeps the changed
  // values from reaching later tests.
  CommonUtil::symbolFontSize = 1.0f;
  CommonUtil::labelHeight = -2.0f;
  CommonUtil::requestState = 7;
  CommonUtil::textFontSpec.set(u"Other");
  CommonUtil::initStatics();
  EXPECT_EQ(CommonUtil::symbolFontSize, 36.7f);
  EXPECT_EQ(CommonUtil::textFontSize, 35.0f);
  EXPECT_EQ(CommonUtil::labelHeight, -1.0f);
  EXPECT_EQ(CommonUtil::requestState, 0);
  EXPECT_EQ(CommonUtil::symbolFontSpec.get(), texts::kSymbolFontSpec);
  EXPECT_EQ(CommonUtil::textFontSpec.get(), texts::kTextFontSpec);
}

// Only 0 means that the user has set nothing. Then the screen's value is taken, and the result is
// raised to 96 if lower. So 72 with a screen of 120 gives 96, not 120, and -5 with a screen of 200
// gives 96, because -5 still counts as the user's value.
TEST_F(AppStateTest, EffectiveDpiIsTheUsersElseTheScreensAndAtLeast96) {
  struct Case {
    int userDpi, screenDpi, dpi;
  } cases[] = {
      {0, 120, 120}, {72, 120, 96}, {0, 0, 96}, {300, 96, 300}, {-5, 200, 96}, {0, 95, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.userDpi << " " << c.screenDpi);
    state_->userDpi = c.userDpi;
    state_->screenDpi = c.screenDpi;
    // Assigning the two inputs does not change dpi by itself; it is recomputed here.
    state_->updateDpi();
    EXPECT_EQ(state_->dpi, c.dpi);
  }
}

// The value is a transparency in percent, and alpha is 255 * (100 - value) / 100 with the fraction
// dropped: 50 gives 127.5, so 127, and 33 gives 170.85, so 170. Values outside 0 to 100 are
// clamped first, because 100 minus the smallest int would overflow.
TEST_F(AppStateTest, SettingsCommandTurnsTransparencyIntoClampedOpacity) {
  struct Case {
    const char16_t* value;
    int alpha;
  } cases[] = {
      {u"0", 255}, {u"50", 127},  {u"100", 0},        {u"33", 170},          {u"1", 252},
      {u"101", 0}, {u"-20", 255}, {u"2147483647", 0}, {u"-2147483648", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.value));
    EXPECT_TRUE(state_->applySettingsText(Text(u";alpha=") + c.value + u";").applied);
    EXPECT_EQ(state_->alpha, c.alpha);
  }
}

// Only userDpi, settingsInt1, settingsInt2 and alpha take effect. Unknown keys, entries without
// '=', and entries with an empty key or value are passed over and do not make the command fail.
TEST_F(AppStateTest, SettingsCommandSetsItsFourKeysAndSkipsTheRest) {
  state_->screenDpi = 110;
  const SettingsCommandResult result = state_->applySettingsText(
      u"userDpi=0;settingsInt1=+7;settingsInt2=\uFF13;settingsInt3=9;storedText=x;zz=1;a=;abc;=5;alpha=");
  EXPECT_TRUE(result.applied);
  // userDpi=0 falls back to the screen's 110, which shows that the command recomputes dpi itself.
  EXPECT_EQ(state_->dpi, 110);
  EXPECT_EQ(state_->settingsInt1, 7);
  EXPECT_EQ(state_->settingsInt2, 3);  // full-width digit
  EXPECT_EQ(state_->settingsInt3, 0);  // not settable by command
  EXPECT_EQ(state_->storedText.get(), u"");
  EXPECT_EQ(state_->alpha, 255);

  state_->applySettingsText(u"userDpi=150");
  EXPECT_EQ(state_->dpi, 150);
}

// Entries are applied from left to right and are not rolled back. The first value that is not an
// integer ends the command and is reported with its key.
TEST_F(AppStateTest, SettingsCommandStopsAtANonIntegerWithoutWritingTheFile) {
  const SettingsCommandResult result =
      state_->applySettingsText(u"settingsInt1=4;settingsInt2=x5;userDpi=300;alpha=0");
  EXPECT_FALSE(result.applied);
  EXPECT_EQ(result.rejectedEntry, u"settingsInt2=x5");
  // Applied before the bad entry, so it stays.
  EXPECT_EQ(state_->settingsInt1, 4);
  // Stands after the bad entry, so it was not reached.
  EXPECT_EQ(state_->userDpi, 0);
  EXPECT_EQ(readUserFile(texts::kSettingsFileName), "");

  // A number too large for int is rejected like any other bad value, not clamped or wrapped.
  EXPECT_FALSE(state_->applySettingsText(u"userDpi=99999999999").applied);  // beyond int
  EXPECT_EQ(state_->userDpi, 0);
}

// A flag is found when ";name;" occurs in the text. That is why "a;b" matches ";a;b;", why a flag
// without its closing semicolon is missed, and why the empty name is found only where two
// semicolons touch.
TEST_F(AppStateTest, OptionFlagsStandBetweenSemicolons) {
  struct Case {
    const char16_t* options;
    const char16_t* name;
    bool found;
  } cases[] = {
      {u";a;b;", u"a", true},   {u";a;b;", u"b", true}, {u";a;b;", u"a;b", true}, {u";a;b;", u"", false},
      {u"a;b;", u"a", false},   {u"", u"a", false},     {u";ab;", u"a", false},   {u";;", u"", true},
      {u";x=1;a;", u"a", true}, {u";a", u"a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.options) + " / " + toUtf8(c.name));
    state_->optionText.set(c.options);
    EXPECT_EQ(state_->hasOption(c.name), c.found);
  }
}

// The last entry containing "size=" decides, even when its value is bad: ";size=5;size==7;" gives
// the default -1 and does not go back to 5. Only an entry with nothing at all after '=' is passed
// over, so ";size=5;size=;" gives 5. The value ends at a second '=', so "size=5=6" gives 5.
TEST_F(AppStateTest, IntegerOptionTakesTheLastEntryHoldingKeyEquals) {
  struct Case {
    const char16_t* options;
    int value;
  } cases[] = {
      {u";size=12;fontsize=9;", 9},  // both hold "size=": the last wins
      {u";size=-3;", -3},
      {u";size=3x;", -1},
      {u"", -1},
      {u";other=4;", -1},
      {u";size=5;size=;", 5},     // nothing after '=': skipped
      {u";size=5;size==7;", -1},  // the text between the two '=' is empty
      {u";size=5=6;", 5},
      {u"size=\uFF14\uFF12", 42},  // full-width digits
      {u";size=-;", -1},
      {u";size=99999999999;", -1},  // beyond int
      {u";size=8;flag;", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.options));
    state_->optionText.set(c.options);
    EXPECT_EQ(state_->getIntOption(u"size", -1), c.value);
  }
}

// The array receives the bare word first, then the leading and the trailing punctuation, each in
// its original order.
TEST_F(AppStateTest, SplitAffixesUsesTheStatesPunctuation) {
  std::array<Text, 3> out;
  CommonUtil::splitAffixes(*state_, u"\u201C(word),\u201D", out);
  EXPECT_EQ(out[0], u"word");
  EXPECT_EQ(out[1], u"\u201C(");
  EXPECT_EQ(out[2], u"),\u201D");
  CommonUtil::splitAffixes(*state_, u"\uFF08\u4E2D\u6587\uFF09\u3002", out);
  EXPECT_EQ(out[0], u"\u4E2D\u6587");
  EXPECT_EQ(out[2], u"\uFF09\u3002");
}

TEST_F(AppStateTest, ReachesTheStaticHelpersThroughTheStateClass) {
  EXPECT_TRUE(CommonUtil::isInteger(u"-12"));
  EXPECT_EQ(CommonUtil::measureLength(3, 4), 384);
  // The result begins with a space, so it can be appended straight after a tag name or another
  // attribute.
  EXPECT_EQ(CommonUtil::formatAttribute(u"n", u"3", texts::kAttributeModePlain), u" n=\"3\"");
}

// Readers must only ever see one of the whole values the writers set.
TEST_F(AppStateTest, ThreadsSeeWholeTextsAndNumbers) {
  // The two texts differ in length and in letter, so a mixture of them equals neither.
  const Text first(300, u'a');
  const Text second(500, u'b');
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (int i = 0; i < 20000; ++i) {
      state_->documentPath.set(i % 2 == 0 ? first : second);
      // screenDpi stays 0 here, so updateDpi alternates between 96 and 150.
      state_->userDpi = i % 2 == 0 ? 0 : 150;
      state_->updateDpi();
    }
    // Only this thread ends the run; the readers and the settings thread loop until they see the
    // flag.
    stop = true;
  });
  for (int r = 0; r < 3; ++r) {
    threads.emplace_back([&] {
      while (!stop) {
        const Text path = state_->documentPath.get();
        // An empty path is allowed because a reader may run before the first set.
        if (!path.empty() && path != first && path != second) ++torn;
        const int dpi = state_->dpi;
        // 240 is the start value, seen until the first updateDpi.
        if (dpi != 96 && dpi != 150 && dpi != 240) ++torn;
      }
    });
  }
  // The do loop applies the text at least once even if the writer has already finished; the alpha
  // check at the end relies on that.
  threads.emplace_back([&] {
    do {
      state_->applySettingsText(u"settingsInt1=3;alpha=50");
    } while (!stop);
  });
  // The threads refer to locals of this test, so they must end before it returns.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(state_->alpha, 127);
}

}  // namespace
}  // namespace vexnor
