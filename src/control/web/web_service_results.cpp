/*
 * Turns the replies of the request thread into account changes, panel updates, engine messages and
 * further requests. A notification is read at once on the thread it arrives on, then passed
 * through the invoker to the handler of its code. The worker's account is the state shared with
 * the requests; a download is held here under a mutex until the unsaved-changes check or the
 * reload command releases it. Some handlers post new requests, whose replies come back the same
 * way: a store change asks for the list, and a fetched page can lead to the next fetch.
 */
#include "control/web/web_service_results.h"

#include <memory>
#include <vector>

#include "control/panel/settings_store.h"
#include "control/web/request_worker.h"
#include "control/web/stored_credentials.h"
#include "control/web/web_account.h"
#include "control/web/web_results_host.h"
#include "control/web/web_texts.h"
#include "foundation/common_util.h"
#include "foundation/text_codec.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

constexpr int kRelayoutMessage = 1;
constexpr int kReloadMessage = 33;
// Fields of a sign-in reply (from 1): the token, the third (returned on success), the
// account name and password.
constexpr std::size_t kTokenField = 1;
constexpr std::size_t kThirdField = 2;
// The name and the password are optional in a successful reply: one of seven fields brings a name
// but no password.
constexpr std::size_t kNameField = 6;
constexpr std::size_t kPasswordField = 7;
constexpr std::size_t kBase64Group = 4;

// An account field of a sign-in reply: Base64 with '-' for '+', '@' for '/' and no padding.
Text decodeAccountField(TextView field) {
  // The padding is restored up to a multiple of four: "YW4" becomes "YW4=", which decodes to "an".
  Text base64 = TextHelpers::replaceAll(TextHelpers::replaceAll(field, u"-", u"+"), u"@", u"/");
  while (base64.size() % kBase64Group != 0) base64.push_back(u'=');
  // A field that does not decode gives the empty text, and applySignInReply() saves nothing under
  // an empty name.
  return TextCodec::decodeToString(base64, texts::kAccountCharset).value_or(Text());
}

// The address that the second chain step finds in a fetched page; none when a marker is
// missing or out of order.
std::optional<Text> chainAddress(TextView text) {
  const std::size_t startMarker = text.find(texts::kChainStartMarker);
  // This marker is optional: a page without it is searched from its beginning.
  const std::size_t start = startMarker == TextView::npos ? 0 : startMarker;
  std::size_t link = text.find(texts::kChainFirstLinkMarker, start);
  if (link == TextView::npos) link = text.find(texts::kChainSecondLinkMarker, start);
  if (link == TextView::npos) return std::nullopt;
  const std::size_t from = text.find(texts::kChainAddressStartMarker, link + 1);
  if (from == TextView::npos) return std::nullopt;
  const std::size_t end = text.find(texts::kChainAddressEndMarker, from + 1);
  if (end == TextView::npos || end <= from) return std::nullopt;
  // The address start marker belongs to the result, the closing quote does not: with the marker at
  // 50 and the quote at 80, the 30 characters from 50 to 79 are returned.
  return Text(text.substr(from, end - from));
}

}  // namespace

WebAccount& WebServiceResults::account() const { return worker_.account(); }

// The objects passed by reference are not owned and must outlive this one, which in turn must
// outlive the tasks given to the invoker, since they capture this.
WebServiceResults::WebServiceResults(CommonUtil& state, RequestWorker& worker, WebResultsHost& host,
                                     SettingsStore& boxes, Invoker invoker)
    : state_(state), worker_(worker), host_(host), boxes_(boxes), invoker_(std::move(invoker)) {}

bool WebServiceResults::handles(int code) {
  switch (code) {
    case RequestWorker::kSignInCode:
    case RequestWorker::kListCode:
    case RequestWorker::kDownloadCode:
    case RequestWorker::kUploadCode:
    case RequestWorker::kDeleteCode:
    case RequestWorker::kNoticeCode:
    case RequestWorker::kFetchCode:
      return true;
    default:
      return false;
  }
}

void WebServiceResults::handleNotification(int code) {
  if (!handles(code)) return;
  // Read here, on the request thread, while the reply is this request's; handled later.
  const bool decoded = code == RequestWorker::kSignInCode || code == RequestWorker::kNoticeCode;
  Text reply = worker_.getResultValue(decoded ? TextView(texts::kReplyCharset) : TextView());
  invoker_([this, code, reply = std::move(reply)] {
    switch (code) {
      case RequestWorker::kSignInCode:
        signInDone(reply);
        break;
      case RequestWorker::kListCode:
        listReceived(reply);
        break;
      case RequestWorker::kDownloadCode:
        downloadReceived(reply);
        break;
      case RequestWorker::kUploadCode:
      case RequestWorker::kDeleteCode:
        storeChanged();
        break;
      case RequestWorker::kNoticeCode:
        noticeReceived(reply);
        break;
      // Only the fetch code gets here, as handles() stops unknown ones; a code added there needs
      // its own case here, or its reply is taken for a fetched text.
      default:
        handleFetchedText(reply);
        break;
    }
  });
}

void WebServiceResults::signInDone(const Text& reply) {
  host_.removeStatus(texts::kSignInStatus);
  const Text result = applySignInReply(reply);
  // applySignInReply() returns the whole reply on failure and its third field on success. That
  // field holds no separator while a successful reply has at least two, so the texts differ
  // exactly when the sign-in succeeded.
  if (!reply.empty() && result != reply) {
    const Text pending = account().pendingCommand.get();
    if (!pending.empty()) {
      // Cleared before it runs, so a later sign-in does not run the same command again.
      account().pendingCommand.set(Text());
      host_.runCommandText(pending, 0);
    } else {
      host_.showDefaultLayout();
    }
  } else {
    // Here the result is the reply itself, shown as the reason. A pending command is left in place
    // for the next successful sign-in.
    host_.postStatus(result, Text());
    host_.setTextBar(Text());
    host_.showSignInEntries(account().userName.get(), account().password.get());
  }
  host_.postEngineMessage(kRelayoutMessage, Text(), Text());
}

Text WebServiceResults::applySignInReply(TextView reply) {
  const std::vector<Text> fields = TextHelpers::split(reply, texts::kReplyFieldSeparator);
  // The old account goes before the reply is judged, so a refused sign-in also leaves the program
  // signed out.
  account().token.set(Text());
  account().userName.set(Text());
  account().password.set(Text());
  // A reply without its third field is no sign-in, whatever its first word.
  if (fields.size() <= kThirdField || TextHelpers::trim(fields[0]) != texts::kSignInOkWord)
    return Text(reply);
  account().token.set(Text(TextHelpers::trim(fields[kTokenField])));
  if (fields.size() > kNameField) account().userName.set(decodeAccountField(fields[kNameField]));
  if (fields.size() > kPasswordField) account().password.set(decodeAccountField(fields[kPasswordField]));
  const Text name = account().userName.get();
  // The guest account and a reply without a name are not remembered; the credentials file then
  // stays as it is.
  if (!name.empty() && name != texts::kGuestName) {
    StoredCredentials::save(state_.userDataDir, worker_.settings().credentialsKey, name,
                            account().password.get());
  }
  return fields[kThirdField];
}

void WebServiceResults::listReceived(const Text& reply) {
  host_.removeStatus(texts::kListStatus);
  host_.showLayout(texts::kOnlineListLayout);
  host_.loadEntries(reply);
  host_.showNamedFieldOnTextBar();
}

void WebServiceResults::downloadReceived(const Text& reply) {
  // A failed download is reported, never written over a document.
  if (reply.empty() || reply == texts::kRequestFailedText) {
    host_.removeStatus(texts::kDownloadStatus);
    host_.postStatusRowA(reply.empty() ? TextView(texts::kRequestFailedText) : TextView(reply));
    return;
  }
  {
    // The lock ends before checkSaved() is called: reloadPendingDownload() takes the same mutex,
    // which one thread cannot lock twice.
    std::scoped_lock guard(heldMutex_);
    held_ = HeldDownload{state_.userDataDir + texts::kDownloadFileName, reply};
  }
  // When the check returns false the download stays held until the reload command asks for it; a
  // newer download replaces it meanwhile.
  if (host_.checkSaved(texts::kReloadDownloadCommand)) reloadPendingDownload();
}

void WebServiceResults::reloadPendingDownload() {
  std::optional<HeldDownload> download;
  {
    std::scoped_lock guard(heldMutex_);
    // Taking the download out under the lock empties held_, so a repeated reload command finds
    // nothing and posts no message.
    download.swap(held_);
  }
  if (download) host_.postEngineMessage(kReloadMessage, download->path, download->text);
}

void WebServiceResults::storeChanged() {
  host_.removeStatus(texts::kStoreStatus);
  host_.postItemsStatus(texts::kListStatus);
  worker_.postRequest(RequestWorker::kListCode);
}

void WebServiceResults::noticeReceived(const Text& reply) {
  host_.removeStatus(texts::kStartupCheckStatus);
  const std::vector<Text> fields = TextHelpers::split(reply, texts::kReplyFieldSeparator);
  const Text kind = fields.empty() ? Text() : fields[0];
  const Text link =
      fields.size() > 1 ? TextHelpers::replaceAll(fields[1], texts::kReplyLineBreak, u"") : Text();
  // Measured after the line breaks are gone; eleven characters are the least that pass.
  const bool usableLink = static_cast<int>(link.size()) > texts::kNoticeLinkMinLength;
  if (usableLink && (kind == texts::kPlainNoticeKind || kind == texts::kStoppingNoticeKind ||
                     kind == texts::kUpdateNoticeKind)) {
    worker_.setNoticeLink(link);
  }
  // A plain or update notice without a usable link shows nothing, whereas a stopping notice is
  // shown either way.
  if (kind == texts::kPlainNoticeKind && usableLink) {
    host_.postStatus(texts::kPlainNoticeText, texts::kPlainNoticeItem);
  } else if (kind == texts::kStoppingNoticeKind) {
    // Shown like any notice: it stays until dismissed, and nothing is stopped or paused.
    if (usableLink) {
      host_.postStatus(texts::kStoppingNoticeText, texts::kStoppingNoticeItem);
    } else {
      host_.postStatusRowA(texts::kStoppingNoticeText);
    }
  } else if (kind == texts::kUpdateNoticeKind && usableLink) {
    host_.postStatusRowA(texts::kUpdateNoticeText);
  }
}

void WebServiceResults::handleFetchedText(TextView result) {
  // For "link-box", the separator and a text, the separator is at 8 and the text starts at 9.
  // Without a separator the text is empty.
  const std::size_t separator = result.find(texts::kTagSeparator);
  const TextView tag = result.substr(0, separator);
  const TextView text = separator == TextView::npos
                            ? TextView()
                            : result.substr(separator + TextView(texts::kTagSeparator).size());
  // A failed fetch also arrives with an empty text, so a chain ends here without a message.
  if (text.empty()) return;
  if (tag == texts::kLinkBoxTag) {
    fillLinkBox(text);
    host_.runCommandText(texts::kShowLinkBoxCommand, 0);
  } else if (tag == texts::kChainFirstTag) {
    // The fetched text is the next address, as one line.
    worker_.postRequest(RequestWorker::kFetchCode, Text(texts::kChainSecondTag),
                        Text(TextHelpers::trim(text)));
  } else if (tag == texts::kChainSecondTag) {
    if (std::optional<Text> address = chainAddress(text)) {
      worker_.postRequest(RequestWorker::kFetchCode, Text(texts::kChainThirdTag), std::move(*address));
    }
  }
}

void WebServiceResults::fillLinkBox(TextView text) {
  std::shared_ptr<SettingsEntry> box = boxes_.findEntryByPrefix(texts::kLinkBoxName);
  if (!box) {
    boxes_.addDefaultEntry(texts::kLinkBoxName, false);
    // Looked up again because the entry just added is needed; if it is still not found, the text
    // is dropped.
    box = boxes_.findEntryByPrefix(texts::kLinkBoxName);
  }
  if (!box) return;
  const std::vector<Text> lines = TextHelpers::split(text, texts::kLinkBoxLineSeparator);
  for (std::size_t j = 0; j < lines.size(); ++j) {
    const std::vector<Text> fields = TextHelpers::split(lines[j], texts::kLinkBoxFieldSeparator);
    if (fields.size() < 2) continue;
    // Items are numbered by line, skipped lines included: if the second of three lines has no
    // separator, the items are boxLink-0 and boxLink-2.
    box->setItemTexts(texts::kLinkItemPrefix + fromUtf8(std::to_string(j)), fields[0],
                      TextHelpers::decodeRequestValue(fields[1], texts::kReplyCharset));
  }
}

void WebServiceResults::postStartupRequests(bool atStartUp) {
  invoker_([this, atStartUp] {
    host_.postStatus(texts::kStartupCheckStatus, Text());
    worker_.postRequest(RequestWorker::kNoticeCode, atStartUp ? Text() : Text(texts::kManualCheckWord),
                        Text());
    postContentFetches();
  });
}

void WebServiceResults::postContentFetches() {
  const Text& base = worker_.settings().baseAddress;
  // The path is appended directly, so the base address must end in a slash.
  worker_.postRequest(RequestWorker::kFetchCode, Text(texts::kChainFirstTag), base + texts::kContentPath);
  worker_.postRequest(RequestWorker::kFetchCode, Text(texts::kLinkBoxTag), base + texts::kLinkBoxPath);
}

void WebServiceResults::signOut() {
  account().token.set(Text());
  worker_.loadStoredText(true);
  // The account is read inside the task, so the entries show it as it stands after the reload
  // above.
  invoker_([this] {
    host_.setTextBar(Text());
    host_.showSignInEntries(account().userName.get(), account().password.get());
  });
}

}  // namespace vexnor
