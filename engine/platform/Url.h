#pragma once

#include <functional>
#include <string>

namespace engine {

// Opening a web or store address with the system's handler. Headless runs never start another
// program: the address is only recorded, which is also how tests see what would have opened.
class Url {
 public:
  enum class Platform { Android, IPhone, Desktop };
  static Platform CurrentPlatform();

  // False when nothing could open it. Addresses other than http(s) and the store schemes are
  // refused: nothing a data file holds may start an arbitrary handler.
  static bool Open(const std::string& url);
  static const std::string& LastOpened();
  static void ResetLastOpened();

  // A store address the desktop can open: "market://details?id=X" becomes the store's web
  // page for X; anything else is returned unchanged.
  static std::string ForDesktop(const std::string& url);
};

}  // namespace engine
