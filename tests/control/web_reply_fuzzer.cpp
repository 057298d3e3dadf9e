// libFuzzer target: web-service replies through the request thread's exchange (gzip, Base64 and
// the cipher, with its plain retry) and the controller's handling of each request's result
// (sign-in, list, download, upload, delete, notice, fetched text), on one turn of the worker
// with a client that answers every transfer with the input. The first byte picks the request
// and whether the rest is sent as it is or sealed as the service seals a reply, so the results'
// readers see deciphered text as often as damaged wires.
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "control/panel/settings_store.h"
#include "control/web/request_worker.h"
#include "control/web/web_account.h"
#include "control/web/web_service_results.h"
#include "control/web_fixture.h"
#include "foundation/common_util.h"
#include "foundation/diagnostics.h"

namespace {

using namespace vexnor;

constexpr std::array<int, 7> kRequests = {RequestWorker::kSignInCode,   RequestWorker::kListCode,
                                          RequestWorker::kDownloadCode, RequestWorker::kUploadCode,
                                          RequestWorker::kDeleteCode,   RequestWorker::kNoticeCode,
                                          RequestWorker::kFetchCode};

struct World {
  World() {
    sink.onResult = [this](int, const Text& value) {
      results->handleNotification(CommonUtil::integerValue(value).value_or(0));
    };
  }
  CommonUtil state{nullptr};
  WebAccount account;
  test_support::FakeHttpClient http;
  test_support::RecordingResultSink sink;
  test_support::RecordingHost host;
  // Port 9 is never dialled: the client above answers every request.
  RequestWorker worker{state, account, http, test_support::serviceSettings("http://127.0.0.1:9"), sink};
  SettingsStore boxes{state};
  std::unique_ptr<WebServiceResults> results = std::make_unique<WebServiceResults>(
      state, worker, host, boxes, [](std::function<void()> work) { work(); });
};

World* world = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  diagnostics::setSink([](std::string_view) {});
  char scratch[] = "/tmp/vexnor-fuzz-web-XXXXXX";
  if (::mkdtemp(scratch) == nullptr) std::abort();
  ::setenv("VEXNOR_USER_DATA_DIR", scratch, 1);
  ::setenv("VEXNOR_BASE_DIR", "/nonexistent/vexnor-fuzz/base", 1);
  CommonUtil::initStatics();
  world = new World();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int request = kRequests[data[0] % kRequests.size()];
  const bool sealed = (data[0] / kRequests.size()) % 2 == 1;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string body = sealed ? test_support::sealedReply(fromUtf8(rest)) : std::string(rest);
  world->http.reply = [body](const HttpRequest&) { return HttpResponse{true, 200, body}; };
  world->worker.setNameText(u"piece");
  world->worker.setTitleText(u"Piece");
  world->worker.setDocumentText(u"<document/>");
  world->worker.postRequest(request, Text(u"name"), Text(u"password"));
  world->worker.runTurn();
  world->http.sent.clear();
  world->sink.taken();
  world->host.taken();
  return 0;
}
