#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
  std::string method = "GET";  // GET or POST
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // sent with POST
  long connectTimeoutMs = 5000;
  long timeoutMs = 15000;
  // A longer answer is cut off and reported as an error, so a hostile server cannot fill memory.
  std::size_t maxResponseBytes = 1u << 20;
};

struct HttpResponse {
  int status = 0;  // 0: no answer (refused, timed out, bad address)
  std::string body;
  std::string error;  // empty when a complete answer arrived
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// Blocking HTTP over libcurl, for worker threads (never call it on the frame). Only https
// addresses are opened, and plain http to this machine's loopback address (local tools and
// tests); redirects are not followed and certificates are always checked.
class HttpClient {
 public:
  static HttpResponse Send(const HttpRequest& request);
  // The address passes the rule above; refused requests never touch the network.
  static bool IsAllowedUrl(const std::string& url);
  // Send on the shared HTTP worker; `done` runs on the main thread at the start of a frame.
  // Requests queue behind each other; the worker stops (and pending answers are dropped) with
  // the engine's Shutdown.
  static void SendAsync(HttpRequest request, std::function<void(HttpResponse)> done);
};

}  // namespace engine
