/*
 * Carries out one engine command: run looks up the row for the call's position and hands it to a
 * short-lived EngineRun, which offers the row's rule to four group handlers in turn. The handlers
 * turn the argument, the cursor side and the row's fixed pieces into engine messages, inputs or
 * inserted elements, and a few write the document settings directly. Such a direct change is
 * followed by refreshAllRows, so that the rows take up the new settings. Arguments that do not fit
 * a rule mostly end it quietly, without a message to the engine.
 */
#include "control/commands/engine_commands.h"

#include <array>
#include <cmath>
#include <optional>

#include "control/command_call.h"
#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/commands/command_window.h"
#include "control/commands/element_insertion.h"
#include "control/commands/engine_command_table.h"
#include "control/commands/engine_command_texts.h"
#include "control/controller_window.h"
#include "control/panel/text_bar.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "control/panel_item_changes.h"
#include "control/selection_reads.h"
#include "engine/score_engine.h"
#include "engine/zoom_step.h"
#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "foundation/text_file_util.h"
#include "foundation/text_helpers.h"
#include "foundation/unit_helpers.h"
#include "graphics/font_registry.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/item_record.h"

namespace vexnor {
namespace {

namespace et = engine_command_texts;

// Scopes of the selection whose sizes and fonts go to whole rows: a row, everything.
constexpr int kRowScope = 1;
constexpr int kAllScope = 3;

// Every row's settings applied again and every bar laid out.
void refreshAllRows(ScoreEngine& engine) {
  engine.postApplyInput(Text(et::kRefreshSelector), Text(et::kDefaultText));
}

// The word is searched with its semicolons, so the flag text needs one on both sides of each word.
// In ";sharp;minor;" both words are found, as neighbours can share a semicolon; in "sharp;minor"
// neither is.
bool hasFlag(TextView flags, TextView word) {
  return flags.find(Text(u";") + Text(word) + u";") != TextView::npos;
}

// Serves a single call: it keeps references to the controller, the call and the table row, so all
// three must outlive it. The command window is kept as a pointer because it may be null, which
// caretStep tests for.
class EngineRun {
 public:
  EngineRun(CommandController& controller, const CommandCall& call, const EngineCommand& row)
      : controller_(controller),
        engine_(controller.links().engine),
        commandWindow_(controller.commandWindow()),
        call_(call),
        row_(row) {}

  // Each rule belongs to one group; a group's handler says whether it took the rule.
  void run() {
    const TextView argument = call_.argument();
    // The chain stops at the first handler that returns true. The result of the last handler is
    // dropped, so a new rule without a case in any group would compile and do nothing.
    if (runEditRule(argument) || runElementRule(argument) || runRowRule(argument)) return;
    runViewRule(argument);
  }

 private:
  // Deletions, property edits, typed keys and paired marks.
  bool runEditRule(TextView argument) {
    switch (row_.rule) {
      case EngineRule::kDeleteKind:
        engine_.postMessage(ScoreEngine::kDeleteSelectionCode, Text(row_.target), Text(et::kDefaultText));
        return true;
      case EngineRule::kDeleteAtCaret:
        // The first text stays empty here and the second carries everything: with the cursor on
        // side 2 it is the row's key, the separator and "2". For kDeleteKind it is the other way
        // round, with the selector first and an empty second text.
        engine_.postMessage(ScoreEngine::kDeleteSelectionCode, Text(et::kDefaultText),
                            Text(row_.text) + et::kDeletionModeSeparator + numbers::formatInt(side()));
        return true;
      case EngineRule::kDeleteBackward:
        engine_.postMessage(ScoreEngine::kDeleteBackwardCode, Text(et::kDefaultText),
                            numbers::formatInt(et::kBackwardDeletionMode));
        return true;
      case EngineRule::kPropertyArgument:
        property(row_.target, argument);
        return true;
      case EngineRule::kPropertyFixed:
        property(row_.target, row_.text);
        return true;
      case EngineRule::kTypeKey:
        typeKey(argument);
        return true;
      case EngineRule::kPairedMarks:
        engine_.postMessage(ScoreEngine::kPairedMarkCode, numbers::formatInt(call_.number), Text(argument));
        return true;
      case EngineRule::kPairedMarksText:
        pairedMarksText(argument);
        return true;
      // False means that the rule belongs to another group. The cases above return true even when
      // the argument led to no action, so that no later handler is asked about a rule already
      // dealt with.
      default:
        return false;
    }
  }

  // Elements inserted at the selection.
  bool runElementRule(TextView argument) {
    switch (row_.rule) {
      case EngineRule::kElementBySide:
        // Side 4 gives class 4, the end of the event; each other side, 0 included, gives class 3,
        // the front.
        element({.elementClass = side() == et::kCursorSideBelow ? et::kClassPartEnd : et::kClassPartFront,
                 .text = row_.text,
                 .kind = row_.kind});
        return true;
      case EngineRule::kTypedStep:
        // The step carries no text; its direction lies in the row's kind, where up and down are 5
        // and -5, right and left 6 and -6.
        typed(side(), placementY(), u"", row_.kind);
        return true;
      case EngineRule::kFontElement: {
        // The local keeps the font text alive until element has posted the record.
        const Text font = CommonUtil::textFontSpec.get();
        element({.elementClass = row_.elementClass, .text = row_.text, .kind = row_.kind, .fontName = font});
        return true;
      }
      case EngineRule::kModeElement:
        // The cursor side goes in unchanged as the class, without the mapping to 3 or 4 that
        // kElementBySide makes.
        element({.elementClass = side(), .text = row_.text, .kind = row_.kind});
        return true;
      case EngineRule::kTypedWord:
        controller_.links().textEntry.setEntryMode(et::kEntryBoxClosed, 0);
        // Uses the full command word as the text, not the argument. The class is fixed to the
        // place after the event whatever the cursor side is, and the part value is 0, so of the
        // placement just the x value is used.
        typed(et::kClassAfterEvent, 0, call_.command, row_.kind);
        return true;
      case EngineRule::kDistributeFromFile:
        distributeFromFile();
        return true;
      case EngineRule::kLabelElement:
        labelElement(argument, true);
        return true;
      case EngineRule::kMarkedElement:
        labelElement(argument, false);
        return true;
      case EngineRule::kChordSymbol: {
        const Text chord = chordText(argument);
        element({.elementClass = side(), .text = chord, .kind = row_.kind});
        return true;
      }
      case EngineRule::kElementByChoice:
        // Any word other than "front" and "end" inserts nothing, yet the rule still counts as
        // taken.
        if (argument == et::kChoiceFirst) {
          element({.elementClass = et::kClassPartFirst, .text = row_.text, .kind = row_.kind});
        } else if (argument == et::kChoiceSecond) {
          element({.elementClass = et::kClassPartLast, .text = row_.text, .kind = row_.kind});
        }
        return true;
      case EngineRule::kNamedElement:
        namedElement(argument);
        return true;
      case EngineRule::kElementFixed:
        element({.elementClass = row_.elementClass, .text = row_.text, .kind = row_.kind});
        return true;
      default:
        return false;
    }
  }

  // The document, its rows and the selection's sizes and fonts.
  bool runRowRule(TextView argument) {
    switch (row_.rule) {
      case EngineRule::kDocumentNew:
        // A false result from checkSaved leaves the current document in place, as the code for a
        // new one is then not posted.
        if (controller_.checkSaved(call_.row.word)) engine_.postCode(ScoreEngine::kNewDocumentCode);
        return true;
      case EngineRule::kBarOffsetInput:
        barOffsetInput(argument);
        return true;
      case EngineRule::kRowInsert:
        rowInsert();
        return true;
      case EngineRule::kAlign:
        engine_.postMessage(ScoreEngine::kAlignCode, Text(et::kAlignOperation), Text(et::kDefaultText));
        return true;
      case EngineRule::kTextBlockInsert:
        // For position 157 the value reads "1", the field separator, then "font=", the default
        // font, ";size=12;text=Text;". The size pieces in the table end in their own semicolon, so
        // a new one has to do the same.
        property(texts::kInsertTextBlockKey, Text(et::kTextBlockOffset) + et::kFieldSeparator +
                                                 et::kTextBlockFontPrefix + CommonUtil::textFontSpec.get() +
                                                 u";" + row_.text + et::kTextBlockTemplate);
        return true;
      case EngineRule::kSizeSelection:
        // The selection form can still end up at whole rows: toRows decides from the layout key
        // and the scope. The rows form below skips that question.
        size(argument, toRows());
        return true;
      case EngineRule::kSizeRows:
        size(argument, true);
        return true;
      case EngineRule::kFontSelection:
        font(argument, toRows());
        return true;
      case EngineRule::kFontRows:
        font(argument, true);
        return true;
      case EngineRule::kRowLabel:
        controller_.postRenderRequest(et::kRowLabelStatus);
        engine_.postApplyInput(Text(row_.target), Text(row_.text) + Text(argument));
        return true;
      default:
        return false;
    }
  }

  // The view, the shift groups, the caret and whole-score operations.
  bool runViewRule(TextView argument) {
    switch (row_.rule) {
      case EngineRule::kZoom:
        zoom(argument);
        return true;
      case EngineRule::kTextScale:
        // Text that is no number is ignored here, and applyTextScale then drops sizes below 1.
        if (CommonUtil::isNumber(argument)) {
          EngineCommands::applyTextScale(controller_,
                                         numbers::toInt(numbers::parseFloat(argument).value_or(0.0f)));
        }
        return true;
      case EngineRule::kShiftGroupToggle:
        shiftGroupToggle(argument);
        return true;
      case EngineRule::kShiftGroupClear:
        // The cleared list is a lone separator, the same form shiftGroupToggle starts from when it
        // finds an empty list.
        engine_.change([](ScoreDocument& doc) { doc.settings.shiftGroups = et::kShiftSeparator; });
        refreshAllRows(engine_);
        return true;
      case EngineRule::kShiftAmount:
        if (const std::optional<int> amount = CommonUtil::integerValue(argument)) {
          // The kind in the row acts as the sign: argument 3 stores 3 from position 236 and -3
          // from position 237.
          engine_.change([&](ScoreDocument& doc) { doc.settings.value5 = row_.kind * *amount; });
          refreshAllRows(engine_);
        }
        return true;
      case EngineRule::kCaretStep:
        caretStep(argument);
        return true;
      case EngineRule::kScoreOperation:
        engine_.postMessage(ScoreEngine::kWholeScoreCode, Text(argument), Text(et::kDefaultText));
        return true;
      case EngineRule::kRowTextCount:
        rowTextCount();
        return true;
      default:
        return false;
    }
  }

  // Side and placement are read from the window anew on each call, so a rule works with the values
  // of that moment and not with those from the start of the command.
  int side() const { return controller_.links().window.cursorSide(); }
  int placementX() const { return controller_.links().window.placementX(); }
  int placementY() const { return controller_.links().window.placementY(); }

  void property(TextView key, TextView value) {
    engine_.postMessage(ScoreEngine::kPropertyCode, Text(key), Text(value));
  }
  void element(const ElementInsertion& fields) { fields.post(engine_); }
  // A typed element: the cursor side as its class, the placement as its value code and part
  // value.
  void typed(int elementClass, int partValue, TextView text, int kind) {
    element({.elementClass = elementClass,
             .valueCode = placementX(),
             .partValue = partValue,
             .text = text,
             .kind = kind});
  }

  // Longer text goes to the event's characters as a property edit. A single "5" is typed at the
  // placement's height, a single "-" with part value 0, and a character in neither list, such as
  // "x", does nothing.
  void typeKey(TextView argument) {
    if (argument.size() > 1) {
      property(texts::kEnterEventCharsKey, argument);
    } else if (TextView(et::kTypedKeysRaised).find(argument) != TextView::npos) {
      typed(side(), placementY(), argument, et::kKindTypedKey);
    } else if (TextView(et::kTypedKeysOnLine).find(argument) != TextView::npos) {
      typed(side(), 0, argument, et::kKindTypedKey);
    }
  }

  void pairedMarksText(TextView argument) {
    const std::optional<PositionRecord> anchor = selection_reads::anchor(engine_);
    if (!anchor) return;
    // An anchor with a negative shape index gets the paired mark, with the text-line kind and the
    // pair separator before the argument. From index 0 up, the argument is applied as an input
    // instead. Without an anchor nothing happens.
    if (anchor->shapeIndex < 0) {
      engine_.postMessage(ScoreEngine::kPairedMarkCode, numbers::formatInt(call_.number),
                          Text(texts::kTextLineKind) + texts::kPairSeparator + Text(argument));
    } else {
      engine_.applyInputWithSuffix(argument);
    }
  }

  // Only a file the user chose, and one long enough to be a path.
  void distributeFromFile() {
    const Text path = FileUtil::chooseOpenFile(nullptr, et::kLyricFileExtension);
    // A length of exactly 3 is refused too, so a path needs at least four characters. The same
    // test covers an empty path.
    if (path.size() <= et::kShortestLyricPath) return;
    property(row_.target, TextFileUtil::readTextFileAuto(path));
  }

  // "name,text": the text as the element, the name as its font; a label is also kept in the
  // stored text under its key.
  void labelElement(TextView argument, bool keep) {
    std::array<Text, 2> items;
    // Both items are needed: with fewer than two, neither the stored text nor the score is
    // touched.
    if (TextHelpers::splitOnChar(argument, et::kLabelItemSeparator, items, true) < 2) return;
    Text text = items[1];
    if (keep) {
      // The key is built from the items as they were given, before the text is swapped or decoded
      // below. With name A and text B it is the whole argument followed by "[B|A]".
      const Text key =
          Text(argument) + et::kLabelKeyOpen + items[1] + et::kLabelKeyMiddle + items[0] + et::kLabelKeyClose;
      controller_.links().appState.storedText.update([&key](Text& stored) {
        // Looking for the key first means that inserting the same label again does not add it a
        // second time.
        if (stored.find(key) == Text::npos) stored += key;
      });
      const int s = side();
      // With the cursor on side 3 or 4, "above" and "below" are both inserted as "beside"; on
      // other sides they stay as typed. Parts inserted with keep false skip this swap.
      if ((s == 3 || s == 4) && (text == et::kLabelWordFirst || text == et::kLabelWordSecond))
        text = et::kLabelWordThird;
    }
    const Text decoded = TextCodec::decodeIfMarked(text, texts::kCharsetUtf8);
    element({.elementClass = side(), .text = decoded, .kind = row_.kind, .fontName = items[0]});
  }

  // The order of the steps fixes the spelling: the signs for sharp and flat go in front, then
  // minor and seventh are added at the end. "C" with sharp, minor and seventh set becomes "#Cm7".
  Text chordText(TextView argument) const {
    const Text flags = controller_.commandState().flagText.get();
    Text chord(argument);
    if (hasFlag(flags, et::kChordSharp)) chord.insert(0, et::kChordSharpSign);
    if (hasFlag(flags, et::kChordFlat)) chord.insert(0, et::kChordFlatSign);
    if (hasFlag(flags, et::kChordMinor)) chord += et::kChordMinorSign;
    if (hasFlag(flags, et::kChordSeventh)) chord += et::kChordSeventhSign;
    return chord;
  }

  // "text_font": the text with its character escapes decoded, at the end of the event.
  void namedElement(TextView argument) {
    std::array<Text, 2> items;
    // The number of items is not tested, so an argument without the separator still posts an
    // element. "p_Serif" gives the text "p" in the font "Serif".
    TextHelpers::splitOnChar(argument, et::kNamedElementSeparator, items, true);
    const Text text = TextHelpers::decodeUcEscapes(items[0]);
    element({.elementClass = row_.elementClass, .text = text, .kind = row_.kind, .fontName = items[1]});
  }

  void barOffsetInput(TextView argument) {
    // Only a panel item state of exactly 1 takes the offset from the selection; any other state
    // uses 0. With offset 12 and argument "p", position 114 posts "offsettext=12:p" to the bars.
    const bool fromSelection = controller_.links().panel.getItemState(words::kAppSwitchSecond) == 1;
    const int offset = fromSelection ? engine_.selectionOffset() : 0;
    engine_.postApplyInput(
        Text(et::kBar), Text(row_.text) + numbers::formatInt(offset) + et::kOffsetSeparator + Text(argument));
    engine_.postCode(ScoreEngine::kRelayoutCode);
    refreshAllRows(engine_);
  }

  void rowInsert() {
    struct Mode {
      const char16_t* word;
      const char16_t* value;
      bool opensEntryBox;
    };
    // The order of the entries does not matter, since the words differ and the whole command is
    // compared. The two copy modes also open the text-entry box, after the insertion has been
    // posted; the two empty modes leave it alone. A command that matches none of the four posts
    // nothing.
    static constexpr std::array<Mode, 4> kModes = {{
        {et::kRowInsertCopyBefore, et::kOffValue, true},
        {et::kRowInsertCopyAfter, et::kOnValue, true},
        {et::kRowInsertEmptyBefore, et::kSecondValue, false},
        {et::kRowInsertEmptyAfter, et::kThirdValue, false},
    }};
    for (const Mode& mode : kModes) {
      if (call_.command != mode.word) continue;
      property(row_.target, mode.value);
      if (mode.opensEntryBox) controller_.links().textEntry.setEntryMode(et::kEntryBoxOpen, 0);
      return;
    }
  }

  bool toRows() const {
    // The layout key settles the question alone, so the selection is asked for its scope only when
    // the call came with another key.
    if (call_.layoutKey == et::kRowLayoutKey) return true;
    const int scope = selection_reads::scope(engine_);
    return scope == kRowScope || scope == kAllScope;
  }

  // The anchor's description without the words that name no kind.
  Text anchorSelector() const {
    Text description = selection_reads::anchorDescription(engine_);
    description = TextHelpers::replaceAll(description, et::kAnchorWordFirst, u"");
    return TextHelpers::replaceAll(description, et::kAnchorWordSecond, u"");
  }

  // Points become layout units; on the selection a negative size is a size in units already.
  void size(TextView argument, bool rows) {
    if (!CommonUtil::isNumber(argument)) return;
    const float points = numbers::parseFloat(argument).value_or(0.0f);
    if (rows) {
      engine_.postApplyInput(Text(et::kRow),
                             et::kRowSizePrefix + numbers::formatFloat(UnitHelpers::pointsToUnits(points)));
      return;
    }
    // For the selection, -5 is posted as 5 units, while 12 is converted from points first. The row
    // branch above has no such case and converts whatever number it gets.
    const float value = points < 0.0f ? -points : UnitHelpers::pointsToUnits(points);
    engine_.postApplyInput(anchorSelector(), et::kSelectionSizePrefix + numbers::formatFloat(value));
  }

  // The font travels in the input: nothing is parked in the engine for it.
  void font(TextView argument, bool rows) {
    if (rows) {
      const Text current = engine_.querySelection(et::kRow, et::kFontKey);
      engine_.postApplyInput(Text(et::kRow),
                             et::kRowFontPrefix + FontRegistry::composeFontSpec(current, argument));
      return;
    }
    const Text selector = anchorSelector();
    // The current font is read at the same selector the input then goes to, and before it is
    // posted, because the new spec is composed from the current font and the argument together.
    const Text current = engine_.querySelection(selector, et::kFontKey);
    engine_.postApplyInput(selector, et::kFontPrefix + FontRegistry::composeFontSpec(current, argument));
  }

  // A number, one step in or out as a wheel notch takes it, or the zoom that fits the paper's
  // width into the view.
  void zoom(TextView argument) {
    Text z;
    const std::optional<float> value = numbers::parseFloat(argument);
    // Zero and negative numbers fail this test and, being neither "in" nor "out", end in the last
    // branch, which fits the paper's width.
    if (CommonUtil::isNumber(argument) && value && *value > 0.0f) {
      z = Text(argument);
    } else if (argument == et::kZoomInWord || argument == et::kZoomOutWord) {
      // The sign follows the wheel's count of notches, so zooming in is -1 and zooming out is 1.
      const int notches = argument == et::kZoomInWord ? -1 : 1;
      z = numbers::formatFloat(ZoomStep::after(engine_.getDisplayScale(), notches));
    } else {
      CommonUtil& state = controller_.links().appState;
      // A document without a positive paper width falls back to the first value of the engine's
      // default paper size.
      const int widthMm = engine_.read([&](const ScoreDocument& doc) {
        return doc.paperWidthMm > 0 ? doc.paperWidthMm : engine_.defaultPaperSize()[0];
      });
      const float paperPixels = UnitHelpers::mmToPixels(state, static_cast<float>(widthMm));
      // Guards the division below. The result is a percentage: a view 800 pixels wide over paper
      // of 1000 pixels gives 80.
      if (paperPixels <= 0.0f) return;
      z = numbers::formatInt(
          numbers::roundToInt(100.0f * static_cast<float>(state.viewWidth.load()) / paperPixels));
    }
    const BoxValue view = engine_.view().viewRectangle;
    // The message holds the zoom and then half the view's width and height, not the coordinates of
    // its centre. A view from 100 to 900 across and 50 to 650 down adds 400 and 300.
    Text a = z;
    a += et::kZoomSeparator;
    a += numbers::formatInt(numbers::toInt((view.x2 - view.x1) / 2.0f));
    a += et::kZoomSeparator;
    a += numbers::formatInt(numbers::toInt((view.y2 - view.y1) / 2.0f));
    engine_.postMessage(ScoreEngine::kZoomCode, Text(et::kDefaultText), std::move(a));
    // The bar shows the zoom alone, which is why z is kept apart from the longer message text.
    controller_.links().panel.textBar().setText(z);
  }

  // The item's rows join the shift-group list, or leave it when they are in it.
  void shiftGroupToggle(TextView argument) {
    const WindowPanel& panel = controller_.links().panel;
    // The row list's items are named by the command and the row's place ("word-0"), so their
    // argument is the place alone.
    std::optional<PanelItem> item = panel.findItem(argument);
    if (!item)
      item = panel.findItem(PanelItemChanges::groupPrefix(words::kShiftGroupToggle) + Text(argument));
    if (!item) return;
    // Separators at both ends are stripped so that the ids can be framed with exactly one on each
    // side below. An item whose group text holds nothing but separators ends the command before
    // the document changes.
    TextView ids = item->groupText;
    while (ids.starts_with(et::kShiftSeparator)) ids.remove_prefix(1);
    while (ids.ends_with(et::kShiftSeparator)) ids.remove_suffix(1);
    if (ids.empty()) return;
    engine_.change([&](ScoreDocument& doc) {
      Text list = doc.settings.shiftGroups;
      if (list.empty()) list = et::kShiftSeparator;
      // The frame keeps id 1 from matching inside 12. Writing the separator as "|", the list
      // "|a|b|" becomes "|a|" when b is toggled and "|a|b|c|" when c is. An item with several ids
      // is found only where they stand side by side in the same order.
      const Text framed = Text(et::kShiftSeparator) + Text(ids) + et::kShiftSeparator;
      if (const std::size_t at = list.find(framed); at == Text::npos) {
        list += Text(ids) + et::kShiftSeparator;
      } else {
        list.replace(at, framed.size(), et::kShiftSeparator);
      }
      // The list goes through the rows' id filter before it is stored, so the stored text can
      // differ from the one built above.
      doc.settings.shiftGroups = doc.rows.filterIds(list);
      // A document without a block of this name is left as it is. Where the block exists, its text
      // is replaced as a whole unless it already contains the marker.
      if (TextBlock* block = doc.textBlocks.findByName(et::kShiftBlockName)) {
        if (block->mainText.find(et::kShiftMarker) == Text::npos) block->mainText = et::kShiftMarker;
      }
    });
    engine_.applySettingsItems(et::kShiftSettings);
    refreshAllRows(engine_);
  }

  void caretStep(TextView argument) {
    // The index found here also selects the entry of kInsertionSteps and is the number given to
    // moveSelection, so the order up, down, left, right has to stay the same in all of them.
    static constexpr std::array<const char16_t*, 4> kSteps = {et::kCaretUp, et::kCaretDown, et::kCaretLeft,
                                                              et::kCaretRight};
    int step = -1;
    for (int k = 0; k < 4; ++k) {
      if (argument == kSteps[static_cast<std::size_t>(k)]) step = k;
    }
    // An unknown word leaves step at -1, which must not reach the array access below. A command
    // window in typing mode also stops the step; a null window does not.
    if (step < 0 || (commandWindow_ != nullptr && commandWindow_->isTyping())) return;
    // Both conditions are needed for the typed-input route: no cursor side, and command number 2.
    // Every other call moves the selection.
    if (side() == 0 && call_.number == et::kCaretInsertionNumber) {
      engine_.postApplyInput(Text(et::kInsertion), Text(et::kInsertionSteps[step]));
    } else {
      engine_.moveSelection(step);
    }
  }

  // The row's lyrics from the anchor on, spread over it again; with the caret after the event
  // the spreading starts one event on.
  void rowTextCount() {
    const int type =
        CommonUtil::integerValue(engine_.querySelection(et::kRow, texts::kRowKeyType)).value_or(0);
    // A type that cannot be read counts as 0. The rule then goes on only if the item record's test
    // accepts the type.
    if (!ItemRecord::isTypeOneOrThree(type)) return;
    int count = 0;
    if (side() == 2) {
      const bool onEvent = engine_.read([](const ScoreDocument& doc) {
        const PositionRecord* first = doc.selection.get(0);
        return first != nullptr && first->eventIndex >= 0;
      });
      // The selection has to move before rowTextFromSelection reads from it, or the text would
      // begin one event too early. Without an event at the first position nothing moves, but the
      // count still becomes -1.
      if (onEvent) engine_.advanceSelection(1);
      count -= 1;
    }
    const Text text = Text(et::kRowTextLead) + engine_.rowTextFromSelection(0);
    // The value has three fields: the mode "1", the gathered text and the count, which is -1 with
    // the cursor on side 2 and otherwise 0. The relayout code follows once the edit is posted.
    property(texts::kDistributeRowTextKey, Text(et::kRowTextMode) + et::kFieldSeparator + text +
                                               et::kFieldSeparator + numbers::formatInt(count));
    engine_.postCode(ScoreEngine::kRelayoutCode);
  }

  CommandController& controller_;
  ScoreEngine& engine_;
  CommandWindow* commandWindow_;
  const CommandCall& call_;
  const EngineCommand& row_;
};

}  // namespace

// The size passes through the interface scaling before it is stored as a percentage, so the stored
// number can differ from the one given. A size below 1 returns before anything is changed.
void EngineCommands::applyTextScale(CommandController& controller, int size) {
  if (size < 1) return;
  ScoreEngine& engine = controller.links().engine;
  const int scaled = UnitHelpers::scaleUi(controller.links().appState, size);
  engine.change([&](ScoreDocument& doc) { doc.settings.setScalePercent(scaled); });
  refreshAllRows(engine);
}

void EngineCommands::run(CommandController& controller, const CommandCall& call) {
  // A position without a row is passed over silently. The temporary EngineRun lives until the end
  // of this statement, so the references it holds stay valid throughout.
  if (const EngineCommand* row = EngineCommandTable::find(call.row.position))
    EngineRun(controller, call, *row).run();
}

}  // namespace vexnor
