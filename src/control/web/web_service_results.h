// The controller's side of the web service: handles the request thread's notifications
// (30 sign-in, 32 list, 33 download, 35 upload, 37 delete, 80 start-up notice, 110 fetched
// text), posts the start-up requests and signs out.
//
// A notification arrives on the request thread: the reply is copied there, and everything
// else runs through the injected invoker (the GTK main thread; tests run it at once). A reply
// never ends the program and never runs anything the user did not ask for: a notice link is
// only kept for the notice-link command, and a download waits for the unsaved-changes check.
#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "control/notification_sink.h"
#include "foundation/text.h"

namespace vexnor {

class CommonUtil;
class RequestWorker;
class SettingsStore;
class WebResultsHost;
struct WebAccount;

class WebServiceResults : public NotificationSink {
 public:
  using Invoker = std::function<void(std::function<void()>)>;

  WebServiceResults(CommonUtil& state, RequestWorker& worker, WebResultsHost& host, SettingsStore& boxes,
                    Invoker invoker);

  // Whether the code is one of the notifications handled here.
  static bool handles(int code);
  // Other codes are ignored.
  void handleNotification(int code) override;

  // Stores what a sign-in reply carries: the token, and the account when the reply names it
  // (remembered in the credentials file). The reply's third field on success, else the reply.
  Text applySignInReply(TextView reply);
  // A fetch result: the tag, the tag separator, the fetched text.
  void handleFetchedText(TextView result);
  // The link box's items from a fetched text of "value|shown" lines.
  void fillLinkBox(TextView text);

  void postStartupRequests(bool atStartUp);
  void postContentFetches();
  void signOut();
  // Writes the held download to its file and opens it (the reload command, once the
  // unsaved-changes check let it through); nothing when none is held.
  void reloadPendingDownload();

 private:
  struct HeldDownload {
    Text path;
    Text text;
  };

  void signInDone(const Text& reply);
  void listReceived(const Text& reply);
  void downloadReceived(const Text& reply);
  void storeChanged();
  void noticeReceived(const Text& reply);
  WebAccount& account() const;

  CommonUtil& state_;
  RequestWorker& worker_;
  WebResultsHost& host_;
  SettingsStore& boxes_;
  Invoker invoker_;
  std::mutex heldMutex_;
  std::optional<HeldDownload> held_;
};

}  // namespace vexnor
