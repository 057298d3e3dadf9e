#include "control/commands/input_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "control/command_words.h"
#include "control/controller_fixture.h"
#include "foundation/foundation_texts.h"
#include "model/document_settings.h"
#include "model/element_ops.h"

namespace vexnor::test_support {
namespace {

class InputCommandsTest : public ControllerTest {
 public:
  using Sent = Handled;
  using ControllerTest::engine_;
  static constexpr int kApplyCode = 2;
  static constexpr int kQuarter = 0;

  void SetUp() override {
    ControllerTest::SetUp();
    // Four quarter notes in the second bar's first row, as typed.
    ElementOps& bar = *engine_->root.getPart(1);
    for (char16_t name : {u'a', u'b', u'c', u'd'}) {
      bar.addNodeDefault(0, ElementOps::kAppend, kQuarter, 0, 0, 0, 0, Text(1, name), Text(), engine_->rows);
    }
    bar.layout(engine_->rows);
    layOut();
  }
  // What the dispatcher posted as apply messages, without running them.
  std::vector<Handled> posted(TextView command, int number = 0) {
    recordCodes({kApplyCode});
    controller_->dispatch(Text(u"cmd=") + Text(command), number);
    runEngine();
    std::lock_guard lock(handledMutex_);
    return handled_;
  }
  void addItem(TextView name, int state) {
    panel_->addItem(name, texts::kUnsetMarker, name, u"view", 0, 0, false, u"", u"", u"", u"");
    panel_->setItemState(name, state);
  }
  static Handled apply(TextView selector, TextView input) {
    return {kApplyCode, Text(selector), Text(input)};
  }

  void selectEvent() { select(1, 0, 0); }
  void selectBar() { select(1, 0, -1); }
  void selectRow() { select(0, 1, -1); }
};

struct Case {
  const char* name;
  std::function<void(InputCommandsTest&)> setup;
  const char16_t* command;
  int number;
  std::vector<InputCommandsTest::Sent> expected;
};

}  // namespace

// Readable messages in failures.
inline void PrintTo(const InputCommandsTest::Sent& sent, std::ostream* out) {
  *out << sent.code << " " << toUtf8(sent.value) << " " << toUtf8(sent.a);
}

TEST_F(InputCommandsTest, EachCommandPostsItsOneInput) {
  using T = InputCommandsTest;
  const auto event = [](T& t) { t.selectEvent(); };
  const auto bar = [](T& t) { t.selectBar(); };
  const auto row = [](T& t) { t.selectRow(); };
  const auto none = [](T&) {};
  const std::vector<Case> cases = {
      {"argument keeps its minus signs", event, u"eventSetFirst-a-b", 0, {apply(u"event;", u"label=a-b")}},
      {"fixed preset", event, u"eventPresetFirst", 0, {apply(u"event;", u"dots=1")}},
      {"group after the bar line with number 2",
       bar,
       u"barLineGroupSetFirst-3",
       2,
       {apply(u"grouptarget;nextbar;", u"barline=3")}},
      {"group before the bar line otherwise",
       bar,
       u"barLineGroupSetFirst-3",
       1,
       {apply(u"grouptarget;previousbar;", u"barline=3")}},
      {"word alone posts the prefix alone", bar, u"barSuffix", 0, {apply(u"bar;", u"time=")}},
      {"text right after the word", bar, u"barSuffix3/4", 0, {apply(u"bar;", u"time=3/4")}},
      {"word inside another word part", bar, u"xbarSuffix6/8", 0, {apply(u"bar;", u"time=6/8")}},
      {"a shorter word is no command", bar, u"barSuffi", 0, {}},
      {"rowScale with both mode items off", row, u"rowScale-50", 0, {}},
      {"rowScale with the first mode item",
       [](T& t) {
         t.selectRow();
         t.addItem(words::kScaleModeFirst, 1);
       },
       u"rowScale-50",
       0,
       {apply(u"row;", u"lengtha=50")}},
      {"rowScale percent with the second mode item",
       [](T& t) {
         t.selectRow();
         t.addItem(words::kScaleModeSecond, 1);
         t.addItem(words::kPercentToggle, 1);
       },
       u"rowScale-x",
       0,
       {apply(u"row;", u"lengthb=0%")}},
      {"integer check refuses", bar, u"barNumberFirst-2.5", 0, {}},
      {"integer check passes", bar, u"barNumberFirst-3", 0, {apply(u"bar;", u"multirest=3")}},
      {"number check refuses", event, u"eventNumberFirst-x", 0, {}},
      {"number check passes", event, u"eventNumberFirst-.5", 0, {apply(u"event;", u"stemlength=.5")}},
      {"rewritten as a decimal int", none, u"blockNumberFirst-007", 0, {apply(u"block;", u"size=7")}},
      {"percent of the argument", none, u"linePercent-80", 0, {apply(u"lineentry;", u"width=80%")}},
      {"value code without an anchored event", none, u"eventValueCode_3", 0, {}},
      {"row flag of a fresh row", row, u"rowFlagToggle", 0, {apply(u"row;", u"marka=1")}},
      {"event flag off", event, u"eventFlagToggle", 0, {apply(u"event;", u"switch=1")}},
      {"event flag on",
       [](T& t) {
         t.selectEvent();
         t.engine_->applyInput(u"event;", u"switch=1", true);
         t.engine_->selection.clear();
         t.selectEvent();
       },
       u"eventFlagToggle",
       0,
       {apply(u"event;", u"switch=0")}},
      {"event flag with the anchor on a cell", bar, u"eventFlagToggle", 0, {}},
      {"percent on a row", row, u"percentByAnchor-50", 0, {apply(u"row;", u"width=50%")}},
      {"percent on a whole line",
       [](T& t) {
         t.selectRow();
         t.addItem(words::kAppSwitchFirst, 1);
       },
       u"percentByAnchor-50",
       0,
       {apply(u"lineentry;", u"width=50%")}},
      {"typed row of type 0", row, u"rowSetTyped-7", 0, {}},
      {"typed row of type 1",
       [](T& t) {
         t.selectRow();
         t.engine_->applyInput(u"row;", u"type=1", true);
         t.engine_->selection.clear();
         t.selectRow();
       },
       u"rowSetTyped-7",
       0,
       {apply(u"row;", u"topgap=7")}},
      {"percent on nothing", none, u"percentByAnchor-50", 0, {}},
      {"bar index without an anchor", none, u"barIndexInput", 0, {apply(u"bar;", u"copysymbol=-1")}},
      {"bar index", bar, u"barIndexInput", 0, {apply(u"bar;", u"copysymbol=1")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    c.setup(*this);
    EXPECT_EQ(posted(c.command, c.number), c.expected);
  }
}

TEST_F(InputCommandsTest, SwitchReadsWhenItRunsSoTwoEarlyPressesPostTheSameInput) {
  selectEvent();
  recordCodes({kApplyCode});
  controller_->dispatch(u"cmd=eventSwitch", 0);
  controller_->dispatch(u"cmd=eventSwitch", 0);
  runEngine();
  ASSERT_EQ(handled_.size(), 2u);
  EXPECT_EQ(handled_[0], handled_[1]);
}

TEST_F(InputCommandsTest, SwitchAndLevelsCompareWithTheSelectionValue) {
  struct Toggle {
    const char* name;
    const char16_t* before;
    const char16_t* command;
    const char16_t* expected;
  };
  const std::vector<Toggle> toggles = {
      {"switch on", u"dots=1", u"eventSwitch", u"dots=0"},
      {"switch off", u"dots=0", u"eventSwitch", u"dots=1"},
      {"switch at another value", u"dots=2", u"eventSwitch", u"dots=1"},
      {"level at its value clears", u"frame=1", u"eventLevelFirst", u"frame=0"},
      {"level at another value sets", u"frame=2", u"eventLevelFirst", u"frame=1"},
      {"second level", u"frame=2", u"eventLevelSecond", u"frame=0"},
      {"value toggle from off", u"zero=0", u"eventValueToggle", u"zero=1"},
      {"value toggle from on", u"zero=1", u"eventValueToggle", u"zero=0"},
      {"value switch from on", u"zero=1", u"eventValueSwitch", u"zero=0"},
      {"value switch from off", u"zero=0", u"eventValueSwitch", u"zero=1"},
  };
  for (const Toggle& t : toggles) {
    SCOPED_TRACE(t.name);
    restart();
    selectEvent();
    engine_->applyInput(u"event;", t.before, true);
    // The input selects the event's cell again; the command reads the event.
    engine_->selection.clear();
    selectEvent();
    ASSERT_EQ(engine_->querySelection(u"node;", TextView(t.before).substr(0, TextView(t.before).find(u'='))),
              TextView(t.before).substr(TextView(t.before).find(u'=') + 1));
    EXPECT_EQ(posted(t.command), std::vector{apply(u"event;", t.expected)});
  }
}

TEST_F(InputCommandsTest, ToggleByArgumentWritesTheOffValueOrClearsWhenEqual) {
  selectBar();
  engine_->applyInput(u"bar;", u"linemode=2", false);
  EXPECT_EQ(posted(u"barChoice-2"), std::vector{apply(u"bar;", u"linemode=0")});
  restart();
  selectBar();
  engine_->applyInput(u"bar;", u"linemode=2", false);
  EXPECT_EQ(posted(u"barChoice-3"), std::vector{apply(u"bar;", u"linemode=3")});
}

TEST_F(InputCommandsTest, ValueCodeEqualToTheEventsOwnClearsIt) {
  selectEvent();
  const Text current = engine_->querySelection(u"node;", u"link");
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(posted(Text(u"eventValueCode_") + current), std::vector{apply(u"event;", u"link=0")});
}

TEST_F(InputCommandsTest, SettingsCommandsSetOneSettingOnly) {
  controller_->dispatch(u"cmd=insertNumberedThird-x", 0);
  EXPECT_NE(settings_->value8, 12);
  controller_->dispatch(u"cmd=insertNumberedThird-12", 0);
  EXPECT_EQ(settings_->value8, 12);
  // A value holding an item separator cannot reach a second setting.
  const int before = settings_->value0;
  controller_->dispatch(u"cmd=insertPrefixedText-5;settings-0=77", 0);
  EXPECT_EQ(settings_->value0, before);
  // The flag setting flips.
  const int flag = settings_->value28;
  controller_->dispatch(u"cmd=documentFlagToggle", 0);
  EXPECT_EQ(settings_->value28, 1 - flag);
  controller_->dispatch(u"cmd=documentFlagToggle", 0);
  EXPECT_EQ(settings_->value28, flag);
}

TEST_F(InputCommandsTest, RealEditsChangeTheDocumentAndUndoRestoresIt) {
  struct Edit {
    const char* name;
    std::function<void(InputCommandsTest&)> select;
    const char16_t* command;
  };
  const std::vector<Edit> edits = {
      {"event toggle", [](InputCommandsTest& t) { t.selectEvent(); }, u"eventSwitch"},
      {"event level", [](InputCommandsTest& t) { t.selectEvent(); }, u"eventLevelFirst"},
      {"bar preset", [](InputCommandsTest& t) { t.selectBar(); }, u"barPresetSecond"},
      {"row preset", [](InputCommandsTest& t) { t.selectRow(); }, u"rowPresetFirst"},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    restart();
    e.select(*this);
    const Text original = engine_->serialiseState();
    controller_->dispatch(Text(u"cmd=") + e.command, 0);
    runEngine();
    EXPECT_NE(engine_->serialiseState(), original);
    undo();
    EXPECT_EQ(engine_->serialiseState(), original);
  }
}

}  // namespace vexnor::test_support
