/*
 * Feeds Input once per frame from two sources in a fixed order: SDL's event queue, then one frame
 * of the injector's script. Input advances to the new frame before either source is read.
 * Positions are converted to screen pixels with y up on the way in, so Input sees a single
 * coordinate system.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Initialising this constant registers the factory during static initialisation, with no explicit
// call from elsewhere.
[[maybe_unused]] const bool registered = Application::RegisterSystem(
    [](const ApplicationOptions& o) { return std::make_unique<InputSystem>(o); });

// Window points (y down) to screen pixels (y up).
glm::vec2 FromWindow(SDL_Window* w, float x, float y) {
  // The size of 1 stands in when there is no window, and the checks below avoid dividing by zero.
  // For a 400x300 window on an 800x600 screen, the point (100, 50) becomes (200, 500).
  int ww = 1, wh = 1;
  if (w) SDL_GetWindowSize(w, &ww, &wh);
  const float sx = static_cast<float>(Screen::width()) / static_cast<float>(ww > 0 ? ww : 1);
  const float sy = static_cast<float>(Screen::height()) / static_cast<float>(wh > 0 ? wh : 1);
  return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

int MouseButton(std::uint8_t b) {
  if (b == SDL_BUTTON_LEFT) return 0;
  if (b == SDL_BUTTON_RIGHT) return 1;
  if (b == SDL_BUTTON_MIDDLE) return 2;
  return -1;
}
}  // namespace

InputSystem::InputSystem(const ApplicationOptions&) {
  // Input and the script are static and outlive this object, so both are cleared at either end of
  // its life.
  Input::Reset();
  InputInjector::Clear();
}

InputSystem::~InputSystem() {
  Input::Reset();
  InputInjector::Clear();
}

void InputSystem::BeginFrame() {
  Input::BeginFrame();
  // Without SDL video, as in a headless run, only scripted events arrive.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
          const int b = MouseButton(e.button.button);
          if (b < 0) break;
          SDL_Window* w = SDL_GetWindowFromID(e.button.windowID);
          Input::Apply(
              {e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::Down : InputEvent::Type::Up, false,
               b, FromWindow(w, static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
          break;
        }
        case SDL_MOUSEMOTION: {
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          SDL_Window* w = SDL_GetWindowFromID(e.motion.windowID);
          const glm::vec2 p =
              FromWindow(w, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          // Held buttons get a Move of their own; the extra one below uses id 3, which is no valid
          // button, so hovering also updates the pointer.
          for (int b = 0; b < 3; ++b)
            if (Input::GetMouseButton(b)) Input::Apply({InputEvent::Type::Move, false, b, p});
          Input::Apply({InputEvent::Type::Move, false, 3, p});  // position only
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // SDL gives finger positions as 0 to 1 from the top left: y 0.25 on an 800-pixel-high
          // screen becomes 600.
          const glm::vec2 p{e.tfinger.x * static_cast<float>(Screen::width()),
                            (1.0f - e.tfinger.y) * static_cast<float>(Screen::height())};
          const InputEvent::Type t = e.type == SDL_FINGERDOWN ? InputEvent::Type::Down
                                     : e.type == SDL_FINGERUP ? InputEvent::Type::Up
                                                              : InputEvent::Type::Move;
          Input::Apply({t, true, static_cast<int>(e.tfinger.fingerId), p});
          break;
        }
        case SDL_KEYDOWN:
          // Android's back button arrives as SDLK_AC_BACK and is reported as Escape.
          if (e.key.repeat == 0 &&
              (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
            Input::Apply({InputEvent::Type::Key, false, static_cast<int>(KeyCode::Escape), {}});
          break;
        default:
          break;
      }
    }
  }
  for (const InputEvent& e : InputInjector::TakeFrame()) Input::Apply(e);
}

}  // namespace engine
