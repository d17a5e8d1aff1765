// What the engine submits to SDL, counted at the call itself: the benchmark links with
// --wrap for these functions, so every call from the engine passes through here first.
// Include from exactly one source file of a benchmark that links with the wraps.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace bench {

struct SdlCounts {
  std::uint64_t drawCalls = 0;
  std::uint64_t triangles = 0;
};
inline SdlCounts g_sdl;
// When set, sees every geometry call before it is drawn (the render benchmark records a frame).
inline std::function<void(SDL_Texture*, const SDL_Vertex*, int, const int*, int)> g_geometryTap;

}  // namespace bench

extern "C" {
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);

int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv,
                              const int* idx, int ni) {
  ++bench::g_sdl.drawCalls;
  bench::g_sdl.triangles += static_cast<std::uint64_t>((idx ? ni : nv) / 3);
  if (bench::g_geometryTap) bench::g_geometryTap(t, v, nv, idx, ni);
  return __real_SDL_RenderGeometry(r, t, v, nv, idx, ni);
}
int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* s, const SDL_Rect* d) {
  ++bench::g_sdl.drawCalls;
  bench::g_sdl.triangles += 2;
  return __real_SDL_RenderCopy(r, t, s, d);
}
}
