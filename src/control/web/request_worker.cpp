/*
 * Carries out the web service's requests one after another on a thread of its own. Posted codes
 * pass through the queue to runTurn(), which has runRequest() build the request text and send it
 * through the exchange. A reply is stored before its code is reported, while a request without a
 * reply reports nothing. The account is shared with the exchange, which picks the address by its
 * mode, and the stop flag both cancels transfers and silences reports. start() must run before
 * anything queued is served, and the end code finishes the loop.
 */
#include "control/web/request_worker.h"

#include <chrono>
#include <exception>

#include "control/web/stored_credentials.h"
#include "control/web/web_texts.h"
#include "control/worker_result_sink.h"
#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/text_file_util.h"
#include "foundation/text_helpers.h"
#include "platform/net/url_policy.h"

namespace vexnor {
namespace {

// Compares ranges instead of asking the locale, so accented and other non-ASCII letters pass only
// if the extra characters list them.
bool isDocumentNameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         TextView(texts::kDocumentNameExtraCharacters).find(c) != TextView::npos;
}

}  // namespace

// The exchange is built from the member settings_, as the parameter has been moved from by then.
// Members are set up in the order the class declares them, so settings_ and stopping_ must stay
// declared before exchange_.
RequestWorker::RequestWorker(const CommonUtil& state, WebAccount& account, HttpClient& http,
                             WebServiceSettings settings, WorkerResultSink& results, HttpLimits limits)
    : state_(state),
      account_(account),
      settings_(std::move(settings)),
      exchange_(http, settings_, account, limits, &stopping_),
      results_(results) {}

RequestWorker::~RequestWorker() {
  if (thread_.joinable()) {
    // The flag goes up before the end code is posted, so that a transfer under way breaks off and
    // its reply is not reported. Destroying a std::thread that is still joinable would end the
    // program, hence the join.
    stopping_ = true;
    queue_.post(kEndCode);
    thread_.join();
  }
}

void RequestWorker::setStatusPoster(std::function<void(TextView)> poster) {
  std::scoped_lock guard(posterMutex_);
  statusPoster_ = std::move(poster);
}

void RequestWorker::postRequest(int code) { queue_.post(code); }

void RequestWorker::postRequest(int code, Text value, Text a) {
  queue_.post(code, std::move(value), std::move(a));
}

Text RequestWorker::documentNameCharacters(TextView link) {
  Text kept;
  for (const char16_t c : link) {
    if (isDocumentNameCharacter(c)) kept.push_back(c);
  }
  return kept;
}

// May be posted before any sign-in: runRequest() keeps the download queued until there is a token.
void RequestWorker::postCommandLineDownload(TextView link) {
  postRequest(kDownloadCode, documentNameCharacters(link), Text());
}

void RequestWorker::setNameText(Text text) { nameText_.set(std::move(text)); }
void RequestWorker::setTitleText(Text text) { titleText_.set(std::move(text)); }
void RequestWorker::setDocumentText(Text text) { documentText_.set(std::move(text)); }
void RequestWorker::setNoticeLink(Text link) { noticeLink_.set(std::move(link)); }
Text RequestWorker::noticeLink() const { return noticeLink_.get(); }

// To be called once: assigning to a std::thread that is still joinable ends the program.
void RequestWorker::start() {
  thread_ = std::thread([this] { run(); });
}

void RequestWorker::join() {
  if (thread_.joinable()) thread_.join();
}

// The pause follows every turn but the last, which also keeps a download waiting for its token
// from spinning.
void RequestWorker::run() {
  while (runTurn()) std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMillis));
}

bool RequestWorker::runTurn() {
  WorkQueue::Holder holder;
  const int code = queue_.poll(holder);
  if (code == kEndCode) return false;
  std::optional<Text> reply;
  // An exception that left the thread's function would end the program. It becomes an empty reply
  // instead, so the receiver still hears that its request is over.
  try {
    reply = runRequest(code, holder[0], holder[1]);
  } catch (const std::exception& failure) {
    if (code == kListCode || code == kDeleteCode) {
      diagnostics::report(std::string("a web-service request failed: ") + failure.what());
    }
    reply = Text();
  }
  // A request cut short by the shutdown is not reported: its receiver may be gone.
  if (reply && !stopping_) {
    // Stored before the report, because the receiver reads it back inside that call; the next
    // reply overwrites it. The code travels as decimal text, 32 as "32".
    replyText_.set(std::move(*reply));
    results_.handleWorkerResult(kResultCode, fromUtf8(std::to_string(code)), Text());
  }
  return true;
}

std::optional<Text> RequestWorker::runRequest(int code, const Text& value, const Text& a) {
  switch (code) {
    case kSignInCode:
      return signIn(value, a);
    case kListCode:
      return exchange_.exchange(accountText(texts::kListLead), 0);
    case kDownloadCode: {
      if (account_.token.get().empty()) {
        // Waits, turn after turn, behind whatever else is queued until a sign-in set the token.
        queue_.post(kDownloadCode, value, a);
        // No reply, so nothing is reported for a download that has only been put back.
        return std::nullopt;
      }
      std::function<void(TextView)> poster;
      {
        // Copied under the lock but called outside it, so a slow poster does not hold up
        // setStatusPoster().
        std::scoped_lock guard(posterMutex_);
        poster = statusPoster_;
      }
      if (poster) poster(texts::kDownloadStatus);
      return exchange_.exchange(accountText(value + texts::kDownloadLead), kDownloadTimeoutMs);
    }
    case kUploadCode:
      // The texts are read when the turn comes, not when the code was posted, so they must stay
      // unchanged until then.
      return uploadDocument(nameText_.get(), titleText_.get(), documentText_.get());
    case kDeleteCode:
      return exchange_.exchange(accountText(nameText_.get() + texts::kDeleteLead), 0);
    case kNoticeCode:
      return exchange_.exchange(Text(texts::kNoticeLead) + texts::kProgramVersion +
                                    texts::kNoticeVersionSuffix + texts::kNoticeArgumentSeparator + value,
                                0);
    case kFetchCode:
      // The tag leads the reply, also when the fetch failed, so the receiver can tell which fetch
      // it belongs to.
      return value + texts::kTagSeparator + exchange_.fetchText(a);
    default:
      return std::nullopt;
  }
}

Text RequestWorker::getResultValue(TextView charsetName) const {
  const Text reply = replyText_.get();
  return charsetName.empty() ? reply : TextHelpers::decodeRequestValue(reply, charsetName);
}

void RequestWorker::loadStoredText(bool force) {
  StoredCredentials::load(account_, state_.userDataDir, settings_.credentialsKey, force);
}

bool RequestWorker::openLink(TextView address) {
  // Only an absolute http or https address with a host; it can never read as an option.
  if (!UrlPolicy::hostOf(toUtf8(address))) return false;
  return TextFileUtil::runSystemCommand(address, texts::kLinkOpener);
}

bool RequestWorker::openStoredLink() const { return openLink(noticeLink_.get()); }

// The common tail of the account requests; the lead alone says what is asked. Blanks around the
// user name, token and password are cut off here, and the stored values stay as they are.
Text RequestWorker::accountText(TextView lead) const {
  return Text(lead) + texts::kUserKey + Text(TextHelpers::trim(account_.userName.get())) + texts::kTokenKey +
         Text(TextHelpers::trim(account_.token.get())) + texts::kPasswordKey +
         Text(TextHelpers::trim(account_.password.get())) + texts::kAccountSeparator + texts::kVersionKey +
         texts::kProgramVersion;
}

Text RequestWorker::signInAttempt(TextView account) {
  if (account_.userName.get().empty()) return Text(texts::kNotSignedInText);
  return exchange_.exchange(account, 0);
}

Text RequestWorker::signIn(TextView value, TextView a) {
  // Both must be given to replace the account's fields; one without the other is ignored.
  if (!value.empty() && !a.empty()) {
    account_.userName.set(Text(value));
    account_.password.set(Text(a));
  }
  loadStoredText(false);
  // Built after the stored credentials are loaded, so that it carries them.
  const Text account = accountText(texts::kSignInLead);
  // Mode 1 sends the first attempt to the primary address. If that reply is not accepted, mode 0
  // tries the default address, and the second reply is returned whatever it says.
  account_.addressMode = 1;
  Text reply = signInAttempt(account);
  // The check text at the very start does not count: a sign-in reply has a field before it.
  const bool accepted = !reply.empty() && reply != texts::kRequestFailedText &&
                        reply.find(texts::kReplyCheckText, 1) != Text::npos;
  if (!accepted) {
    account_.addressMode = 0;
    reply = signInAttempt(account);
  }
  account_.addressMode = 0;
  return reply;
}

// A name below the minimum length, an empty one included, counts as none: the upload goes out as a
// new document. Otherwise the name is put before the lead.
Text RequestWorker::uploadDocument(TextView name, TextView title, TextView document) {
  const Text lead = static_cast<int>(name.size()) < texts::kStoredNameMinLength
                        ? Text(texts::kNewUploadLead)
                        : Text(name) + texts::kUploadLead;
  // Title and document are encoded here, each in its own charset, because the form is put together
  // from the values as they come.
  const Text encodedTitle = TextHelpers::encodeRequestValue(title, texts::kTitleCharset).value_or(Text());
  const Text encodedDocument =
      TextHelpers::encodeRequestValue(document, texts::kDocumentCharset).value_or(Text());
  return exchange_.postForm(accountText(lead), {Text(texts::kTitleField), Text(texts::kDocumentField)},
                            {encodedTitle, encodedDocument});
}

}  // namespace vexnor
