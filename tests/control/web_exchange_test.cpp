// The exchange against a loopback server through the real HTTP client: what travels, how
// replies come back, and how failures end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "control/web/service_exchange.h"
#include "control/web/web_texts.h"
#include "control/web_fixture.h"
#include "platform/net/curl_http_client.h"
#include "support/loopback_http_server.h"

namespace vexnor {
namespace {

using test_support::LoopbackHttpReply;
using test_support::LoopbackHttpServer;
using test_support::RecordedHttpRequest;

// Short bounds, so that a stalled reply ends within a second or two.
HttpLimits shortLimits() {
  HttpLimits limits;
  limits.connectTimeoutMs = 2000;
  limits.lowSpeedTimeS = 1;
  limits.totalTimeoutMs = 5000;
  return limits;
}

// Echoes the deciphered parameter text back as the reply, gzip-packed when the client asks.
LoopbackHttpReply echoService(const RecordedHttpRequest& request) {
  // The "echo:" lead tells a reply that passed through the server from the client's own parameter:
  // list=1 comes back as echo:list=1.
  const std::string sealed =
      test_support::sealedReply(u"echo:" + test_support::openedParameter(request.body));
  // The gzip layer goes around the sealed text, so the client has to unpack before it deciphers.
  if (request.hasHeader("Accept-Encoding: gzip"))
    return {200, {"Content-Encoding: gzip"}, test_support::gzipBytes(sealed)};
  return {200, {}, sealed};
}

class WebExchangeTest : public ::testing::Test {
 protected:
  CurlHttpClient http_;
  WebAccount account_;
};

TEST_F(WebExchangeTest, OnlyWhatFollowsTheFirstQuestionMarkIsSent) {
  const struct {
    const char16_t* parameter;
    const char16_t* sent;
  } cases[] = {
      {u"plain=1&x=2", u"plain=1&x=2"},
      {u"https://host/doc?id=5?more", u"id=5?more"},
      {u"abc?", u""},
  };
  // Only the first question mark cuts, so id=5?more keeps its second one. Text without a question
  // mark stays whole, and text that ends in its only one gives an empty parameter.
  for (const auto& c : cases) {
    EXPECT_EQ(ServiceExchange::queryPart(c.parameter), c.sent) << toUtf8(c.parameter);
  }
  LoopbackHttpServer server(echoService, 2);
  const WebServiceSettings settings = test_support::serviceSettings(server.url(""));
  ServiceExchange exchange(http_, settings, account_, shortLimits());
  EXPECT_EQ(exchange.exchange(u"link://x/doc?id=5?more&user=a", 0), u"echo:id=5?more&user=a");
  const std::vector<RecordedHttpRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  // The parameter travels in the body; the address holds nothing of it.
  EXPECT_EQ(requests[0].method, "POST");
  // The primary and default addresses have different paths in the test settings, so the target
  // shows which of them was used.
  EXPECT_EQ(requests[0].target, "/default");
}

TEST_F(WebExchangeTest, GzipAndPlainRepliesGiveTheSameText) {
  for (const bool packed : {true, false}) {
    LoopbackHttpServer server(
        [packed](const RecordedHttpRequest& request) {
          LoopbackHttpReply reply = echoService(request);
          // Replaces the reply even when the client asked for gzip, which makes the first attempt
          // fail and brings on the second.
          if (!packed)
            reply = {
                200, {}, test_support::sealedReply(u"echo:" + test_support::openedParameter(request.body))};
          return reply;
        },
        3);
    const WebServiceSettings settings = test_support::serviceSettings(server.url(""));
    ServiceExchange exchange(http_, settings, account_, shortLimits());
    EXPECT_EQ(exchange.exchange(u"list=1", 0), u"echo:list=1") << packed;
    // A reply that is not gzip is asked for once more, plainly.
    EXPECT_EQ(server.requests().size(), packed ? 1u : 2u);
    if (!packed) {
      // The second request is the retry; if it asked for gzip again, it would differ in nothing
      // from the attempt that failed.
      EXPECT_FALSE(server.requests()[1].hasHeader("Accept-Encoding: gzip"));
    }
  }
}

TEST_F(WebExchangeTest, AnErrorStatusIsTriedTwiceThenFails) {
  LoopbackHttpServer server([](const RecordedHttpRequest&) { return LoopbackHttpReply{500, {}, "oops"}; }, 4);
  const WebServiceSettings settings = test_support::serviceSettings(server.url(""));
  ServiceExchange exchange(http_, settings, account_, shortLimits());
  // The body is no sealed text either, but the caller gets the fixed failure text and nothing of
  // "oops".
  EXPECT_EQ(exchange.exchange(u"a=1", 0), texts::kRequestFailedText);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(WebExchangeTest, AStalledReplyEndsAtTheLowSpeedLimit) {
  LoopbackHttpServer server(
      [](const RecordedHttpRequest&) {
        LoopbackHttpReply reply{200, {}, std::string(200, 'A')};
        // The reply promises 200 bytes and sends none of them before the stall, so the client sees
        // an open connection without progress.
        reply.sendBytes = 0;
        reply.stallMs = 30000;
        return reply;
      },
      2, std::chrono::seconds(40));
  const WebServiceSettings settings = test_support::serviceSettings(server.url(""));
  // Only the low-speed limit can end these transfers early.
  HttpLimits limits = shortLimits();
  // Raised to the length of the stall, since the usual 5 seconds could end the transfer before the
  // low-speed limit is put to the test.
  limits.totalTimeoutMs = 30000;
  ServiceExchange exchange(http_, settings, account_, limits);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(exchange.exchange(u"a=1", 0), texts::kRequestFailedText);
  // Both attempts together must stay below 20 seconds. Without the low-speed limit the first alone
  // would take about 30.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(WebExchangeTest, WithoutServiceSettingsNothingReachesTheNetwork) {
  LoopbackHttpServer server(echoService, 4, std::chrono::seconds(2));
  WebServiceSettings settings = test_support::serviceSettings(server.url(""));
  // The addresses stay valid, so the missing key alone has to stop all three kinds of request
  // below.
  settings.exchangeKey.clear();
  ServiceExchange unkeyed(http_, settings, account_, shortLimits());
  EXPECT_EQ(unkeyed.exchange(u"a=1", 0), texts::kRequestFailedText);
  EXPECT_EQ(unkeyed.postForm(u"acc", {u"title", u"document"}, {u"t", u"d"}), texts::kRequestFailedText);
  // A fetched page is plain text that needs no key, yet the fetch is refused too, with a failure
  // text of its own.
  EXPECT_EQ(unkeyed.fetchText(fromUtf8(server.url("/page"))), texts::kFetchFailedText);
  // Plain http to a host that is not the loopback is no service address either.
  WebServiceSettings remote = test_support::serviceSettings("http://example.invalid");
  // These settings hold both keys, so only the address can make them count as not configured.
  EXPECT_FALSE(remote.configured());
  ServiceExchange unsafe(http_, remote, account_, shortLimits());
  EXPECT_EQ(unsafe.exchange(u"a=1", 0), texts::kRequestFailedText);
  // The addresses of the unkeyed exchange all lead to this server, so an empty list shows that it
  // stopped before sending.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebExchangeTest, TheFormPostCarriesTheAccountInItsBody) {
  LoopbackHttpServer server(
      [](const RecordedHttpRequest&) {
        return LoopbackHttpReply{200, {}, "stored\r\nid7"};
      },
      1);
  const WebServiceSettings settings = test_support::serviceSettings(server.url(""));
  ServiceExchange exchange(http_, settings, account_, shortLimits());
  // Field values are passed in already URL-encoded and go out unchanged: T%26 stays T%26 and does
  // not become T%2526. In the reply, CR LF turns into a single line feed and the last line gains
  // one.
  EXPECT_EQ(
      exchange.postForm(u"action=upload&user=ann&password=s3cret", {u"title", u"document"}, {u"T%26", u"D"}),
      u"stored\nid7\n");
  const std::vector<RecordedHttpRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/form");
  EXPECT_EQ(requests[0].body.substr(0, 22), "title=T%26&document=D&");
  // The account text contains & and = itself, so it has to be encoded to arrive as one field. Read
  // back unencoded, it would end at action=upload.
  EXPECT_EQ(test_support::formField(requests[0].body, "account"), u"action=upload&user=ann&password=s3cret");
  EXPECT_EQ(requests[0].target.find("s3cret"), std::string::npos);
}

TEST_F(WebExchangeTest, AFetchThatBreaksOffKeepsItsWholeLines) {
  const std::string page = "first line\nsecond line\nthird li";
  LoopbackHttpServer server(
      [&](const RecordedHttpRequest&) {
        LoopbackHttpReply reply{200, {}, page + "ne and more"};
        // The body is longer than what is sent, so the connection ends after "third li", in the
        // middle of a line.
        reply.sendBytes = page.size();
        return reply;
      },
      1);
  const WebServiceSettings settings = test_support::serviceSettings(server.url(""));
  ServiceExchange exchange(http_, settings, account_, shortLimits());
  // The unfinished third line is dropped, as nothing tells how it would go on. A complete reply
  // keeps a last line without a line feed, as the redirect test shows with "the text".
  EXPECT_EQ(exchange.fetchText(fromUtf8(server.url("/page"))), u"first line\nsecond line\n");
}

TEST_F(WebExchangeTest, FetchesFollowRedirectsOnlyOnTheServiceHost) {
  // The handler needs the port for its Location headers, but the port is known only once the
  // server exists. It is therefore captured by reference and filled in afterwards.
  std::atomic<int> port{0};
  LoopbackHttpServer server(
      [&](const RecordedHttpRequest& request) {
        const std::string root = "http://127.0.0.1:" + std::to_string(port.load());
        if (request.target == "/same") return LoopbackHttpReply{302, {"Location: " + root + "/text"}, ""};
        if (request.target == "/file") return LoopbackHttpReply{302, {"Location: file:///etc/passwd"}, ""};
        // The name localhost leads to this same server, so a followed redirect would show up as
        // one more /text request. The host is thus judged by its name and not by the machine it
        // reaches.
        if (request.target == "/other") {
          return LoopbackHttpReply{
              302, {"Location: http://localhost:" + std::to_string(port.load()) + "/text"}, ""};
        }
        return LoopbackHttpReply{200, {}, "the text"};
      },
      8);
  // Has to come before the first fetch, or the redirects would point to port 0.
  port = server.port();
  const WebServiceSettings settings = test_support::serviceSettings(server.url(""));
  ServiceExchange exchange(http_, settings, account_, shortLimits());
  EXPECT_EQ(exchange.fetchText(fromUtf8(server.url("/same"))), u"the text\n");
  EXPECT_EQ(exchange.fetchText(fromUtf8(server.url("/file"))), texts::kFetchFailedText);
  EXPECT_EQ(exchange.fetchText(fromUtf8(server.url("/other"))), texts::kFetchFailedText);
  // Another host is not asked at all.
  EXPECT_EQ(exchange.fetchText(fromUtf8("http://localhost:" + std::to_string(server.port()) + "/text")),
            texts::kFetchFailedText);
  std::vector<std::string> targets;
  for (const RecordedHttpRequest& request : server.requests()) targets.push_back(request.target);
  // /text appears once, after /same. The refused redirects are not retried, and the direct
  // localhost fetch leaves no trace.
  EXPECT_EQ(targets, (std::vector<std::string>{"/same", "/text", "/file", "/other"}));
}

}  // namespace
}  // namespace vexnor
