/*
 * Drives input commands through the controller's dispatcher and checks them at two depths: which
 * apply or property message a command posts, and what the engine then does to the document. The
 * message tables go through posted(), while the engine tests serialise the document, run a
 * command, and compare the text again after an undo. Tests share one fixture and call restart()
 * between the cases of a loop, after which each case makes its own selection. Document edits are
 * queued by dispatch and take effect in runEngine(), so the engine has to run before messages or
 * document are read. Style and settings commands act during dispatch itself and are read straight
 * after it.
 */
#include "control/commands/input_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "control/command_words.h"
#include "control/commands/input_command_texts.h"
#include "control/controller_fixture.h"
#include "foundation/common_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"

namespace vexnor::test_support {
namespace {

// The using-declarations make base fixture members public here, because the setup lambdas of the
// tables stand outside the class and reach the fixture through a reference.
class InputCommandsTest : public ControllerTest {
 public:
  using Sent = Handled;
  using ControllerTest::clearSelection;
  using ControllerTest::engine_;
  using ControllerTest::window;
  using EngineTest::select;
  // Message codes of the two kinds of edit. recordCodes() takes them to choose what is recorded,
  // and apply() and placed() build the expected messages with them.
  static constexpr int kApplyCode = 2;
  static constexpr int kPropertyCode = 66;

  void SetUp() override {
    ControllerTest::SetUp();
    // Cases of a table run SetUp again on the same window.
    window.side = 2;
    // Placement has to be zeroed for each case because eventPlaced writes to it: after
    // eventPlaced-3:xq, placeX stays at 3, and a later insertion without a code of its own would
    // pick that up.
    window.placeX = 0;
    window.placeY = 0;
    // Four quarter notes in the second bar's first row, as typed.
    appendQuarters(1, 0, {u"a", u"b", u"c", u"d"});
    layOut();
  }
  // What the dispatcher posted as apply and property messages, without running them.
  std::vector<Handled> posted(TextView command, int number = 0) {
    // Recording must be on before the engine runs. A command that posts neither kind of message
    // gives an empty list, which is how the tables check that a command was refused.
    recordCodes({kApplyCode, kPropertyCode});
    controller_->dispatch(Text(u"cmd=") + Text(command), number);
    runEngine();
    // The returned copy is made before the lock is released, so the caller compares a snapshot and
    // not the shared vector.
    std::lock_guard lock(handledMutex_);
    return handled_;
  }
  // Adds a panel item that a command reads as a switch, with state 1 for on. For example, state 1
  // on words::kScaleModeFirst makes rowScale post lengtha, where it otherwise posts nothing.
  void addItem(TextView name, int state) {
    panel_->addItem(name, texts::kUnsetMarker, name, u"view", 0, 0, false, u"", u"", u"", u"");
    panel_->setItemState(name, state);
  }
  // The expected apply message: a selector, then the input for it as key=value. Each target in a
  // selector ends with a semicolon, and targets can be chained, as in grouptarget;nextbar;.
  static Handled apply(TextView selector, TextView input) {
    return {kApplyCode, Text(selector), Text(input)};
  }
  // An element inserted at the caret: the side as its class, placement x and y as its value
  // code and part value, no dots and no extra value, its text and kind 2, as the engine's
  // element insertion reads them.
  static Handled placed(int side, int x, int y, TextView text) {
    // U+001C separates the seven fields. placed(2, 5, 0, u"x") therefore joins 2, 5, 0, 0, 0, x
    // and 2, in that order.
    const Text f = u"\u001C";
    const Text a = numbers::formatInt(side) + f + numbers::formatInt(x) + f + numbers::formatInt(y) + f +
                   u"0" + f + u"0" + f + Text(text) + f + u"2";
    return {kPropertyCode, u"insert-element", a};
  }

  // The arguments of select() are zero-based bar, row and event, with -1 for no event. The event
  // and bar helpers use the same cell, the second bar's first row, and differ only in whether an
  // event is anchored. The row helper takes the second row through the first bar. A further
  // select() adds to the selection, which the case with two events relies on.
  void selectEvent() { select(1, 0, 0); }
  void selectBar() { select(1, 0, -1); }
  void selectRow() { select(0, 1, -1); }
  // On a fresh score with the selected bar's first row in G, runs the command; the document
  // before it ran.
  Text presetOnKeyedBar(TextView command) {
    restart();
    selectBar();
    // Through the engine's queue, as a user's input goes, with the re-layout it posts: each
    // bar's stored key block takes the keys it changes from out of that layout.
    engine_->postApplyInput(u"bar;", u"keytext=0,G");
    runEngine();
    // Taken between two engine runs: the key and its re-layout are in, the preset is not. One undo
    // of the preset has to lead back to exactly this text.
    const Text keyed = engine_->serialiseState();
    controller_->dispatch(Text(u"cmd=") + Text(command), 0);
    runEngine();
    return keyed;
  }
  // The selected event's value code, as the value code commands read it.
  Text valueCode() { return engine_->querySelection(u"node;", u"link"); }
};

// One row of the message table. After a restart, setup prepares the fixture, then command and
// number are dispatched, and the whole list of recorded messages must equal expected. An extra
// message fails the case just as a missing one does, and an empty list means the command must post
// nothing.
struct Case {
  const char* name;
  std::function<void(InputCommandsTest&)> setup;
  const char16_t* command;
  // Travels beside the command text. barLineGroupSetFirst-3 goes to nextbar with 2 and to
  // previousbar with 1.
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
  // Leaves the selection empty. Some commands still post then, such as barIndexInput with
  // copysymbol=-1, while those that need an anchored event or row post nothing.
  const auto none = [](T&) {};
  // The argument begins after the first separator, so eventSetFirst-a-b gives label=a-b. Checks
  // either refuse or pass the text through: 2.5 fails the integer check and posts nothing, while
  // .5 passes the number check and stays .5. Other commands rewrite the argument: blockNumberFirst
  // turns 007 into 7, and linePercent turns 80 into 80%.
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
         // The mode items choose the property: the first gives lengtha, the second lengthb, and
         // with both off rowScale posts nothing even for a valid 50.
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
         // In percent mode the argument is read as a number, and text that is none counts as 0, so
         // x is posted as 0%.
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
         // Applied on the engine before posted() starts to record, so this input is not among the
         // expected messages. The event then holds 1, and the toggle must answer with 0.
         t.engine_->applyInput(u"event;", u"switch=1", true);
         t.clearSelection();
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
         // This switch moves the percentage from the row to the whole line: the same
         // percentByAnchor-50 goes to lineentry; instead of row;.
         t.addItem(words::kAppSwitchFirst, 1);
       },
       u"percentByAnchor-50",
       0,
       {apply(u"lineentry;", u"width=50%")}},
      {"typed row of type 0", row, u"rowSetTyped-7", 0, {}},
      {"typed row of type 1",
       [](T& t) {
         t.selectRow();
         // The property depends on the row's type. A fresh row has type 0, for which rowSetTyped
         // posts nothing; with type 1 the argument 7 becomes topgap=7.
         t.engine_->applyInput(u"row;", u"type=1", true);
         t.clearSelection();
         t.selectRow();
       },
       u"rowSetTyped-7",
       0,
       {apply(u"row;", u"topgap=7")}},
      {"percent on nothing", none, u"percentByAnchor-50", 0, {}},
      {"bar index without an anchor", none, u"barIndexInput", 0, {apply(u"bar;", u"copysymbol=-1")}},
      {"bar index", bar, u"barIndexInput", 0, {apply(u"bar;", u"copysymbol=1")}},
      {"row flag without a row value", none, u"rowFlagToggle", 0, {apply(u"row;", u"marka=1")}},
      {"row flag set",
       [](T& t) {
         t.selectRow();
         // Gives the row a stored value of 1, so that the toggle has something to turn off; a
         // fresh row posts marka=1 instead.
         t.engine_->applyInput(u"row;", u"marka=1", true);
         t.clearSelection();
         t.selectRow();
       },
       u"rowFlagToggle",
       0,
       {apply(u"row;", u"marka=0")}},
      {"sign", event, u"eventSetThird-2", 0, {apply(u"event;", u"sign=2")}},
      {"sign word after the start", event, u"xeventSetThird-2", 0, {apply(u"event;", u"sign=2")}},
      {"insertion preset", none, u"insertionPreset", 0, {apply(u"event;block;span;", u"shift=0;dx=0;dy=0")}},
      {"row label", row, u"rowLabelShow-EADGBE", 0, {apply(u"row;", u"tuning=EADGBE")}},
      {"row list: convert to staff",
       row,
       u"rowEdit-convert=tostaff",
       0,
       {apply(u"row;", u"convert=tostaff")}},
      {"row list: convert with a clef",
       row,
       u"rowEdit-convert=tostaff/F",
       0,
       {apply(u"row;", u"convert=tostaff/F")}},
      {"row list: move up", row, u"rowEdit-move=-1", 0, {apply(u"row;", u"move=-1")}},
      {"row list: a move that is no count", row, u"rowEdit-move=up", 0, {}},
      {"row list: another row key", row, u"rowEdit-name=Flute", 0, {}},
      {"row list: a second item", row, u"rowEdit-convert=tostaff;name=x", 0, {}},
      {"row list: no value", row, u"rowEdit-convert=", 0, {}},
      {"placed at the caret takes the code as placement x",
       event,
       u"eventPlaced-5:x",
       0,
       {placed(2, 5, 0, u"x")}},
      {"placed at the caret with an empty text",
       [](T& t) {
         t.selectEvent();
         // A code that is no number leaves the placement alone: with q, the 7 and 3 set here go
         // into the message, whereas 5 would replace the x. The empty text after the colon is
         // posted as a single space.
         t.window.placeX = 7;
         t.window.placeY = 3;
       },
       u"eventPlaced-q:",
       0,
       {placed(2, 7, 3, u" ")}},
      {"placed on two events sets their value code",
       [](T& t) {
         t.selectEvent();
         // A second selected event rules out the insertion although the caret side is still 2, so
         // the code is set on the events as link=5.
         t.select(1, 0, 1);
       },
       u"eventPlaced-5",
       0,
       {apply(u"event;", u"link=5")}},
      {"placed without a caret side",
       [](T& t) {
         t.selectEvent();
         // Side 0 stands for no caret side. eventPlaced then sets the value code of the selected
         // event instead of inserting, and posts nothing if no event is selected.
         t.window.side = 0;
       },
       u"eventPlaced-5",
       0,
       {apply(u"event;", u"link=5")}},
      {"placed without a caret side on no event", [](T& t) { t.window.side = 0; }, u"eventPlaced-5", 0, {}},
      {"style with a caret side", event, u"eventStyle-bold", 0, {}},
      {"style without a caret side",
       [](T& t) {
         t.selectEvent();
         // eventStyle posts its text only without a caret side. With side 2, from SetUp, it
         // changes the current style and posts nothing.
         t.window.side = 0;
       },
       u"eventStyle-bold",
       0,
       {apply(u"event;", u"text=bold")}},
      {"style reset word",
       [](T& t) {
         t.selectEvent();
         // The word plain is not posted as text but turned into style=0.
         t.window.side = 0;
       },
       u"eventStyle-plain",
       0,
       {apply(u"event;", u"style=0")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before the setup, so that neither the selection nor the values of the previous
    // case reach this one.
    restart();
    c.setup(*this);
    EXPECT_EQ(posted(c.command, c.number), c.expected);
  }
}

TEST_F(InputCommandsTest, PlacedValueCodeEqualToTheEventsOwnClearsIt) {
  // Without a caret side the command sets the value code, and a code the event already has is
  // posted as 0. The x after the colon plays no part in that message.
  window.side = 0;
  selectEvent();
  const Text current = valueCode();
  // The event's own value must be an integer to serve as the code; the q case of the table shows
  // that a word is not taken for one.
  ASSERT_TRUE(CommonUtil::isInteger(current));
  EXPECT_EQ(posted(Text(u"eventPlaced-") + current + u":x"), std::vector{apply(u"event;", u"link=0")});
}

TEST_F(InputCommandsTest, StyleGivenAgainClearsTheCurrentStyle) {
  // The caret side is 2 here, so the style is kept in the controller's state, where it can be read
  // without running the engine. Bold, bold, italic leaves bold, then empty, then italic: the same
  // name clears, another one replaces.
  controller_->dispatch(u"cmd=eventStyle-bold", 0);
  EXPECT_EQ(state_->currentStyle.get(), u"bold");
  controller_->dispatch(u"cmd=eventStyle-bold", 0);
  EXPECT_EQ(state_->currentStyle.get(), u"");
  controller_->dispatch(u"cmd=eventStyle-italic", 0);
  EXPECT_EQ(state_->currentStyle.get(), u"italic");
}

TEST_F(InputCommandsTest, RowLabelShowsTheRowStatusFirst) {
  // The status text appears on dispatch, before the engine has run. Other texts may be requested
  // too, so the list is searched and not compared as a whole.
  selectRow();
  controller_->dispatch(u"cmd=rowLabelShow-EADGBE", 0);
  const std::vector<Text> shown = overlay_->requestTexts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), input_texts::kRowLabelStatus), shown.end());
}

TEST_F(InputCommandsTest, SwitchReadsWhenItRunsSoTwoEarlyPressesPostTheSameInput) {
  selectEvent();
  recordCodes({kApplyCode});
  // Both presses are queued before the engine runs. The apply messages are recorded and not
  // carried out, so the event has the same dots value for each press and both post the same input.
  controller_->dispatch(u"cmd=eventSwitch", 0);
  controller_->dispatch(u"cmd=eventSwitch", 0);
  runEngine();
  // Stops the test before the entries are indexed, as handled_[1] would be out of range with fewer
  // than two.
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
  // The switches post 0 only at 1 and otherwise 1, so dots=2 goes to dots=1. A level command has a
  // value of its own and posts 0 only there: eventLevelFirst clears frame=1 but turns frame=2 into
  // frame=1, and eventLevelSecond clears frame=2.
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
    clearSelection();
    selectEvent();
    // Splits the input at its equals sign, dots=2 into the key dots and the value 2, and makes
    // sure the selection reports that value. Without this, a case could pass although the command
    // compared with something else.
    ASSERT_EQ(engine_->querySelection(u"node;", TextView(t.before).substr(0, TextView(t.before).find(u'='))),
              TextView(t.before).substr(TextView(t.before).find(u'=') + 1));
    EXPECT_EQ(posted(t.command), std::vector{apply(u"event;", t.expected)});
  }
}

TEST_F(InputCommandsTest, ToggleByArgumentWritesTheOffValueOrClearsWhenEqual) {
  selectBar();
  engine_->applyInput(u"bar;", u"linemode=2", false);
  // The bar already has 2, so the argument 2 posts the off value 0. After the restart the same
  // starting value with argument 3 posts 3.
  EXPECT_EQ(posted(u"barChoice-2"), std::vector{apply(u"bar;", u"linemode=0")});
  restart();
  selectBar();
  engine_->applyInput(u"bar;", u"linemode=2", false);
  EXPECT_EQ(posted(u"barChoice-3"), std::vector{apply(u"bar;", u"linemode=3")});
}

TEST_F(InputCommandsTest, ValueCodeEqualToTheEventsOwnClearsIt) {
  selectEvent();
  const Text current = engine_->querySelection(u"node;", u"link");
  // An empty value would leave the command without an argument, and the comparison with the
  // event's own code would not be tested.
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(posted(Text(u"eventValueCode_") + current), std::vector{apply(u"event;", u"link=0")});
}

TEST_F(InputCommandsTest, SettingsCommandsSetOneSettingOnly) {
  controller_->dispatch(u"cmd=insertNumberedThird-x", 0);
  // Besides the refusal of x, this shows that the setting was not 12 to begin with, so the
  // equality below is due to the next command.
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
  // The flag is 0 or 1, so 1 - flag is its flipped value; the second toggle must lead back to the
  // start.
  EXPECT_EQ(settings_->value28, 1 - flag);
  controller_->dispatch(u"cmd=documentFlagToggle", 0);
  EXPECT_EQ(settings_->value28, flag);
}

TEST_F(InputCommandsTest, EachSettingsCommandSetsItsPositionOfTheSettingsLine) {
  // The position is the zero-based field in the tab-separated settings text:
  // insertNumberedFourth-110 must put 110 into field 9. Commands without an argument write 1, and
  // documentFlagToggle also gives 1 because the flag starts at 0.
  struct Setting {
    const char16_t* command;
    std::size_t position;
    const char16_t* expected;
  };
  const std::vector<Setting> settings = {
      {u"insertNumberedFirst-7", 0, u"7"},      {u"insertTextAnywhere-2", 2, u"2"},
      {u"insertNumberedSecond-3", 6, u"3"},     {u"insertNumberedThird-12", 8, u"12"},
      {u"insertNumberedFourth-110", 9, u"110"}, {u"insertNumberedFifth-55", 10, u"55"},
      {u"insertNumberedSixth-1", 12, u"1"},     {u"insertNumberedSeventh-2", 13, u"2"},
      {u"insertNumberedEighth-4", 14, u"4"},    {u"insertNumberedNinth-1", 15, u"1"},
      {u"insertPrefixedTextFirst-0", 20, u"0"}, {u"insertPrefixedTextOther-1", 21, u"1"},
      {u"insertTextFirst", 22, u"1"},           {u"insertTextSecond", 23, u"1"},
      {u"insertTextThird", 26, u"1"},           {u"documentFlagToggle", 28, u"1"},
  };
  for (const Setting& setting : settings) {
    SCOPED_TRACE(toUtf8(setting.command));
    restart();
    controller_->dispatch(Text(u"cmd=") + setting.command, 0);
    const std::vector<Text> line = CommonUtil::split(settings_->toText(), u'\t');
    // Must be an assertion that ends the test, since the next line would index past the end of a
    // shorter settings text.
    ASSERT_GT(line.size(), setting.position);
    EXPECT_EQ(line[setting.position], setting.expected);
  }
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
    // Needed for the undo check to mean anything: a command without effect would also leave the
    // document equal to the original.
    EXPECT_NE(engine_->serialiseState(), original);
    undo();
    EXPECT_EQ(engine_->serialiseState(), original);
  }
}

// The fixed inputs and prefixes are texts the engine's input parser and the model's property
// keys take: each command, run on the real engine, changes the document, and one undo brings
// back the original text byte for byte.
TEST_F(InputCommandsTest, EachInputChangesTheDocumentOnTheEngineAndUndoRestoresIt) {
  // The kind of selection a command needs. It also decides the selector that the input in before
  // is applied to.
  enum class On { kEvent, kBar, kRow, kBlock };
  struct Edit {
    On on;
    const char16_t* command;
    // Applied first where the command's value is the fresh score's own.
    const char16_t* before = nullptr;
  };
  const std::vector<Edit> edits = {
      {On::kEvent, u"eventFlagToggle"},
      {On::kEvent, u"eventSetFirst-x"},
      {On::kEvent, u"cellSetFirst-x"},
      {On::kEvent, u"cellSetOther-1"},
      {On::kEvent, u"eventPresetFirst"},
      {On::kEvent, u"eventSwitch"},
      {On::kEvent, u"eventSetSecond-1"},
      {On::kEvent, u"eventNumberFirst-20"},
      {On::kEvent, u"eventValueCode_3"},
      {On::kEvent, u"eventChoice_3"},
      {On::kEvent, u"eventSetFourth-1"},
      {On::kEvent, u"eventLevelFirst"},
      {On::kEvent, u"eventLevelSecond"},
      {On::kEvent, u"eventLevelThird"},
      {On::kEvent, u"eventPresetSecond"},
      {On::kEvent, u"eventSetFifth-1"},
      {On::kEvent, u"eventMark-5"},
      {On::kEvent, u"eventAttributeFirst-3"},
      {On::kEvent, u"eventAttributeSecond-2"},
      {On::kEvent, u"eventAttributeThird-1"},
      {On::kEvent, u"eventNumberSecond-2"},
      {On::kEvent, u"eventValueToggle"},
      {On::kEvent, u"eventValueSwitch"},
      {On::kBar, u"barNumberFirst-3"},
      {On::kBar, u"barPresetFirst", u"numbered=0"},
      {On::kBar, u"barPresetSecond"},
      {On::kBar, u"barPresetThird", u"incomplete=0"},
      {On::kBar, u"barPresetFourth"},
      {On::kBar, u"barChoice-2"},
      {On::kBar, u"barSuffix3/4"},
      {On::kBar, u"barNumberSecond-1.5"},
      {On::kBar, u"cellAttribute-3"},
      {On::kBar, u"barNumberThird-2"},
      {On::kRow, u"rowFlagToggle"},
      {On::kRow, u"rowAttributeFirst-bass", u"clef=treble"},
      // From an empty clef and tuning: the undo must empty them again.
      {On::kRow, u"rowAttributeFirst-bass"},
      {On::kRow, u"rowLabelShow-EADGBE"},
      {On::kRow, u"rowAttributeSecond-5"},
      {On::kRow, u"rowAttributeThird-90"},
      {On::kRow, u"rowPresetFirst"},
      {On::kRow, u"rowPresetSecond"},
      {On::kRow, u"rowNumberText-60"},
      {On::kRow, u"rowTextSet-Lead"},
      {On::kRow, u"rowAttributeFourth-20"},
      {On::kRow, u"rowLabelShow-EADGBE", u"tuning=DADGAD"},
      {On::kRow, u"rowChoiceFirst-1"},
      {On::kRow, u"rowChoiceSecond-1"},
      {On::kRow, u"rowNumberSet-40"},
      {On::kRow, u"lineNumberFirst-3"},
      {On::kRow, u"lineNumberSecond-5"},
      {On::kRow, u"linePercent-80"},
      {On::kBlock, u"blockNumberFirst-30"},
      {On::kBlock, u"blockNumberSecond-2"},
      {On::kBlock, u"textBlockPreset"},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(toUtf8(e.command));
    restart();
    // Stands for the bar cases; the event, row and block cases replace it below.
    Text selector = u"bar;";
    switch (e.on) {
      case On::kEvent:
        // A note: the cell's first event is the rest the fresh bar was filled with.
        select(1, 0, 1);
        selector = u"event;";
        break;
      case On::kBar:
        selectBar();
        break;
      case On::kRow:
        selectRow();
        selector = u"row;";
        break;
      case On::kBlock:
        // The block case selects text block 0 directly in the document, with the other positions
        // unset, so the fresh score must contain at least one.
        ASSERT_GT(engine_->read([](const ScoreDocument& doc) { return doc.textBlocks.size(); }), 0);
        engine_->change([](ScoreDocument& doc) {
          doc.selection.toggle(PositionRecord::kUnset, PositionRecord::kUnset, PositionRecord::kUnset,
                               PositionRecord::kUnset, PositionRecord::kUnset, PositionRecord::kUnset, 0);
        });
        selector = u"block;";
        break;
    }
    if (e.before != nullptr) engine_->applyInput(selector, e.before, true);
    // Taken after the selection and the preparing input, so the one undo has to take back the
    // command alone and leave the preparation in place.
    const Text original = engine_->serialiseState();
    controller_->dispatch(Text(u"cmd=") + e.command, 0);
    runEngine();
    // With the comparison inside EXPECT_TRUE, a failure does not print two whole serialised
    // documents.
    EXPECT_TRUE(engine_->serialiseState() != original);
    undo();
    EXPECT_TRUE(engine_->serialiseState() == original);
  }
}

// At the caret the placed element goes in on the caret's side of the selected event: a new
// event before or after it, or a part of the event; one undo takes it out again byte for byte.
TEST_F(InputCommandsTest, PlacedElementAtTheCaretGoesInOnTheEngineAndUndoTakesItOut) {
  struct Side {
    int side;
    // Where the new event stands, or -1 where the selected event takes a part instead.
    int newEvent;
  };
  // The selected event has index 1. Side 1 puts the new event before it, at 1, and side 2 after
  // it, at 2. Sides 3 and 4 leave the three events as they are and give the selected one another
  // part.
  for (const Side c : {Side{1, 1}, Side{2, 2}, Side{3, -1}, Side{4, -1}}) {
    SCOPED_TRACE(c.side);
    restart();
    // Three quarter notes: the bar has room for one more.
    appendQuarters(2, 0, {u"e", u"f", u"g"});
    layOut();
    window.side = c.side;
    select(2, 0, 1);
    // Read before the command runs, as the baseline for the part count that sides 3 and 4 raise by
    // one.
    const int parts = engine_->read(
        [](const ScoreDocument& doc) { return doc.root.getPart(2)->getRecord(0)->getNode(1)->partCount(); });
    const Text original = engine_->serialiseState();
    controller_->dispatch(u"cmd=eventPlaced-3:xq", 0);
    runEngine();
    EXPECT_TRUE(engine_->serialiseState() != original);
    engine_->read([&](const ScoreDocument& doc) {
      const ElementRecord& cell = *doc.root.getPart(2)->getRecord(0);
      if (c.newEvent >= 0) {
        EXPECT_EQ(cell.eventCount(), 4);
        if (LayoutNode* added = cell.getNode(c.newEvent)) {
          // The text after the colon ends up as the name of the new event's main part.
          EXPECT_EQ(added->getPart(added->findMainPart())->nameText, u"xq");
        }
      } else {
        EXPECT_EQ(cell.eventCount(), 3);
        EXPECT_EQ(cell.getNode(1)->partCount(), parts + 1);
      }
    });
    // The code 3 stays in the window as placement x; SetUp had set it to 0.
    EXPECT_EQ(window.placeX.load(), 3);
    undo();
    EXPECT_TRUE(engine_->serialiseState() == original);
  }
}

// The bar-and-cell preset clears the selected row's key signature through the bar and
// through the cell.
TEST_F(InputCommandsTest, BarAndCellPresetsClearTheKeySignature) {
  for (const char16_t* command : {u"barPresetFifth", u"cellPresetFirst"}) {
    SCOPED_TRACE(toUtf8(command));
    // The helper restarts the score, so the second command meets a freshly keyed bar and not one
    // the first has already cleared.
    const Text keyed = presetOnKeyedBar(command);
    EXPECT_TRUE(engine_->serialiseState() != keyed);
    // The record is the second bar's first row, which was given keytext=0,G. A cleared key keeps
    // the 0 and the comma with nothing after them, so the text does not become empty.
    EXPECT_EQ(
        engine_->read([](const ScoreDocument& doc) { return doc.root.getPart(1)->getRecord(0)->extraText; }),
        u"0,");
  }
}

// The following bars took the key from the bar: the undo gives it back to them too.
TEST_F(InputCommandsTest, BarAndCellPresetsAreUndoneByteForByte) {
  for (const char16_t* command : {u"barPresetFifth", u"cellPresetFirst"}) {
    SCOPED_TRACE(toUtf8(command));
    const Text keyed = presetOnKeyedBar(command);
    // A single undo must reverse the whole preset yet keep the key input, which was an earlier
    // step.
    undo();
    EXPECT_TRUE(engine_->serialiseState() == keyed);
  }
}

}  // namespace vexnor::test_support
