/*
 * Render tests build a scene, run frames and then look at the pixels. MakeCamera has to come first
 * because it creates the target that ReadBack copies from; Put adds sprites, and Frames must run
 * before a read for them to show. Single pixels are then checked with Near, whole pictures with
 * ExpectGolden.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

namespace render_test {

// A camera drawing into a small render texture, and helpers to make sprites and compare the
// picture with a golden PNG under tests/data/golden (ZK_UPDATE_GOLDEN=1 rewrites them).
class RenderTest : public testing_support::EngineTest {
 protected:
  // The size is half the view's height in world units: by default 64 px cover 2 * 2 = 4 units, so
  // 16 px per unit, the same as Solid's sprites. A second call replaces the target, and ReadBack
  // follows the newer one.
  engine::Camera* MakeCamera(int w = 64, int h = 64, float size = 2.0f) {
    auto* go = engine::GameObject::Create("Camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographicSize = size;
    cam->backgroundColor = engine::Color::black();
    target = engine::RenderTexture::Create(w, h);
    cam->SetTargetTexture(target);
    return cam;
  }
  // A sprite of a solid colour, `px` pixels square at 16 pixels per unit.
  std::shared_ptr<engine::Sprite> Solid(engine::Color c, int px = 16,
                                        glm::vec2 pivot = {0.5f, 0.5f}) {
    return engine::Sprite::Create(engine::Texture2D::Create(px, px, c), {0, 0, px, px}, pivot,
                                  16.0f);
  }
  engine::SpriteRenderer* Put(std::shared_ptr<engine::Sprite> s, glm::vec3 pos, int order = 0) {
    auto* go = engine::GameObject::Create("Sprite");
    go->transform()->SetPosition(pos);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(std::move(s));
    r->sortingOrder = order;
    return r;
  }
  // Returns a separate copy, so a picture taken earlier can still be compared after more frames.
  std::shared_ptr<engine::Texture2D> ReadBack() {
    auto tex = engine::Texture2D::Create(target->width(), target->height());
    EXPECT_TRUE(tex->ReadPixels(*target, {0, 0, target->width(), target->height()}, 0, 0));
    return tex;
  }
  // Compares with tests/data/golden/<name>.png, channel tolerance 2.
  void ExpectGolden(const engine::Texture2D& tex, const std::string& name) {
    std::string path = ZK_TEST_DATA_DIR;
    path.append("/golden/").append(name).append(".png");
    const char* update = std::getenv("ZK_UPDATE_GOLDEN");
    auto golden = engine::PngCodec::ReadFile(path);
    // A missing picture is written but still fails the test, so a new golden cannot pass
    // unnoticed.
    if ((update && *update == '1') || !golden) {
      ASSERT_TRUE(engine::PngCodec::WriteFile(path, tex.width(), tex.height(), tex.data()));
      if (!golden) ADD_FAILURE() << "golden picture " << path << " was missing; written now";
      return;
    }
    // Sizes must match before the loop, which indexes both buffers by the golden's length.
    ASSERT_EQ(golden->width, tex.width());
    ASSERT_EQ(golden->height, tex.height());
    int bad = 0;
    // Counts channels, not pixels, so one wrong pixel can add up to 4; a difference of 2 passes
    // and 3 counts.
    for (std::size_t i = 0; i < golden->rgba.size(); ++i)
      if (std::abs(int(golden->rgba[i]) - int(tex.data()[i])) > 2) ++bad;
    EXPECT_EQ(bad, 0) << name << ": channels differing from " << path;
  }
  std::shared_ptr<engine::RenderTexture> target;
};

// The default tolerance lets a channel be 5 steps of 255 off (0.0196) but not 6 (0.0235).
inline ::testing::AssertionResult Near(engine::Color a, engine::Color b, float tol = 0.02f) {
  if (std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
      std::abs(a.a - b.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r << ", "
         << b.g << ", " << b.b << ", " << b.a << ")";
}

}  // namespace render_test
