#pragma once

#include <string>

namespace engine {

// Whether a web address answers with status 200 within `timeoutMs`, through HttpClient (so only
// the addresses it allows are asked); any failure counts as "no". Blocks the calling thread for
// at most the time-out.
class HttpProbe {
 public:
  static bool IsOnline(const std::string& url, int timeoutMs);
};

}  // namespace engine
