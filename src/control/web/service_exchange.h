// The wire side of the request thread: the encrypted exchange with one plain retry, the form
// post of an upload and the plain fetch. Secrets travel only in POST bodies, never in an
// address; nothing here logs an address, a body or a reply. Request thread only.
#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <string_view>

#include "control/web/web_account.h"
#include "control/web/web_service_settings.h"
#include "foundation/text.h"
#include "platform/net/http_client.h"

namespace vexnor {

class ServiceExchange {
 public:
  // What a gzip reply may unpack to.
  static constexpr std::size_t kMaxUnpackedBytes = std::size_t{64} << 20;

  // limits are those of a transfer without a time-out of its own; a transfer ends early once
  // the cancel flag (when given) turns true.
  ServiceExchange(HttpClient& http, const WebServiceSettings& settings, const WebAccount& account,
                  HttpLimits limits = {}, const std::atomic<bool>* cancel = nullptr);

  // The parameter text enciphered and posted to the primary query address while the address
  // mode is 1, else to the default one; the reply unpacked, deciphered and trimmed. A time-out
  // of 1 or more bounds both the connection and the silence while reading. A failed transfer
  // or a reply that is no gzip stream is tried once more by exchangePlain.
  Text exchange(TextView parameter, int timeoutMs);
  // The same without the gzip header and without unpacking; requestFailedText on failure.
  Text exchangePlain(TextView parameter);
  // Posts the fields (their values already URL-encoded) and the account text as one more
  // field to the form address; the reply as it comes, or requestFailedText.
  Text postForm(TextView accountText, const std::array<Text, 2>& names, const std::array<Text, 2>& values);
  // The text at an address of the service's own host, each line followed by a line feed; the
  // fetch failure text when nothing could be read.
  Text fetchText(TextView address);

  // What is sent of a parameter text: what follows its first question mark, or all of it.
  static TextView queryPart(TextView parameter);
  // Each field's name, '=', value and '&'.
  static Text formBody(const std::array<Text, 2>& names, const std::array<Text, 2>& values);
  // Every line of the bytes (UTF-8), each followed by one line feed. When the transfer broke
  // off, a last line without its line break is dropped.
  static Text readAllText(std::string_view bytes, bool complete);

 private:
  enum class Mode { kCompressed, kPlain };
  // No value when the transfer failed or the reply was unusable for the mode.
  std::optional<Text> attempt(TextView parameter, Mode mode, HttpLimits limits);
  Text currentQueryAddress() const;

  HttpClient& http_;
  const WebServiceSettings& settings_;
  const WebAccount& account_;
  const HttpLimits limits_;
  const std::atomic<bool>* cancel_;
};

}  // namespace vexnor
