// HttpClient over libcurl. Each send opens its own connection and closes it before it returns.
// Redirects are followed here, hop by hop, so that every address is checked by UrlPolicy
// before it is reached; a POST follows none. Peers and host names of https are verified.
#pragma once

#include "platform/net/http_client.h"

namespace vexnor {

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  HttpResponse send(const HttpRequest& request) override;
};

}  // namespace vexnor
