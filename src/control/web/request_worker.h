// The request thread of the web service: takes one numbered request a turn from its queue,
// runs it through the exchange, keeps the reply and reports the request's code to the
// controller (result 104) on its own thread. The controller reads the reply back with
// getResultValue inside that report.
//
// Requests: 30 sign in (value: user name, a: password, both optional), 32 the list of stored
// documents, 33 download (value: a document name; waits in the queue until signed in),
// 35 upload (name, title and document texts set before), 37 delete (name text), 80 the
// start-up notice check (value: its argument), 110 fetch (a: address, value: tag), 100 end.
//
// The queue, the reply and the three request texts are safe to use from any thread; the
// exchange itself runs on the request thread only.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "control/web/service_exchange.h"
#include "control/web/web_account.h"
#include "control/web/web_service_settings.h"
#include "foundation/guarded.h"
#include "foundation/text.h"
#include "foundation/work_queue.h"
#include "platform/net/http_client.h"

namespace vexnor {

class CommonUtil;
class WorkerResultSink;

class RequestWorker {
 public:
  static constexpr int kSignInCode = 30;
  static constexpr int kListCode = 32;
  static constexpr int kDownloadCode = 33;
  static constexpr int kUploadCode = 35;
  static constexpr int kDeleteCode = 37;
  static constexpr int kNoticeCode = 80;
  static constexpr int kEndCode = 100;
  static constexpr int kFetchCode = 110;
  static constexpr int kResultCode = 104;
  static constexpr int kPauseMillis = 100;
  // Connect and read time-out of a download.
  static constexpr int kDownloadTimeoutMs = 180000;

  // The state gives the user data folder. limits bound every transfer that has no time-out of
  // its own (tests shorten them).
  RequestWorker(const CommonUtil& state, WebAccount& account, HttpClient& http, WebServiceSettings settings,
                WorkerResultSink& results, HttpLimits limits = {});
  // Ends a running thread: the transfer under way is cut short, then the thread is joined.
  ~RequestWorker();
  RequestWorker(const RequestWorker&) = delete;
  RequestWorker& operator=(const RequestWorker&) = delete;

  // Shows the download status on the overlay (the render overlay's postRequest).
  void setStatusPoster(std::function<void(TextView)> poster);

  // ---- Posting, from any thread ----
  void postRequest(int code);
  void postRequest(int code, Text value, Text a);
  // The request queue itself, for the controller's shutdown (code 100 ends the thread).
  WorkQueue& queue() { return queue_; }
  // A download named by a link from the command line: only document-name characters of it
  // are kept, so it cannot add parameters to the request.
  void postCommandLineDownload(TextView link);
  void setNameText(Text text);
  void setTitleText(Text text);
  void setDocumentText(Text text);
  // The link of the last start-up notice, kept apart from the name text so that a notice
  // arriving between an upload's name and its turn cannot rename the upload.
  void setNoticeLink(Text link);
  Text noticeLink() const;

  // ---- The thread ----
  void start();
  // Waits for the thread to end after code 100 was posted.
  void join();
  void run();
  // One turn without the pause; false when it took code 100.
  bool runTurn();

  // The last reply: unchanged for an empty charset name, else URL-decoded in that charset.
  Text getResultValue(TextView charsetName) const;
  // Fills the account fields from the remembered credentials (always with force, otherwise
  // while no user name is set).
  void loadStoredText(bool force);
  // Asks the desktop to open an http or https address in the browser; false (nothing started)
  // for any other text or when no opener starts.
  static bool openLink(TextView address);
  // openLink with the last notice's link.
  bool openStoredLink() const;

  const WebServiceSettings& settings() const { return settings_; }
  const CommonUtil& state() const { return state_; }
  WebAccount& account() const { return account_; }

  // ---- The requests, on the request thread ----
  Text signIn(TextView value, TextView a);
  Text uploadDocument(TextView name, TextView title, TextView document);
  Text accountText(TextView lead) const;
  // The characters of a command-line link that a download sends.
  static Text documentNameCharacters(TextView link);

 private:
  // The reply of the request; none when the code runs nothing (or the download waits).
  std::optional<Text> runRequest(int code, const Text& value, const Text& a);
  Text signInAttempt(TextView accountText);

  const CommonUtil& state_;
  WebAccount& account_;
  const WebServiceSettings settings_;
  std::atomic<bool> stopping_{false};
  ServiceExchange exchange_;
  WorkerResultSink& results_;
  WorkQueue queue_;
  Guarded<Text> replyText_;
  Guarded<Text> nameText_;
  Guarded<Text> noticeLink_;
  Guarded<Text> titleText_;
  Guarded<Text> documentText_;
  std::mutex posterMutex_;
  std::function<void(TextView)> statusPoster_;
  std::thread thread_;
};

}  // namespace vexnor
