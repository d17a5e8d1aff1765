/*
 * Runs HTTP transfers through libcurl, one easy handle per request. Send checks the address and
 * method before any transfer handle exists, then blocks until the answer is complete, failed or
 * too long. SendAsync runs the same Send on a worker owned by the current engine run and passes
 * the answer back through MainThread. The pointer to that run's system is shared between threads
 * and guarded by currentMutex.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/EngineSystem.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/WorkerThread.h"

namespace engine {

namespace {

// Libcurl's global set-up is not thread-safe in every build, so call_once makes simultaneous first
// senders wait for a single initialisation.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns a parsed address and frees it on scope exit. Part copies the text because libcurl allocates
// it and wants it back through curl_free.
struct UrlHandle {
  CURLU* u = curl_url();
  ~UrlHandle() { curl_url_cleanup(u); }
  std::string Part(CURLUPart part) const {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl_free(text);
    return out;
  }
};

// Compares the whole host, so a longer name that merely begins with "localhost" does not match.
// Libcurl returns IPv6 hosts in brackets.
bool IsLoopbackHost(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// Parses once; the same parsed address is what the transfer then uses.
bool ParseAllowed(UrlHandle& handle, const std::string& url) {
  if (!handle.u || url.empty()) return false;
  // With no flags set, libcurl does not guess a scheme, so an address without one fails here.
  if (curl_url_set(handle.u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  const std::string scheme = handle.Part(CURLUPART_SCHEME);
  if (scheme == "https") return !handle.Part(CURLUPART_HOST).empty();
  if (scheme == "http") return IsLoopbackHost(handle.Part(CURLUPART_HOST));
  return false;
}

// Where Write puts the answer. The overflow flag lets Send tell its own abort from other transfer
// errors.
struct Sink {
  std::string* body;
  std::size_t limit;
  bool overflow = false;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  // The check comes before the append, so the body never exceeds the limit: with a limit of 10 and
  // 8 bytes held, a chunk of 3 stops the transfer.
  if (sink->body->size() + n > sink->limit) {
    sink->overflow = true;
    return 0;  // aborts the transfer
  }
  sink->body->append(data, n);
  return n;
}

// Owns the shared HTTP worker for one engine run.
class HttpSystem;
HttpSystem* current = nullptr;
std::mutex currentMutex;

class HttpSystem : public EngineSystem {
 public:
  ~HttpSystem() override {
    // This body runs before the worker member is destroyed, so SendAsync cannot pick up a worker
    // that is shutting down. The comparison leaves a newer system's registration alone.
    std::lock_guard lock(currentMutex);
    if (current == this) current = nullptr;
  }
  WorkerThread worker;
};

[[maybe_unused]] const bool registered = Application::RegisterSystem([](const ApplicationOptions&) {
  auto system = std::make_unique<HttpSystem>();
  std::lock_guard lock(currentMutex);
  current = system.get();
  return system;
});

}  // namespace

bool HttpClient::IsAllowedUrl(const std::string& url) {
  UrlHandle handle;
  return ParseAllowed(handle, url);
}

HttpResponse HttpClient::Send(const HttpRequest& request) {
  HttpResponse response;
  GlobalInit();
  // The transfer uses this handle without copying it, so it must live until after
  // curl_easy_cleanup.
  UrlHandle url;
  if (!ParseAllowed(url, request.url)) {
    response.error = "address refused: only https, or http to 127.0.0.1";
    return response;
  }
  if (request.method != "GET" && request.method != "POST") {
    response.error = "method not supported: " + request.method;
    return response;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "no transfer handle";
    return response;
  }
  Sink sink{&response.body, request.maxResponseBytes};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers)
    headers = curl_slist_append(headers, (name + ": " + value).c_str());

  curl_easy_setopt(curl, CURLOPT_CURLU, url.u);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Time-outs must not rely on signals, because transfers run on worker threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // A proxy from the environment must not see loopback traffic.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // Libcurl keeps only the pointer, so request.body must stay unchanged until the transfer ends.
    // The explicit size lets the body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  }

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  // Tested first because an overflow also makes libcurl report a write error, which would hide the
  // real reason. The partial body is dropped.
  if (sink.overflow) {
    response.error = "answer longer than " + std::to_string(request.maxResponseBytes) + " bytes";
    response.body.clear();
  } else if (code != CURLE_OK) {
    response.error = curl_easy_strerror(code);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

void HttpClient::SendAsync(HttpRequest request, std::function<void(HttpResponse)> done) {
  // Held until the request is posted, so the system cannot be destroyed between the check and the
  // use of its worker.
  std::lock_guard lock(currentMutex);
  if (!current) {
    // No engine running: answer as a failed request, still on the main thread's next frame.
    MainThread::Post([done = std::move(done)] {
      if (done) done(HttpResponse{0, {}, "engine not running"});
    });
    return;
  }
  current->worker.Post([request = std::move(request), done = std::move(done)]() mutable {
    HttpResponse response = Send(request);
    MainThread::Post([response = std::move(response), done = std::move(done)]() mutable {
      if (done) done(std::move(response));
    });
  });
}

}  // namespace engine
