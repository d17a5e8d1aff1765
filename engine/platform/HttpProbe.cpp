/*
 * Sends one blocking GET; time-outs of zero or less are refused, as libcurl would not read zero as
 * an immediate limit.
 */
#include "engine/platform/HttpProbe.h"

#include "engine/platform/HttpClient.h"

namespace engine {

bool HttpProbe::IsOnline(const std::string& url, int timeoutMs) {
  if (timeoutMs <= 0 || !HttpClient::IsAllowedUrl(url)) return false;
  HttpRequest request;
  request.url = url;
  request.connectTimeoutMs = timeoutMs;
  request.timeoutMs = timeoutMs;
  return HttpClient::Send(request).status == 200;
}

}  // namespace engine
