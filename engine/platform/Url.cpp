/*
 * Checks an address, remembers it and hands it to SDL. Open, LastOpened and ResetLastOpened share
 * one process-wide string, so the reference LastOpened returns changes with the next accepted
 * Open.
 */
#include "engine/platform/Url.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::string& Last() {
  static std::string s;
  return s;
}
bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}
}  // namespace

Url::Platform Url::CurrentPlatform() {
  const std::string name = SDL_GetPlatform();
  if (name == "Android") return Platform::Android;
  if (name == "iOS") return Platform::IPhone;
  return Platform::Desktop;
}

std::string Url::ForDesktop(const std::string& url) {
  const char* market = "market://details?id=";
  if (StartsWith(url, market))
    return "https://play.google.com/store/apps/details?id=" +
           url.substr(std::char_traits<char>::length(market));
  return url;
}

bool Url::Open(const std::string& url) {
  const bool allowed = StartsWith(url, "https://") || StartsWith(url, "http://") ||
                       StartsWith(url, "market://") || StartsWith(url, "itms-apps://");
  // Refusal comes before recording, so LastOpened keeps the earlier address.
  if (!allowed || url.find_first_of("\r\n") != std::string::npos) return false;
  // Recorded before the attempt, so an address SDL fails to open is remembered too.
  Last() = url;
  if (Application::isHeadless()) return true;
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

const std::string& Url::LastOpened() {
  return Last();
}

void Url::ResetLastOpened() {
  Last().clear();
}

}  // namespace engine
