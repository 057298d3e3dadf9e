// Which addresses the HTTP client may reach: http and https only, plain http only to a
// loopback host, and, when a host is required, that host alone.
#pragma once

#include <optional>
#include <string>

#include "platform/net/http_client.h"

namespace vexnor {

class UrlPolicy {
 public:
  UrlPolicy() = delete;

  // The lower-case host of an absolute http or https address; none for anything else.
  static std::optional<std::string> hostOf(const std::string& url);
  static bool isLoopbackHost(const std::string& host);
  static bool allows(const std::string& url, const HttpTarget& target);
};

}  // namespace vexnor
