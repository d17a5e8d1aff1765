/*
 * Keeps an off-screen target's size between 1 and 8192 on each side and passes its release to the
 * device.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/RenderDevice.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)) {}

void RenderTexture::Release() {
  RenderDevice::Forget(this);
}

}  // namespace engine
