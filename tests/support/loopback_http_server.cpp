/*
 * Serves canned HTTP replies on the loopback interface from one background thread. The constructor
 * binds and listens before starting the thread, so url() is usable at once. serve accepts
 * connections one after another and hands each to answer, which reads a request, records it, asks
 * the handler and sends the reply. The mutex guards the recorded requests, and stopping_ and the
 * deadline end the loops.
 */
#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace vexnor::test_support {
namespace {

// The longest single poll, so serve looks at stopping_ about every 50 ms while no client connects.
constexpr int kPollStepMs = 50;

int millisUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Clamped at 0 because a negative timeout would make poll wait without limit.
  return static_cast<int>(std::clamp<long long>(left.count(), 0, kPollStepMs));
}

bool readable(int fd, std::chrono::steady_clock::time_point deadline) {
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd entry{fd, POLLIN, 0};
    const int ready = ::poll(&entry, 1, millisUntil(deadline));
    // A closed connection also counts as ready; the recv that follows then returns 0.
    if (ready > 0) return true;
    if (ready < 0) return false;
  }
  return false;
}

void sendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has
    // gone into an error instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string reasonOf(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

}  // namespace

// Compares the whole line without regard to case, value included: "accept: A" matches "Accept: a",
// but a different space after the colon does not.
bool RecordedHttpRequest::hasHeader(const std::string& line) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const std::string& h) { return lowerCase(h) == lowerCase(line); });
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, int maxConnections,
                                       std::chrono::milliseconds lifetime)
    : handler_(std::move(handler)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one.
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  // On failure no thread starts and port() stays 0.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listener_, maxConnections) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  const auto deadline = std::chrono::steady_clock::now() + lifetime;
  // Started last, when the handler, listener and port the thread uses are all set.
  thread_ = std::thread([this, maxConnections, deadline] { serve(maxConnections, deadline); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  // Joined before the listener is closed, so serve does not poll a closed descriptor.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RecordedHttpRequest> LoopbackHttpServer::requests() const {
  std::scoped_lock guard(mutex_);
  return requests_;
}

void LoopbackHttpServer::serve(int maxConnections, std::chrono::steady_clock::time_point deadline) {
  for (int served = 0; served < maxConnections && !stopping_;) {
    if (std::chrono::steady_clock::now() >= deadline) return;
    pollfd entry{listener_, POLLIN, 0};
    // A timeout is no error: the loop goes round to check the stop flag and the deadline again.
    if (::poll(&entry, 1, millisUntil(deadline)) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // Counted once accepted, even when the client then sends no complete request.
    ++served;
    answer(connection, deadline);
    ::close(connection);
  }
}

void LoopbackHttpServer::answer(int connection, std::chrono::steady_clock::time_point deadline) {
  std::string received;
  std::array<char, 4096> chunk{};
  std::size_t headerEnd = std::string::npos;
  std::size_t bodyLength = 0;
  while (!stopping_ && readable(connection, deadline)) {
    const ssize_t n = ::recv(connection, chunk.data(), chunk.size(), 0);
    if (n <= 0) return;
    received.append(chunk.data(), static_cast<std::size_t>(n));
    // The header is parsed once, when its closing blank line has arrived; until then the body
    // length is unknown.
    if (headerEnd == std::string::npos) {
      headerEnd = received.find("\r\n\r\n");
      if (headerEnd == std::string::npos) continue;
      const std::string head = lowerCase(received.substr(0, headerEnd));
      const std::size_t field = head.find("content-length:");
      // The name with its colon is 15 characters, and stoul skips the space after it and stops at
      // the line end. Without the field the body length stays 0.
      if (field != std::string::npos) bodyLength = std::stoul(head.substr(field + 15));
    }
    // The 4 is the blank line's "\r\n\r\n": with the header ending at 80 and a body of 20, 104
    // bytes are needed.
    if (received.size() >= headerEnd + 4 + bodyLength) break;
  }
  // Without a complete header the connection is closed with no record and no reply.
  if (headerEnd == std::string::npos) return;
  RecordedHttpRequest request;
  std::size_t lineStart = 0;
  for (bool first = true; lineStart < headerEnd; first = false) {
    std::size_t lineEnd = received.find("\r\n", lineStart);
    if (lineEnd == std::string::npos || lineEnd > headerEnd) lineEnd = headerEnd;
    const std::string line = received.substr(lineStart, lineEnd - lineStart);
    if (first) {
      const std::size_t space = line.find(' ');
      request.method = line.substr(0, space);
      // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters from 4 give
      // "/a?b=1".
      request.target = line.substr(space + 1, line.rfind(' ') - space - 1);
    } else {
      request.headers.push_back(line);
    }
    lineStart = lineEnd + 2;
  }
  request.body = received.substr(headerEnd + 4, bodyLength);
  {
    // Recorded before the reply is sent, so a client that has its reply finds the request in
    // requests(). The lock ends before the handler runs, which may therefore call requests()
    // itself.
    std::scoped_lock guard(mutex_);
    requests_.push_back(request);
  }
  const LoopbackHttpReply reply = handler_(request);
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) + "\r\n";
  // Announces the full body even when sendBytes cuts it: a body of 100 with sendBytes 10 leaves
  // the client waiting for 90 more.
  head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
  for (const std::string& header : reply.headers) head += header + "\r\n";
  sendAll(connection, head + "\r\n" + reply.body.substr(0, reply.sendBytes));
  // With stallMs 0 this moment is already past, so the connection closes at once.
  const auto stallEnd =
      std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.stallMs));
  // The stall ends early when the client gives up and closes its end.
  while (!stopping_ && readable(connection, stallEnd)) {
    if (::recv(connection, chunk.data(), chunk.size(), 0) <= 0) break;
  }
}

std::string gzipBytes(const std::string& bytes) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // Sized for the worst case, so a single deflate call with Z_FINISH can write everything; the
  // surplus is cut off below.
  std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace vexnor::test_support
