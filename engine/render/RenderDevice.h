#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/render/BlendMode.h"
#include "engine/render/RectInt.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Texture;
class Texture2D;
class RenderTexture;

// The one drawing back end: an SDL renderer on a window (accelerated when possible) or, headless,
// SDL's software renderer on a surface. Everything draws textured quads through DrawQuad, which
// batches consecutive quads of the same texture and blending into one geometry call. Points are
// in target pixels, y down.
class RenderDevice {
 public:
  struct Options {
    bool headless = true;
    int width = 1280;
    int height = 720;
    std::string title = "zoomkin 2";
  };
  explicit RenderDevice(const Options& options);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // The running device (nullptr when none).
  static RenderDevice* current();
  // Frees the GPU copy of a texture; called when a texture goes or is released.
  static void Forget(const Texture* texture);

  bool ok() const { return renderer_ != nullptr; }
  bool headless() const { return headless_; }
  // Drawn by SDL's software rasteriser (headless pictures, a window without a GPU).
  bool softwareRaster() const { return softwareCopies_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* sdl() const { return renderer_; }
  std::string rendererName() const;
  // Size of the screen (window drawable or headless surface) in pixels.
  glm::ivec2 screenSize() const;
  // Size of the current target.
  glm::ivec2 targetSize() const;

  void SetTarget(RenderTexture* target);  // nullptr: the screen
  RenderTexture* target() const { return target_; }
  void Clear(const Color& c);
  void SetClip(const std::optional<RectInt>& clip);
  void DrawQuad(const Texture* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                const Color& color, BlendMode blend = BlendMode::Alpha);
  struct TriangleVertex {
    glm::vec2 position;  // target pixels
    glm::vec2 uv;
    Color color;
  };
  void DrawTriangles(const Texture* texture, const std::vector<TriangleVertex>& vertices,
                     const std::vector<int>& indices, BlendMode blend = BlendMode::Alpha);
  // A vertex as the batch holds it: target pixels, colour bytes, texture coordinates.
  struct PackedVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
  };
  // Colour bytes as the batch stores them (0..1 clamped, rounded).
  static std::uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(static_cast<int>(v * 255.0f + 0.5f));
  }
  // Room for `count` vertices in the batch of `texture` and `blend`, to be filled by the
  // caller, followed by AppendIndices; `base` is the index of the first. nullptr when nothing
  // can be drawn. Renderers that keep their geometry across frames write straight into it.
  PackedVertex* AppendVertices(const Texture* texture, BlendMode blend, std::size_t count,
                               int& base);
  // Triangles over the vertices just appended: each index plus `base`.
  void AppendIndices(const int* indices, std::size_t count, int base);
  // Draws `texture` pixels `source` into the target rectangle `dest` as they are.
  void Blit(const Texture* texture, const RectInt& source, const RectInt& dest, BlendMode blend);
  void Flush();
  void Present();
  std::uint64_t drawCalls() const { return drawCalls_; }
  std::uint64_t trianglesDrawn() const { return triangles_; }
  // Of those, the ones drawn without blending (opaque pictures).
  std::uint64_t trianglesUnblended() const { return unblended_; }
  // Of those, the ones drawn as plain colour, with no texture.
  std::uint64_t trianglesUntextured() const { return untextured_; }
  void ResetStats() { drawCalls_ = 0, triangles_ = 0, unblended_ = 0, untextured_ = 0; }

  // The screen's pixels as RGBA rows, top first.
  bool ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height);
  bool ReadTarget(const RenderTexture& target, const RectInt& rect, std::uint8_t* dest,
                  int destPitch);
  bool SaveScreenshot(const std::string& path);
  void ToggleFullscreen();
  // The GPU texture for drawing; uploads pixels that changed since the last use. Pictures that
  // can be read again from their file let their pixels go once the copy here is current.
  SDL_Texture* Resolve(const Texture* texture);
  // Drops every GPU copy (the graphics context was lost): each texture is made and uploaded
  // again when next drawn, render targets start transparent. Done on SDL's device reset.
  void RecreateTextures();
  // Big package pictures with empty (all-zero) margins are held on the GPU without them. Quads
  // drawn with alpha or additive blending are cut to the part kept (one zero texel around the
  // content, so filtering at the cut reads what the whole picture has there): what lies outside
  // adds nothing to the target, so the picture drawn is the same. Anything else that samples the
  // picture (meshes, blits, other blends) makes the device hold it whole from then on. On for
  // accelerated renderers, off for the software one.
  void SetCropping(bool on) { cropping_ = on; }
  bool cropping() const { return cropping_; }
  // Big package pictures drawn smaller than their texels (background layers on a small window) are
  // held on the GPU shrunk to the size they are drawn at, by averaging areas: less memory, and no
  // shimmer from minifying without mipmaps. A picture drawn more than 8 % larger than its copy
  // gets a bigger one at once, with a quarter to spare (its whole size from 0.9 screen pixels per
  // texel up, and for meshes and blits, whose scale is not known); a new window size fits every
  // copy again to its first frame. On
  // for accelerated renderers, off for the software one (its copies work in whole texels).
  void SetDownsampling(bool on) { downsampling_ = on; }
  bool downsampling() const { return downsampling_; }
  // Copies are fitted again to what the next frame draws (the device does this itself when the
  // screen changes size).
  void RefitPictures() { ++fitEpoch_; }
  // GPU texels per picture texel of a texture's copy (1: whole; 0: none held).
  float heldScale(const Texture* texture) const;
  // Drops the GPU copies of pictures not drawn in the last `frames` presented frames (render
  // targets keep theirs: their content exists nowhere else); they are made again from their
  // pixels or files if drawn later. Returns the bytes freed.
  std::size_t EvictUnused(std::uint64_t frames);
  std::uint64_t framesPresented() const { return frame_; }
  bool holds(const Texture* texture) const { return textures_.count(texture) != 0; }
  // GPU copies held now: count and bytes (4 per texel).
  std::size_t textureCount() const;
  std::size_t textureBytes() const;
  // Makes room for a texture's entry ahead of its first use; the upload waits until it is drawn.
  void Reserve(const Texture* texture);

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    std::uint64_t colourStamp = 0;  // of the picture's colour transform uploaded
    int width = 0;                  // of the texture
    int height = 0;
    RectInt held;        // the part on the GPU, in texels
    float scale = 1.0f;  // GPU texels per texel of `held`
    int copyWidth = 0;   // of the GPU copy
    int copyHeight = 0;
    std::uint64_t fitEpoch = 0;  // the window size it was fitted for
    std::uint64_t needFrame = 0;
    float frameNeed = 0.0f;  // the biggest scale drawn in frame `needFrame`
    bool needSeen = false;
    bool whole = false;  // once something needed every texel (a blit), never cropped again
    bool target = false;
    std::uint64_t lastUsed = 0;  // frame_ when last drawn
  };
  // `need`: screen pixels per texel of the drawing (0 when not known).
  Entry* Prepare(const Texture* texture, bool whole, float need = 0.0f);
  float FittedScale(Entry& e, float need, bool big);
  void Upload(Entry& e, const Texture2D& picture, const RectInt& held, float scale);
  void Drop(const Texture* texture);
  // `whole`: the drawing may sample anywhere (meshes, turned texture coordinates, blends where
  // a transparent texel still changes the target), so the texture is held whole from then on.
  bool BeginBatch(const Texture* texture, BlendMode blend, std::size_t vertexCount, bool whole,
                  float need = 0.0f);
  void AppendQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Color& color);
  void AppendFan(const glm::vec2 corners[4], const glm::vec2 uvs[4], const Color& color);
  void SplitFarTriangles(std::size_t firstIndex);
  static bool UprightButTurned(const glm::vec2 corners[4], const glm::vec2 uvs[4]);
  bool AppendUprightCopy(const Texture* texture, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                         const Color& color);

  bool headless_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // SDL's software renderer draws an upright textured quad as a copy of whole texels into
  // whole pixels; DrawQuad prepares such quads for it (see AppendUprightCopy).
  bool softwareCopies_ = false;
  RenderTexture* target_ = nullptr;
  std::unordered_map<const Texture*, Entry> textures_;

  // The pending batch.
  using Vertex = PackedVertex;
  std::vector<Vertex> vertices_;
  std::vector<int> splitScratch_;
  std::vector<std::array<int, 4>> splitStack_;
  std::vector<int> indices_;
  std::vector<std::uint8_t> uploadRows_;  // a band of rows on their way up
  SDL_Texture* batchTexture_ = nullptr;
  float batchUv_[4] = {1, 0, 1, 0};  // u scale, u offset, v scale, v offset onto the held part
  BlendMode batchBlend_ = BlendMode::Alpha;
  std::uint64_t drawCalls_ = 0;
  std::uint64_t triangles_ = 0;
  std::uint64_t unblended_ = 0;
  std::uint64_t untextured_ = 0;
  bool fullscreen_ = false;
  bool lost_ = false;
  bool cropping_ = false;
  bool downsampling_ = false;
  std::uint64_t fitEpoch_ = 1;
  glm::ivec2 fittedScreen_{0, 0};
  std::uint64_t frame_ =
      0;  // frames presented  // set by the event watch, handled before the next texture is used
};

}  // namespace engine
