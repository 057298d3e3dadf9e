// A small HTTP/1.1 server for tests on 127.0.0.1 (an ephemeral port). One thread serves at
// most a given number of connections, one request each, and stops by itself after a time
// limit, so a test that goes wrong never hangs. Each request is recorded; a handler chooses
// the reply, which may also stall part-way or drop the connection.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vexnor::test_support {

struct RecordedHttpRequest {
  std::string method;
  // The request target: path and query.
  std::string target;
  std::vector<std::string> headers;
  std::string body;

  bool hasHeader(const std::string& line) const;
};

struct LoopbackHttpReply {
  int status = 200;
  std::vector<std::string> headers;
  std::string body;
  // Send only this many bytes of the body (announcing all of it), then: wait stallMs while
  // keeping the connection open, and close it.
  std::size_t sendBytes = std::string::npos;
  int stallMs = 0;
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<LoopbackHttpReply(const RecordedHttpRequest&)>;

  LoopbackHttpServer(Handler handler, int maxConnections = 8,
                     std::chrono::milliseconds lifetime = std::chrono::seconds(20));
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by the path.
  std::string url(const std::string& path) const;
  std::vector<RecordedHttpRequest> requests() const;

 private:
  void serve(int maxConnections, std::chrono::steady_clock::time_point deadline);
  void answer(int connection, std::chrono::steady_clock::time_point deadline);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<RecordedHttpRequest> requests_;
  std::thread thread_;
};

// gzip of the bytes (for replies the client must unpack).
std::string gzipBytes(const std::string& bytes);

}  // namespace vexnor::test_support
