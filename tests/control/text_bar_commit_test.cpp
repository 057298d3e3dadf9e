/*
 * Checks what committing the text bar does under each panel layout. A test shows a layout, types a
 * text and dispatches the commit; the layout's name then decides whether the text becomes an
 * engine message, an edit made at once, or a value in the entry list. Some tests record the
 * messages instead of running them and compare code, target and value; others let them run and
 * compare the document. Several separator tests put the one changed field back and compare the
 * serialised state, so that an extra property would show.
 */
#include "control/commands/text_bar_commit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "control/command_words.h"
#include "control/controller_fixture.h"
#include "control/panel/entry_list_item.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_texts.h"
#include "control/panel/text_bar.h"
#include "control/web/request_worker.h"
#include "control/web/web_account.h"
#include "control/web/web_texts.h"
#include "control/web_fixture.h"
#include "foundation/common_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/text_codec.h"
#include "graphics/graphics_hub.h"
#include "layout/area_record.h"
#include "layout/element_painter.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/text_block_list.h"

namespace vexnor::test_support {
namespace {

// The alias and using lines are public because lambdas reach the fixture through a
// TextBarCommitTest reference, and PrintTo names Sent from outside. A test body belongs to a
// derived class and may not touch protected base members through such a reference.
class TextBarCommitTest : public ControllerTest {
 public:
  using Sent = Handled;
  using EngineTest::engine_;
  using EngineTest::select;

 protected:
  static constexpr int kApplyCode = 2;
  static constexpr int kPropertyCode = 66;
  static constexpr int kZoomCode = 72;

  void SetUp() override {
    ControllerTest::SetUp();
    panel_->textBar().setEntryArea(&entryBox);
    // A lyric commit depends on this box's mode: 0 lets the text go out, 1 holds it back, so each
    // test starts at 0.
    entryBox.mode = 0;
  }
  void TearDown() override {
    // This size is static and would carry over into the tests that follow.
    CommonUtil::textFontSize = CommonUtil::kTextFontSize;
    ControllerTest::TearDown();
  }
  // Shows the entries and checks the named one, as a click on its row does.
  void checkEntry(TextView names, TextView values, TextView name) {
    panel_->entryList().setEntriesFromText(names, values, true);
    pickEntry(name);
  }
  // As commitAndRun, with the apply, property and zoom messages recorded instead of run; what
  // the engine was sent.
  std::vector<Handled> commit(TextView layout, TextView text) {
    // Set before the commit, because a message handled earlier would run and be missing from the
    // list.
    recordCodes({kApplyCode, kPropertyCode, kZoomCode});
    commitAndRun(layout, text);
    std::lock_guard lock(handledMutex_);
    return handled_;
  }
  // Shows the layout, types the text into the bar, commits it and runs what it posted; the
  // document before.
  Text commitAndRun(TextView layout, TextView text) {
    const Text original = engine_->serialiseState();
    // The layout must be in place before the dispatch, which picks the route by it.
    layouts_->applyLayout(layout, *panel_, PanelLayoutStore::kReplace);
    panel_->textBar().setText(text);
    controller_->dispatch(u"cmd=commitTextBar", 0);
    // Messages the dispatch posted take effect here; until then the document does not show them.
    runEngine();
    return original;
  }
  // Four quarter notes in the second bar's first row.
  void addNotes() {
    appendQuarters(1, 0, {u"a", u"b", u"c", u"d"});
    layOut();
  }
  int historySize() const {
    return engine_->read([](const ScoreDocument& doc) { return doc.history.size(); });
  }
  Text firstRowText() const {
    return engine_->read([](const ScoreDocument& doc) { return doc.root.collectRowText(0); });
  }
  Text docText(std::size_t index) const {
    return engine_->read([&](const ScoreDocument& doc) { return doc.docTexts.at(index); });
  }
};

}  // namespace

// Readable messages in failures.
inline void PrintTo(const TextBarCommitTest::Sent& sent, std::ostream* out) {
  *out << sent.code << " " << toUtf8(sent.value) << " " << toUtf8(sent.a);
}

// The expected list is complete: an empty one means that none of the three recorded codes may be
// sent, and an extra message fails the case. A typed 9 goes out as 30.0 for a row or an anchored
// element, while the insertion size 12 goes out unchanged. A zoom that is a word or 0 turns into
// 100, whereas a size that is no number sends nothing.
TEST_F(TextBarCommitTest, EachLayoutSendsTheTextItsOwnWay) {
  struct Case {
    const char* name;
    const char16_t* layout;
    const char16_t* text;
    std::vector<Handled> expected;
    std::function<void(TextBarCommitTest&)> setup = {};
  };
  // The selection is put off until the loop runs it, because each case restarts the document
  // first. An event of -1 selects the cell without an event, and the target list is then empty.
  const auto anchorOn = [](int bar, int row, int event, int part = PositionRecord::kUnset) {
    return [=](TextBarCommitTest& t) { t.select(bar, row, event, part); };
  };
  const std::vector<Case> cases = {
      {"unknown layout", u"nosuchlayout", u"x", {}},
      {"insertion text", u"text", u"Allegro", {{kApplyCode, u"event;block;span;", u"text=Allegro"}}},
      {"insertion size", u"insertsize", u"12", {{kApplyCode, u"event;block;span;", u"size=12"}}},
      {"block font", u"blockfont", u"Serif", {{kApplyCode, u"block;", u"font=Serif"}}},
      {"row size in points", u"rowsize", u"9", {{kApplyCode, u"row;", u"fontsize=30.0"}}},
      {"row size needs a number", u"rowsize", u"big", {}},
      {"text size refreshes the rows", u"textsize", u"40", {{kApplyCode, u"refreshall;", u""}}},
      {"size of the anchored event",
       u"anchorsize",
       u"9",
       {{kApplyCode, u"event;", u"size=30.0"}},
       anchorOn(1, 0, 0)},
      {"size of the anchored part",
       u"anchorsize",
       u"9",
       {{kApplyCode, u"event;part;", u"size=30.0"}},
       anchorOn(1, 0, 0, 0)},
      {"size of an anchored cell reaches no bar or row",
       u"anchorsize",
       u"9",
       {{kApplyCode, u"", u"size=30.0"}},
       anchorOn(1, 0, -1)},
      {"size by anchor needs a number", u"anchorsize", u"x", {}, anchorOn(1, 0, 0)},
      {"bar text", u"bartext", u"4", {{kApplyCode, u"bar;", u"multirest=4"}}},
      {"bar suffix", u"barsuffix", u"3/4", {{kApplyCode, u"bar;", u"time=3/4"}}},
      {"row text", u"rowtext", u"Lead", {{kApplyCode, u"row;", u"name=Lead"}}},
      {"block text", u"blocktext2", u"Title", {{kApplyCode, u"block;", u"text=Title"}}},
      {"lyric", u"lyrics", u"la la", {{kPropertyCode, u"distribute-row-text", u"1\u001Cla la"}}},
      {"line percent needs an integer", u"linepercent", u"8.5", {}},
      {"line percent", u"linepercent", u"80", {{kApplyCode, u"lineentry;", u"width=80%"}}},
      {"zoom with a word", u"zoom", u"big", {{kZoomCode, u" ", u"100,0.0,0.0"}}},
      {"zoom of 0", u"zoom", u"0", {{kZoomCode, u" ", u"100,0.0,0.0"}}},
      {"zoom", u"zoom-2", u"150", {{kZoomCode, u" ", u"150,0.0,0.0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    addNotes();
    // The notes must exist before an event is selected. An empty std::function throws when called,
    // hence the test for cases without a setup.
    if (c.setup) c.setup(*this);
    EXPECT_EQ(commit(c.layout, c.text), c.expected);
  }
}

// The bar is corrected along with the message: the unusable word gives way to the 100 that was
// sent.
TEST_F(TextBarCommitTest, ZoomShowsTheZoomItTook) {
  commit(u"zoom", u"big");
  EXPECT_EQ(panel_->textBar().getText(), u"100");
}

TEST_F(TextBarCommitTest, LyricWaitsWhileTheBoxEditsItsOwnText) {
  entryBox.mode = 1;
  EXPECT_TRUE(commit(u"lyrics", u"la").empty());
}

TEST_F(TextBarCommitTest, TypingLayoutTakesTheTypedTextPathOnAnEvent) {
  select(1, 0, 0);
  // Typed text becomes a property edit of the row text.
  const std::vector<Handled> sent = commit(u"typing", u"la");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].code, kPropertyCode);
}

TEST_F(TextBarCommitTest, TypingLayoutTakesTheSuffixPathOnASubPart) {
  addNotes();
  select(1, 0, 0, 0, 0);
  // The three codes are recorded and not run, so a history grown by one proves that the edit did
  // not travel as one of those messages.
  const int records = historySize();
  EXPECT_TRUE(commit(u"typing", u"la").empty());
  // Applied at once on the caller's thread, as one edit.
  EXPECT_EQ(historySize(), records + 1);
}

// Words go to the notes from the start event on: three words from event 0 also clear the d of the
// fourth note, while from event 1 they replace b, c and d and leave a.
TEST_F(TextBarCommitTest, LyricAndRowTextCommitsEditTheDocument) {
  struct Edit {
    const char* name;
    const char16_t* layout;
    const char16_t* text;
    int bar, row, event;
    // What the edited row then reads, by its text or by its name.
    std::function<Text(TextBarCommitTest&)> read;
    const char16_t* expected;
  };
  const auto rowText = [this](TextBarCommitTest&) { return firstRowText(); };
  const auto rowName = [](TextBarCommitTest& t) {
    return t.engine_->read([](const ScoreDocument& doc) { return doc.rows.getItem(1)->name; });
  };
  const std::vector<Edit> edits = {
      {"lyric from the bar's first event", u"lyrics", u"la li lo", 1, 0, 0, rowText, u" la li lo"},
      {"lyric from the anchor's event", u"lyrics", u"la li lo", 1, 0, 1, rowText, u" a la li lo"},
      {"row text", u"rowtext", u"Lead", 1, 1, -1, rowName, u"Lead"},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    restart();
    addNotes();
    select(e.bar, e.row, e.event);
    const Text original = commitAndRun(e.layout, e.text);
    EXPECT_TRUE(engine_->serialiseState() != original);
    EXPECT_EQ(e.read(*this), e.expected);
  }
}

// A separator typed into the insertion layout's bar stays in the text: the event takes the
// whole text and no size.
TEST_F(TextBarCommitTest, InsertionTextKeepsItsSeparators) {
  addNotes();
  select(1, 0, 0);
  const Text original = commitAndRun(u"text", u"a;size=9");
  // Putting this single text back must restore the old state in full, which shows that size=9 was
  // not taken as a property.
  engine_->change([](ScoreDocument& doc) {
    ElementPainter* part = doc.root.getPart(1)->getRecord(0)->getNode(0)->mainPart;
    // A fatal assertion leaves just the lambda, so the test body has to ask for the failure itself
    // afterwards.
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->nameText, u"a;size=9");
    part->nameText = u"a";
  });
  if (HasFatalFailure()) return;
  EXPECT_TRUE(engine_->serialiseState() == original);
}

// A separator typed into the bar never starts a property of its own: a free text goes marked
// as one value, and a number or code holding one is not sent at all.
TEST_F(TextBarCommitTest, TypedSeparatorsStartNoPropertyOfTheirOwn) {
  const Text typed = u"a;size=40";
  const Text marked = TextCodec::encodeIfSpecial(typed, texts::kCharsetUtf8);
  struct Case {
    const char* name;
    const char16_t* layout;
    std::vector<Handled> expected;
  };
  const std::vector<Case> cases = {
      {"row name", u"rowtext", {{kApplyCode, u"row;", u"name=" + marked}}},
      {"block font", u"blockfont", {{kApplyCode, u"block;", u"font=" + marked}}},
      {"insertion size", u"insertsize", {}},
      {"bar rest count", u"bartext", {}},
      {"bar time", u"barsuffix", {}},
      {"size in percent", u"sizepercent", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    addNotes();
    select(1, 1, -1);
    EXPECT_EQ(commit(c.layout, typed), c.expected);
  }
}

// The row takes the whole typed name, and nothing else of the document changes.
TEST_F(TextBarCommitTest, ARowNameWithSeparatorsIsTheWholeName) {
  addNotes();
  select(1, 1, -1);
  const auto rowName = [this] {
    return engine_->read([](const ScoreDocument& doc) { return doc.rows.getItem(1)->name; });
  };
  // Kept to reverse the one expected change by hand; equal states then rule out a stray size.
  const Text before = rowName();
  const Text original = commitAndRun(u"rowtext", u"a;size=40");
  EXPECT_EQ(rowName(), u"a;size=40");
  engine_->change([&](ScoreDocument& doc) { doc.rows.getItem(1)->name = before; });
  EXPECT_TRUE(engine_->serialiseState() == original);
}

// The selected text block takes the whole typed font, and nothing else changes.
TEST_F(TextBarCommitTest, ABlockFontWithSeparatorsIsTheWholeFont) {
  constexpr int kUnset = PositionRecord::kUnset;
  const int block = engine_->change([](ScoreDocument& doc) {
    const int added = doc.textBlocks.insertDefaultBlock(TextBlockList::kAppend);
    // Clearing first leaves the new block as the sole selection; togglePath would otherwise work
    // on top of what was selected.
    doc.selection.clear();
    doc.selection.togglePath(kUnset, kUnset, kUnset, kUnset, added);
    return added;
  });
  const auto fontOfBlock = [&] {
    return engine_->read([&](const ScoreDocument& doc) { return doc.textBlocks.at(block)->fontSpec; });
  };
  const Text before = fontOfBlock();
  // The state is taken after the block was inserted, so the block itself does not count as a
  // change.
  const Text original = commitAndRun(u"blockfont", u"Serif;size=40");
  EXPECT_EQ(fontOfBlock(), u"Serif;size=40");
  engine_->change([&](ScoreDocument& doc) { doc.textBlocks.at(block)->fontSpec = before; });
  EXPECT_TRUE(engine_->serialiseState() == original);
}

// The span text command reads the bar's text: marked when it holds a separator.
TEST_F(TextBarCommitTest, SpanTextFromTheBarGoesMarked) {
  const Text typed = u"3;size=40";
  recordCodes({kApplyCode});
  panel_->textBar().setText(typed);
  controller_->dispatch(Text(u"cmd=") + words::kSpanText, 0);
  runEngine();
  std::lock_guard lock(handledMutex_);
  const std::vector<Handled> expected = {
      {kApplyCode, u"span;", u"text=" + TextCodec::encodeIfSpecial(typed, texts::kCharsetUtf8)}};
  EXPECT_EQ(handled_, expected);
}

TEST_F(TextBarCommitTest, RowTextCommitIsUndoneByteForByte) {
  addNotes();
  select(1, 1, -1);
  const Text original = commitAndRun(u"rowtext", u"Lead");
  // The history step must bring back the state by itself, and the serialised form also covers
  // fields that no reader here looks at.
  undo();
  EXPECT_TRUE(engine_->serialiseState() == original);
}

// The bar's filler rest takes no token, so the row's text alone would not spread back onto
// the cells it was read from.
TEST_F(TextBarCommitTest, LyricCommitIsUndoneByteForByte) {
  // The starts cover the first note, one inside and the last, where three words meet a single
  // note.
  for (int event : {0, 1, 3}) {
    SCOPED_TRACE(event);
    restart();
    addNotes();
    select(1, 0, event);
    const Text original = commitAndRun(u"lyrics", u"la li lo");
    // Without a real change first, the undo check would pass on a commit that did nothing.
    ASSERT_TRUE(engine_->serialiseState() != original);
    undo();
    EXPECT_EQ(firstRowText(), u" a b c d");
    EXPECT_TRUE(engine_->serialiseState() == original);
  }
}

// The 001E character comes out as a space, so the value is one text: x=y docText1=z. The second
// list row keeps b while the document's second text stays empty, because the test filled the rows
// and not the document.
TEST_F(TextBarCommitTest, SettingsTakeTheTextAsOneValueOfTheCheckedSetting) {
  const Text names = Text(u"docText0") + texts::kEntryListSeparator + u"docText1";
  checkEntry(names, Text(u"a") + texts::kEntryListSeparator + u"b", u"docText0");
  // An item separator in the text cannot reach the second setting; an '=' is part of the value.
  commitAndRun(u"settings", u"x=y\u001EdocText1=z");
  EXPECT_EQ(docText(0), u"x=y docText1=z");
  EXPECT_EQ(docText(1), u"");
  EXPECT_EQ(panel_->entryList().getEntryField(u"docText0", texts::kEntryKeyValue), u"x=y docText1=z");
  EXPECT_EQ(panel_->entryList().getEntryField(u"docText1", texts::kEntryKeyValue), u"b");
}

TEST_F(TextBarCommitTest, SettingsWithoutACheckedEntryChangeNothing) {
  // Filled directly and not through checkEntry, so that no row is checked.
  panel_->entryList().setEntriesFromText(u"docText0", u"a", true);
  commitAndRun(u"settings", u"x");
  EXPECT_EQ(docText(0), u"");
}

TEST_F(TextBarCommitTest, PageSizeStoresOnlyPaperOfTenToFiveHundredMillimetres) {
  struct Case {
    const char* name;
    const char16_t* entry;
    const char16_t* text;
    const char16_t* stored;
    // The paper width after the commit; 0: as it was.
    int width;
  };
  const Text names = Text(u"pageWidth") + texts::kEntryListSeparator + u"pageHeight" +
                     texts::kEntryListSeparator + u"marginLeft";
  const Text values = Text(u"200") + texts::kEntryListSeparator + u"600" + texts::kEntryListSeparator + u"20";
  const std::vector<Case> cases = {
      {"whole width", u"pageWidth", u"150", u"150", 150},
      {"width with a fraction", u"pageWidth", u"150.5", u"150.5", 151},
      {"width below ten", u"pageWidth", u"5", u"200", 200},
      {"width of ten", u"pageWidth", u"10", u"10", 10},
      {"width above five hundred", u"pageWidth", u"501", u"200", 200},
      {"width of five hundred", u"pageWidth", u"500", u"500", 500},
      {"width of a word", u"pageWidth", u"wide", u"200", 0},
      {"a margin may be small", u"marginLeft", u"5", u"5", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    checkEntry(names, values, c.entry);
    const int before = paperSize()[0];
    commitAndRun(u"pagesetup", c.text);
    EXPECT_EQ(panel_->entryList().getEntryField(c.entry, texts::kEntryKeyValue), c.stored);
    EXPECT_EQ(paperSize()[0], c.width == 0 ? before : c.width);
  }
}

// The text size is the document's size (the scale of its row fonts), as the text size
// command sets it; the panel's own font stays.
TEST_F(TextBarCommitTest, TextSizeTakesTheDefaultForATextThatIsNoPositiveNumber) {
  // 12.7 is cut to 12, not rounded; a word, 0 and a negative number each give 100.
  const std::vector<std::pair<const char16_t*, int>> cases = {
      {u"40", 40}, {u"12.7", 12}, {u"big", 100}, {u"0", 100}, {u"-5", 100}};
  for (const auto& [text, size] : cases) {
    SCOPED_TRACE(toUtf8(text));
    // 70 matches no expected value, so a commit that left the scale alone would fail.
    settings_->setScalePercent(70);
    commit(u"textsize", text);
    EXPECT_EQ(settings_->scalePercent, size);
    EXPECT_EQ(state_->documentScalePercent.load(), size);
    EXPECT_EQ(CommonUtil::textFontSize.load(), CommonUtil::kTextFontSize);
  }
}

// Plain 3,3 becomes the pattern of the checked 3/4, while 5/8=3,2 names its own entry. The state
// keeps the pattern and the list shows it, so both are read.
TEST_F(TextBarCommitTest, NameGroupPatternsGoToTheCheckedNameAndRefillTheList) {
  const int group = state_->currentNameGroup.load();
  checkEntry(u"3/4", u"2,2,2", u"3/4");
  commitAndRun(u"namegroups", u"3,3");
  ASSERT_TRUE(state_->nameGroups.findEntry(u"3/4", group, false));
  EXPECT_EQ(state_->nameGroups.findEntry(u"3/4", group, false)->pattern, u"3,3");
  EXPECT_EQ(panel_->entryList().getEntryField(u"3/4", texts::kEntryKeyValue), u"3,3");
  // A named pattern adds its own entry; the list is filled anew with every entry of the group.
  commitAndRun(u"namegroups", u"5/8=3,2");
  EXPECT_EQ(panel_->entryList().getEntryField(u"5/8", texts::kEntryKeyValue), u"3,2");
  // joinNames ends each name with a semicolon, so counting them gives the number of entries in the
  // group.
  EXPECT_EQ(static_cast<std::size_t>(std::ranges::count(state_->nameGroups.joinNames(group), u';')),
            panel_->entryList().entries().size());
}

TEST_F(TextBarCommitTest, AreaCommitSetsTheSubAreaOfTheCurrentPaper) {
  const int records = historySize();
  checkEntry(u"2", u"", u"2");
  // Four bare numbers go to the checked area 2; the next text names its target, odd, before the
  // equals sign. The list shows the numbers in one form, 5 as 5.0.
  commitAndRun(u"areas", u"5,6,7,8");
  commitAndRun(u"areas", u"odd=1,2,3,4");
  // getOrCreateArea can alter the document, so it needs change rather than read. This call adds no
  // history step, or the count at the end would be three.
  EXPECT_EQ(engine_->change([](ScoreDocument& doc) {
    return doc.areas.getOrCreateArea(doc.paperWidthMm, doc.paperHeightMm).subAreaNames();
  }),
            u"2;odd;");
  const std::vector<EntryListItem> entries = panel_->entryList().entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name(), u"2");
  EXPECT_EQ(entries[0].value(), u"5.0,6.0,7.0,8.0");
  EXPECT_EQ(entries[1].name(), u"odd");
  // The engine ran the empty input: marked changed, with a step that restores nothing.
  EXPECT_EQ(historySize(), records + 2);
}

TEST_F(TextBarCommitTest, AccountListNeverShowsThePasswordsCharacters) {
  WebAccount account;
  FakeHttpClient http;
  RecordingResultSink sink;
  RequestWorker worker(*state_, account, http, serviceSettings("http://127.0.0.1:9"), sink);
  account.userName.set(u"ann");
  // Without the request worker there is no account to change.
  checkEntry(texts::kSignInEntryNames, u"ann|", u"pass");
  commitAndRun(u"account", u"secret");
  EXPECT_EQ(account.password.get(), u"");
  controller_->setWebService(nullptr, &worker);
  checkEntry(texts::kSignInEntryNames, u"ann|", u"pass");
  commitAndRun(u"account", u"secret");
  EXPECT_EQ(account.password.get(), u"secret");
  EXPECT_EQ(panel_->entryList().getEntryField(u"pass", texts::kEntryKeyValue), u"******");
  checkEntry(texts::kSignInEntryNames, u"ann|******", u"user");
  commitAndRun(u"account", u"bob");
  EXPECT_EQ(account.userName.get(), u"bob");
  // The mask shown for pass is not written back when the user name is committed; otherwise the
  // account would now hold the asterisks.
  EXPECT_EQ(account.password.get(), u"secret");
  EXPECT_EQ(panel_->entryList().getEntryField(u"user", texts::kEntryKeyValue), u"bob");
  EXPECT_EQ(panel_->entryList().getEntryField(u"pass", texts::kEntryKeyValue), u"******");
  // The worker is local and goes out of scope before the fixture's controller, which must not keep
  // a pointer to it.
  controller_->setWebService(nullptr, nullptr);
}

TEST_F(TextBarCommitTest, PageSetupTakesDefaultsAndTheLandscapeItem) {
  panel_->addItem(words::kPageLandscape, texts::kUnsetMarker, u"L", u"view", 0, 0, false, u"", u"", u"", u"");
  panel_->setItemState(words::kPageLandscape, 1);
  ASSERT_EQ(panel_->getItemState(words::kPageLandscape), 1);
  controller_->applyPageSetup(0);
  // With no size in the list the default A4 paper is used, and the landscape item turns 210 by 297
  // into 297 by 210.
  EXPECT_EQ(paperSize(), (std::array{297, 210}));
  panel_->setItemState(words::kPageLandscape, 0);
  const Text names = Text(u"pageWidth") + texts::kEntryListSeparator + u"pageHeight";
  // No row is checked here: the page setup reads its sizes from the list as a whole. 100.4 rounds
  // down to 100, just as 150.5 rounded up to 151 in the page size test.
  panel_->entryList().setEntriesFromText(names, Text(u"100.4") + texts::kEntryListSeparator + u"150", true);
  controller_->applyPageSetup(0);
  EXPECT_EQ(paperSize(), (std::array{100, 150}));
}

}  // namespace vexnor::test_support
