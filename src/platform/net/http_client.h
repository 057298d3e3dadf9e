// The HTTP client of the web service, used on the request thread only. Bytes in, bytes out:
// texts and charsets are the caller's. The real client is CurlHttpClient; tests run it against
// a loopback server.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace vexnor {

// Where a request, and each redirect it follows, may go. http and https only; plain http only
// to a loopback host; with requiredHost set, only to that host.
struct HttpTarget {
  std::string requiredHost;
};

// Bounds of one transfer. A transfer that takes longer, stalls longer or brings more bytes
// fails.
struct HttpLimits {
  long connectTimeoutMs = 10000;
  // The transfer fails when fewer than one byte a second arrives over this many seconds.
  long lowSpeedTimeS = 180;
  long totalTimeoutMs = 600000;
  std::size_t maxBodyBytes = std::size_t{16} << 20;
};

struct HttpRequest {
  std::string url;
  // With post, the form body goes as application/x-www-form-urlencoded; otherwise a GET.
  bool post = false;
  std::string formBody;
  // Whole header lines, "Name: value".
  std::vector<std::string> headers;
  HttpTarget target;
  HttpLimits limits;
  int maxRedirects = 3;
  // When set, the transfer ends soon after the flag turns true (its owner is shutting down).
  const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
  // The transfer completed with a 2xx status.
  bool ok = false;
  long status = 0;
  // What arrived, also when the transfer failed part-way (a dropped connection).
  std::string body;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual HttpResponse send(const HttpRequest& request) = 0;
};

}  // namespace vexnor
