#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// An off-screen colour target (no depth) a camera can draw into; sample it in materials or read
// it back with Texture2D::ReadPixels. Its GPU storage is made on first use and freed by
// Release() or when the object goes.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height);
  static std::shared_ptr<RenderTexture> Create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
  }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void Release();
  // Called by the device after drawing into it, so materials refresh what they cached.
  void MarkRendered() { Touch(); }

 private:
  int width_;
  int height_;
};

}  // namespace engine
