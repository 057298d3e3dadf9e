/*
 * Turns one command, its table row and its argument into work for the engine, in nearly every case
 * an input text for a selector or one settings item. InputCommands::run makes a temporary
 * InputRun, whose run() switches on the row's rule. Toggling rules first read the selection and
 * pick the input from what they find; the others check or reshape the argument. Most paths then
 * meet in apply, which posts to the engine, or in setting. An argument that fails its rule's check
 * ends the command silently, with nothing posted.
 */
#include "control/commands/input_commands.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "control/command_call.h"
#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/commands/element_insertion.h"
#include "control/commands/input_command_table.h"
#include "control/commands/input_command_texts.h"
#include "control/controller_window.h"
#include "control/panel/text_bar.h"
#include "control/panel/window_panel.h"
#include "control/render/render_worker.h"
#include "control/selection_reads.h"
#include "engine/score_engine.h"
#include "engine/selector_words.h"
#include "foundation/common_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/text_codec.h"
#include "model/document_settings.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/position_record.h"

namespace vexnor {
namespace {

namespace in = input_texts;

// Holds references only, so the controller, the call and the table row must outlive it.
// InputCommands::run uses it as a temporary for one run() call; posted work must therefore carry
// its own texts, as apply does.
class InputRun {
 public:
  InputRun(CommandController& controller, const CommandCall& call, const InputCommand& row)
      : controller_(controller),
        engine_(controller.links().engine),
        panel_(controller.links().panel),
        call_(call),
        row_(row) {}

  void run() {
    const TextView argument = call_.argument();
    switch (row_.rule) {
      case InputRule::kApply:
        apply(row_.input);
        break;
      case InputRule::kPrefixed:
        applyPrefixed(argument);
        break;
      case InputRule::kPrefixedInteger:
        if (CommonUtil::isInteger(argument)) applyPrefixed(argument);
        break;
      case InputRule::kPrefixedIntegerRewritten:
        // The number is parsed and formatted again, so the engine gets formatInt's spelling of it
        // and not the argument's own.
        if (const auto n = CommonUtil::integerValue(argument)) applyPrefixed(numbers::formatInt(*n));
        break;
      case InputRule::kPrefixedNumber:
        if (CommonUtil::isNumber(argument)) applyPrefixed(argument);
        break;
      case InputRule::kPrefixedPercent:
        applyPrefixed(Text(argument) + in::kPercentSign);
        break;
      case InputRule::kToggleRead:
        // Any reading other than the compare value, an empty text included, picks inputB.
        apply(read() == row_.compare ? row_.input : row_.inputB);
        break;
      case InputRule::kFlipValue:
        // With the on value as compare, a reading of on posts off, and every other reading posts
        // on.
        applyPrefixed(read() == row_.compare ? other(row_.compare) : TextView(row_.compare));
        break;
      case InputRule::kNextOfTwo:
        // 0 becomes 1 and 1 becomes 0; a reading that is no integer counts as 0 and so posts 1.
        // The sum is made in 64 bits, so adding 1 to the largest int cannot overflow.
        applyPrefixed(numbers::formatInt(numbers::remainder(
            std::int64_t{CommonUtil::integerValue(read()).value_or(0)} + 1, std::int64_t{2})));
        break;
      case InputRule::kToggleByArgumentInteger:
        // The check is this rule's only difference from the next one, whose code it then falls
        // into.
        if (!CommonUtil::isInteger(argument)) break;
        [[fallthrough]];
      case InputRule::kToggleByArgument:
        toggleByArgument(argument);
        break;
      case InputRule::kEventFlag:
        // A flag of 1 picks inputB and any other flag picks input; without an event there is no
        // flag and nothing is posted.
        if (const std::optional<int> flag = anchoredEventFlag()) apply(*flag == 1 ? row_.inputB : row_.input);
        break;
      case InputRule::kBarIndex:
        applyPrefixed(numbers::formatInt(anchorBar()));
        break;
      case InputRule::kSettingFlip:
        // The flag read is the one in documentSetting, while the item written is the row's
        // setting, so this rule fits only a row that names that same setting.
        setting(numbers::formatInt(numbers::remainder(std::int64_t{documentSetting()} + 1, std::int64_t{2})));
        break;
      case InputRule::kPrefixedOnTypedRow:
        if (ItemRecord::isTypeOneOrThree(rowType())) applyPrefixed(argument);
        break;
      case InputRule::kPercentByAnchor:
        InputCommands::applyPercentByAnchor(controller_, Text(argument) + in::kPercentSign);
        break;
      case InputRule::kValueCode:
        valueCode(argument);
        break;
      case InputRule::kBarLineGroup:
        // The target is a neighbouring bar, not the row's selector: command number 2 takes the
        // next bar, any other number the previous one.
        engine_.postApplyInput(call_.number == 2 ? in::kNextBar : in::kPreviousBar,
                               Text(row_.input) + Text(argument));
        break;
      case InputRule::kAfterWord:
        afterWord();
        break;
      case InputRule::kTextBarText:
        // Typed: marked when it holds a separator, so it stays one text.
        applyPrefixed(TextCodec::encodeIfSpecial(panel_.textBar().getText(), texts::kCharsetUtf8));
        break;
      case InputRule::kTextBarNumber: {
        const Text text = panel_.textBar().getText();
        // Text that is no number still posts, as the off value, where kPrefixedNumber would post
        // nothing.
        applyPrefixed(CommonUtil::isNumber(text) ? TextView(text) : TextView(in::kOffValue));
        break;
      }
      case InputRule::kInputWithSuffix:
        engine_.applyInputWithSuffix(argument);
        break;
      case InputRule::kRowScale:
        InputCommands::applyRowScale(controller_, argument);
        break;
      case InputRule::kSettingFixed:
        setting(row_.input);
        break;
      case InputRule::kSettingInteger:
        if (CommonUtil::isInteger(argument)) setting(argument);
        break;
      case InputRule::kSettingArgument:
        setting(argument);
        break;
      case InputRule::kPlacedElement:
        placedElement(argument);
        break;
      case InputRule::kElementStyle:
        elementStyle(argument);
        break;
      case InputRule::kRowLabel:
        controller_.links().overlay.postItems(in::kRowLabelStatus);
        applyPrefixed(argument);
        break;
      case InputRule::kRowEdit:
        // The status goes up only after the check, so a refused argument shows none. The argument
        // is applied without a prefix because it already carries its own key.
        if (isRowEdit(argument)) {
          controller_.links().overlay.postItems(in::kRowLabelStatus);
          apply(argument);
        }
        break;
    }
  }

 private:
  // Both views are turned into owned texts, because the posted input can be handled after the
  // command's own text is gone.
  void apply(TextView input) { engine_.postApplyInput(Text(row_.selector), Text(input)); }
  // A row input of "w=" and a value of "12" post "w=12".
  void applyPrefixed(TextView value) { apply(Text(row_.input) + Text(value)); }

  // One item: a whole-number move, or a convert word with its optional argument. Anything
  // else (another row key, a second item) would set row attributes no menu entry names.
  static bool isRowEdit(TextView argument) {
    if (argument.find(texts::kPropertyItemSeparator) != TextView::npos) return false;
    // The first equals sign splits key and value, so a later one stays part of the value.
    const std::size_t at = argument.find(u'=');
    if (at == TextView::npos) return false;
    const TextView key = argument.substr(0, at);
    const TextView value = argument.substr(at + 1);
    if (key == texts::kRowCommandMoveKey) return CommonUtil::isInteger(value);
    return key == texts::kRowCommandConvertKey && !value.empty();
  }

  // The row's key on the first selected object of the selector's kind; events are read
  // through their node.
  Text read() {
    // The substitute kind is for reading alone; apply still posts to the row's own selector.
    const TextView kind = TextView(row_.selector) == in::kEvent ? TextView(in::kEventQuery) : row_.selector;
    return engine_.querySelection(kind, row_.key);
  }
  // Anything but the on value, an empty text included, gives the on value.
  static TextView other(TextView value) { return value == in::kOnValue ? in::kOffValue : in::kOnValue; }

  // An argument that differs from the reading is set; the same one again clears it, with inputB
  // where the row has one and otherwise with the prefix and the off value. Texts are compared, not
  // numbers, so "05" differs from a reading of "5".
  void toggleByArgument(TextView argument) {
    if (read() != argument) {
      applyPrefixed(argument);
    } else if (row_.inputB != nullptr) {
      apply(row_.inputB);
    } else {
      applyPrefixed(in::kOffValue);
    }
  }

  // The on-off flag of the event the anchor addresses; none when it addresses no event.
  std::optional<int> anchoredEventFlag() {
    // The result is a plain int and not the node, so no pointer into the document outlives the
    // read.
    return engine_.read([](const ScoreDocument& doc) -> std::optional<int> {
      const PositionRecord* anchor = doc.selection.getAnchor();
      if (anchor == nullptr || anchor->eventIndex < 0) return std::nullopt;
      std::array<int, PositionRecord::kLevelCount> levels{};
      anchor->toArray(levels);
      const LayoutNode* node = doc.root.resolveNodeByPath(levels);
      // A path that resolves to no node gives no flag, and kEventFlag then posts nothing.
      return node != nullptr ? std::optional<int>(node->switchFlag()) : std::nullopt;
    });
  }
  // The selected row's type; 0 when it is not an integer.
  int rowType() {
    std::array<Text, in::kRowReadSlots> values;
    // The preset slots start as the off value, and kRowReadPreset may not exceed kRowReadSlots
    // because the loop indexes the array unchecked. After the visit only slot 0 is used.
    for (int i = 0; i < in::kRowReadPreset; ++i) values[static_cast<std::size_t>(i)] = in::kOffValue;
    engine_.visitSelection(row_.selector, row_.key, values);
    return CommonUtil::integerValue(values[0]).value_or(0);
  }
  int anchorBar() {
    const std::optional<PositionRecord> anchor = selection_reads::anchor(engine_);
    // Without an anchor, kBarIndex posts -1.
    return anchor ? anchor->barIndex : -1;
  }
  // Only the one flag setting is read here.
  int documentSetting() {
    return engine_.read([](const ScoreDocument& doc) { return doc.settings.value28; });
  }

  // Needs an event at the anchor; giving its own value code again clears it.
  void valueCode(TextView argument) {
    const Text current = read();
    if (current.empty()) return;
    int n = CommonUtil::integerValue(argument).value_or(0);
    // The argument is compared in formatInt's spelling. With a current code of "3", the argument 3
    // posts 0 and 5 posts 5; an argument that is no integer counts as 0 and also clears.
    if (numbers::formatInt(n) == current) n = 0;
    applyPrefixed(numbers::formatInt(n));
  }

  // "code" or "code:text". At the caret the element goes in on the caret's side, with the code
  // as its value code; elsewhere the selected events' value code is set, or cleared when they
  // have it already.
  void placedElement(TextView argument) {
    // "7:abc" gives code 7 and text "abc"; "7" and "7:" both take the default text.
    const std::vector<Text> items = CommonUtil::split(argument, in::kPlacementSeparator);
    const Text first = items.empty() ? Text() : items[0];
    const Text second = items.size() < 2 || items[1].empty() ? Text(in::kPlacementDefaultText) : items[1];
    ControllerWindow& window = controller_.links().window;
    const int side = window.cursorSide();
    // A selection of two or more objects takes the value-code branch below even when a caret side
    // is set.
    if (side != 0 && selection_reads::count(engine_) <= 1) {
      // The code is stored in the window first because the insertion reads it back through
      // placementX. A code that is no integer leaves the window's earlier value, which the element
      // then gets.
      if (const auto x = CommonUtil::integerValue(first)) window.setPlacementX(*x);
      ElementInsertion{.elementClass = side,
                       .valueCode = window.placementX(),
                       .partValue = window.placementY(),
                       .text = second,
                       .kind = in::kPlacedElementKind}
          .post(engine_);
      return;
    }
    const Text current = read();
    // A reading that is no integer means there is no value code to change, so nothing is posted.
    if (!CommonUtil::isInteger(current)) return;
    if (current == first) {
      apply(row_.inputB);
    } else {
      applyPrefixed(first);
    }
  }

  // The style is the application's current one until given again; the selected elements take
  // it only while no caret side is set (a text block or span shape is selected).
  void elementStyle(TextView argument) {
    // The current style changes before the caret check, so it also changes when no selected
    // element is touched. Giving the same style twice leaves it empty.
    controller_.links().appState.currentStyle.update(
        [&](Text& style) { style = style == argument ? Text() : Text(argument); });
    if (controller_.links().window.cursorSide() != 0) return;
    // This choice depends on the argument alone: the row's compare value posts inputB, any other
    // style is posted behind the prefix.
    if (argument == row_.compare) {
      apply(row_.inputB);
    } else {
      applyPrefixed(argument);
    }
  }

  // Whatever follows the word, wherever it stands; the word alone posts the prefix alone.
  void afterWord() {
    const TextView command = call_.command;
    const TextView word = call_.row.word;
    // The whole command is searched, not the parsed argument: with the word "abc-", the command
    // "abc-5" posts the prefix and "5".
    const std::size_t at = command.find(word);
    if (at == TextView::npos) return;
    applyPrefixed(command.substr(at + word.size()));
  }

  // One settings item; a value that would end its item and set another setting is refused.
  void setting(TextView value) {
    if (value.find(texts::kPropertyItemSeparator) != TextView::npos) return;
    // Setting 28 with the value 1 becomes the position prefix, "28", the key separator and "1".
    engine_.applySettingsItems(Text(texts::kSettingsPositionPrefix) + numbers::formatInt(row_.setting) +
                               texts::kSettingsKeySeparator + Text(value));
  }

  CommandController& controller_;
  ScoreEngine& engine_;
  WindowPanel& panel_;
  const CommandCall& call_;
  const InputCommand& row_;
};

}  // namespace

void InputCommands::applyRowScale(CommandController& controller, TextView value) {
  const WindowPanel& panel = controller.links().panel;
  Text x(CommonUtil::isNumber(value) ? value : TextView(in::kOffValue));
  // The sign is added after the fallback, so text that is no number posts the off value as a
  // percent while the percent item is on.
  if (panel.getItemState(words::kPercentToggle) == 1) x += in::kPercentSign;
  // The first mode is tested first and wins should both items be on.
  if (panel.getItemState(words::kScaleModeFirst) == 1) {
    controller.links().engine.postApplyInput(in::kRow, in::kRowScaleFirstPrefix + x);
  } else if (panel.getItemState(words::kScaleModeSecond) == 1) {
    controller.links().engine.postApplyInput(in::kRow, in::kRowScaleSecondPrefix + x);
  }
}

// The percent text must already carry its sign, as kPercentByAnchor appends it before the call; it
// is not checked here.
void InputCommands::applyPercentByAnchor(CommandController& controller, TextView percent) {
  ScoreEngine& engine = controller.links().engine;
  const Text description = selection_reads::anchorDescription(engine);
  const Text input = in::kLinePercentPrefix + Text(percent);
  // The text block is tested before the row, so a description that holds both words is treated as
  // a text block.
  if (selector_words::has(description, texts::kSelectedTextBlock)) {
    engine.postApplyInput(in::kTextBlock, input);
  } else if (selector_words::has(description, texts::kSelectedRow)) {
    // This is the item that the kItemFlip row at position 164 of PanelCommandTable switches.
    const bool wholeLine = controller.links().panel.getItemState(words::kAppSwitchFirst) == 1;
    engine.postApplyInput(wholeLine ? in::kLineEntry : in::kRow, input);
  }
}

void InputCommands::run(CommandController& controller, const CommandCall& call) {
  // A position without a row leaves the command without effect.
  if (const InputCommand* row = InputCommandTable::find(call.row.position))
    InputRun(controller, call, *row).run();
}

}  // namespace vexnor
