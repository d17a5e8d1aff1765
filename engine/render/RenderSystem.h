#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include "engine/core/Application.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Camera;
class RenderDevice;
class Renderer;

// Draws the frame: every enabled camera by depth (cameras drawing into render textures first),
// each drawing the renderers it sees by sorting layer, order and scene order; then the passes
// other modules add (the UI's canvases). Opens the window unless headless, handles closing it,
// F11 (fullscreen) and F12 (screenshot), and writes the --screenshot picture at shutdown.
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(const ApplicationOptions& options);
  ~RenderSystem() override;
  int order() const override { return 100; }
  void Render() override;

  static RenderSystem* instance();
  RenderDevice& device() { return *device_; }

  // Extra drawing after a camera that draws to the screen (with that camera) and once more at
  // the end (camera nullptr: screen overlay). Modules register from static initialisers.
  using Pass = std::function<void(RenderDevice&, const Camera*)>;
  static bool AddPass(Pass pass);

  void RenderCamera(Camera& camera);
  // Outside the frame's drawing (Camera::Render): gathers the renderers first and leaves the
  // device's target as it was.
  void RenderCameraNow(Camera& camera);
  // Writes the next finished frame to `path` as PNG.
  void RequestScreenshot(std::string path);
  int framesDrawn() const { return frames_; }
  // Frames after a scene loads (not added) before the pictures not drawn since leave the GPU.
  static constexpr int kSceneSettleFrames = 60;
  // Culling against cameras' views is on unless switched off (to compare with drawing all).
  void SetCulling(bool on) { culling_ = on; }
  // Renderers left out because they lay outside a camera's view, since the start.
  std::uint64_t renderersCulled() const { return culled_; }
  // The world rectangle (x, y) a camera sees; false when it is tilted (then nothing is culled).
  bool ViewRect(const Camera& camera, glm::vec2& min, glm::vec2& max);

 private:
  static int EventWatch(void* self, void* event);
  void CollectRenderers();

  std::unique_ptr<RenderDevice> device_;
  struct Sorted {
    int layer;
    int order;
    std::size_t index;  // scene order
    Renderer* renderer;
  };
  std::vector<Renderer*> renderers_;  // scene order
  std::vector<Sorted> seen_;
  std::vector<Camera*> cameras_;
  std::uint64_t culled_ = 0;
  int depth_ = 0;
  bool culling_ = true;
  std::vector<std::string> screenshotRequests_;
  std::string exitScreenshot_;
  std::vector<std::uint8_t> lastFrame_;
  int lastW_ = 0, lastH_ = 0;
  int frames_ = 0;
  int f12Count_ = 0;
  // A while after a scene replaced the others, pictures only they drew leave the GPU.
  int evictAt_ = -1;
};

}  // namespace engine
