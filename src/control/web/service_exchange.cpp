/*
 * Sends requests to the web service over HTTP and turns the answers into text. A sealed exchange
 * encrypts the query, posts it as one form field and decrypts the reply, first asking for gzip and
 * then, if that fails, without it. Form posts and fetches go out without the exchange key and take
 * the reply's lines as they are. Failures reach the caller as fixed texts, and every request
 * carries the cancel flag given at construction.
 */
#include "control/web/service_exchange.h"

#include <algorithm>
#include <optional>

#include "control/web/web_texts.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "platform/crypto/encoding_helper.h"
#include "platform/net/gzip_decoder.h"
#include "platform/net/url_policy.h"

namespace vexnor {
namespace {

constexpr int kMillisPerSecond = 1000;

// Encodes nothing: the value must be URL-encoded already. The closing field end lets fields be
// joined by plain appending.
Text encodedField(TextView name, TextView value) {
  return Text(name) + texts::kFormAssign + Text(value) + texts::kFormFieldEnd;
}

std::optional<Text> urlEncoded(TextView text) {
  return TextHelpers::encodeRequestValue(text, texts::kRequestCharset);
}

}  // namespace

ServiceExchange::ServiceExchange(HttpClient& http, const WebServiceSettings& settings,
                                 const WebAccount& account, HttpLimits limits,
                                 const std::atomic<bool>* cancel)
    : http_(http), settings_(settings), account_(account), limits_(limits), cancel_(cancel) {}

// Cuts at the first mark only; a text without one is taken whole. The result is a view into the
// parameter and must not outlive it.
TextView ServiceExchange::queryPart(TextView parameter) {
  const std::size_t mark = parameter.find(texts::kQueryMark);
  return mark == TextView::npos ? parameter : parameter.substr(mark + 1);
}

Text ServiceExchange::formBody(const std::array<Text, 2>& names, const std::array<Text, 2>& values) {
  return encodedField(names[0], values[0]) + encodedField(names[1], values[1]);
}

// Brings the line ends CR, LF and CR LF all to LF and closes each line with one. The last line may
// lack its end: "a\r\nb" gives "a\nb\n" when complete, but only "a\n" when not, since "b" may be
// half a line.
Text ServiceExchange::readAllText(std::string_view bytes, bool complete) {
  const Text text = fromUtf8(bytes);
  Text out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of(u"\r\n", start);
    if (end == Text::npos) {
      if (complete) out.append(text, start).push_back(u'\n');
      break;
    }
    out.append(text, start, end - start).push_back(u'\n');
    start = end + 1;
    // Skips the LF of a CR LF pair, which would otherwise add an empty line.
    if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
  }
  return out;
}

// Read anew for each attempt, so a sign-in can change the address between two exchanges.
Text ServiceExchange::currentQueryAddress() const {
  return account_.addressMode.load() == 1 ? settings_.primaryAddress : settings_.defaultAddress;
}

// None means the attempt failed and another may be made; an empty text is a valid reply.
std::optional<Text> ServiceExchange::attempt(TextView parameter, Mode mode, HttpLimits limits) {
  const std::optional<Text> sealed = EncodingHelper::encryptText(settings_.exchangeKey, queryPart(parameter));
  if (!sealed) return std::nullopt;
  // The encrypted text is encoded after sealing, as it could hold characters with a meaning of
  // their own in a form body.
  const std::optional<Text> encoded = urlEncoded(*sealed);
  if (!encoded) return std::nullopt;
  HttpRequest request;
  request.url = toUtf8(currentQueryAddress());
  request.post = true;
  request.formBody = toUtf8(encodedField(texts::kExchangeField, *encoded));
  request.headers.emplace_back(texts::kNoCacheHeader);
  if (mode == Mode::kCompressed) request.headers.emplace_back(texts::kGzipRequestHeader);
  request.limits = limits;
  request.cancel = cancel_;
  const HttpResponse response = http_.send(request);
  if (!response.ok) return std::nullopt;
  std::string body = response.body;
  if (mode == Mode::kCompressed) {
    // A body that does not unpack, or not within the limit, fails the attempt, which leads
    // exchange() to ask again without compression.
    std::optional<std::string> unpacked = GzipDecoder::gunzip(body, kMaxUnpackedBytes);
    if (!unpacked) return std::nullopt;
    body = std::move(*unpacked);
  }
  const Text joined = TextHelpers::replaceAll(readAllText(body, true), texts::kReplyLineBreak, u"");
  // An empty body has nothing to decrypt, and returning it as a reply avoids a second request.
  if (joined.empty()) return Text();
  return EncodingHelper::decryptText(settings_.exchangeKey, joined);
}

Text ServiceExchange::exchange(TextView parameter, int timeoutMs) {
  if (!settings_.configured()) return Text(texts::kRequestFailedText);
  HttpLimits limits = limits_;
  if (timeoutMs >= 1) {
    limits.connectTimeoutMs = timeoutMs;
    // This limit is in whole seconds, so the milliseconds are rounded up: 1500 gives 2499 / 1000 =
    // 2, and 180000 gives 180.
    limits.lowSpeedTimeS = std::max(1, numbers::divide(timeoutMs + kMillisPerSecond - 1, kMillisPerSecond));
  }
  // A failed first attempt may still have reached the service, so the same request can arrive
  // there twice.
  if (std::optional<Text> reply = attempt(parameter, Mode::kCompressed, limits)) return std::move(*reply);
  return exchangePlain(parameter);
}

Text ServiceExchange::exchangePlain(TextView parameter) {
  if (!settings_.configured()) return Text(texts::kRequestFailedText);
  std::optional<Text> reply = attempt(parameter, Mode::kPlain, limits_);
  return reply ? std::move(*reply) : Text(texts::kRequestFailedText);
}

// The names and values go in as given, the values already encoded; only the account text is
// encoded here. If that fails, nothing is sent.
Text ServiceExchange::postForm(TextView accountText, const std::array<Text, 2>& names,
                               const std::array<Text, 2>& values) {
  const std::optional<Text> account = urlEncoded(accountText);
  if (!settings_.configured() || !account) return Text(texts::kRequestFailedText);
  HttpRequest request;
  request.url = toUtf8(settings_.formAddress);
  request.post = true;
  request.formBody = toUtf8(formBody(names, values) + encodedField(texts::kAccountField, *account));
  request.headers.emplace_back(texts::kNoCacheHeader);
  request.limits = limits_;
  request.cancel = cancel_;
  const HttpResponse response = http_.send(request);
  if (!response.ok) return Text(texts::kRequestFailedText);
  return readAllText(response.body, true);
}

Text ServiceExchange::fetchText(TextView address) {
  const std::optional<std::string> serviceHost = UrlPolicy::hostOf(toUtf8(settings_.baseAddress));
  if (!settings_.configured() || !serviceHost) return Text(texts::kFetchFailedText);
  HttpRequest request;
  request.url = toUtf8(address);
  request.headers = {texts::kFetchAcceptHeader, texts::kFetchLanguageHeader, texts::kFetchAgentHeader};
  // The address comes from the caller, so the client is told which host it must have: that of the
  // service's base address.
  request.target.requiredHost = *serviceHost;
  request.limits = limits_;
  request.cancel = cancel_;
  const HttpResponse response = http_.send(request);
  // An error status, or nothing at all, reads no line; a transfer that broke off keeps its
  // whole lines.
  const bool answered = response.status >= 200 && response.status <= 299;
  // Judged by the status, not by ok, so that a broken transfer still yields text: "a\nb" cut short
  // gives "a\n". A good status with no whole line ends as the failure text.
  const Text text = answered ? readAllText(response.body, response.ok) : Text();
  return text.empty() ? Text(texts::kFetchFailedText) : text;
}

}  // namespace vexnor
