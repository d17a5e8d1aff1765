// A real race frame (track, parallax, nine cars, particles, HUD, 5 s after the green light)
// drawn through the engine against the same visible geometry handed straight to SDL; and a
// synthetic frame (500 sprites, 20 texts) drawn both ways. 1280x720 (ZK_BENCH_SIZE=WxH for the
// race frame). ZK_BENCH_WINDOW=1 opens a window (e.g. under xvfb-run) instead of the headless
// software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/RaceSetup.h"
#include "bench/SdlCounters.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/TextLayout.h"
#include "tools/allochook/AllocationCounter.h"

namespace {

constexpr int kSprites = 500;
constexpr int kTexts = 20;

// The angle is in degrees and the position in world units, so the raw SDL path has to convert both
// before it draws. Atlas is an index from 0 to 3 into the list Atlases() returns.
struct Placement {
  float x, y, angle, scale;
  int atlas;
};

// Seeds the generator itself, so each call returns the same 500 sprites and the engine and raw
// benchmarks draw an identical scene. The order of the Range calls is part of the result: another
// random call in the loop, or a changed order, gives a different scene.
std::vector<Placement> Placements() {
  engine::Random::InitState(7);
  std::vector<Placement> p;
  for (int i = 0; i < kSprites; ++i)
    p.push_back({engine::Random::Range(-9.0f, 9.0f), engine::Random::Range(-5.0f, 5.0f),
                 engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.3f, 1.2f), i % 4});
  return p;
}

std::vector<std::shared_ptr<engine::Texture2D>> Atlases() {
  std::vector<std::shared_ptr<engine::Texture2D>> t;
  // The count here must cover the i % 4 used in Placements(). The last colour has alpha 0.8, so
  // the scene also holds translucent sprites.
  const engine::Color colours[] = {
      {1, 0.3f, 0.3f, 1}, {0.3f, 0.6f, 1, 1}, {1, 0.9f, 0.2f, 1}, {0.4f, 0.9f, 0.4f, 0.8f}};
  for (auto& c : colours) t.push_back(engine::Texture2D::Create(64, 64, c));
  return t;
}

bool Windowed();

// Used by the two synthetic benchmarks. The size is fixed at 1280x720 because the raw version has
// that size built into its coordinates.
void Start() {
  engine::ApplicationOptions o;
  o.headless = !Windowed();
  o.windowWidth = 1280;
  o.windowHeight = 720;
  engine::Application::Init(o);
}

bool Windowed() {
  const char* w = std::getenv("ZK_BENCH_WINDOW");
  // Looks at the first character alone: "1" and "10" both count as yes, while unset, empty and "0"
  // mean headless.
  return w && *w == '1';
}

// One recorded geometry call of the screen pass.
struct Recorded {
  SDL_Texture* texture;
  SDL_BlendMode blend;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// Screen pixels a triangle covers: the triangle clipped to the screen rectangle.
double CoveredPixels(const SDL_FPoint* t, float w, float h) {
  std::vector<SDL_FPoint> poly(t, t + 3), next;
  // One clipping pass: corners inside the edge are kept, and a new corner is added wherever a side
  // crosses it. Cross runs only when one end is inside and the other outside, so the two ends
  // differ on that axis and its division is never by zero. If nothing is left, the later passes
  // and the area loop simply do not run.
  auto clip = [&](auto inside, auto cross) {
    next.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
      const SDL_FPoint a = poly[i], b = poly[(i + 1) % poly.size()];
      if (inside(a)) next.push_back(a);
      if (inside(a) != inside(b)) next.push_back(cross(a, b));
    }
    poly.swap(next);
  };
  auto atX = [](float x) {
    return [x](SDL_FPoint a, SDL_FPoint b) {
      return SDL_FPoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  auto atY = [](float y) {
    return [y](SDL_FPoint a, SDL_FPoint b) {
      return SDL_FPoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  clip([](SDL_FPoint p) { return p.x >= 0; }, atX(0));
  clip([w](SDL_FPoint p) { return p.x <= w; }, atX(w));
  clip([](SDL_FPoint p) { return p.y >= 0; }, atY(0));
  clip([h](SDL_FPoint p) { return p.y <= h; }, atY(h));
  double area = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const SDL_FPoint a = poly[i], b = poly[(i + 1) % poly.size()];
    // Shoelace sum. Its sign depends on the winding of the triangle, which is why the result goes
    // through abs.
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::abs(area) * 0.5;
}

// The race 5 s after the green light; the frame is then drawn over and over as it stands.
bool StartRealRace(bench::Race& race) {
  engine::ApplicationOptions o = bench::RaceOptions(1.0f / 60.0f);
  o.drawHeadless = true;
  if (Windowed()) {
    // Removes any video driver forced through the environment, so that SDL can choose one that
    // opens a window. This has to come before StartRace is given the options.
    unsetenv("SDL_VIDEODRIVER");
    o.headless = false;
  }
  // ZK_BENCH_SIZE=1920x1080 draws the race frame at another size.
  if (const char* size = std::getenv("ZK_BENCH_SIZE")) {
    int w = 0, h = 0;
    // Both numbers must be read and be positive. "1920" alone or "0x720" leaves the size from
    // RaceOptions in place.
    if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
      o.windowWidth = w;
      o.windowHeight = h;
    }
  }
  if (!bench::StartRace(race, 8, o)) return false;
  // Measured in engine time, which the Step calls move forward, so the wait is counted from the
  // end of StartRace and not from zero.
  const float start = engine::Time::time();
  while (engine::Time::time() - start < 5.0f) engine::Application::Step();
  return true;
}

// Times Render() alone. Step() is not called in the loop, so the race does not move on between
// iterations.
void BM_EngineRealRaceFrame(benchmark::State& state) {
  bench::Race race;
  if (!StartRealRace(race)) {
    state.SkipWithError("the race did not start");
    engine::Application::Shutdown();
    return;
  }
  auto& device = engine::RenderSystem::instance()->device();
  state.SetLabel(device.rendererName());
  // One frame outside the timing, so that work done only on the first draw is neither timed nor
  // counted. The counters must be read after it.
  engine::RenderSystem::instance()->Render();
  const bench::SdlCounts before = bench::g_sdl;
  const std::uint64_t allocBefore = allochook::Count();
  for (auto _ : state) engine::RenderSystem::instance()->Render();
  const double n = static_cast<double>(state.iterations());
  // The counters in g_sdl keep running, so the per-frame figure is the difference divided by the
  // iterations: 1000 more calls over 50 iterations gives 20.
  state.counters["drawcalls"] = static_cast<double>(bench::g_sdl.drawCalls - before.drawCalls) / n;
  state.counters["triangles"] = static_cast<double>(bench::g_sdl.triangles - before.triangles) / n;
  state.counters["allocs"] = static_cast<double>(allochook::Count() - allocBefore) / n;
  engine::Application::Shutdown();
}
BENCHMARK(BM_EngineRealRaceFrame)->Unit(benchmark::kMillisecond);

// Records one engine frame through the geometry tap, measures how much of the screen it covers,
// then times replaying the recorded calls with plain SDL. The gap to BM_EngineRealRaceFrame is
// what the engine spends on deciding what to draw.
void BM_RawSdlRealRaceFrame(benchmark::State& state) {
  bench::Race race;
  if (!StartRealRace(race)) {
    state.SkipWithError("the race did not start");
    engine::Application::Shutdown();
    return;
  }
  auto& device = engine::RenderSystem::instance()->device();
  SDL_Renderer* r = device.sdl();
  // Records what the engine draws on the screen in one frame, then draws just that.
  std::vector<Recorded> frame;
  bench::g_geometryTap = [&](SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    // Drawing into a texture is left out. Such a texture already holds its picture when the replay
    // uses it, so only the screen pass is repeated.
    if (SDL_GetRenderTarget(r) != nullptr) return;
    Recorded rec{t, SDL_BLENDMODE_BLEND, {v, v + nv}, {}};
    if (idx) rec.indices.assign(idx, idx + ni);
    // SDL takes the blend mode from the texture for textured geometry and from the renderer for
    // plain geometry, so it is read from the matching place here and put back the same way in the
    // replay.
    if (t)
      SDL_GetTextureBlendMode(t, &rec.blend);
    else
      SDL_GetRenderDrawBlendMode(r, &rec.blend);
    frame.push_back(std::move(rec));
  };
  engine::RenderSystem::instance()->Render();
  // The tap must be cleared before the replay, which issues geometry calls of its own: the lambda
  // would add them to the frame while the loop walks through it.
  bench::g_geometryTap = nullptr;
  state.SetLabel(device.rendererName());
  // How many times over the frame's pixels are drawn (1 = each once), and how many of the
  // triangles handed over touch the screen at all.
  const glm::ivec2 screen = device.screenSize();
  double covered = 0, onScreen = 0, triangles = 0;
  const bool list = std::getenv("ZK_BENCH_LIST") != nullptr;  // one line per call, to stderr
  for (const Recorded& rec : frame) {
    const double coveredBefore = covered;
    const std::size_t n = rec.indices.empty() ? rec.vertices.size() : rec.indices.size();
    // Walks over indices if there are any, otherwise over vertices. The bound i + 2 < n drops an
    // incomplete triangle at the end.
    for (std::size_t i = 0; i + 2 < n; i += 3) {
      SDL_FPoint t[3];
      for (int k = 0; k < 3; ++k)
        t[k] = rec.vertices[static_cast<std::size_t>(rec.indices.empty() ? static_cast<int>(i) + k
                                                                         : rec.indices[i + k])]
                   .position;
      const double a = CoveredPixels(t, static_cast<float>(screen.x), static_cast<float>(screen.y));
      covered += a;
      triangles += 1;
      // Triangles that lie outside, touch only an edge or have no area give 0 and do not count as
      // on screen.
      if (a > 0) onScreen += 1;
    }
    if (list) {
      int w = 0, h = 0;
      if (rec.texture) SDL_QueryTexture(rec.texture, nullptr, nullptr, &w, &h);
      std::fprintf(stderr, "texture %p %dx%d blend %d: %zu vertices, %.0f pixels\n",
                   static_cast<void*>(rec.texture), w, h, static_cast<int>(rec.blend),
                   rec.vertices.size(), covered - coveredBefore);
    }
  }
  // Sum of clipped triangle areas over the screen area, whatever the alpha: two full-screen quads
  // give 2.0. Areas hidden by later calls count as well.
  state.counters["overdraw"] = covered / (static_cast<double>(screen.x) * screen.y);
  state.counters["on_screen"] = triangles > 0 ? onScreen / triangles : 0;
  // ZK_BENCH_SKIP=3,5 leaves those calls out (numbered as ZK_BENCH_LIST shows them, from 0),
  // to see what each costs.
  std::vector<bool> skip(frame.size(), false);
  if (const char* skipped = std::getenv("ZK_BENCH_SKIP"))
    for (const char* p = skipped; *p;) {
      char* end = nullptr;
      // For "3,5" the first pass reads 3 and steps over the comma, the second reads 5 and stops at
      // the end of the string. Text that does not start with a number ends the parsing, and
      // numbers outside the frame are ignored.
      const long i = std::strtol(p, &end, 10);
      if (end == p) break;
      if (i >= 0 && static_cast<std::size_t>(i) < skip.size())
        skip[static_cast<std::size_t>(i)] = true;
      p = *end ? end + 1 : end;
    }
  const bench::SdlCounts before = bench::g_sdl;
  for (auto _ : state) {
    // The replay must draw to the screen, whatever target was set last.
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (std::size_t k = 0; k < frame.size(); ++k) {
      if (skip[k]) continue;
      const Recorded& rec = frame[k];
      // Set again for every call, because one texture may be recorded with different blend modes
      // and the mode is state that stays on the texture or renderer.
      if (rec.texture)
        SDL_SetTextureBlendMode(rec.texture, rec.blend);
      else
        SDL_SetRenderDrawBlendMode(r, rec.blend);
      SDL_RenderGeometry(r, rec.texture, rec.vertices.data(), static_cast<int>(rec.vertices.size()),
                         rec.indices.empty() ? nullptr : rec.indices.data(),
                         static_cast<int>(rec.indices.size()));
    }
    // SDL queues draw commands. The flush makes it carry them out inside the timed iteration,
    // which matters when there is no window and so no present.
    SDL_RenderFlush(r);
    if (device.window()) SDL_RenderPresent(r);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["drawcalls"] = static_cast<double>(bench::g_sdl.drawCalls - before.drawCalls) / n;
  state.counters["triangles"] = static_cast<double>(bench::g_sdl.triangles - before.triangles) / n;
  engine::Application::Shutdown();
}
BENCHMARK(BM_RawSdlRealRaceFrame)->Unit(benchmark::kMillisecond);

// Builds the synthetic scene from game objects and times whole Step() calls, so the engine's
// update work is included, unlike in the real race benchmark.
void BM_EngineRaceFrame(benchmark::State& state) {
  Start();
  auto atlases = Atlases();
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  for (auto& a : atlases)
    sprites.push_back(engine::Sprite::Create(a, {0, 0, 64, 64}, {0.5f, 0.5f}, 64));
  auto* camGo = engine::GameObject::Create("Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<engine::Camera>();
  int order = 0;
  for (const Placement& p : Placements()) {
    auto* go = engine::GameObject::Create("S");
    go->transform()->SetPosition({p.x, p.y, 0});
    go->transform()->SetEulerAngles({0, 0, p.angle});
    go->transform()->SetLocalScale({p.scale, p.scale, 1});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(sprites[static_cast<std::size_t>(p.atlas)]);
    // Orders cycle through 0 to 6 while the atlases cycle through 0 to 3, so the renderer has to
    // sort sprites whose creation order is not their draw order.
    r->sortingOrder = (order++) % 7;
  }
  auto* canvasGo = engine::GameObject::Create("Canvas");
  canvasGo->AddComponent<engine::Canvas>();
  for (int i = 0; i < kTexts; ++i) {
    auto* go = engine::GameObject::Create("T", canvasGo->transform());
    auto* rt = engine::RectTransform::Ensure(go);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    // Four columns and five rows. Text 7 is in column 3 of row 1, at x 150 + 900 = 1050 and y 60 +
    // 130 = 190, measured from the bottom left corner.
    rt->SetAnchoredPosition({150.0f + (i % 4) * 300.0f, 60.0f + (i / 4) * 130.0f});
    rt->SetSizeDelta({280, 60});
    auto* t = go->AddComponent<engine::Text>();
    t->fontSize = 28;
    t->SetText(i % 2 ? "Coins: 120" : "مرحبا 3/4");
  }
  engine::Application::Step();  // lays out the texts once
  auto& device = engine::RenderSystem::instance()->device();
  state.SetLabel(device.rendererName());
  for (auto _ : state) engine::Application::Step();
  state.counters["drawCalls/frame"] = benchmark::Counter(
      static_cast<double>(device.drawCalls()) / static_cast<double>(state.iterations() + 1));
  engine::Application::Shutdown();
}
BENCHMARK(BM_EngineRaceFrame)->Unit(benchmark::kMillisecond);

// Draws the scene of BM_EngineRaceFrame with SDL copies. Textures and text layouts are made before
// the loop, so an iteration pays only for clearing, drawing and flushing.
void BM_RawSdlRaceFrame(benchmark::State& state) {
  Start();
  auto& device = engine::RenderSystem::instance()->device();
  SDL_Renderer* r = device.sdl();
  auto atlases = Atlases();
  std::vector<SDL_Texture*> tex;
  for (auto& a : atlases) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
    SDL_UpdateTexture(t, nullptr, a->data(), static_cast<int>(a->pitch()));
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    tex.push_back(t);
  }
  std::vector<SDL_Texture*> texts;
  for (int i = 0; i < kTexts; ++i) {
    engine::TextLayout::Request q;
    q.text = i % 2 ? "Coins: 120" : "مرحبا 3/4";
    q.pixelSize = 28;
    auto l = engine::TextLayout::Build(q);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       l.texture->width(), l.texture->height());
    SDL_UpdateTexture(t, nullptr, l.texture->data(), static_cast<int>(l.texture->pitch()));
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    texts.push_back(t);
  }
  auto placements = Placements();
  // The view is 10 world units high, so one unit is 72 pixels.
  const float ppu = 720.0f / 10.0f;  // orthographic size 5
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 48, 77, 120, 255);
    SDL_RenderClear(r);
    for (const Placement& p : placements) {
      const float size = 64.0f / 64.0f * ppu * p.scale;
      // World coordinates have their origin at the screen centre with y up, SDL has y down and
      // places by the top left corner. A sprite at (1, 2) with scale 1 is 72 pixels wide and lands
      // at x 640 + 72 - 36 = 676, y 360 - 144 - 36 = 180.
      const SDL_FRect dst{640.0f + p.x * ppu - size / 2, 360.0f - p.y * ppu - size / 2, size, size};
      // The angle is negated because SDL turns clockwise for positive angles. The null centre
      // makes it turn around the middle of dst.
      SDL_RenderCopyExF(r, tex[static_cast<std::size_t>(p.atlas)], nullptr, &dst, -p.angle, nullptr,
                        SDL_FLIP_NONE);
    }
    for (int i = 0; i < kTexts; ++i) {
      int w = 0, h = 0;
      SDL_QueryTexture(texts[static_cast<std::size_t>(i)], nullptr, nullptr, &w, &h);
      // The same grid as in the engine version, with y flipped from the bottom to the top and each
      // text centred on its point.
      const SDL_Rect dst{150 + (i % 4) * 300 - w / 2, 720 - (60 + (i / 4) * 130) - h / 2, w, h};
      SDL_RenderCopy(r, texts[static_cast<std::size_t>(i)], nullptr, &dst);
    }
    SDL_RenderFlush(r);
    if (device.window()) SDL_RenderPresent(r);
  }
  // These textures belong to the device's renderer, so they are destroyed before Shutdown.
  for (auto* t : tex) SDL_DestroyTexture(t);
  for (auto* t : texts) SDL_DestroyTexture(t);
  engine::Application::Shutdown();
}
BENCHMARK(BM_RawSdlRaceFrame)->Unit(benchmark::kMillisecond);

void BM_PngEncodeScreenshot(benchmark::State& state) {
  // A frame-like picture: flat sky, a ground band, some noise.
  const int w = 1280, h = 720;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  // A fixed seed gives both registered arguments the same picture, so their times and byte counts
  // can be compared.
  engine::Random::InitState(3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      const bool ground = y > 500;
      p[0] = ground ? 120 : 140;
      p[1] = ground ? 190 : 210;
      p[2] = ground ? 120 : 255;
      p[3] = 255;
      // Since 7 and 97 share no factor, this hits one pixel in every run of 97 along a row. Only
      // red changes, which breaks up the flat areas the encoder would otherwise find.
      if ((x * 7 + y * 13) % 97 == 0)
        p[0] = static_cast<std::uint8_t>(engine::Random::Range(0, 255));
    }
  std::size_t size = 0;
  for (auto _ : state) {
    auto bytes = engine::PngCodec::Encode(w, h, px.data(), static_cast<int>(state.range(0)));
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
// Runs once with 1 and once with 6 as the last argument of Encode; the bytes counter shows the
// size that goes with each time.
BENCHMARK(BM_PngEncodeScreenshot)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
