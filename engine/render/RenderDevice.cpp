#include "engine/render/RenderDevice.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/AreaResample.h"
#include "engine/render/DisplayConnectionGuard.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
RenderDevice* g_current = nullptr;

SDL_BlendMode ToSdl(BlendMode b) {
  switch (b) {
    case BlendMode::None:
      return SDL_BLENDMODE_NONE;
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MOD;
    case BlendMode::Alpha:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

std::uint8_t Byte(float v) {
  return RenderDevice::ToByte(v);
}

// The smallest rectangle outside which every byte of the picture is zero, grown by one texel
// so that filtering and clamping at its edge read zeros as the whole picture would; the whole
// picture when that saves little.
RectInt HeldPart(const Texture2D& t) {
  const int w = t.width(), h = t.height();
  const std::uint8_t* px = t.data();
  const std::size_t pitch = t.pitch();
  auto rowEmpty = [&](int y) {
    const std::uint8_t* row = px + static_cast<std::size_t>(y) * pitch;
    for (std::size_t i = 0; i < pitch; ++i)
      if (row[i] != 0) return false;
    return true;
  };
  int top = 0, bottom = h - 1;
  while (top < h && rowEmpty(top)) ++top;
  if (top == h) return {0, 0, 1, 1};
  while (bottom > top && rowEmpty(bottom)) --bottom;
  int left = w, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* row = px + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < left; ++x)
      if (std::memcmp(row + x * 4, "\0\0\0\0", 4) != 0) {
        left = x;
        break;
      }
    for (int x = w - 1; x > right; --x)
      if (std::memcmp(row + x * 4, "\0\0\0\0", 4) != 0) {
        right = x;
        break;
      }
  }
  const int x0 = std::max(0, left - 1), y0 = std::max(0, top - 1);
  const int x1 = std::min(w, right + 2), y1 = std::min(h, bottom + 2);
  const RectInt held{x0, y0, x1 - x0, y1 - y0};
  if (static_cast<double>(held.width) * held.height > 0.85 * w * h) return {0, 0, w, h};
  return held;
}

// Pictures of at least this many texels may be held smaller than they are; smaller ones are not
// worth a second look (and cars and props change scale with the camera's zoom).
constexpr std::size_t kFitTexels = std::size_t{1} << 20;
// Drawn at this many screen pixels per texel or more, a picture is held whole.
constexpr float kWholeFrom = 0.9f;
// A copy drawn up to this much larger than it is serves on (bilinear magnification by a few
// per cent does not show); beyond, the new copy leaves room for as much again. A new copy reads
// the picture's file, which must not happen frame after frame while a camera widens.
constexpr float kMagnifyTolerance = 1.08f;
constexpr float kGrowHeadroom = 1.25f;

// The scale of copy that serves a drawing at `need` screen pixels per texel: in steps of 1/32,
// rounded up, so that a copy is never drawn magnified.
float CopyScaleFor(float need) {
  if (!(need > 0.0f) || need >= kWholeFrom) return 1.0f;
  return std::clamp(std::ceil(need * 32.0f) / 32.0f, 1.0f / 32.0f, 1.0f);
}

int SDLCALL WatchReset(void* device, SDL_Event* e) {
  if (e->type == SDL_RENDER_DEVICE_RESET) *static_cast<bool*>(device) = true;
  return 0;
}
}  // namespace

RenderDevice::RenderDevice(const Options& options) : headless_(options.headless) {
  if (!headless_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Warning(std::string("no display, drawing headless: ") + SDL_GetError());
      headless_ = true;
    } else {
      // The asked size, shrunk (same shape) to fit a smaller screen with room for its panels.
      int width = options.width, height = options.height;
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double fit = std::min({1.0, usable.w * 0.9 / width, usable.h * 0.9 / height});
        width = static_cast<int>(width * fit);
        height = static_cast<int>(height * fit);
      }
      // Everything is drawn back to front without depth: a depth buffer would only stop the
      // driver from dropping what a later opaque draw covers.
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
      SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
      window_ =
          SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                           width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (window_) SDL_SetWindowMinimumSize(window_, 480, 360);
      if (window_) DisplayConnectionGuard::Install();
      if (window_) {
        renderer_ = SDL_CreateRenderer(
            window_, -1,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      }
      if (!renderer_) {
        Log::Warning(std::string("cannot open a window, drawing headless: ") + SDL_GetError());
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        headless_ = true;
      }
    }
  }
  if (headless_) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, options.width), std::max(1, options.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_)
      Log::Error(std::string("cannot create the software renderer: ") + SDL_GetError());
  }
  vertices_.reserve(4096);
  indices_.reserve(6144);
  if (window_) SDL_AddEventWatch(WatchReset, &lost_);
  SDL_RendererInfo info{};
  const bool software = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                        (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  cropping_ = !headless_ && renderer_ && !software;
  downsampling_ = cropping_;
  softwareCopies_ = software;
  g_current = this;
}

RenderDevice::~RenderDevice() {
  if (g_current == this) g_current = nullptr;
  if (window_) SDL_DelEventWatch(WatchReset, &lost_);
  for (auto& [tex, e] : textures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  textures_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

RenderDevice* RenderDevice::current() {
  return g_current;
}

void RenderDevice::Forget(const Texture* texture) {
  if (g_current) g_current->Drop(texture);
}

void RenderDevice::Drop(const Texture* texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  if (it->second.texture == batchTexture_) Flush();
  if (target_ == texture) SetTarget(nullptr);
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

std::string RenderDevice::rendererName() const {
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) return info.name;
  return "none";
}

glm::ivec2 RenderDevice::screenSize() const {
  if (surface_) return {surface_->w, surface_->h};
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
  return {w, h};
}

glm::ivec2 RenderDevice::targetSize() const {
  if (target_) return {target_->width(), target_->height()};
  return screenSize();
}

void RenderDevice::RecreateTextures() {
  lost_ = false;
  Flush();
  batchTexture_ = nullptr;
  RenderTexture* target = target_;
  if (renderer_) SDL_SetRenderTarget(renderer_, nullptr);
  target_ = nullptr;
  for (auto& [tex, e] : textures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  textures_.clear();
  if (target) SetTarget(target);
}

std::size_t RenderDevice::EvictUnused(std::uint64_t frames) {
  std::size_t freed = 0;
  for (auto it = textures_.begin(); it != textures_.end();) {
    Entry& e = it->second;
    if (e.target || e.lastUsed + frames > frame_) {
      ++it;
      continue;
    }
    if (e.texture) {
      if (e.texture == batchTexture_) Flush();
      SDL_DestroyTexture(e.texture);
      freed += static_cast<std::size_t>(e.copyWidth) * static_cast<std::size_t>(e.copyHeight) * 4;
    }
    // Not drawn for a while: its content bits may go too (they come back from its file).
    if (const auto* t2 = dynamic_cast<const Texture2D*>(it->first)) t2->ReleaseMasks();
    it = textures_.erase(it);
  }
#ifdef __GLIBC__
  if (freed >= (std::size_t{1} << 20)) malloc_trim(0);
#endif
  return freed;
}

std::size_t RenderDevice::textureCount() const {
  std::size_t n = 0;
  for (const auto& [tex, e] : textures_)
    if (e.texture) ++n;  // entries made ahead of a first upload hold nothing yet
  return n;
}

std::size_t RenderDevice::textureBytes() const {
  std::size_t total = 0;
  for (const auto& [tex, e] : textures_)
    if (e.texture)
      total += static_cast<std::size_t>(e.copyWidth) * static_cast<std::size_t>(e.copyHeight) * 4;
  return total;
}

float RenderDevice::heldScale(const Texture* texture) const {
  auto it = textures_.find(texture);
  return it == textures_.end() || !it->second.texture ? 0.0f : it->second.scale;
}

void RenderDevice::Reserve(const Texture* texture) {
  if (texture == nullptr || renderer_ == nullptr) return;
  auto [it, made] = textures_.try_emplace(texture);
  if (made) it->second.lastUsed = frame_;  // not taken for unused before it is ever drawn
}

SDL_Texture* RenderDevice::Resolve(const Texture* texture) {
  Entry* e = Prepare(texture, true);
  return e ? e->texture : nullptr;
}

RenderDevice::Entry* RenderDevice::Prepare(const Texture* texture, bool whole, float need) {
  if (!texture || !renderer_) return nullptr;
  if (lost_) RecreateTextures();
  Entry& e = textures_[texture];
  const int w = texture->width(), h = texture->height();
  auto* rt = dynamic_cast<const RenderTexture*>(texture);
  e.lastUsed = frame_;
  e.target = rt != nullptr;
  if (rt) {
    if (!e.texture || e.width != w || e.height != h) {
      if (e.texture) {
        if (e.texture == batchTexture_) Flush();
        SDL_DestroyTexture(e.texture);
      }
      e.texture =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
      e.width = w;
      e.height = h;
      e.held = {0, 0, w, h};
      e.copyWidth = w;
      e.copyHeight = h;
      if (!e.texture) return nullptr;
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      // A new target starts transparent.
      SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
      Flush();
      SDL_SetRenderTarget(renderer_, e.texture);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderClear(renderer_);
      SDL_SetRenderTarget(renderer_, previous);
      e.version = texture->version();
    }
  } else {
    auto* t2 = static_cast<const Texture2D*>(texture);
    const bool cropped = e.texture && (e.held.width != w || e.held.height != h);
    if (whole && !e.whole) {
      e.whole = true;
      if (cropped) e.version = 0;  // upload every texel
    }
    // Package pictures only: edited ones (paint, text) are uploaded again and again, as they are.
    const float scale = FittedScale(
        e, need,
        t2->fromFile() && static_cast<std::size_t>(w) * static_cast<std::size_t>(h) >= kFitTexels);
    if (!e.texture || e.version != texture->version() || e.width != w || e.height != h ||
        scale != e.scale || e.colourStamp != t2->colourTransformStamp()) {
      RectInt held{0, 0, w, h};
      if (cropping_ && !e.whole && t2->fromFile() && w * h >= 256 * 256) held = HeldPart(*t2);
      if (scale < 1.0f && (held.width != w || held.height != h)) {
        // Keep zeros round the content in the smaller copy too: a texel more per shrunk texel.
        const int pad = static_cast<int>(std::ceil(1.0f / scale));
        const int x0 = std::max(0, held.x - pad), y0 = std::max(0, held.y - pad);
        const int x1 = std::min(w, held.x + held.width + pad);
        const int y1 = std::min(h, held.y + held.height + pad);
        held = {x0, y0, x1 - x0, y1 - y0};
      }
      const int copyW =
          scale < 1.0f
              ? std::max(1, static_cast<int>(std::lround(static_cast<float>(held.width) * scale)))
              : held.width;
      const int copyH =
          scale < 1.0f
              ? std::max(1, static_cast<int>(std::lround(static_cast<float>(held.height) * scale)))
              : held.height;
      if (!e.texture || copyW != e.copyWidth || copyH != e.copyHeight) {
        if (e.texture) {
          if (e.texture == batchTexture_) Flush();
          SDL_DestroyTexture(e.texture);
        }
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      copyW, copyH);
        if (!e.texture) {
          textures_.erase(texture);
          return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      }
      if (e.texture == batchTexture_) Flush();
      e.copyWidth = copyW;
      e.copyHeight = copyH;
      Upload(e, *t2, held, scale);
      e.colourStamp = t2->colourTransformStamp();
      e.width = w;
      e.height = h;
      e.held = held;
      e.scale = scale;
      e.version = texture->version();
    }
    // The copy here is current: a picture that can be read again from its file need not stay
    // in memory as well.
    if (t2->pixelsResident() && t2->ReleasePixels()) {
#ifdef __GLIBC__
      // A big picture's pixels sit in the middle of the heap; hand their pages back.
      if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 >= (std::size_t{1} << 20))
        malloc_trim(0);
#endif
    }
  }
  SDL_SetTextureScaleMode(e.texture, texture->filterMode == FilterMode::Point
                                         ? SDL_ScaleModeNearest
                                         : SDL_ScaleModeLinear);
  return &e;
}

float RenderDevice::FittedScale(Entry& e, float need, bool big) {
  const float want = downsampling_ && big ? CopyScaleFor(need) : 1.0f;
  if (!e.texture) {
    e.fitEpoch = fitEpoch_;
    e.needSeen = false;
    return want;
  }
  float scale = e.scale;
  if (e.fitEpoch != fitEpoch_) {
    // A new window size: what a whole frame at it drew is what the copy must serve.
    if (e.needSeen && e.needFrame != frame_) {
      e.fitEpoch = fitEpoch_;
      e.needSeen = false;
      scale = e.frameNeed;
    } else {
      if (!e.needSeen || e.needFrame != frame_) e.frameNeed = 0.0f;
      e.needSeen = true;
      e.needFrame = frame_;
      e.frameNeed = std::max(e.frameNeed, want);
    }
  }
  // Drawn clearly larger than the copy: a bigger one now.
  const float drawn = want >= 1.0f ? 1.0f : need;
  if (drawn > scale * kMagnifyTolerance) scale = std::max(want, CopyScaleFor(need * kGrowHeadroom));
  return scale;
}

void RenderDevice::Upload(Entry& e, const Texture2D& picture, const RectInt& held, float scale) {
  const std::uint8_t* px = picture.data() + static_cast<std::size_t>(held.y) * picture.pitch() +
                           static_cast<std::size_t>(held.x) * 4;
  const bool transform = picture.hasColourTransform();
  if (scale >= 1.0f && !transform) {
    SDL_UpdateTexture(e.texture, nullptr, px, static_cast<int>(picture.pitch()));
    return;
  }
  // One table per channel: every texel of a channel maps through the same affine. An affine
  // commutes with averaging, so a shrunk copy takes it after shrinking.
  std::uint8_t table[3][256];
  if (transform) {
    const float mul[3] = {picture.colourScale().r, picture.colourScale().g,
                          picture.colourScale().b};
    const float add[3] = {picture.colourOffset().r, picture.colourOffset().g,
                          picture.colourOffset().b};
    for (int c = 0; c < 3; ++c)
      for (int v = 0; v < 256; ++v)
        table[c][v] = Byte(static_cast<float>(v) / 255.0f * mul[c] + add[c]);
  }
  // A band of rows at a time: no second copy of a big picture, even for a moment.
  std::optional<AreaResampler> shrink;
  if (scale < 1.0f) shrink.emplace(held.width, held.height, e.copyWidth, e.copyHeight);
  const std::size_t rowBytes = static_cast<std::size_t>(e.copyWidth) * 4;
  const int band = std::max(1, static_cast<int>((std::size_t{256} << 10) / rowBytes));
  uploadRows_.resize(rowBytes * static_cast<std::size_t>(std::min(band, e.copyHeight)));
  for (int y = 0; y < e.copyHeight; y += band) {
    const int rows = std::min(band, e.copyHeight - y);
    if (shrink) {
      shrink->Rows(px, picture.pitch(), y, y + rows, uploadRows_.data(), rowBytes);
    } else {
      for (int r = 0; r < rows; ++r)
        std::memcpy(uploadRows_.data() + static_cast<std::size_t>(r) * rowBytes,
                    px + static_cast<std::size_t>(y + r) * picture.pitch(), rowBytes);
    }
    if (transform) {
      std::uint8_t* out = uploadRows_.data();
      for (std::size_t i = 0, n = rowBytes * static_cast<std::size_t>(rows); i < n; i += 4) {
        out[i] = table[0][out[i]];
        out[i + 1] = table[1][out[i + 1]];
        out[i + 2] = table[2][out[i + 2]];
      }
    }
    const SDL_Rect rect{0, y, e.copyWidth, rows};
    SDL_UpdateTexture(e.texture, &rect, uploadRows_.data(), static_cast<int>(rowBytes));
  }
}

void RenderDevice::SetTarget(RenderTexture* target) {
  Flush();
  target_ = target;
  if (!renderer_) return;
  SDL_SetRenderTarget(renderer_, target ? Resolve(target) : nullptr);
}

void RenderDevice::Clear(const Color& c) {
  Flush();
  if (!renderer_) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
  SDL_RenderClear(renderer_);
  if (target_) target_->MarkRendered();
}

void RenderDevice::SetClip(const std::optional<RectInt>& clip) {
  Flush();
  if (!renderer_) return;
  if (clip) {
    SDL_Rect r{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)};
    SDL_RenderSetClipRect(renderer_, &r);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
}

bool RenderDevice::BeginBatch(const Texture* texture, BlendMode blend, std::size_t vertexCount,
                              bool whole, float need) {
  if (!renderer_) return false;
  const Entry* e = texture ? Prepare(texture, whole, need) : nullptr;
  if (texture && (!e || !e->texture)) return false;
  SDL_Texture* tex = e ? e->texture : nullptr;
  float uv[4] = {1, 0, 1, 0};
  if (e && (e->held.width != e->width || e->held.height != e->height)) {
    uv[0] = static_cast<float>(e->width) / static_cast<float>(e->held.width);
    uv[1] = -static_cast<float>(e->held.x) / static_cast<float>(e->held.width);
    uv[2] = static_cast<float>(e->height) / static_cast<float>(e->held.height);
    uv[3] = -static_cast<float>(e->held.y) / static_cast<float>(e->held.height);
  }
  if (tex != batchTexture_ || blend != batchBlend_ || vertices_.size() + vertexCount > 60000 ||
      std::memcmp(uv, batchUv_, sizeof uv) != 0) {
    Flush();
    batchTexture_ = tex;
    batchBlend_ = blend;
    std::memcpy(batchUv_, uv, sizeof uv);
  }
  return true;
}

void RenderDevice::DrawQuad(const Texture* texture, const glm::vec2 corners[4],
                            const glm::vec2 uvs[4], const Color& color, BlendMode blend) {
  // Texture coordinates along the edges (u from corner 0 to 1, v from 0 to 3), as sprites and
  // images give them: such a quad can be cut to the part of the picture held on the GPU.
  const bool straight =
      uvs[1].y == uvs[0].y && uvs[2].x == uvs[1].x && uvs[3].y == uvs[2].y && uvs[3].x == uvs[0].x;
  bool cuttable = straight && (blend == BlendMode::Alpha || blend == BlendMode::Additive);
  // Screen pixels per texel along the quad's edges (pictures may be held at that size).
  float need = 0.0f;
  if (straight && texture) {
    const float du = std::abs(uvs[1].x - uvs[0].x) * static_cast<float>(texture->width());
    const float dv = std::abs(uvs[3].y - uvs[0].y) * static_cast<float>(texture->height());
    const glm::vec2 across = corners[1] - corners[0], down = corners[3] - corners[0];
    if (du > 0.0f) need = std::sqrt(across.x * across.x + across.y * across.y) / du;
    if (dv > 0.0f) need = std::max(need, std::sqrt(down.x * down.x + down.y * down.y) / dv);
  }
  if (straight && !cuttable && texture) {
    // Other blends write what they sample, empty texels too: the held part serves them only
    // when the quad samples nothing outside it (opaque parts of a picture, for one).
    if (const Entry* e = Prepare(texture, false, need); e && e->width > 0 && e->height > 0) {
      const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
      const float u0 = std::min(uvs[0].x, uvs[1].x) * w, u1 = std::max(uvs[0].x, uvs[1].x) * w;
      const float v0 = std::min(uvs[0].y, uvs[3].y) * h, v1 = std::max(uvs[0].y, uvs[3].y) * h;
      cuttable = u0 >= static_cast<float>(e->held.x) && v0 >= static_cast<float>(e->held.y) &&
                 u1 <= static_cast<float>(e->held.x + e->held.width) &&
                 v1 <= static_cast<float>(e->held.y + e->held.height);
    }
  }
  if (!BeginBatch(texture, blend, 4, !cuttable, need)) return;
  glm::vec2 c[4] = {corners[0], corners[1], corners[2], corners[3]};
  glm::vec2 uv[4] = {uvs[0], uvs[1], uvs[2], uvs[3]};
  if (batchUv_[0] != 1 || batchUv_[1] != 0 || batchUv_[2] != 1 || batchUv_[3] != 0) {
    // The held part in the picture's texture coordinates, as a range of each edge's parameter.
    auto range = [](float from, float to, float scale, float offset, float& a, float& b) {
      const float lo = -offset / scale, hi = (1.0f - offset) / scale;
      if (from == to) {
        a = 0, b = 1;
        return from >= lo && from <= hi;
      }
      a = std::clamp((lo - from) / (to - from), 0.0f, 1.0f);
      b = std::clamp((hi - from) / (to - from), 0.0f, 1.0f);
      if (a > b) std::swap(a, b);
      return b > a;
    };
    float s0, s1, t0, t1;
    if (!range(uvs[0].x, uvs[1].x, batchUv_[0], batchUv_[1], s0, s1) ||
        !range(uvs[0].y, uvs[3].y, batchUv_[2], batchUv_[3], t0, t1))
      return;  // wholly over texels that are not held: nothing to draw
    auto at = [&](float s, float t) {
      return corners[0] * ((1 - s) * (1 - t)) + corners[1] * (s * (1 - t)) + corners[2] * (s * t) +
             corners[3] * ((1 - s) * t);
    };
    const float ua = uvs[0].x + s0 * (uvs[1].x - uvs[0].x);
    const float ub = uvs[0].x + s1 * (uvs[1].x - uvs[0].x);
    const float va = uvs[0].y + t0 * (uvs[3].y - uvs[0].y);
    const float vb = uvs[0].y + t1 * (uvs[3].y - uvs[0].y);
    c[0] = at(s0, t0), c[1] = at(s1, t0), c[2] = at(s1, t1), c[3] = at(s0, t1);
    uv[0] = {ua, va}, uv[1] = {ub, va}, uv[2] = {ub, vb}, uv[3] = {ua, vb};
  }
  if (softwareCopies_ && texture && AppendUprightCopy(texture, c, uv, color)) return;
  if (softwareCopies_ && texture && UprightButTurned(c, uv)) {
    AppendFan(c, uv, color);
    return;
  }
  AppendQuad(c, uv, color);
}

namespace {
// An upright quad: its corners on one rectangle's corners (left/right x, top/bottom y), with the
// texture coordinate at each as uvAt[right][bottom]. False for any other quad.
struct UprightQuad {
  float xl, xr, yt, yb;
  glm::vec2 uvAt[2][2];
  bool Read(const glm::vec2 corners[4], const glm::vec2 uvs[4]) {
    xl = xr = corners[0].x, yt = yb = corners[0].y;
    for (int i = 1; i < 4; ++i) {
      xl = std::min(xl, corners[i].x), xr = std::max(xr, corners[i].x);
      yt = std::min(yt, corners[i].y), yb = std::max(yb, corners[i].y);
    }
    if (!(xr > xl) || !(yb > yt)) return false;
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
      const bool right = corners[i].x == xr, bottom = corners[i].y == yb;
      if ((!right && corners[i].x != xl) || (!bottom && corners[i].y != yt)) return false;
      seen |= 1 << (right * 2 + bottom);
      uvAt[right][bottom] = uvs[i];
    }
    return seen == 15;
  }
  // u follows x alone and v follows y alone: the picture lies upright on the quad.
  bool PictureUpright() const {
    return uvAt[0][0].x == uvAt[0][1].x && uvAt[1][0].x == uvAt[1][1].x &&
           uvAt[0][0].y == uvAt[1][0].y && uvAt[0][1].y == uvAt[1][1].y;
  }
};
}  // namespace

// The software renderer copies an upright quad, flipping at most, so a picture turned a quarter
// on one would come out mirrored: true for such a quad.
bool RenderDevice::UprightButTurned(const glm::vec2 corners[4], const glm::vec2 uvs[4]) {
  UprightQuad q;
  return q.Read(corners, uvs) && !q.PictureUpright();
}

// Four triangles round the quad's middle: no upright quad to the software renderer, which then
// maps the picture across them as it lies.
void RenderDevice::AppendFan(const glm::vec2 c[4], const glm::vec2 uv[4], const Color& color) {
  const int base = static_cast<int>(vertices_.size());
  const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
  for (int i = 0; i < 4; ++i) vertices_.push_back({c[i].x, c[i].y, r, g, b, a, uv[i].x, uv[i].y});
  const glm::vec2 mc = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
  const glm::vec2 muv = (uv[0] + uv[1] + uv[2] + uv[3]) * 0.25f;
  vertices_.push_back({mc.x, mc.y, r, g, b, a, muv.x, muv.y});
  for (int i = 0; i < 4; ++i)
    indices_.insert(indices_.end(), {base + i, base + (i + 1) % 4, base + 4});
}

void RenderDevice::AppendQuad(const glm::vec2 c[4], const glm::vec2 uv[4], const Color& color) {
  const int base = static_cast<int>(vertices_.size());
  const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
  for (int i = 0; i < 4; ++i) vertices_.push_back({c[i].x, c[i].y, r, g, b, a, uv[i].x, uv[i].y});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// SDL's software renderer turns an upright quad into a copy from an integer texel rectangle
// (texture coordinates truncated) to an integer pixel rectangle (corners truncated), taking
// the corners from the quad's first two triangles. Handed over as they come, its copies miss a
// pixel column between neighbours, slip a texel, and a quad with its bottom corner first takes
// its flipping path, which reads past the picture (bands of magnified garbage, cut edges) once
// the quad reaches beyond the target. So: whole texels, whole pixels, top-left corner first, and
// cut to the target (to the whole texel past its edge). Returns false for other quads.
bool RenderDevice::AppendUprightCopy(const Texture* texture, const glm::vec2 corners[4],
                                     const glm::vec2 uvs[4], const Color& color) {
  UprightQuad q;
  if (!q.Read(corners, uvs) || !q.PictureUpright()) return false;
  const float xl = q.xl, xr = q.xr, yt = q.yt, yb = q.yb;
  const auto& uvAt = q.uvAt;
  // Coordinates past the picture (repeating) are no copy; a mirrored picture is its own case.
  for (int i = 0; i < 4; ++i)
    if (uvs[i].x < 0.0f || uvs[i].x > 1.0f || uvs[i].y < 0.0f || uvs[i].y > 1.0f) return false;
  if (uvAt[1][0].x < uvAt[0][0].x || uvAt[0][1].y < uvAt[0][0].y) return false;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  const glm::ivec2 size = targetSize();
  // One axis: the quad's pixel span [p0, p1] shows texels [t0, t1]. Cut to [0, limit] widened
  // to whole texels, then rounded to whole pixels and texels.
  struct Span {
    float p0, p1, t0, t1;
  };
  auto fit = [](Span s, float limit, float texels) -> std::optional<Span> {
    const Span o = s;
    const float perPixel = (o.t1 - o.t0) / (o.p1 - o.p0);
    auto texelAt = [&](float p) { return o.t0 + (p - o.p0) * perPixel; };
    auto pixelAt = [&](float t) { return o.p0 + (t - o.t0) / perPixel; };
    if (s.p0 < 0.0f) {
      s.t0 = std::floor(texelAt(0.0f));
      s.p0 = pixelAt(s.t0);
    }
    if (s.p1 > limit) {
      s.t1 = std::ceil(texelAt(limit));
      s.p1 = pixelAt(s.t1);
    }
    s.p0 = std::round(s.p0), s.p1 = std::round(s.p1);
    s.t0 = std::clamp(std::round(s.t0), 0.0f, texels);
    s.t1 = std::clamp(std::round(s.t1), 0.0f, texels);
    // Less than a texel keeps one, or the copy would turn into a plain fill.
    if (s.t0 == s.t1) s.t1 < texels ? ++s.t1 : --s.t0;
    if (!(s.p1 > s.p0) || s.p1 <= 0.0f || s.p0 >= limit) return std::nullopt;
    return s;
  };
  const auto x = fit({xl, xr, uvAt[0][0].x * tw, uvAt[1][0].x * tw}, float(size.x), tw);
  const auto y = fit({yt, yb, uvAt[0][0].y * th, uvAt[0][1].y * th}, float(size.y), th);
  if (!x || !y) return true;  // nothing of it shows
  // A hair past each whole texel, so that truncating lands on it (not at the picture's edges,
  // where a coordinate past 1 would not be taken as a copy).
  auto uv = [](float t, float texels) {
    return (t <= 0.0f || t >= texels ? t : t + 1.0f / 64.0f) / texels;
  };
  const float u0 = uv(x->t0, tw), u1 = uv(x->t1, tw), v0 = uv(y->t0, th), v1 = uv(y->t1, th);
  // Top-left, top-right, bottom-right, bottom-left.
  const glm::vec2 c4[4] = {{x->p0, y->p0}, {x->p1, y->p0}, {x->p1, y->p1}, {x->p0, y->p1}};
  const glm::vec2 uv4[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  AppendQuad(c4, uv4, color);
  return true;
}

void RenderDevice::DrawTriangles(const Texture* texture,
                                 const std::vector<TriangleVertex>& vertices,
                                 const std::vector<int>& indices, BlendMode blend) {
  if (vertices.empty() || !BeginBatch(texture, blend, vertices.size(), true)) return;
  const int base = static_cast<int>(vertices_.size());
  for (auto& v : vertices)
    vertices_.push_back({v.position.x, v.position.y, Byte(v.color.r), Byte(v.color.g),
                         Byte(v.color.b), Byte(v.color.a), v.uv.x, v.uv.y});
  const int n = static_cast<int>(vertices.size());
  const std::size_t first = indices_.size();
  // A triangle with an index outside the vertices is skipped.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    indices_.insert(indices_.end(), {base + a, base + b, base + c});
  }
  if (softwareCopies_) SplitFarTriangles(first);
}

RenderDevice::PackedVertex* RenderDevice::AppendVertices(const Texture* texture, BlendMode blend,
                                                         std::size_t count, int& base) {
  if (count == 0 || !BeginBatch(texture, blend, count, true)) return nullptr;
  base = static_cast<int>(vertices_.size());
  vertices_.resize(vertices_.size() + count);
  return vertices_.data() + base;
}

void RenderDevice::AppendIndices(const int* indices, std::size_t count, int base) {
  const std::size_t at = indices_.size();
  indices_.resize(at + count);
  int* out = indices_.data() + at;
  for (std::size_t i = 0; i < count; ++i) out[i] = indices[i] + base;
  if (softwareCopies_) SplitFarTriangles(at);
}

// The software renderer's triangles go wrong when they reach far past the target: they sample
// the wrong texels, even another picture's (blocks of it in the ground at 1080 lines, where the
// ground's fill reaches a few thousand pixels below the screen). So mesh triangles reaching
// past the target are split until their sides are short: a side longer than a tile and not
// wholly on the target is halved, decided by the side alone, so that neighbours halve their
// shared side alike and meet without cracks. Each piece is followed by a speck off the target,
// so that no two pieces in a row make an upright rectangle, which the renderer would take for a
// copy of its own. The picture maps across the pieces as before.
void RenderDevice::SplitFarTriangles(std::size_t firstIndex) {
  constexpr float kTile = 512.0f;
  const glm::ivec2 size = targetSize();
  const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
  auto on = [&](const Vertex& v) { return v.x >= 0.0f && v.y >= 0.0f && v.x <= w && v.y <= h; };
  auto halved = [&](int i, int j) {
    const Vertex &a = vertices_[i], &b = vertices_[j];
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy > kTile * kTile && !(on(a) && on(b));
  };
  auto mid = [this](int i, int j) {
    const Vertex a = vertices_[i], b = vertices_[j];
    auto m8 = [](std::uint8_t x, std::uint8_t y) {
      return static_cast<std::uint8_t>((static_cast<int>(x) + static_cast<int>(y) + 1) / 2);
    };
    // Symmetric in its ends: both neighbours get the very same point.
    vertices_.push_back({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, m8(a.r, b.r), m8(a.g, b.g),
                         m8(a.b, b.b), m8(a.a, b.a), (a.u + b.u) * 0.5f, (a.v + b.v) * 0.5f});
    return static_cast<int>(vertices_.size()) - 1;
  };
  const std::size_t end = indices_.size() - (indices_.size() - firstIndex) % 3;
  std::vector<int>& out = splitScratch_;
  out.clear();
  bool changed = false;
  int speck = -1;
  std::vector<std::array<int, 4>>& stack = splitStack_;  // three corners and a depth
  for (std::size_t t = firstIndex; t < end; t += 3) {
    stack.clear();
    stack.push_back({indices_[t], indices_[t + 1], indices_[t + 2], 0});
    while (!stack.empty()) {
      const std::array<int, 4> tri = stack.back();
      stack.pop_back();
      const int v[3] = {tri[0], tri[1], tri[2]};
      float x0 = vertices_[v[0]].x, x1 = x0, y0 = vertices_[v[0]].y, y1 = y0;
      for (int k = 1; k < 3; ++k) {
        x0 = std::min(x0, vertices_[v[k]].x), x1 = std::max(x1, vertices_[v[k]].x);
        y0 = std::min(y0, vertices_[v[k]].y), y1 = std::max(y1, vertices_[v[k]].y);
      }
      const bool outside = x1 < 0.0f || y1 < 0.0f || x0 > w || y0 > h;
      bool split[3] = {false, false, false};
      int n = 0;
      if (!outside && tri[3] < 12)
        for (int k = 0; k < 3; ++k) n += split[k] = halved(v[k], v[(k + 1) % 3]);
      if (n == 0) {
        out.insert(out.end(), {v[0], v[1], v[2]});
        if (tri[3] > 0) {
          if (speck < 0) {
            speck = static_cast<int>(vertices_.size());
            const Vertex corner = vertices_[v[0]];
            for (const glm::vec2 at : {glm::vec2(-8, -8), glm::vec2(-7, -8), glm::vec2(-8, -6)}) {
              Vertex s = corner;
              s.x = at.x, s.y = at.y;
              vertices_.push_back(s);
            }
          }
          out.insert(out.end(), {speck, speck + 1, speck + 2});
        }
        continue;
      }
      changed = true;
      const int depth = tri[3] + 1;
      // Side k runs from corner k to corner k + 1; m[k] is its middle when halved.
      int m[3] = {-1, -1, -1};
      for (int k = 0; k < 3; ++k)
        if (split[k]) m[k] = mid(v[k], v[(k + 1) % 3]);
      if (n == 3) {
        stack.push_back({v[0], m[0], m[2], depth});
        stack.push_back({m[0], v[1], m[1], depth});
        stack.push_back({m[2], m[1], v[2], depth});
        stack.push_back({m[0], m[1], m[2], depth});
        continue;
      }
      // Turned so that side 0 is halved (and, with two, side 1 too).
      int r = 0;
      if (n == 1) {
        while (!split[r]) ++r;
      } else {
        while (split[r]) ++r;  // the side left whole
        r = (r + 1) % 3;
      }
      const int a = v[r], b = v[(r + 1) % 3], c = v[(r + 2) % 3];
      const int mab = m[r], mbc = m[(r + 1) % 3];
      if (n == 1) {
        stack.push_back({a, mab, c, depth});
        stack.push_back({mab, b, c, depth});
      } else {
        stack.push_back({mab, b, mbc, depth});
        stack.push_back({a, mab, mbc, depth});
        stack.push_back({a, mbc, c, depth});
      }
    }
  }
  if (!changed) return;
  indices_.resize(firstIndex);
  indices_.insert(indices_.end(), out.begin(), out.end());
}

void RenderDevice::Blit(const Texture* texture, const RectInt& source, const RectInt& dest,
                        BlendMode blend) {
  Flush();
  SDL_Texture* tex = Resolve(texture);
  if (!tex) return;
  SDL_SetTextureBlendMode(tex, ToSdl(blend));
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  const SDL_Rect s{source.x, source.y, source.width, source.height};
  const SDL_Rect d{dest.x, dest.y, dest.width, dest.height};
  SDL_RenderCopy(renderer_, tex, &s, &d);
  ++drawCalls_;
  triangles_ += 2;
  if (target_) target_->MarkRendered();
}

void RenderDevice::Flush() {
  if (vertices_.empty() || !renderer_) {
    vertices_.clear();
    indices_.clear();
    return;
  }
  static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
  if (batchUv_[0] != 1 || batchUv_[1] != 0 || batchUv_[2] != 1 || batchUv_[3] != 0)
    for (Vertex& v : vertices_) {
      // Cut quads land inside [0, 1] up to rounding, which SDL would refuse.
      v.u = std::clamp(v.u * batchUv_[0] + batchUv_[1], 0.0f, 1.0f);
      v.v = std::clamp(v.v * batchUv_[2] + batchUv_[3], 0.0f, 1.0f);
    }
  if (batchTexture_)
    SDL_SetTextureBlendMode(batchTexture_, ToSdl(batchBlend_));
  else
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(batchBlend_));
  SDL_RenderGeometry(
      renderer_, batchTexture_, reinterpret_cast<const SDL_Vertex*>(vertices_.data()),
      static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()));
  ++drawCalls_;
  triangles_ += indices_.size() / 3;
  if (batchBlend_ == BlendMode::None) unblended_ += indices_.size() / 3;
  if (batchTexture_ == nullptr) untextured_ += indices_.size() / 3;
  vertices_.clear();
  indices_.clear();
  if (target_) target_->MarkRendered();
}

void RenderDevice::Present() {
  Flush();
  ++frame_;
  // Pictures held at the size they were drawn are fitted again for a new window size.
  const glm::ivec2 size = screenSize();
  if (size != fittedScreen_) {
    if (fittedScreen_ != glm::ivec2(0, 0)) RefitPictures();
    fittedScreen_ = size;
  }
  if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

bool RenderDevice::ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!renderer_) return false;
  RenderTexture* previous = target_;
  SetTarget(nullptr);
  const glm::ivec2 size = screenSize();
  width = size.x;
  height = size.y;
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  const bool ok =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
  SetTarget(previous);
  return ok;
}

bool RenderDevice::ReadTarget(const RenderTexture& target, const RectInt& rect, std::uint8_t* dest,
                              int destPitch) {
  if (!renderer_) return false;
  RenderTexture* previous = target_;
  SetTarget(const_cast<RenderTexture*>(&target));
  const SDL_Rect r{rect.x, rect.y, rect.width, rect.height};
  const bool ok = SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, dest, destPitch) == 0;
  SetTarget(previous);
  return ok;
}

bool RenderDevice::SaveScreenshot(const std::string& path) {
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  if (!ReadScreen(px, w, h)) return false;
  if (!PngCodec::WriteFile(path, w, h, px.data())) {
    Log::Error(path + ": cannot write the screenshot");
    return false;
  }
  return true;
}

void RenderDevice::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace engine
