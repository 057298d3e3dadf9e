/*
 * Carries out the commands that show layouts, set panel items, choose key bindings, set up the
 * page and change start-up settings. PanelCommands::run looks up the row and a temporary PanelRun
 * switches on its rule. Work that shows or steps through layouts goes to the main thread through
 * onWindow, while the other steps are called directly. Two page commands meet in fillPageSetup,
 * which writes the form that applyPageSetup then reads back, so the form must be filled first.
 */
#include "control/commands/panel_commands.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "control/command_call.h"
#include "control/command_controller.h"
#include "control/commands/command_window.h"
#include "control/commands/page_setup_texts.h"
#include "control/commands/panel_command_table.h"
#include "control/commands/panel_command_texts.h"
#include "control/controller_window.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/panel_texts.h"
#include "control/panel/settings_entry.h"
#include "control/panel/settings_store.h"
#include "control/panel/text_entry_area.h"
#include "control/panel/window_panel.h"
#include "control/web/request_worker.h"
#include "control/web/web_account.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "foundation/main_thread_invoker.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"

namespace vexnor {
namespace {

namespace pt = panel_command_texts;
namespace ps = page_setup_texts;

// An item state a layout argument sets.
struct ItemState {
  // Owned, because the states move into work for the main thread and must not depend on the
  // argument's view.
  Text name;
  int state;
};

class PanelRun {
 public:
  PanelRun(CommandController& controller, const CommandCall& call, const PanelCommand& row)
      : controller_(controller),
        links_(controller.links()),
        commandWindow_(controller.commandWindow()),
        call_(call),
        row_(row) {}

  void run() {
    const TextView argument = call_.argument();
    switch (row_.rule) {
      case PanelRule::kLayoutShow:
        layoutShow(argument, Text());
        // The whole argument is compared, so a name followed by item states shows the layout
        // without fetching the list.
        if (argument == pt::kOnlineListLayout) onlineList();
        break;
      case PanelRule::kLayoutShowPrefixed:
        layoutShow(argument, pt::kLayoutPrefix);
        break;
      case PanelRule::kSettingsBoxAdd:
        settingsBoxAdd(argument);
        break;
      case PanelRule::kViewBack:
        onWindow([](const CommandController::Links& l) { l.panel.popView(); });
        break;
      case PanelRule::kViewModeSet:
        if (const std::optional<int> mode = CommonUtil::integerValue(argument);
            mode && commandWindow_ != nullptr)
          commandWindow_->setViewMode(*mode);
        break;
      case PanelRule::kCursorSideSet:
        cursorSideSet();
        break;
      case PanelRule::kBindingSetChoice:
        // The name is checked before it is stored, and stored before loadBindings, which is not
        // given the name itself.
        if (!PanelCommands::isBindingSetName(argument)) break;
        links_.appState.keyBindingName.set(Text(argument));
        if (commandWindow_ != nullptr) commandWindow_->loadBindings();
        break;
      case PanelRule::kChordOption:
        chordOption(argument);
        break;
      case PanelRule::kAreaStore:
        areaStore(argument);
        break;
      case PanelRule::kItemFlip:
        // Any state other than 1 counts as off and becomes 1.
        links_.panel.setItemState(row_.item, links_.panel.getItemState(row_.item) == 1 ? 0 : 1);
        break;
      case PanelRule::kItemPair:
        // Both items are set whatever they were before, so giving the command twice changes
        // nothing further and the two never end up lit together.
        links_.panel.setItemState(row_.item, 1);
        links_.panel.setItemState(row_.other, 0);
        if (row_.refill) controller_.markEntryListForRefill();
        break;
      case PanelRule::kTextEntryOpen:
        links_.textEntry.setEntryMode(1, 0);
        break;
      case PanelRule::kEntryListNumberSet:
        // An argument that is no integer selects group 0, and the list is still asked to refill.
        links_.appState.currentNameGroup = CommonUtil::integerValue(argument).value_or(0);
        links_.panel.entryList().setRefill(true);
        break;
      case PanelRule::kEntryPagePrevious:
        links_.panel.entryList().previousPage();
        break;
      case PanelRule::kEntryPageNext:
        links_.panel.entryList().nextPage();
        break;
      case PanelRule::kLayoutBack:
        onWindow([](const CommandController::Links& l) { l.layouts.back(l.panel); });
        break;
      case PanelRule::kPanelReset:
        onWindow([](const CommandController::Links& l) { l.layouts.resetPanel(l.panel); });
        break;
      case PanelRule::kHintClear:
        if (commandWindow_ != nullptr) commandWindow_->clearHint();
        break;
      case PanelRule::kBindingsStore:
        if (commandWindow_ != nullptr) commandWindow_->storeBindings();
        break;
      case PanelRule::kPageSizeSet:
        pageSizeSet(argument);
        break;
      case PanelRule::kPageOrientation:
        pageOrientation();
        break;
      case PanelRule::kSwitchByWord:
        // Any other argument leaves the item as it is.
        if (argument == pt::kSwitchWord)
          links_.panel.setItemState(row_.item, links_.panel.getItemState(row_.item) == 1 ? 0 : 1);
        break;
      case PanelRule::kStartupSetting:
        startupSetting(argument);
        break;
    }
  }

 private:
  void onWindow(std::function<void(const CommandController::Links&)> work) {
    const CommandController::Links& links = links_;
    // The lambda captures the controller's links and the moved work but not this, since the
    // PanelRun is a temporary. The links must live until the work has run, and the work must hold
    // its own copies of what it needs, as layoutShow's does.
    links_.mainThread.invoke([&links, work = std::move(work)] { work(links); });
  }

  // "name,item:state,...": the layout first, then the states of the items it shows; an item
  // without a state, or with one that is no number, is passed over.
  void layoutShow(TextView argument, TextView prefix) {
    // "main,a:1,b,c:x,d:2.0" shows main, then sets a to 1 and d to 2; b has no state and c's is no
    // number. An empty name drops the whole command, states included.
    const std::vector<Text> items = TextHelpers::split(argument, pt::kLayoutItemSeparator);
    if (items.empty() || items[0].empty()) return;
    const Text layout = Text(prefix) + items[0];
    std::vector<ItemState> states;
    for (std::size_t i = 1; i < items.size(); ++i) {
      const std::size_t at = items[i].find(pt::kPairSeparator);
      if (at == Text::npos) continue;
      const TextView value = TextView(items[i]).substr(at + 1);
      if (!CommonUtil::isNumber(value)) continue;
      // Reading the state as a float first lets a decimal spelling through; it is then turned into
      // an int.
      const float number = numbers::parseFloat(value).value_or(0.0f);
      states.push_back({items[i].substr(0, at), numbers::toInt(number)});
    }
    // Layout and states form one piece of work, so the states are set after the layout is shown
    // and no other work comes between them through onWindow.
    onWindow([layout, states = std::move(states)](const CommandController::Links& l) {
      l.layouts.showLayout(layout, l.panel);
      for (const ItemState& s : states) l.panel.setItemState(s.name, s.state);
    });
  }

  // Lists the account's documents, or signs in first and shows the list afterwards.
  void onlineList() {
    RequestWorker* worker = controller_.requestWorker();
    if (worker == nullptr) return;
    // A stored token counts as being signed in; nothing here tests whether it still holds.
    if (!worker->account().token.get().empty()) {
      controller_.postRenderRequest(pt::kListFetchStatus);
      worker->postRequest(RequestWorker::kListCode);
      return;
    }
    // The command is kept before the sign-in is requested, so it is already in place when the
    // worker handles that request.
    worker->account().pendingCommand.set(Text(words::kCommandKey) + words::kKeySeparator +
                                         Text(call_.command));
    controller_.postRenderRequest(pt::kSignInStatus);
    worker->postRequest(RequestWorker::kSignInCode);
  }

  void settingsBoxAdd(TextView argument) {
    // The array has a single slot, so just the first item of the argument becomes the name.
    std::array<Text, 1> items;
    TextHelpers::splitOnChar(argument, pt::kLayoutItemSeparator, items, true);
    Text name = items[0];
    if (name.empty()) return;
    // When "notes" exists, the new box is called "notes copy".
    if (links_.settingsBoxes.findEntryByName(name) != nullptr) name += pt::kCopySuffix;
    links_.settingsBoxes.addDefaultEntry(name, call_.actionKey);
  }

  void cursorSideSet() {
    // The side is cut from the whole command: "cursorSideSet-2" gives side 2. A command without
    // the separator, or with a side that is no integer, changes nothing.
    const std::vector<Text> items = TextHelpers::split(call_.command, pt::kSideSeparator);
    if (items.size() < 2) return;
    if (const std::optional<int> side = CommonUtil::integerValue(items[1]))
      links_.window.setCursorSide(*side);
  }

  // The accidentals exclude each other; any option given again goes.
  void chordOption(TextView argument) {
    // Each flag carries its own two separators, so a search cannot match part of a longer word and
    // removing one flag leaves its neighbours whole. ";flat;" with "sharp" becomes ";sharp;", and
    // "sharp" once more leaves an empty text.
    const Text word = Text(pt::kFlagFrame) + Text(argument) + pt::kFlagFrame;
    controller_.commandState().flagText.update([&word](Text& flags) {
      if (flags.find(word) != Text::npos) {
        flags = TextHelpers::replaceAll(flags, word, u"");
        return;
      }
      if (TextView(pt::kAccidentalWords).find(word) != TextView::npos) {
        for (const Text& accidental : TextHelpers::split(pt::kAccidentalWords, pt::kFlagFrame)) {
          // An empty piece would build ";;", which is also the seam between two neighbouring
          // flags; removing it would turn ";a;;b;" into ";ab;".
          if (accidental.empty()) continue;
          flags = TextHelpers::replaceAll(flags, Text(pt::kFlagFrame) + accidental + pt::kFlagFrame, u"");
        }
      }
      flags += word;
    });
  }

  // The entry list then shows the paper's sub-areas; an empty input lays the score out again.
  void areaStore(TextView argument) {
    // The index counts from 0 and the name from 1: on page index 2, "A#" becomes "A3".
    const Text page = numbers::formatInt(links_.engine.pageIndexOfSelection() + 1);
    const Text name = TextHelpers::replaceAll(argument, pt::kPagePlaceholder, page);
    // Read now, because the entry list is filled anew further down and the selection in it belongs
    // to the old entries.
    const Text selected = links_.panel.entryList().getSelectedField(texts::kEntryKeyName);
    const std::array<int, 2> paper = links_.engine.defaultPaperSize();
    Text names;
    Text sizes;
    links_.engine.change([&](ScoreDocument& doc) {
      // Each side falls back to the default paper by itself when the document holds no positive
      // size.
      const int width = doc.paperWidthMm > 0 ? doc.paperWidthMm : paper[0];
      const int height = doc.paperHeightMm > 0 ? doc.paperHeightMm : paper[1];
      AreaRecord& area = doc.areas.getOrCreateArea(width, height);
      if (name == pt::kRemovalWord) {
        area.removeSubArea(selected);
      } else {
        area.storeSizesAs(name);
      }
      // Both texts are taken within the same change, so the list shows the area exactly as this
      // command left it.
      names = area.subAreaNames();
      sizes = area.subAreaSizes();
    });
    // The names end with their own terminator; the list takes one entry per list item.
    std::ranges::replace(names, texts::kSubAreaNamesTerminator, texts::kEntryListSeparator[0]);
    links_.panel.entryList().setEntriesFromText(names, sizes, true);
    links_.engine.postApplyInput(Text(), Text());
  }

  // Fills the page-setup form with the paper and its margins and applies it.
  void fillPageSetup(int width, int height, const AreaRecord& area, int orientation) {
    // Names and values are matched by place, so both run width, height, left, top, right, bottom;
    // a change to one needs the same change to the other. applyPageSetup reads the entries by
    // name, so this order is free to differ from that of setPageArea.
    const Text names = Text(ps::kWidthEntry) + texts::kEntryListSeparator + ps::kHeightEntry +
                       texts::kEntryListSeparator + ps::kLeftEntry + texts::kEntryListSeparator +
                       ps::kTopEntry + texts::kEntryListSeparator + ps::kRightEntry +
                       texts::kEntryListSeparator + ps::kBottomEntry + texts::kEntryListSeparator;
    Text values = numbers::formatInt(width) + texts::kEntryListSeparator + numbers::formatInt(height) +
                  texts::kEntryListSeparator;
    for (const float margin : {area.left, area.top, area.right, area.bottom}) {
      values += numbers::formatFloat(margin) + texts::kEntryListSeparator;
    }
    links_.panel.entryList().setEntriesFromText(names, values, false);
    // Called last because it takes only the orientation and reads all six sizes from the form just
    // filled.
    controller_.applyPageSetup(orientation);
  }

  AreaRecord areaOf(int width, int height) {
    // Looking up an area can create it, hence a change and not a read. The record is returned by
    // value, so the caller holds no reference into the document.
    return links_.engine.change(
        [&](ScoreDocument& doc) -> AreaRecord { return doc.areas.getOrCreateArea(width, height); });
  }

  // "width_height" in whole millimetres; a size that is no integer takes the default paper's.
  void pageSizeSet(TextView argument) {
    // "210_297" gives 210 by 297, and "x_297" takes the default paper's width. Without an
    // underscore nothing happens.
    const std::size_t at = argument.find(u'_');
    if (at == TextView::npos) return;
    const std::array<int, 2> paper = links_.engine.defaultPaperSize();
    const int width = CommonUtil::integerValue(argument.substr(0, at)).value_or(paper[0]);
    const int height = CommonUtil::integerValue(argument.substr(at + 1)).value_or(paper[1]);
    const AreaRecord area = areaOf(width, height);
    // In the page-setup layout the size goes through the form, with the orientation taken from the
    // panel; elsewhere the area's record goes straight to the engine and the form stays as it was.
    if (call_.layoutKey == pt::kPageSetupLayoutKey) {
      fillPageSetup(width, height, area, ps::kAskPanel);
      return;
    }
    links_.engine.setPageAreaFromRecord(static_cast<float>(width), static_cast<float>(height), area);
    links_.engine.showPage(0);
  }

  int formNumber(TextView entry, int fallback) const {
    // Only whole numbers count: an entry such as "210.5" gives the fallback.
    return CommonUtil::integerValue(links_.panel.entryList().getEntryField(entry, texts::kEntryKeyValue))
        .value_or(fallback);
  }

  void pageOrientation() {
    const int a = formNumber(ps::kWidthEntry, static_cast<int>(ps::kDefaultWidth));
    const int b = formNumber(ps::kHeightEntry, static_cast<int>(ps::kDefaultHeight));
    const bool across = row_.value == ps::kLandscape;
    // The two sizes are ordered, not swapped: 210 and 297 give 297 by 210 across and 210 by 297
    // down, whichever entry held which, so repeating the command keeps the result.
    const int width = across ? std::max(a, b) : std::min(a, b);
    const int height = across ? std::min(a, b) : std::max(a, b);
    // The margins come from the area of the new size and replace those in the form.
    fillPageSetup(width, height, areaOf(width, height), row_.value);
  }

  void startupSetting(TextView argument) {
    // An argument that is no integer sets 0.
    const int n = CommonUtil::integerValue(argument).value_or(0);
    links_.appState.applySettingsText(Text(row_.setting) + pt::kSettingAssign + numbers::formatInt(n));
    // The view makes this a comparison of characters, not of pointers. The window is laid out
    // first, then the boxes are loaded again, and only then is the settings layout shown.
    if (TextView(row_.setting) == pt::kDpiSetting) {
      links_.window.layoutWindow(true);
      links_.settingsBoxes.load();
      onWindow([](const CommandController::Links& l) { l.layouts.showLayout(pt::kSettingsLayout, l.panel); });
    }
    // Posted for all the start-up settings, not just the resolution.
    links_.engine.postCode(ScoreEngine::kRelayoutCode);
  }

  CommandController& controller_;
  const CommandController::Links& links_;
  // May be null; each use tests it first and skips its step without a window.
  CommandWindow* commandWindow_;
  const CommandCall& call_;
  const PanelCommand& row_;
};

}  // namespace

bool PanelCommands::isBindingSetName(TextView name) {
  // "mine" passes; an empty name, "a/b" and even "a..b" are refused, since two dots in a row are
  // not accepted anywhere.
  if (name.empty() || name.find(pt::kParentFolder) != TextView::npos) return false;
  if (name.find_first_of(pt::kPathSeparators) != TextView::npos) return false;
  // Control characters, those below the space and U+007F, are refused as well.
  return std::ranges::none_of(name, [](char16_t c) { return c < u' ' || c == u'\u007F'; });
}

void PanelCommands::run(CommandController& controller, const CommandCall& call) {
  // A position that is not in the panel table does nothing.
  if (const PanelCommand* row = PanelCommandTable::find(call.row.position))
    PanelRun(controller, call, *row).run();
}

}  // namespace vexnor
