/*
 * Runs a small HTTP server on a background thread. The constructor binds a loopback port and
 * starts Loop, which accepts one connection at a time and passes it to Serve. Serve reads and
 * parses the request, asks the handler for a response, records the request and then answers. The
 * mutex guards the stop flag and the recorded requests, which other threads read through Requests
 * and WaitForRequests.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace testing_support {

namespace {

// Longest sleep before Loop looks again at the stop flag and the deadline, so also about how long
// Stop waits on an idle server.
constexpr int kPollMs = 20;
// Allowed for each single wait in ReadMore; it starts afresh with every chunk.
constexpr int kReadTimeoutMs = 3000;

std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative char values.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  // A blank string has to leave here: substr would throw on npos.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 413:
      return "Payload Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung up
// into an error return; a SIGPIPE would end the test process.
void WriteAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

void Answer(int fd, const LocalHttpServer::Response& r) {
  std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
  out += "Content-Type: " + r.contentType + "\r\n";
  out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += r.body;
  WriteAll(fd, out);
}

// Reads until `done` says the buffer is complete, the peer closes, or the limit or timeout hits.
bool ReadMore(int fd, std::string& buffer, std::size_t limit) {
  // One poll and one recv per call, so callers loop. When the limit is passed, the bytes are
  // already in the buffer although the result is false.
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, kReadTimeoutMs) <= 0) return false;
  char chunk[8192];
  const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  buffer.append(chunk, static_cast<std::size_t>(n));
  return buffer.size() <= limit;
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler)
    : LocalHttpServer(std::move(handler), Options{}) {}

LocalHttpServer::LocalHttpServer(Handler handler, Options options)
    : handler_(std::move(handler)), options_(options) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) return;
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose; getsockname below reads the choice back.
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    return;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, since Loop uses the socket. After a failure above there is no thread and the
  // port stays 0.
  thread_ = std::thread([this] { Loop(); });
}

LocalHttpServer::~LocalHttpServer() {
  Stop();
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Stop() {
  {
    // The lock is released before the join: Loop takes the same mutex and could otherwise never
    // finish.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    listenFd_ = -1;
  }
  served_.notify_all();
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool LocalHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping, so requests that came in earlier count too.
  return served_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

int LocalHttpServer::UnusedPort() {
  // Bound and closed again: nothing listens there afterwards.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

void LocalHttpServer::Loop() {
  const auto deadline = std::chrono::steady_clock::now() + options_.lifetime;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      // Requests turned away with 400 or 413 are not recorded and do not count towards the
      // maximum.
      if (stop_ || requests_.size() >= options_.maxRequests) break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    const int client = ::accept(listenFd_, nullptr, nullptr);
    if (client < 0) continue;
    Serve(client);
    ::close(client);
  }
  // Stopped (perhaps by itself): refuse from now on.
  ::close(listenFd_);
  listenFd_ = -1;
}

void LocalHttpServer::Serve(int client) {
  std::string buffer;
  const std::size_t limit = options_.maxRequestBytes;
  std::size_t headerEnd;
  while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
    if (!ReadMore(client, buffer, limit + 16384)) {
      // Only a client that sent more than the limit without ending its headers gets a 413; one
      // that closed or fell silent earlier gets no answer.
      if (buffer.size() > limit) Answer(client, {413, "", "text/plain"});
      return;
    }
  }
  Request request;
  const std::string head = buffer.substr(0, headerEnd);
  std::size_t lineEnd = head.find("\r\n");
  const std::string first = head.substr(0, lineEnd);
  const auto sp1 = first.find(' ');
  // If the first space is missing, sp1 + 1 wraps to 0 and the search is still valid; the check
  // below catches it.
  const auto sp2 = first.find(' ', sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos) {
    Answer(client, {400, "", "text/plain"});
    return;
  }
  request.method = first.substr(0, sp1);
  // For "POST /collect HTTP/1.1" the spaces are at 4 and 13, which gives 13 - 4 - 1 = 8 characters
  // from 5: "/collect".
  request.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
  // lineEnd stands on the line break before the next header. The last header has no break after
  // it, so next becomes npos and ends the loop. A repeated name keeps its last value.
  while (lineEnd != std::string::npos && lineEnd < head.size()) {
    const std::size_t next = head.find("\r\n", lineEnd + 2);
    const std::string line = head.substr(
        lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
    const auto colon = line.find(':');
    if (colon != std::string::npos)
      request.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
    lineEnd = next;
  }
  std::size_t length = 0;
  // Without this header, or with a value that is not a number, the length is 0 and the body ends
  // up empty.
  if (auto it = request.headers.find("content-length"); it != request.headers.end())
    length = static_cast<std::size_t>(std::strtoull(it->second.c_str(), nullptr, 10));
  if (length > limit) {
    Answer(client, {413, "", "text/plain"});
    return;
  }
  // The reads for the headers may already have brought in part of the body.
  request.body = buffer.substr(headerEnd + 4);
  while (request.body.size() < length) {
    if (!ReadMore(client, request.body, length)) break;
  }
  if (request.body.size() > length) request.body.resize(length);

  // Runs on the server's thread with the mutex free, so a handler may call Requests(); the current
  // request is not in it yet.
  Response response = handler_ ? handler_(request) : Response{};
  // Written down before the answer goes out: a client that has its answer may look at once.
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }
  served_.notify_all();
  Answer(client, response);
}

}  // namespace testing_support
