#include "engine/render/DisplayConnectionGuard.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
void (*g_exit)(int) = nullptr;
bool g_handling = false;

[[noreturn]] void ExitNow(int status) {
  std::_Exit(status);
}

// The display library's I/O error handler type: int (*)(Display*).
int OnIoError(void* /*display*/) {
  DisplayConnectionGuard::HandleLoss();
  ExitNow(1);
}
}  // namespace

void DisplayConnectionGuard::Install() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // The library is already loaded by the window; look it up rather than link against it.
  void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "XSetIOErrorHandler"))) set(&OnIoError);
  dlclose(lib);
}

void DisplayConnectionGuard::HandleLoss() {
  // A second loss while the first is being handled (the quit path touched the display) ends
  // the process at once.
  if (g_handling) {
    if (g_exit) return g_exit(1);
    ExitNow(1);
  }
  g_handling = true;
  Log::Warning("the display connection was lost; saving and quitting");
  Application::NotifyQuit();
  if (g_exit) {
    g_exit(1);
    g_handling = false;
    return;
  }
  ExitNow(1);
}

void DisplayConnectionGuard::SetExitForTesting(void (*exitFn)(int)) {
  g_exit = exitFn;
  g_handling = false;
}

}  // namespace engine
