/*
 * Sends a request as a chain of single transfers. send checks the address and the cancel flag,
 * then perform makes one transfer on a fresh curl handle and reports result, status and redirect
 * address; send either goes round again with that address or returns. The body string belongs to
 * the response and is filled by appendBody during the transfer, so a transfer that breaks off
 * leaves what had arrived.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/net/url_policy.h"

namespace vexnor {
namespace {

constexpr char kProtocols[] = "http,https";
// Loopback addresses never go through a proxy.
constexpr char kNoProxyHosts[] = "127.0.0.1,localhost,::1";
constexpr long kFirstRedirectStatus = 300;
constexpr long kLastRedirectStatus = 399;
constexpr long kFirstSuccessStatus = 200;
constexpr long kLastSuccessStatus = 299;

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct BodySink {
  std::string* body;
  std::size_t maxBytes;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* context) {
  auto* sink = static_cast<BodySink*>(context);
  // A body of exactly maxBytes passes. With a limit of 10 and 8 bytes held, a block of 3 is
  // refused whole and the 8 stay.
  const std::size_t bytes = size * count;
  // Returning less than given makes curl end the transfer with a write error.
  if (sink->body->size() + bytes > sink->maxBytes) return 0;
  sink->body->append(data, bytes);
  return bytes;
}

// The defaults describe a failure, so perform can return early without setting anything.
struct Attempt {
  CURLcode result = CURLE_FAILED_INIT;
  long status = 0;
  std::string redirect;
};

// Ends the transfer (with an error) once the owner's cancel flag is set.
int checkCancel(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(context);
  return cancel != nullptr && cancel->load() ? 1 : 0;
}

Attempt perform(const HttpRequest& request, const std::string& url, std::string& body) {
  Attempt attempt;
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return attempt;
  CURL* handle = easy.get();
  std::unique_ptr<curl_slist, ListDeleter> headers;
  for (const std::string& line : request.headers) {
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    if (grown == nullptr) return attempt;
    // curl_slist_append returns the head of the same list, so ownership is released before reset;
    // otherwise reset would free the list it is about to hold. When the append fails, `headers`
    // still owns the old list.
    headers.release();
    headers.reset(grown);
  }
  BodySink sink{&body, request.limits.maxBodyBytes};
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
  // curl must not follow redirects itself, or the next address would be reached before send has
  // checked it.
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals, which are process-wide and unsuited to a program with several
  // threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_NOPROXY, kNoProxyHosts);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, request.limits.connectTimeoutMs);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, request.limits.lowSpeedTimeS);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, request.limits.totalTimeoutMs);
  curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  if (request.cancel != nullptr) {
    // curl calls the progress function only with NOPROGRESS off. The const_cast is for curl's void
    // pointer; checkCancel only reads the flag.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkCancel);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
  }
  if (headers) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  if (request.post) {
    // The explicit size lets the body hold zero bytes. curl does not copy POSTFIELDS, so formBody
    // must stay unchanged until the transfer ends.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.formBody.size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.formBody.data());
  }
  attempt.result = curl_easy_perform(handle);
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &attempt.status);
  char* location = nullptr;
  if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr) {
    // The address belongs to the handle, which is cleaned up on return, so it is copied.
    attempt.redirect = location;
  }
  return attempt;
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
  static std::once_flag initialised;
  // curl's global setup is done once per process, however many clients are made and on whichever
  // threads.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse CurlHttpClient::send(const HttpRequest& request) {
  HttpResponse response;
  std::string url = request.url;
  for (int hop = 0;; ++hop) {
    // A refused first address returns status 0; a refused redirect returns the redirect's own
    // status and body, with ok false.
    if (!UrlPolicy::allows(url, request.target)) return response;
    if (request.cancel != nullptr && request.cancel->load()) return response;
    // Drops the redirect's body, which would otherwise precede the next one and count towards its
    // size limit.
    response.body.clear();
    const Attempt attempt = perform(request, url, response.body);
    response.status = attempt.status;
    const bool redirected = attempt.result == CURLE_OK && attempt.status >= kFirstRedirectStatus &&
                            attempt.status <= kLastRedirectStatus && !attempt.redirect.empty();
    // With maxRedirects 3, hops 0, 1 and 2 may go on, so at most four requests are sent; a
    // redirect at hop 3 is returned as it is, with ok false. The time limits apply to each hop
    // anew.
    if (redirected && !request.post && hop < request.maxRedirects) {
      url = attempt.redirect;
      continue;
    }
    response.ok = attempt.result == CURLE_OK && attempt.status >= kFirstSuccessStatus &&
                  attempt.status <= kLastSuccessStatus;
    return response;
  }
}

}  // namespace vexnor
