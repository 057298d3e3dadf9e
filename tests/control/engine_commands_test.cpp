/*
 * Checks that command strings given to the controller become the right engine messages, and that
 * those messages do their work when the engine runs them. The table test records the posted codes
 * instead of running them and compares code, value and payload. Other tests let the engine run,
 * then compare the serialised score before the command, after it and after undo. A few commands
 * act at once on the entry box, the text bar or the settings, and are checked without an engine
 * turn. Cases that share a test restart the fixture first, so selection and window side are set
 * after the restart.
 */
#include "control/commands/engine_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "control/command_window_fake.h"
#include "control/command_words.h"
#include "control/controller_fixture.h"
#include "control/panel/text_bar.h"
#include "foundation/desktop_access.h"
#include "foundation/numbers.h"
#include "graphics/font_registry.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "support/fake_file_dialogs.h"

namespace vexnor::test_support {
namespace {

// Separates the fields inside one message payload, so a field's own text may hold commas,
// semicolons or spaces.
constexpr char16_t kFs = u'\u001C';

// The element record the engine's element insertion reads: class, value code, part value, no
// dots, no extra value, the text and the kind (and a font where given).
Text record(int cls, int valueCode, int partValue, TextView text, int kind, TextView font = u"") {
  // Seven fields joined by six separators: record(4, 7, 9, u"5", 2) gives 4, 7, 9, 0, 0, 5, 2. An
  // empty text still keeps its place between two separators.
  Text r = numbers::formatInt(cls) + kFs + numbers::formatInt(valueCode) + kFs +
           numbers::formatInt(partValue) + kFs + u"0" + kFs + u"0" + kFs + Text(text) + kFs +
           numbers::formatInt(kind);
  // The font is closed by a separator of its own. Without a font the record ends right after the
  // kind, with no trailing separator.
  if (!font.empty()) r += Text(1, kFs) + Text(font) + kFs;
  return r;
}

// The using declarations make protected fixture members public, because the setup and expected
// functions of the table are plain lambdas outside the class and reach the fixture only through a
// reference.
class EngineCommandsTest : public ControllerTest {
 public:
  using ControllerTest::clearSelection;
  using ControllerTest::controller_;
  using ControllerTest::engine_;
  using ControllerTest::folder_;
  using ControllerTest::layouts_;
  using ControllerTest::panel_;
  using ControllerTest::state_;
  using ControllerTest::window;
  using Sent = Handled;

  void SetUp() override {
    ControllerTest::SetUp();
    // Cases of a table run SetUp again on the same window.
    window.side = 0;
    // The placement goes into the element records as value code and part value, so a value left by
    // an earlier case would change the next case's payload.
    window.placeX = 0;
    window.placeY = 0;
    commandWindow.typing = false;
    controller_->setCommandWindow(&commandWindow);
    // Four quarters fill the first row's cell of bar 1, while the second row's cell stays empty
    // for the tests that need one. appendQuarters lays out that bar only, so the score's layout
    // has to follow.
    appendQuarters(1, 0, {u"a", u"b", u"c", u"d"});
    layOut();
  }
  // What the dispatcher posted of the engine codes these commands use, without running them.
  std::vector<Handled> posted(TextView command, int number = 0) {
    // Only these codes are recorded. A command that posts another code needs it added here, or its
    // message is missing from the result.
    recordCodes({2, 20, 66, 69, 70, 72, 73, 101, 105});
    controller_->dispatch(Text(u"cmd=") + Text(command), number);
    runEngine();
    // The list is copied under the lock. Nothing here empties it, so a second call without a
    // restart needs handled_ cleared first, as the zoom step test does.
    std::lock_guard lock(handledMutex_);
    return handled_;
  }
  void addItem(TextView name, TextView groupText = u"") {
    panel_->addItem(name, groupText, name, u"view", 0, 0, false, u"", u"", u"", u"");
  }
  // Selects the first event of bar 1 in the first row, the note named a, and leaves the window's
  // side as it is.
  void selectEvent() { select(1, 0, 0); }
  Text anchorDescription() {
    return engine_->read([](const ScoreDocument& doc) { return doc.selection.describeAnchor(); });
  }

  FakeCommandWindow commandWindow;
};

EngineCommandsTest::Sent sent(int code, TextView value, TextView a) { return {code, Text(value), Text(a)}; }

// One row of the table: setup runs after the restart, then the command is dispatched with its
// number. The expectation is a function and not a list because some payloads, such as the anchor's
// description or the current font, can only be read from the prepared engine.
struct Case {
  const char* name;
  std::function<void(EngineCommandsTest&)> setup;
  const char16_t* command;
  int number;
  std::function<std::vector<EngineCommandsTest::Sent>(EngineCommandsTest&)> expected;
};

using Sents = std::vector<EngineCommandsTest::Sent>;
// Expects that the command posts none of the recorded codes.
Sents none(EngineCommandsTest&) { return {}; }
// Wraps a fixed list for payloads that do not depend on the engine's state. The lambda keeps its
// own copy, since the argument is gone by the time the case runs.
std::function<Sents(EngineCommandsTest&)> just(Sents s) {
  return [s](EngineCommandsTest&) { return s; };
}

}  // namespace

TEST_F(EngineCommandsTest, EachCommandPostsItsMessageWithItsOwnPayload) {
  using T = EngineCommandsTest;
  const auto event = [](T& t) { t.selectEvent(); };
  // The three numbers differ so that a mix-up shows: typeKey-5 must give value code 7 and part
  // value 9, and the deletions must carry the side, 4, as their mode.
  const auto sideDown = [](T& t) {
    t.selectEvent();
    t.window.side = 4;
    t.window.placeX = 7;
    t.window.placeY = 9;
  };
  // Each flag word stands between its own semicolons, so two flags meet as a double semicolon.
  // With sharp and minor set, C becomes #Cm: the accidental goes in front and the quality behind.
  const auto flags = [](TextView f) {
    return [f = Text(f)](T& t) {
      t.selectEvent();
      t.controller_->commandState().flagText.set(f);
    };
  };
  // Sizes are the least obvious rows. For a selection, 12 points become 40.0 units, a factor of
  // 10/3, while -3 is already in units and goes out as 3.0. For rows, -3 counts as points and
  // keeps its sign: -3 times 10/3 is -10.0. In the named element, $0041 is the hexadecimal code of
  // A, so the text reads Ab, and Serif after the underscore is the font.
  const std::vector<Case> cases = {
      {"two typed characters enter the event's characters", event, u"typeKey-ab", 0,
       just({sent(66, u"enter-event-chars", u"ab")})},
      {"a raised key keeps the placement's height", sideDown, u"typeKey-5", 0,
       just({sent(66, u"insert-element", record(4, 7, 9, u"5", 2))})},
      {"the off value sits on the line", sideDown, u"typeKey-0", 0,
       just({sent(66, u"insert-element", record(4, 7, 0, u"0", 2))})},
      {"another single key does nothing", sideDown, u"typeKey-z", 0, none},
      {"typed step up", sideDown, u"typedUp", 0, just({sent(66, u"insert-element", record(4, 7, 9, u"", 5))})},
      {"typed step left", sideDown, u"typedLeft", 0,
       just({sent(66, u"insert-element", record(4, 7, 9, u"", -6))})},
      {"chord sharp and minor", flags(u";sharp;;minor;"), u"chordSymbolSecond-C", 0,
       just({sent(66, u"insert-element", record(0, 0, 0, u"#Cm", 4))})},
      {"chord flat and seventh", flags(u";flat;;seventh;"), u"chordSymbolSecond-E", 0,
       just({sent(66, u"insert-element", record(0, 0, 0, u"bE7", 4))})},
      {"chord without options", flags(u""), u"chordSymbolFirst-G", 0,
       just({sent(66, u"insert-element", record(0, 0, 0, u"G", 10))})},
      {"paired marks carry the number", event, u"pairedMarksMode-slur-pair", 2,
       just({sent(20, u"2", u"slur-pair")})},
      {"paired marks without a number carry 0", event, u"pairedMarksMode-tuplet", 0,
       just({sent(20, u"0", u"tuplet")})},
      {"deletion at the caret carries its mode", sideDown, u"deleteByMode", 0,
       just({sent(69, u"", Text(u"delete-backward") + kFs + u"4")})},
      {"named deletion carries its key and mode", sideDown, u"deleteNamed", 0,
       just({sent(69, u"", Text(u"deleteNamed") + kFs + u"4")})},
      {"backward deletion carries its mode", event, u"caretDeleteBackward", 0, just({sent(70, u"", u"2")})},
      {"row deletion", event, u"rowDelete", 0, just({sent(69, u"row;", u"")})},
      {"bar deletion", event, u"barDelete", 0, just({sent(69, u"bar;", u"")})},
      {"rows inserted empty after", event, u"rowInsertEmptyAfter", 0, just({sent(66, u"insert-row", u"3")})},
      {"rows inserted as copies before", event, u"rowInsertCopyBefore", 0,
       just({sent(66, u"insert-row", u"0")})},
      {"an unknown row sub-word does nothing", event, u"rowInsertSideways", 0, none},
      {"bar insertion", event, u"barInsert-1", 0, just({sent(66, u"insert-bar", u"1")})},
      {"rhythm", event, u"rhythmEnter-#$", 0, just({sent(66, u"enter-rhythm", u"#$")})},
      {"whole-score operation", event, u"scoreOperation-reset-layout", 0,
       just({sent(105, u"reset-layout", u"")})},
      {"align takes the engine's operation", event, u"selectionAlign", 0, just({sent(101, u"align-top", u"")})},
      {"size on the selection: a negative size is units", event, u"sizeSelection--3", 0,
       [](T& t) { return Sents{sent(2, t.anchorDescription(), u"size=3.0")}; }},
      {"size on the selection: points become units", event, u"sizeSelection-12", 0,
       [](T& t) { return Sents{sent(2, t.anchorDescription(), u"size=40.0")}; }},
      {"size that is no number", event, u"sizeSelection-big", 0, none},
      {"rows take negative points as points", event, u"sizeRows--3", 0,
       just({sent(2, u"row;", u"fontsize=-10.0")})},
      {"the row layout sends sizes to the rows",
       [](T& t) {
         // With this layout in the panel the same sizeSelection-12 goes to the row selector under
         // the key fontsize instead of to the selected event; the amount is still 40.0.
         t.selectEvent();
         t.layouts_->applyLayout(u"rowlayout", *t.panel_, PanelLayoutStore::kReplace);
       },
       u"sizeSelection-12", 0, just({sent(2, u"row;", u"fontsize=40.0")})},
      {"zoom by a number", event, u"zoomTo-150", 0, just({sent(72, u"", u"150,0,0")})},
      {"zoom by a word fits the paper's width",
       [](T& t) { t.state_->viewWidth = 992; }, u"zoomTo-fit", 0, just({sent(72, u"", u"50,0,0")})},
      {"caret step at the insertion while no side is chosen", event, u"caretStep_left", 2,
       just({sent(2, u"event;block;span;", u"step=left")})},
      {"caret step while typing does nothing",
       [](T& t) { t.commandWindow.typing = true; }, u"caretStep_left", 2, none},
      {"caret step with another word does nothing", event, u"caretStep_back", 2, none},
      {"label above turns beside below the event",
       [](T& t) {
         // Side 4 is set after the selection and turns the word above into beside, so the posted
         // text differs from the one in the command.
         t.selectEvent();
         t.window.side = 4;
       },
       u"labelElement-Serif,above", 0,
       just({sent(66, u"insert-element", record(4, 0, 0, u"beside", 4, u"Serif"))})},
      {"marked element needs its text item", event, u"markedElementFirst-Serif", 0, none},
      {"element by choice", event, u"elementByChoice-end", 0,
       just({sent(66, u"insert-element", record(10, 0, 0, u"*", 2))})},
      {"element by an unknown choice", event, u"elementByChoice-middle", 0, none},
      {"mark text off a span", event, u"pairedMarksText-rit.", 3,
       just({sent(20, u"3", Text(u"text-line") + kFs + u"rit.")})},
      {"mark text needs an anchor", [](T&) {}, u"pairedMarksText-rit.", 3, none},
      {"typed word closes the box and types the whole command", sideDown, u"typedWord-hello", 0,
       just({sent(66, u"insert-element", record(2, 7, 0, u"typedWord-hello", 2))})},
      {"text block with the default font", event, u"textBlockInsertFirst", 0,
       just({sent(66, u"insert-text-block", Text(u"1") + kFs + u"font=DejaVu Sans;size=12;text=Text;")})},
      {"bar input at offset 0 while the switch is off", event, u"barOffsetInputFirst-5", 0,
       just({sent(2, u"bar;", u"offsettext=0:5"), sent(2, u"refreshall;", u"")})},
      {"new document while nothing is unsaved", event, u"documentNew", 0, just({sent(73, u"", u"")})},
      {"no new document over unsaved changes",
       [](T& t) { t.engine_->setModified(true); }, u"documentNew", 0, none},
      {"named element decodes its text", event, u"insertNamedElement-UC$0041b_Serif", 0,
       just({sent(66, u"insert-element", record(4, 0, 0, u"Ab", 4, u"Serif"))})},
      {"row label", event, u"rowLabelSet-Flute", 0, just({sent(2, u"row;", u"name=Flute")})},
      {"font of the rows", event, u"fontRows-Serif", 0,
       [](T& t) {
         // The new name is composed into the rows' current font specification. The expectation
         // uses the same composing function, so this case checks the selector and the starting
         // font, not the composing itself.
         const Text current = t.engine_->querySelection(u"row;", u"font");
         return Sents{sent(2, u"row;", u"font=" + FontRegistry::composeFontSpec(current, u"Serif"))};
       }},
      {"font of the selection", event, u"fontSelection-Serif", 0,
       [](T& t) {
         const Text selector = t.anchorDescription();
         const Text current = t.engine_->querySelection(selector, u"font");
         return Sents{sent(2, selector, u"font=" + FontRegistry::composeFontSpec(current, u"Serif"))};
       }},
      {"lyrics of a plain row are not spread again", event, u"rowTextCount", 0, none},
      {"lyrics of a text row are spread again from the anchor",
       [](T& t) {
         // The type change is addressed to the selected row, so an event has to be selected first.
         // The selection is then cleared and made again, so that the command starts from a single
         // fresh anchor.
         t.selectEvent();
         t.engine_->applyInput(u"row;", u"type=1", true);
         t.clearSelection();
         t.selectEvent();
       },
       u"rowTextCount", 0,
       [](T& t) {
         // The payload holds three fields: 1, the row's text read from the selection, and 0.
         return Sents{sent(66, u"distribute-row-text",
                           Text(u"1") + kFs + t.engine_->rowTextFromSelection(0) + kFs + u"0")};
       }},
      {"row group", event, u"rowGroupInsert-after-tab6", 0, just({sent(66, u"insert-row-group", u"after-tab6")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a restart the messages, side and selection of one case would leak into the next.
    restart();
    c.setup(*this);
    // The two arguments may be evaluated in either order. That does no harm here: the posted
    // messages are recorded and not run, so the expectation reads the same document before or
    // after the dispatch.
    EXPECT_EQ(posted(c.command, c.number), c.expected(*this));
  }
}

TEST_F(EngineCommandsTest, ZoomByWordShowsTheZoomInTheTextBar) {
  panel_->textBar().setEntryArea(&entryBox);
  // A view 992 wide fits at 50, the same figure the table expects in the message. The engine is
  // not run here, so the bar gets its text from the dispatch itself.
  state_->viewWidth = 992;
  controller_->dispatch(u"cmd=zoomTo-fit", 0);
  EXPECT_EQ(panel_->textBar().getText(), u"50");
}

TEST_F(EngineCommandsTest, RowInsertionAsCopiesOpensTheTextEntryBox) {
  selectEvent();
  // The fake box starts in mode 1, so the mode is set to 0 before each command; otherwise an
  // opening could not be told from the starting state.
  entryBox.mode = 0;
  controller_->dispatch(u"cmd=rowInsertCopyAfter", 0);
  EXPECT_EQ(entryBox.mode, 1);
  entryBox.mode = 0;
  controller_->dispatch(u"cmd=rowInsertEmptyAfter", 0);
  EXPECT_EQ(entryBox.mode, 0);
}

TEST_F(EngineCommandsTest, ShiftGroupToggledTwiceLeavesTheListAsItWas) {
  // The first row's id is read from the document, because the list keeps only ids of existing rows
  // and a made-up number would be dropped.
  const Text head =
      numbers::formatInt(engine_->read([](const ScoreDocument& doc) { return doc.rows.getItem(0)->id; }));
  const auto shiftGroups = [&] {
    return engine_->read([](const ScoreDocument& doc) { return doc.settings.shiftGroups; });
  };
  addItem(u"shiftItem", Text(u",") + head + u",");
  const Text before = shiftGroups();
  controller_->dispatch(u"cmd=shiftGroupToggle-shiftItem", 0);
  EXPECT_EQ(shiftGroups(), Text(u",") + head + u",");
  controller_->dispatch(u"cmd=shiftGroupToggle-shiftItem", 0);
  // The list keeps its enclosing comma when the last id leaves, so a list that was empty at first
  // comes back as a single comma.
  EXPECT_EQ(shiftGroups(), before.empty() ? Text(u",") : before);
  // An item that names no row keeps only existing rows in the list.
  addItem(u"ghostItem", u",424242,");
  controller_->dispatch(u"cmd=shiftGroupToggle-ghostItem", 0);
  EXPECT_EQ(shiftGroups(), u",");
}

TEST_F(EngineCommandsTest, RealEditsAreUndoneToTheSameDocument) {
  for (const char16_t* command : {u"rowInsertEmptyAfter", u"barInsert-1"}) {
    SCOPED_TRACE(toUtf8(command));
    restart();
    selectEvent();
    const Text original = engine_->serialiseState();
    controller_->dispatch(Text(u"cmd=") + command, 0);
    runEngine();
    EXPECT_TRUE(engine_->serialiseState() != original);
    // One undo has to take back the whole command, however many changes it made.
    undo();
    EXPECT_TRUE(engine_->serialiseState() == original);
  }
}

TEST_F(EngineCommandsTest, ElementRecordsAreReadByTheElementInsertion) {
  struct Edit {
    const char* name;
    int side;
    const char16_t* command;
    // The empty cell of the second row rather than an event of the full first row.
    bool emptyCell = false;
  };
  const std::vector<Edit> edits = {
      {"fixed element into an empty cell", 0, u"elementFixed", true},
      {"part in front by the side", 3, u"modeElementFirst"},
      {"chord name at the end", 4, u"chordSymbolSecond-C"},
      {"label with its font", 3, u"labelElement-Serif,above"},
      {"typed key in front of the part", 3, u"typeKey-5"},
      {"part first by choice", 0, u"elementByChoice-front"},
      {"font element", 0, u"fontElementFirst"},
      {"text block", 0, u"textBlockInsertFirst"},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    restart();
    if (e.emptyCell) {
      // The index -1 selects the cell without an event in it.
      select(1, 1, -1);
    } else {
      // Selects the second event, so the bar has notes on both sides of the place of insertion.
      select(1, 0, 1);
    }
    // Has to come after the restart, which sets the side back to 0.
    window.side = e.side;
    const Text original = engine_->serialiseState();
    controller_->dispatch(Text(u"cmd=") + e.command, 0);
    runEngine();
    EXPECT_TRUE(engine_->serialiseState() != original);
    undo();
    EXPECT_TRUE(engine_->serialiseState() == original);
  }
}

TEST_F(EngineCommandsTest, LyricsFromTheChosenFileOnly) {
  FakeFileDialogs dialogs;
  DesktopAccess::install(&dialogs, nullptr);
  const std::filesystem::path file = folder_ / "words.txt";
  std::ofstream(file, std::ios::binary) << "la la la";
  recordCodes({66});
  // No answer stands for a cancelled dialog; that first dispatch must post nothing, which is why
  // one message is expected from two commands.
  dialogs.setAnswer(std::nullopt);
  controller_->dispatch(u"cmd=distributeFromFile-x", 0);
  dialogs.setAnswer(FileDialogChoice{fromUtf8((folder_.string() + "/")), u"words.txt"});
  controller_->dispatch(u"cmd=distributeFromFile-x", 0);
  runEngine();
  // Taken out before the assertions: a failing ASSERT_EQ leaves the test at once, and the
  // installed pointer would outlive the local dialogs object.
  DesktopAccess::install(nullptr, nullptr);
  ASSERT_EQ(handled_.size(), 1u);
  EXPECT_EQ(handled_[0].value, u"distribute-subrow-text");
  EXPECT_TRUE(handled_[0].a.starts_with(u"la la la")) << toUtf8(handled_[0].a);
}

TEST_F(EngineCommandsTest, ShiftAmountTakesIntegersOnly) {
  struct Case {
    const char16_t* command;
    int expected;
  };
  // A start value that no case expects, so the first command must really write. There is no
  // restart between the cases: the two rejected amounts have to leave the -12 of the second case
  // in place.
  settings_->value5 = 70;
  for (const Case& c : std::vector<Case>{{u"shiftAmountPositive-12", 12},
                                         {u"shiftAmountNegative-12", -12},
                                         {u"shiftAmountPositive-1.5", -12},
                                         {u"shiftAmountNegative-x", -12}}) {
    SCOPED_TRACE(toUtf8(c.command));
    controller_->dispatch(Text(u"cmd=") + c.command, 0);
    EXPECT_EQ(settings_->value5, c.expected);
  }
}

// The text size is the scale of the document's row fonts: a number sets it and lays every
// row out again at that size; anything else, or a size that would leave nothing to read,
// changes nothing.
TEST_F(EngineCommandsTest, TextScaleSetsTheDocumentsSizeAndLaysTheRowsOutAgain) {
  struct Case {
    const char16_t* command;
    // 0: the size stays and nothing is posted.
    int size;
  };
  // The fraction is cut off, not rounded: 12.7 gives 12. The word is also recognised with a letter
  // in front of it, as in xtextScale-150.
  for (const Case& c : std::vector<Case>{{u"textScale-200", 200},
                                         {u"textScale-12.7", 12},
                                         {u"xtextScale-150", 150},
                                         {u"textScale-big", 0},
                                         {u"textScale-0", 0},
                                         {u"textScale--50", 0}}) {
    SCOPED_TRACE(toUtf8(c.command));
    restart();
    const std::vector<Sent> refresh = {sent(2, u"refreshall;", u"")};
    EXPECT_EQ(posted(c.command), c.size == 0 ? std::vector<Sent>{} : refresh);
    // 100 is the scale after a restart, so a rejected amount must leave it there. The copy in the
    // application state has to follow the settings in both cases.
    EXPECT_EQ(settings_->scalePercent, c.size == 0 ? 100 : c.size);
    EXPECT_EQ(state_->documentScalePercent.load(), settings_->scalePercent);
  }
  // Run for real, the rows are measured at the new size.
  restart();
  const auto widthOfBar = [&] {
    return engine_->read([](const ScoreDocument& doc) { return doc.root.getPart(1)->width; });
  };
  const float width = widthOfBar();
  controller_->dispatch(u"cmd=textScale-200", 0);
  runEngine();
  EXPECT_GT(widthOfBar(), width);
}

TEST_F(EngineCommandsTest, ZoomToSetsTheEnginesZoom) {
  controller_->dispatch(u"cmd=zoomTo-150", 0);
  runEngine();
  EXPECT_EQ(engine_->getDisplayScale(), 150.0f);
}

TEST_F(EngineCommandsTest, DeletionsLeaveTheDocumentPathAlone) {
  for (const char16_t* command : {u"deleteByMode", u"deleteNamed", u"caretDeleteBackward"}) {
    SCOPED_TRACE(toUtf8(command));
    restart();
    const Text path = engine_->documentPath();
    select(1, 0, 1);
    // The side is sent along as the deletion's mode, so it must be set before the dispatch.
    window.side = 2;
    const Text original = engine_->serialiseState();
    controller_->dispatch(Text(u"cmd=") + command, 0);
    runEngine();
    EXPECT_EQ(engine_->documentPath(), path);
    // The mode reached the engine: an event went.
    EXPECT_TRUE(engine_->serialiseState() != original);
  }
}

// View > Zoom in and Zoom out step the zoom as one wheel notch does, about the view's middle:
// in and out are inverse steps, and neither is taken for the fit-width word.
TEST_F(EngineCommandsTest, ZoomInAndOutStepTheZoomEachWay) {
  const double current = engine_->getDisplayScale();
  ASSERT_GT(current, 0.0);
  const auto zoomOf = [&](const char16_t* command) {
    const std::vector<Sent> sent = posted(command);
    EXPECT_EQ(sent.size(), 1u);
    // A missing message returns 0.0 instead of reading sent[0] out of an empty list; the
    // comparison at the end then fails too.
    if (sent.empty()) return 0.0;
    EXPECT_EQ(sent[0].code, 72);
    const Text& a = sent[0].a;
    // The zoom is the part before the first comma: 150 in a payload of 150,0,0.
    return static_cast<double>(numbers::parseFloat(TextView(a).substr(0, a.find(u','))).value_or(0.0f));
  };
  const double in = zoomOf(u"zoomTo-in");
  {
    // Without the clearing the second call would return both messages and fail its count. The
    // braces release the lock before posted takes it again.
    std::lock_guard lock(handledMutex_);
    handled_.clear();
  }
  const double out = zoomOf(u"zoomTo-out");
  // Both steps start from the same zoom, because the recorded messages are never run: from 100, in
  // gives 120 and out about 83.33.
  EXPECT_NEAR(in, current * 1.2, 0.01);
  EXPECT_NEAR(out, current / 1.2, 0.01);
}

// Rows > To five-line staff and back, as a musician does it on an imported numbered row: the
// selected note's row changes its notation, and the undo gives the row back.
TEST_F(EngineCommandsTest, TheRowMenuConvertsTheSelectedRowAndUndoGivesItBack) {
  const auto typeOfFirstRow = [&] {
    return engine_->read([](const ScoreDocument& doc) { return doc.rows.getItem(0)->type; });
  };
  ASSERT_EQ(typeOfFirstRow(), ItemRecord::kNumberedType);
  selectEvent();
  // The whole score is kept, not just the row's type, so the last check also finds notes that a
  // conversion changed and the undo did not restore.
  const Text numbered = engine_->serialiseState();
  controller_->dispatch(u"cmd=rowEdit-convert=tostaff", 0);
  runEngine();
  EXPECT_EQ(typeOfFirstRow(), ItemRecord::kStaffType);
  controller_->dispatch(u"cmd=rowEdit-convert=tonumbered", 0);
  runEngine();
  EXPECT_EQ(typeOfFirstRow(), ItemRecord::kNumberedType);
  // Each conversion is an undo step of its own: the first undo returns to the staff row, the
  // second to the numbered one.
  undo();
  EXPECT_EQ(typeOfFirstRow(), ItemRecord::kStaffType);
  undo();
  EXPECT_EQ(typeOfFirstRow(), ItemRecord::kNumberedType);
  EXPECT_TRUE(engine_->serialiseState() == numbered);
}

}  // namespace vexnor::test_support
