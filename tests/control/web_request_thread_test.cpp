// The request thread on its own thread against a loopback server through the real client:
// secrets stay out of addresses and headers, a waiting download runs once signed in, and an
// https server whose certificate nobody vouches for is refused.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "control/panel_fixture.h"
#include "control/web/request_worker.h"
#include "control/web/web_texts.h"
#include "control/web_fixture.h"
#include "platform/net/curl_http_client.h"
#include "support/external_tool.h"
#include "support/loopback_http_server.h"
#include "support/prerequisites.h"

namespace vexnor {
namespace {

using test_support::LoopbackHttpReply;
using test_support::LoopbackHttpServer;
using test_support::RecordedHttpRequest;

// Both secrets consist of letters, digits and hyphens, which URL encoding leaves alone, so a plain
// search finds them even in encoded text.
constexpr char kPassword[] = "s3cret-pw";
constexpr char kToken[] = "TOKEN-9";

class RequestThreadTest : public test_support::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    std::filesystem::create_directories(folder_->path() / "user");
  }

  CurlHttpClient http_;
  WebAccount account_;
  test_support::RecordingResultSink sink_;
};

TEST_F(RequestThreadTest, SecretsTravelOnlyEncipheredInBodies) {
  LoopbackHttpServer server(
      [](const RecordedHttpRequest& request) {
        // A sign-in gets a token. Any other parameter is sent back as it came, so the result of
        // the download shows what the worker asked for.
        const Text parameter = test_support::openedParameter(request.body);
        const Text reply =
            parameter.starts_with(texts::kSignInLead) ? u"ok|" + fromUtf8(kToken) + u"|x" : parameter;
        // Always packed, so the first attempt succeeds and each exchange makes exactly one
        // request, which the count below relies on.
        return LoopbackHttpReply{200, {}, test_support::gzipBytes(test_support::sealedReply(reply))};
      },
      6);
  HttpLimits limits;
  limits.totalTimeoutMs = 5000;
  RequestWorker worker(*state_, account_, http_, test_support::serviceSettings(server.url("")), sink_,
                       limits);
  // What the controller does with a sign-in reply, reduced to the token.
  sink_.onResult = [&](int, const Text& code) {
    // Runs on the worker's thread inside the sink's call, so the token is set before the worker
    // goes on to the waiting download. The sink holds its lock meanwhile, so this must not call
    // the sink. Splitting ok|TOKEN-9|x gives the token at index 1.
    if (code == u"30") account_.token.set(TextHelpers::split(worker.getResultValue(u""), u'|').at(1));
  };
  worker.start();
  // Posted before the sign-in on purpose: without a token the download has to wait, so result 30
  // comes before result 33.
  worker.postRequest(RequestWorker::kDownloadCode, u"song1", Text());
  worker.postRequest(RequestWorker::kSignInCode, u"ann", fromUtf8(kPassword));
  ASSERT_TRUE(sink_.waitFor("104:33:", std::chrono::seconds(10)));
  EXPECT_EQ(sink_.taken(), (std::vector<std::string>{"104:30:", "104:33:"}));
  // The echoed parameter carries the token, which shows that the download was put together after
  // the sign-in and not when it was posted.
  EXPECT_TRUE(
      worker.getResultValue(u"").starts_with(u"song1&action=download&user=ann&token=TOKEN-9&password="));

  const std::vector<RecordedHttpRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const RecordedHttpRequest& request : requests) {
    for (const std::string secret : {kPassword, kToken}) {
      EXPECT_EQ(request.target.find(secret), std::string::npos) << request.target;
      EXPECT_EQ(request.body.find(secret), std::string::npos);
      for (const std::string& header : request.headers) EXPECT_EQ(header.find(secret), std::string::npos);
    }
  }
}

TEST_F(RequestThreadTest, EndingTheThreadCutsATransferShort) {
  LoopbackHttpServer server(
      [](const RecordedHttpRequest&) {
        LoopbackHttpReply reply{200, {}, "never all of it"};
        reply.sendBytes = 2;
        // The worker below gets no limits of its own, and the stall is far longer than the 3
        // seconds allowed for ending it.
        reply.stallMs = 15000;
        return reply;
      },
      2);
  auto worker = std::make_unique<RequestWorker>(*state_, account_, http_,
                                                test_support::serviceSettings(server.url("")), sink_);
  worker->start();
  worker->postRequest(RequestWorker::kListCode);
  const auto posted = std::chrono::steady_clock::now();
  // Waits until the request has reached the server. A worker destroyed earlier might end before
  // any transfer began, and the test would show nothing.
  while (server.requests().empty() && std::chrono::steady_clock::now() - posted < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(server.requests().size(), 1u);
  const auto ending = std::chrono::steady_clock::now();
  worker.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - ending, std::chrono::seconds(3));
  // A transfer that is cut short reports no result, not even a failure.
  EXPECT_TRUE(sink_.taken().empty());
}

// A TLS server on 127.0.0.1 with a self-signed certificate, for a bounded number of handshakes.
class SelfSignedServer {
 public:
  SelfSignedServer(const std::string& certificate, const std::string& key) {
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_file(context_, certificate.c_str(), SSL_FILETYPE_PEM);
    SSL_CTX_use_PrivateKey_file(context_, key.c_str(), SSL_FILETYPE_PEM);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    // The port stays 0, so the system picks a free one, and getsockname reads it back into the
    // same structure.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(listener_, 4);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because serve uses the context and the listener from its first turn.
    thread_ = std::thread([this] { serve(); });
  }
  ~SelfSignedServer() {
    // The thread still uses the listener and the context, so it is told to stop and joined before
    // either is released.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(context_);
  }
  int port() const { return port_; }
  int handshakes() const { return handshakes_; }

 private:
  void serve() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Only accepted connections count towards the two, enough for a request and its retry; an idle
    // poll or a failed accept just goes round again. The 50 ms poll lets the loop notice a stop or
    // the deadline soon.
    for (int served = 0; served < 2 && !stopping_ && std::chrono::steady_clock::now() < deadline;) {
      pollfd entry{listener_, POLLIN, 0};
      if (::poll(&entry, 1, 50) <= 0) continue;
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      ++served;
      // A client that connects and stays silent would otherwise hold SSL_accept, and with it the
      // join in the destructor.
      timeval limit{2, 0};
      ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
      SSL* session = SSL_new(context_);
      SSL_set_fd(session, connection);
      // SSL_accept returns 1 only for a completed handshake, so a client that rejects the
      // certificate leaves the count as it is.
      if (SSL_accept(session) == 1) ++handshakes_;
      SSL_free(session);
      ::close(connection);
    }
  }

  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> handshakes_{0};
  std::thread thread_;
};

TEST_F(RequestThreadTest, ASelfSignedServiceIsRefused) {
  if (!test_support::findProgram("openssl")) VEXNOR_MISSING_PREREQUISITE("openssl is not installed");
  const std::string key = (folder_->path() / "key.pem").string();
  const std::string certificate = (folder_->path() / "certificate.pem").string();
  const test_support::ToolRun made = test_support::runTool(
      {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
       "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  SelfSignedServer server(certificate, key);
  const std::string root = "https://127.0.0.1:" + std::to_string(server.port());
  HttpLimits limits;
  limits.totalTimeoutMs = 5000;
  RequestWorker worker(*state_, account_, http_, test_support::serviceSettings(root), sink_, limits);
  worker.postRequest(RequestWorker::kNoticeCode);
  // The worker is not started, so this one turn runs on the test's thread and its result can be
  // read right after.
  ASSERT_TRUE(worker.runTurn());
  EXPECT_EQ(worker.getResultValue(u""), texts::kRequestFailedText);
  EXPECT_EQ(server.handshakes(), 0);
}

}  // namespace
}  // namespace vexnor
