// The web-service tests' world: the test keys, service settings for a loopback server, an
// HTTP client that answers from a script, a result sink and a host that record what they get,
// and the server-side halves of the cipher.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "control/web/web_results_host.h"
#include "control/web/web_service_settings.h"
#include "control/worker_result_sink.h"
#include "foundation/text.h"
#include "foundation/text_helpers.h"
#include "platform/crypto/encoding_helper.h"
#include "platform/net/http_client.h"

namespace vexnor::test_support {

inline constexpr char16_t kTestExchangeKey[] = u"0123456789abcdef";
inline constexpr char16_t kTestCredentialsKey[] = u"fedcba9876543210";

// Settings whose addresses lie below `root` ("http://127.0.0.1:port").
inline WebServiceSettings serviceSettings(const std::string& root) {
  WebServiceSettings settings;
  settings.primaryAddress = fromUtf8(root + "/primary");
  settings.defaultAddress = fromUtf8(root + "/default");
  settings.formAddress = fromUtf8(root + "/form");
  settings.baseAddress = fromUtf8(root + "/");
  settings.exchangeKey = kTestExchangeKey;
  settings.credentialsKey = kTestCredentialsKey;
  return settings;
}

// What the service sends for a reply text: the enciphered text in Base64.
inline std::string sealedReply(TextView text) {
  return toUtf8(EncodingHelper::encryptText(kTestExchangeKey, text).value_or(Text()));
}

// The value of a form field of a request body, URL-decoded.
inline Text formField(const std::string& body, const std::string& name) {
  const std::string key = name + "=";
  std::size_t at = body.rfind("&" + key);
  at = body.compare(0, key.size(), key) == 0 ? 0 : (at == std::string::npos ? at : at + 1);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  const std::size_t end = body.find('&', start);
  return TextHelpers::decodeRequestValue(fromUtf8(body.substr(start, end - start)), u"UTF-8");
}

// The parameter text that an exchange request carries, deciphered as the service does.
inline Text openedParameter(const std::string& body) {
  return EncodingHelper::decryptText(kTestExchangeKey, formField(body, "request"));
}

class FakeHttpClient : public HttpClient {
 public:
  HttpResponse send(const HttpRequest& request) override {
    std::scoped_lock guard(mutex_);
    sent.push_back(request);
    return reply ? reply(request) : HttpResponse{};
  }
  std::vector<std::string> urls() const {
    std::scoped_lock guard(mutex_);
    std::vector<std::string> result;
    for (const HttpRequest& request : sent) result.push_back(request.url);
    return result;
  }

  std::function<HttpResponse(const HttpRequest&)> reply;
  std::vector<HttpRequest> sent;

 private:
  mutable std::mutex mutex_;
};

// A reply of the plain form (no gzip): the compressed attempt fails, its retry reads it.
inline HttpResponse plainServiceReply(TextView text) { return HttpResponse{true, 200, sealedReply(text)}; }

class RecordingResultSink : public WorkerResultSink {
 public:
  void handleWorkerResult(int code, TextView value, TextView extra) override {
    std::scoped_lock guard(mutex_);
    if (onResult) onResult(code, Text(value));
    results.push_back(std::to_string(code) + ":" + toUtf8(value) + ":" + toUtf8(extra));
    arrived_.notify_all();
  }
  // Whether the result arrived within the time (for a worker on its own thread).
  bool waitFor(const std::string& result, std::chrono::milliseconds timeout) {
    std::unique_lock guard(mutex_);
    return arrived_.wait_for(
        guard, timeout, [&] { return std::find(results.begin(), results.end(), result) != results.end(); });
  }
  std::vector<std::string> taken() {
    std::scoped_lock guard(mutex_);
    return std::exchange(results, {});
  }

  std::vector<std::string> results;
  std::function<void(int, const Text&)> onResult;

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
};

// Records each call as one line: the operation and its texts.
class RecordingHost : public WebResultsHost {
 public:
  void postStatus(TextView text, TextView itemText) override { add("status", text, itemText); }
  void postStatusRowA(TextView text) override { add("statusA", text); }
  void postItemsStatus(TextView text) override { add("items", text); }
  void removeStatus(TextView text) override { add("remove", text); }
  void showLayout(TextView layoutName) override { add("layout", layoutName); }
  void showDefaultLayout() override { add("defaultLayout"); }
  void loadEntries(TextView listing) override { add("entries", listing); }
  void showSignInEntries(TextView name, TextView password) override { add("signInEntries", name, password); }
  void setTextBar(TextView text) override { add("textBar", text); }
  void showNamedFieldOnTextBar() override { add("namedField"); }
  void runCommandText(TextView commandText, int number) override {
    add("run", commandText, fromUtf8(std::to_string(number)));
  }
  bool checkSaved(TextView commandText) override {
    add("checkSaved", commandText);
    return saved;
  }
  void postEngineMessage(int code, TextView value, TextView a) override {
    add("engine", fromUtf8(std::to_string(code)), value, a);
  }

  std::vector<std::string> taken() { return std::exchange(calls, {}); }

  bool saved = true;
  std::vector<std::string> calls;

 private:
  void add(const std::string& what, TextView first = {}, TextView second = {}, TextView third = {}) {
    std::string line = what;
    for (TextView part : {first, second, third}) {
      if (!part.empty()) line += "|" + toUtf8(part);
    }
    calls.push_back(line);
  }
};

}  // namespace vexnor::test_support
