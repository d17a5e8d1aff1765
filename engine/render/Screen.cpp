/*
 * Answers with the size last given to Set; a side that is zero or negative falls back to the
 * configured window size.
 */
#include "engine/render/Screen.h"

#include "engine/core/Application.h"

namespace engine {

namespace {
int g_width = 0, g_height = 0;
}

int Screen::width() {
  return g_width > 0 ? g_width : Application::options().windowWidth;
}
int Screen::height() {
  return g_height > 0 ? g_height : Application::options().windowHeight;
}
void Screen::Set(int width, int height) {
  g_width = width;
  g_height = height;
}

}  // namespace engine
