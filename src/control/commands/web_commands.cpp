/*
 * Handlers that pass account, help, link and content commands on to one of two objects the
 * controller owns or lends: the web service results, which sign out and post fetches, and the
 * request worker, which opens links and takes the sign-in request. Each handler asks the
 * controller for them anew and checks for null before use. No state is kept here between calls.
 */
#include "control/commands/web_commands.h"

#include <memory>
#include <optional>

#include "control/command_call.h"
#include "control/command_controller.h"
#include "control/commands/file_command_texts.h"
#include "control/panel/settings_entry.h"
#include "control/panel/settings_store.h"
#include "control/web/request_worker.h"
#include "control/web/web_account.h"
#include "control/web/web_service_results.h"
#include "control/web/web_service_settings.h"
#include "control/web/web_texts.h"

namespace vexnor::web_commands {
namespace {

// The page is an index into the help page table and is not range-checked here; the five help
// handlers pass 0 to 4. The page's text is appended to the base address as it is, with no
// separator added.
void openHelpPage(CommandController& controller, int page) {
  const RequestWorker* worker = controller.requestWorker();
  if (worker == nullptr) return;
  // openLink takes only an http or https address with a host.
  RequestWorker::openLink(worker->settings().baseAddress + texts::kHelpPages[page]);
}

}  // namespace

void accountToggle(CommandController& controller, const CommandCall&) {
  WebServiceResults* results = controller.webService();
  RequestWorker* worker = controller.requestWorker();
  if (results == nullptr || worker == nullptr) return;
  // A stored token that is not empty counts as signed in, so this press signs out and posts no
  // sign-in.
  if (!worker->account().token.get().empty()) {
    results->signOut();
    return;
  }
  // The toggle itself is not kept as the command a sign-in runs afterwards: run again once
  // signed in, it would sign straight out.
  controller.postRenderRequest(texts::kSignInStatus);
  // Posted after the status, so nothing the worker does for this request can come ahead of it.
  worker->postRequest(RequestWorker::kSignInCode);
}

void signOut(CommandController& controller, const CommandCall&) {
  if (WebServiceResults* results = controller.webService()) results->signOut();
}

void helpLinkFirst(CommandController& controller, const CommandCall&) { openHelpPage(controller, 0); }
void helpLinkSecond(CommandController& controller, const CommandCall&) { openHelpPage(controller, 1); }
void helpLinkThird(CommandController& controller, const CommandCall&) { openHelpPage(controller, 2); }
void helpLinkFourth(CommandController& controller, const CommandCall&) { openHelpPage(controller, 3); }
void helpLinkFifth(CommandController& controller, const CommandCall&) { openHelpPage(controller, 4); }

void noticeLinkOpen(CommandController& controller, const CommandCall&) {
  if (const RequestWorker* worker = controller.requestWorker()) worker->openStoredLink();
}

void contentRefresh(CommandController& controller, const CommandCall&) {
  if (WebServiceResults* results = controller.webService()) results->postContentFetches();
}

void startupRequests(CommandController& controller, const CommandCall&) {
  if (WebServiceResults* results = controller.webService()) results->postStartupRequests(false);
}

// The argument picks the link: "2" looks up the item named by the prefix followed by 2, and that
// item's full text is the address. A missing box, a missing item or an empty text leads to a
// content fetch instead.
void boxLink(CommandController& controller, const CommandCall& call) {
  WebServiceResults* results = controller.webService();
  if (results == nullptr) return;
  if (const std::shared_ptr<SettingsEntry> box =
          controller.links().settingsBoxes.findEntryByPrefix(texts::kLinkBoxName)) {
    const std::optional<PanelItem> item = box->findItem(Text(texts::kLinkItemPrefix) + Text(call.argument()));
    if (item && !item->fullText.empty()) {
      RequestWorker::openLink(item->fullText);
      return;
    }
  }
  results->postContentFetches();
}

}  // namespace vexnor::web_commands
