/*
 * Fills a settings box with the printers the print service lists, and sends a print to the one
 * picked. The list command hides the printer slots, then shows one for each usable name; the print
 * command rebuilds a slot's name from the index in its argument and reads the printer's name back
 * from that slot. The box is what links the two commands.
 */
#include "control/commands/print_commands.h"

#include <memory>
#include <optional>
#include <string>

#include "control/command_call.h"
#include "control/command_controller.h"
#include "control/command_words.h"
#include "control/commands/file_command_texts.h"
#include "control/panel/settings_entry.h"
#include "control/panel/settings_store.h"
#include "engine/score_engine.h"
#include "formats/export/export_texts.h"
#include "formats/export/print_page_adapter.h"
#include "foundation/common_util.h"

namespace vexnor::print_commands {
namespace {

// The box is looked up again after the default is added, so the result can still be null; both
// callers test for that.
std::shared_ptr<SettingsEntry> printerBox(CommandController& controller) {
  SettingsStore& boxes = controller.links().settingsBoxes;
  if (std::shared_ptr<SettingsEntry> box = boxes.findEntryByPrefix(texts::kPrinterBoxName)) return box;
  boxes.addDefaultEntry(texts::kPrinterBoxName, true);
  return boxes.findEntryByPrefix(texts::kPrinterBoxName);
}

// Both commands must build slot names here, or printOn would miss the slots that printerList
// filled.
Text printerItemName(TextView index) {
  return Text(words::kPrintOn) + texts::kPrinterItemSeparator + Text(index);
}

}  // namespace

void printerList(CommandController& controller, const CommandCall&) {
  const std::shared_ptr<SettingsEntry> box = printerBox(controller);
  PrintService* service = controller.printService();
  if (!box || service == nullptr) return;
  const Text names = PrintPageAdapter(nullptr, *service).listNames();
  // Only the slots a printer's name fills are shown: never a slot's own name.
  for (const PanelItem& slot : box->items()) {
    // Hiding first clears away an earlier, longer list: after five printers, a list of two leaves
    // only slots 0 and 1 shown.
    if (slot.name.starts_with(words::kPrintOn)) box->setItemHidden(slot.name, true);
  }
  const TextView separator = texts::kPrinterListSeparator;
  std::size_t start = 0;
  // The index also counts skipped names, so a slot keeps its place in the list: "AB", "C", "DE"
  // fill slots 0 and 2.
  for (int index = 0; start < names.size(); ++index) {
    std::size_t end = names.find(separator, start);
    if (end == Text::npos) end = names.size();
    const TextView name = TextView(names).substr(start, end - start);
    // A one-letter name is no printer's: such lists come from a broken spooler.
    const Text slot = printerItemName(fromUtf8(std::to_string(index)));
    if (name.size() > 1 && box->setItemTexts(slot, name, name)) box->setItemHidden(slot, false);
    // The last name ends at the list's end, so this moves start past it and the loop stops.
    start = end + separator.size();
  }
}

void printOn(CommandController& controller, const CommandCall& call) {
  if (const std::shared_ptr<SettingsEntry> box = printerBox(controller)) {
    const std::optional<PanelItem> item = box->findItem(printerItemName(call.argument()));
    // No such item, or one no printer was listed for: the print goes to the printer chosen
    // before.
    if (item && !item->fullText.empty()) controller.links().appState.printerName.set(item->fullText);
  }
  controller.links().settingsBoxes.addDefaultEntry(texts::kPrintOptionsBoxName, false);
  // Posted after the printer's name is set, so the choice is in place before the message is
  // handled.
  controller.links().engine.postMessage(ScoreEngine::kExportCode, Text(texts::kPrintKind), Text());
}

}  // namespace vexnor::print_commands
