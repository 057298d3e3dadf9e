/*
 * Carries out what web results ask of the program by forwarding each request to the controller or
 * to an object reached through its links. The links are looked up on every call and nothing is
 * stored besides the controller, which must therefore outlive this object.
 */
#include "app/panel_web_results_host.h"

#include <array>

#include "control/command_controller.h"
#include "control/control_texts.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_layout_store.h"
#include "control/panel/panel_texts.h"
#include "control/panel/text_bar.h"
#include "control/panel/window_panel.h"
#include "control/render/render_worker.h"
#include "control/web/web_texts.h"
#include "engine/score_engine.h"

namespace vexnor {

void PanelWebResultsHost::postStatus(TextView text, TextView itemText) {
  controller_.links().overlay.postText(text, itemText);
}

// Goes through the controller's own render request, unlike its neighbours, which address the
// overlay directly.
void PanelWebResultsHost::postStatusRowA(TextView text) { controller_.postRenderRequest(text); }

void PanelWebResultsHost::postItemsStatus(TextView text) { controller_.links().overlay.postItems(text); }

void PanelWebResultsHost::removeStatus(TextView text) { controller_.links().overlay.removeRequest(text); }

void PanelWebResultsHost::showLayout(TextView layoutName) {
  const CommandController::Links& links = controller_.links();
  links.layouts.showLayout(layoutName, links.panel);
}

void PanelWebResultsHost::showDefaultLayout() { showLayout(texts::kResetLayoutName); }

void PanelWebResultsHost::loadEntries(TextView listing) {
  controller_.links().panel.entryList().loadEntries(listing);
}

void PanelWebResultsHost::showSignInEntries(TextView name, TextView password) {
  // Values pair with the entry names by position, so the name must stay ahead of the password.
  const std::array<Text, 2> values{Text(name), Text(password)};
  controller_.links().panel.entryList().setEntries(texts::kSignInEntryNames, values, true);
}

void PanelWebResultsHost::setTextBar(TextView text) { controller_.links().panel.textBar().setText(text); }

void PanelWebResultsHost::showNamedFieldOnTextBar() {
  std::array<Text, 1> name;
  // The engine fills the one-element array; if it leaves it untouched, the bar gets a default
  // Text.
  controller_.links().engine.getTextFields(name, texts::kSavedNameField);
  setTextBar(name[0]);
}

void PanelWebResultsHost::runCommandText(TextView commandText, int number) {
  controller_.runCommandText(commandText, number);
}

bool PanelWebResultsHost::checkSaved(TextView commandText) { return controller_.checkSaved(commandText); }

void PanelWebResultsHost::postEngineMessage(int code, TextView value, TextView a) {
  // Builds Text objects from the views, so the message does not lean on the caller's buffers.
  controller_.links().engine.postMessage(code, Text(value), Text(a));
}

}  // namespace vexnor
